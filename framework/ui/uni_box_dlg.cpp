/*
 * Shows the framework's message box either on the calling thread or through the main window, and
 * builds the dialog that draws it. Each public function first asks GetUniBoxPlace where the box
 * can appear. On the application thread it fills a CUniBoxDlg and runs it modally through RunBox.
 * On another thread it packs its arguments with UniBoxJson and hands them to SendBox. With no
 * target it answers IDCANCEL. UniMessageBoxJson unpacks that JSON on the receiving side and calls
 * the same functions again, so the box is finally built on the application thread.
 */
#include "framework/ui/uni_box_dlg.h"

#include <algorithm>

#include "framework/base/dpi_scaling.h"
#include "framework/base/string_split.h"
#include "framework/base/text_helpers.h"
#include "framework/base/ui_language.h"
#include "framework/base/x_font.h"
#include "framework/controls/icon_name_table.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/new_html_ctrl.h"
#include "framework/ui/send_json_message_box.h"

namespace {

// Kept in step with m_nResult and m_strCaptions: entry i is the button whose click ends the box
// with m_nResult[i].
constexpr UINT kButtonIds[3] = {IDC_UNI_BOX_BUTTON1, IDC_UNI_BOX_BUTTON2, IDC_UNI_BOX_BUTTON3};
// One timer, ticking once a second; each tick takes one second off m_nAutoClose.
constexpr UINT_PTR kCountdownTimer = 1;
constexpr UINT kCountdownInterval = 1000;
/// Pixels between the buttons and from the last one to the right edge.
constexpr int kButtonGap = 10;
/// Where each line of the text starts, right of the icon, and how far the countdown line moves
/// in from its template position to line up with it.
constexpr int kTextIndent = 45;
/// The style of a box whose description names none: a warning with OK.
constexpr int kDefaultJsonStyle = int(MB_ICONEXCLAMATION | MB_OK);

/// The name, in the icon set, of the picture for the icon bits of a style.
const char* IconName(UINT nStyle)
{
    // Only the icon bits count. MB_ICONEXCLAMATION and a style with no icon bits both fall to the
    // default picture, and MB_ICONINFORMATION shares its value with MB_ICONASTERISK.
    switch (nStyle & MB_ICONMASK) {
    case MB_ICONHAND: return "Error";
    case MB_ICONQUESTION: return "Question";
    case MB_ICONASTERISK: return "info";
    case MB_USERICON: return "Checked";
    default: return "Warning";
    }
}

/// A first line in "<strong>" followed by more lines becomes a heading with an empty line below.
CString HeadingText(const CString& strText)
{
    // A text without a line break never gets a heading.
    if (strText.Find("<br>") < 0)
        return strText;
    CStringSplit lines(strText, "<br>");
    // "<strong>" anywhere in the first line is enough. Example: "<strong>Saved</strong><br>Done"
    // becomes "<h1>Saved</h1><br><br>Done": the closing tag gains one break, and joining the lines
    // again adds the original one.
    if (lines.m_nCount < 2 || lines.GetAt(0).Find("<strong>") < 0)
        return strText;
    CString strFirst = lines.GetAt(0);
    strFirst.Replace("<strong>", "<h1>");
    strFirst.Replace("</strong>", "</h1><br>");
    CString strJoined = strFirst;
    for (int i = 1; i < lines.m_nCount; ++i)
        strJoined += "<br>" + lines.GetAt(i);
    return strJoined;
}

/// The answer of a box run here; one that never came up counts as cancelled.
int RunBox(CUniBoxDlg& dlg)
{
    // DoModal gives -1 when the dialog cannot be created. That, and an EndDialog(0) from a button
    // slot whose answer is 0, both become IDCANCEL.
    const INT_PTR nResult = dlg.DoModal();
    return nResult > 0 ? int(nResult) : IDCANCEL;
}

/// The answer of a box sent to the main window; one that never arrived counts as cancelled.
int SendBox(const char* pszText, const char* pszButtons, int nStyle, int nAutoCloseSeconds)
{
    // Any non-zero result is passed on unchanged as the button's ID value.
    const int nResult = SendJsonMessageBox(UniBoxJson(pszText, pszButtons, nStyle, nAutoCloseSeconds));
    return nResult != 0 ? nResult : IDCANCEL;
}

} // namespace

// The countdown line is a link; clicking it sends its ID as a command.
BEGIN_MESSAGE_MAP(CUniBoxDlg, CNewDialog)
    ON_COMMAND(IDC_UNI_BOX_BUTTON1, &CUniBoxDlg::OnFirstButton)
    ON_COMMAND(IDC_UNI_BOX_BUTTON2, &CUniBoxDlg::OnSecondButton)
    ON_COMMAND(IDC_UNI_BOX_BUTTON3, &CUniBoxDlg::OnThirdButton)
    ON_COMMAND(IDC_UNI_BOX_COUNTDOWN, &CUniBoxDlg::OnCountdownClicked)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CUniBoxDlg::CUniBoxDlg()
    : CNewDialog(IDD, nullptr)
{
}

// The order matters. Answers must be known before captions, visibility and layout. Captions widen
// buttons before LayoutButtons places them by width. The markup must be in the view before
// SizeToText measures it. Buttons are moved down before the countdown line is placed under them.
BOOL CUniBoxDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The template's title is empty; desktops would show an untitled window as "Untitled".
    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && pApp->m_pszAppName != nullptr)
        SetWindowText(pApp->m_pszAppName);

    // Only the button-set bits choose the answers. Any set but Yes/No, Yes/No/Cancel and
    // OK/Cancel, such as MB_RETRYCANCEL, is shown as a single OK.
    switch (m_nStyle & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: {
        m_nResult[0] = IDYES;
        m_nResult[1] = IDNO;
        // Yes/No without Cancel leaves the third slot 0, which hides that button below.
        m_nResult[2] = (m_nStyle & MB_TYPEMASK) == MB_YESNOCANCEL ? IDCANCEL : 0;
        CString strCaption;
        // Only Yes and No are translated here; OK and Cancel keep the template's captions. Own
        // captions applied below override either.
        if (LoadTranslatedString(strCaption, IDS_YES))
            SetDlgItemText(IDC_UNI_BOX_BUTTON1, strCaption);
        if (LoadTranslatedString(strCaption, IDS_NO))
            SetDlgItemText(IDC_UNI_BOX_BUTTON2, strCaption);
        break;
    }
    case MB_OKCANCEL:
        m_nResult[0] = IDOK;
        m_nResult[1] = IDCANCEL;
        m_nResult[2] = 0;
        break;
    default:
        m_nResult[0] = IDOK;
        m_nResult[1] = 0;
        m_nResult[2] = 0;
        break;
    }
    // An empty own caption leaves the button's caption and width as they are.
    for (int i = 0; i < 3; ++i)
        SetButtonCaption(kButtonIds[i], m_strCaptions[i]);
    // The first button is left as the template has it; the others are shown only with a non-zero
    // answer.
    for (int i = 1; i < 3; ++i) {
        if (CWnd* pButton = GetDlgItem(kButtonIds[i]))
            pButton->ShowWindow(m_nResult[i] != 0 ? SW_SHOW : SW_HIDE);
    }
    // Runs after the captions, since widened buttons need more room in the row.
    LayoutButtons();

    // MB_DEFBUTTON2 or MB_DEFBUTTON3 picks the second or third button; any other default bits pick
    // the first.
    UINT nDefaultId = IDC_UNI_BOX_BUTTON1;
    if ((m_nStyle & MB_DEFMASK) == MB_DEFBUTTON2)
        nDefaultId = IDC_UNI_BOX_BUTTON2;
    else if ((m_nStyle & MB_DEFMASK) == MB_DEFBUTTON3)
        nDefaultId = IDC_UNI_BOX_BUTTON3;

    CString strBody = m_strText;
    // Every later line starts at the same tab as the first line's text, so the text stays in a
    // column right of the icon. Example: "A<br>B" becomes "<imgN><tab45>A<br><tab45>B<br>", with N
    // the picture's index.
    strBody.Replace("<br>", "<br><tab45>");
    CString strMarkup;
    strMarkup.Format("<img%d><tab45>%s<br>", IconNameTable().Find(IconName(m_nStyle)), strBody.GetString());
    CWnd* pItem = GetDlgItem(IDC_UNI_BOX_VIEW);
    // The markup is applied only when the item really is a CNewHtmlCtrl. Otherwise the view keeps
    // its template text, and SizeToText does not grow it either.
    if (pItem != nullptr && pItem->IsKindOf(RUNTIME_CLASS(CNewHtmlCtrl))) {
        auto* pView = static_cast<CNewHtmlCtrl*>(pItem);
        const int nUiStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
        const BOOL bIconSets = nUiStyle == THEME_UI_METRO_ICON_SETS;
        // The light strip is used for the classic styles and on a white body, the dark duotone
        // strip otherwise. The icon-set style takes both strips from the theme's resource table
        // instead of the built-in bitmaps.
        if (nUiStyle < THEME_UI_METRO || m_BodyColor == RGB(255, 255, 255))
            pView->SetImageStrip(bIconSets ? ThemeResourceIds[THEME_RES_ICONS_LIGHT_1] : IDB_ICONS_LIGHT_1);
        else
            pView->SetDuotoneStrip(bIconSets ? ThemeResourceIds[THEME_RES_ICONS_DARK_1] : IDB_ICONS_DARK_1);
        pView->SetWindowText(strMarkup);
    }
    SizeToText();

    // Without a countdown no timer runs, m_nTimer stays 0 and the countdown control keeps the
    // template's visibility.
    if (m_nAutoClose > 0) {
        UpdateCountdown();
        if (CWnd* pCountdown = GetDlgItem(IDC_UNI_BOX_COUNTDOWN))
            pCountdown->ShowWindow(SW_SHOW);
        // If SetTimer fails it returns 0; m_nTimer is then 0, so no tick ever arrives and the box
        // never closes by itself.
        m_nTimer = SetTimer(kCountdownTimer, kCountdownInterval, nullptr);
    }

    // The focus goes to the default button by hand: left to the dialog manager it would go to the
    // first button, and the default would follow it there.
    SendMessage(DM_SETDEFID, nDefaultId);
    // TRUE in lParam makes wParam a window handle rather than a direction flag.
    if (CWnd* pDefault = GetDlgItem(nDefaultId))
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pDefault->m_hWnd), TRUE);
    // FALSE tells the dialog manager that the focus has already been set.
    return FALSE;
}

// Only widens, never narrows. MulDiv(12, m_CharWidth, 4) turns twelve horizontal dialog units into
// pixels: a character width of 8 gives 24. Without a known character width the padding is 12
// pixels. Example: a 60-pixel caption on a 50-pixel button makes it 84 wide.
void CUniBoxDlg::SetButtonCaption(UINT nID, CString strCaption)
{
    CWnd* pButton = GetDlgItem(nID);
    if (strCaption.IsEmpty() || pButton == nullptr)
        return;
    pButton->SetWindowText(strCaption);
    CSize extent;
    {
        // The DC lives in its own block so that it is released right after measuring.
        CClientDC dc(this);
        extent = dc.GetTextExtent(strCaption);
    }
    const int nPadding = m_CharWidth > 0 ? MulDiv(12, m_CharWidth, 4) : 12;
    CRect rcButton;
    pButton->GetWindowRect(&rcButton);
    if (rcButton.Width() < extent.cx + nPadding)
        pButton->SetWindowPos(nullptr, 0, 0, extent.cx + nPadding, rcButton.Height(),
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CUniBoxDlg::LayoutButtons()
{
    // nTotal adds one gap per button, so the row ends kButtonGap short of the right edge. Example:
    // two 80-pixel buttons in a 300-pixel client give nTotal = 180. The first lands at x = 120 and
    // the second at 210, ending at 290.
    CRect rcClient;
    GetClientRect(&rcClient);
    CWnd* apButtons[3] = {};
    CRect arcButtons[3];
    int nButtons = 0;
    int nTotal = 0;
    for (int i = 0; i < 3; ++i) {
        CWnd* pButton = GetDlgItem(kButtonIds[i]);
        if (m_nResult[i] == 0 || pButton == nullptr)
            continue;
        // Rects are stored at index nButtons, not i, so hidden buttons leave no gaps in the
        // arrays.
        pButton->GetWindowRect(&arcButtons[nButtons]);
        ScreenToClient(&arcButtons[nButtons]);
        apButtons[nButtons] = pButton;
        nTotal += arcButtons[nButtons].Width() + kButtonGap;
        ++nButtons;
    }
    if (nButtons == 0)
        return;
    // When the row is wider than the client, max clamps its start to the left edge.
    int x = nButtons == 1 ? rcClient.right - nTotal : rcClient.left + std::max(0, rcClient.Width() - nTotal);
    for (int i = 0; i < nButtons; ++i) {
        apButtons[i]->SetWindowPos(nullptr, x, arcButtons[i].top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += arcButtons[i].Width() + kButtonGap;
    }
}

// The target is the measured markup height plus half a text line, and at least ScaleForDpi(40).
// Example: markup 100 and a 16-pixel line give 108. A 60-pixel view then grows by 48, which stays
// under the cap.
void CUniBoxDlg::SizeToText()
{
    int nGrow = 0;
    CWnd* pItem = GetDlgItem(IDC_UNI_BOX_VIEW);
    if (pItem != nullptr && pItem->IsKindOf(RUNTIME_CLASS(CNewHtmlCtrl))) {
        auto* pView = static_cast<CNewHtmlCtrl*>(pItem);
        TEXTMETRIC tm {};
        GetFontTextMetrics(tm, 90, nullptr);
        const int nTarget = std::max(pView->MeasureHeight() + int(tm.tmHeight) / 2, ScaleForDpi(40));
        CRect rcView;
        pView->GetClientRect(&rcView);
        if (rcView.Height() < nTarget) {
            const int d = std::min(nTarget - rcView.Height(), ScaleForDpi(250));
            // m_ContentRect grows as well, so the content panel painted by the base reaches down
            // to the moved buttons.
            m_ContentRect.bottom += d;
            for (UINT nID : kButtonIds) {
                if (CWnd* pButton = GetDlgItem(nID)) {
                    CRect rc;
                    pButton->GetWindowRect(&rc);
                    ScreenToClient(&rc);
                    pButton->SetWindowPos(nullptr, rc.left, rc.top + d, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                }
            }
            // The window rect is read here because SetWindowPos takes the outer size, not the
            // client size measured above.
            pView->GetWindowRect(&rcView);
            pView->SetWindowPos(nullptr, 0, 0, rcView.Width(), rcView.Height() + d,
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            nGrow += d;
        }
    }
    // The buttons have already moved down by then, so the line goes just under the first button's
    // new position. It moves right by kTextIndent and narrows by the same amount to keep its right
    // edge.
    if (m_nAutoClose > 0) {
        CWnd* pCountdown = GetDlgItem(IDC_UNI_BOX_COUNTDOWN);
        CWnd* pFirst = GetDlgItem(IDC_UNI_BOX_BUTTON1);
        if (pCountdown != nullptr && pFirst != nullptr) {
            CRect rcCountdown;
            CRect rcFirst;
            pCountdown->GetWindowRect(&rcCountdown);
            ScreenToClient(&rcCountdown);
            pFirst->GetWindowRect(&rcFirst);
            ScreenToClient(&rcFirst);
            pCountdown->SetWindowPos(nullptr, rcCountdown.left + kTextIndent, rcFirst.bottom + 1,
                                     rcCountdown.Width() - kTextIndent, rcCountdown.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
            nGrow += rcCountdown.Height();
        }
    }
    // The box grows by the view's growth plus the countdown line, keeping its position.
    if (nGrow > 0) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height() + nGrow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CUniBoxDlg::UpdateCountdown()
{
    CString strSeconds;
    // The singular text is used for exactly one second, the formatted count otherwise.
    if (m_nAutoClose == 1)
        LoadTranslatedString(strSeconds, IDS_ONE_SECOND);
    else
        FormatResourceString(strSeconds, IDS_SECONDS, m_nAutoClose);
    CString strText;
    strText.LoadString(IDS_AUTOCLOSE_COUNTDOWN);
    TranslateReplace(strText, "[SEKUNDEN]", strSeconds);
    // Written as link markup so that the line can be clicked to stop the countdown.
    SetDlgItemText(IDC_UNI_BOX_COUNTDOWN, MakeLinkMarkup(strText));
}

void CUniBoxDlg::OnFirstButton()
{
    // Each button ends the box with its slot's answer, taken from the style in OnInitDialog.
    EndDialog(m_nResult[0]);
}

void CUniBoxDlg::OnSecondButton()
{
    EndDialog(m_nResult[1]);
}

void CUniBoxDlg::OnThirdButton()
{
    EndDialog(m_nResult[2]);
}

void CUniBoxDlg::OnCountdownClicked()
{
    // Stops the countdown only; the box stays open until a button ends it.
    StopCountdown();
    if (CWnd* pCountdown = GetDlgItem(IDC_UNI_BOX_COUNTDOWN))
        pCountdown->ShowWindow(SW_HIDE);
}

void CUniBoxDlg::OnTimer(UINT_PTR nIDEvent)
{
    // Timers other than the countdown go to the base class.
    if (m_nTimer == 0 || nIDEvent != m_nTimer) {
        CNewDialog::OnTimer(nIDEvent);
        return;
    }
    // Example: with m_nAutoClose at 3 the line starts at 3. The ticks show 2, then 1, and the
    // third tick presses the default button.
    if (--m_nAutoClose > 0) {
        UpdateCountdown();
        return;
    }
    StopCountdown();
    // Pressing the default button the way Enter does lets the usual command handling end the box.
    const DWORD dwDefault = DWORD(SendMessage(DM_GETDEFID));
    // Posted, not sent, so the command runs after this timer message returns. LOWORD holds the ID
    // because DM_GETDEFID puts DC_HASDEFID in the high word.
    PostMessage(WM_COMMAND, LOWORD(dwDefault), 0);
}

void CUniBoxDlg::OnDestroy()
{
    // Ends the timer however the box closes.
    StopCountdown();
    CNewDialog::OnDestroy();
}

void CUniBoxDlg::StopCountdown()
{
    // Safe to call twice: m_nTimer is 0 after the first call.
    if (m_nTimer != 0)
        KillTimer(m_nTimer);
    m_nTimer = 0;
}

UniBoxPlace GetUniBoxPlace()
{
    CWinApp* pApp = AfxGetApp();
    // The application thread is recognised by comparing thread IDs with the application object's.
    if (pApp != nullptr && pApp->m_nThreadID == GetCurrentThreadId())
        return UNIBOX_HERE;
    CWinThread* pThread = AfxGetThread();
    // A thread without an MFC thread object, or whose thread object has no main window, has
    // nowhere to show the box.
    if (pThread == nullptr || pThread->GetMainWnd() == nullptr)
        return UNIBOX_NOWHERE;
    return UNIBOX_MAIN_WINDOW;
}

XJsonValue UniBoxJson(const char* pszText, const char* pszButtons, int nStyle, int nAutoCloseSeconds)
{
    XJsonValue box;
    // A null text becomes an empty "html", and null captions leave out "buttons". "autoclose" is
    // always written, even when it is 0.
    box.SetString("html", pszText != nullptr ? pszText : "");
    if (pszButtons != nullptr)
        box.SetString("buttons", pszButtons);
    box.SetInt("style", nStyle);
    box.SetInt("autoclose", nAutoCloseSeconds);
    return box;
}

int UniMessageBox(const char* pszText, int nStyle, int nAutoCloseSeconds)
{
    switch (GetUniBoxPlace()) {
    case UNIBOX_NOWHERE: return IDCANCEL;
    case UNIBOX_MAIN_WINDOW: return SendBox(pszText, nullptr, nStyle, nAutoCloseSeconds);
    case UNIBOX_HERE: break;
    }
    CUniBoxDlg dlg;
    // The heading format is applied only here. A box sent from another thread arrives through
    // UniMessageBoxJson and reaches this path on the main thread.
    dlg.m_strText = HeadingText(pszText != nullptr ? pszText : "");
    dlg.m_nStyle = UINT(nStyle);
    dlg.m_nAutoClose = nAutoCloseSeconds;
    return RunBox(dlg);
}

int UniMessageBoxId(UINT nTextId, int nStyle, int nAutoCloseSeconds)
{
    return UniMessageBox(ResourceString(nTextId), nStyle, nAutoCloseSeconds);
}

int UniButtonBox(const char* pszText, const char* pszButtons, int nStyle, int nAutoCloseSeconds)
{
    switch (GetUniBoxPlace()) {
    case UNIBOX_NOWHERE: return IDCANCEL;
    case UNIBOX_MAIN_WINDOW: return SendBox(pszText, pszButtons != nullptr ? pszButtons : "", nStyle, nAutoCloseSeconds);
    case UNIBOX_HERE: break;
    }
    CUniBoxDlg dlg;
    dlg.m_strText = pszText != nullptr ? pszText : "";
    dlg.m_nStyle = UINT(nStyle);
    dlg.m_nAutoClose = nAutoCloseSeconds;
    // Example: "Save|Discard|Cancel" gives one caption per button in order. The answers still come
    // from the style, so with MB_YESNOCANCEL the buttons answer IDYES, IDNO and IDCANCEL.
    if (pszButtons != nullptr && *pszButtons != '\0') {
        const CStringSplit captions(pszButtons, "|");
        for (int i = 0; i < 3; ++i)
            dlg.m_strCaptions[i] = captions.GetAt(i);
    }
    return RunBox(dlg);
}

int UniButtonBoxButtonsId(const char* pszText, UINT nButtonsId, int nStyle, int nAutoCloseSeconds)
{
    return UniButtonBox(pszText, ResourceString(nButtonsId), nStyle, nAutoCloseSeconds);
}

int UniButtonBoxId(UINT nTextId, UINT nButtonsId, int nStyle)
{
    // Passes 0, so these boxes never count down.
    return UniButtonBox(ResourceString(nTextId), ResourceString(nButtonsId), nStyle, 0);
}

int UniMessageBoxJson(XJsonValue& box)
{
    // Each missing key gets a default, so an empty object shows an empty warning box with OK.
    const CString strText = box.Has("html") ? box.Get("html").GetString() : CString();
    const int nStyle = box.Has("style") ? box.Get("style").GetInt() : kDefaultJsonStyle;
    const int nAutoClose = box.Has("autoclose") ? box.Get("autoclose").GetInt() : 0;
    const CString strButtons = box.Has("buttons") ? box.Get("buttons").GetString() : CString();
    // An empty "buttons" is treated like a missing one and leads to the plain box.
    if (!strButtons.IsEmpty())
        return UniButtonBox(strText, strButtons, nStyle, nAutoClose);
    return UniMessageBox(strText, nStyle, nAutoClose);
}
