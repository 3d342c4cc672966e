/*
 * Replaces the standard property sheet look with framework parts: a left or top tab strip, a
 * header band, a button band at the bottom and an optional help pane on the right. Before the
 * windows exist, the sheet's template gets the framework font through SheetCallback, and each
 * page's template gets it in BuildPropPageArray. OnInitDialog then measures that font so X and Y
 * can turn dialog units into pixels, and converts the buttons. It reads the hidden tab control's
 * texts, moves everything in LayOutSheet and only then creates the strips, which depend on the
 * band rectangles that layout set. Strip clicks come back through OnTabSelected, and pane clicks
 * toggle the help pane state held in g_HelpPaneExpanded.
 */
#include "framework/ui/new_property_sheet.h"

#include <algorithm>

#include "framework/base/ui_language.h"
#include "framework/controls/dc_state_saver.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/bg_property_page.h"
#include "framework/ui/control_convert_context.h"
#include "framework/ui/dialog_setup.h"
#include "framework/ui/help_pane_width.h"
#include "framework/ui/new_dialog.h"
#include "resources/resource.h"

namespace {

/// Ids of the sheet's own framework controls.
constexpr UINT IDC_SHEET_TABS = 49330;
constexpr UINT IDC_SHEET_HEADER = 49331;

/// The framework font of sheet and page templates, in points.
constexpr WORD wTemplateFontPoints = 9;
/// Spare bytes the engine leaves after the sheet template for a rewrite in place.
constexpr UINT nTemplateSpareBytes = 256;
/// Longest tab text read from the standard tab control.
constexpr int nMaxTabText = 255;
/// The collapsed help pane, in pixels (not scaled for DPI, unlike a dialog's).
constexpr int nCollapsedPaneWidth = 20;

// Colour of the button band under UI styles before Metro; later styles use the body colour.
constexpr COLORREF crButtonBandClassic = RGB(0xF0, 0xF0, 0xF0);
// The pen for the lines under the left band and above the button band.
constexpr COLORREF crSheetLine = RGB(0xDF, 0xDF, 0xDF);
/// The left strip's selected, row and strip colours.
constexpr COLORREF crLeftSelectedBack = RGB(0xF9, 0xF9, 0xFC);
constexpr COLORREF crLeftSelectedText = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF crLeftRowBack = RGB(0x1E, 0x1E, 0x1E);
constexpr COLORREF crLeftRowText = RGB(0xF9, 0xF9, 0xFC);
constexpr COLORREF crLeftStripBack = RGB(0x28, 0x28, 0x28);

/// The page number of a help text shown for every page.
constexpr DWORD nEveryPage = 0;

/// Units of the sheet font; a metric of 0 leaves n as it is.
int Units(int n, int nMetric, int nDivisor)
{
    // With tmAveCharWidth 7, X(8) gives MulDiv(8, 7, 4) = 14 pixels, and with tmHeight 16, Y(28)
    // gives 56. Before OnInitDialog has measured the font, both metrics are 0 and numbers pass
    // through unchanged.
    return nMetric == 0 ? n : ::MulDiv(n, nMetric, nDivisor);
}

// Maps a child's screen rectangle into the parent's client coordinates; the rectangle is passed as
// its two corner points.
CRect ChildRectInParent(HWND hChild, HWND hParent)
{
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

} // namespace

IMPLEMENT_DYNAMIC(CNewPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CNewPropertySheet, CPropertySheet)
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(IDC_SHEET_TABS, &CNewPropertySheet::OnTabSelected)
    ON_BN_CLICKED(IDC_HELP_PANE, &CNewPropertySheet::OnHelpPaneClicked)
END_MESSAGE_MAP()

CNewPropertySheet::CNewPropertySheet(UINT nCaptionId, CWnd* pParent)
    : CPropertySheet(nCaptionId, pParent),
      m_BandColor(GetThemeColor(THEME_COLOR_SHEET_TITLE_BACKGROUND)),
      m_BandTextColor(GetThemeColor(THEME_COLOR_SHEET_TITLE_TEXT)),
      m_BodyColor(GetThemeColor(THEME_COLOR_DIALOG_BACKGROUND)),
      m_FrameColor(GetThemeColor(THEME_COLOR_DIALOG_LINE)),
      m_BodyTextColor(GetThemeColor(THEME_COLOR_DIALOG_TEXT))
{
    // PSH_USECALLBACK is what makes the sheet call SheetCallback; without it the sheet template
    // keeps its own font.
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_USECALLBACK;
    m_psh.pfnCallback = &CNewPropertySheet::SheetCallback;
    // Keeps the tabs in one scrolling row instead of stacked rows.
    EnableStackedTabs(FALSE);
}

// Acts only on PSCB_PRECREATE, where lParam points at the sheet template before the window is
// made; it rewrites that template in place and always returns 0.
int CNewPropertySheet::SheetCallback(HWND, UINT uMsg, LPARAM lParam)
{
    if (uMsg != PSCB_PRECREATE || lParam == 0)
        return 0;
    auto* pTemplate = reinterpret_cast<DLGTEMPLATE*>(lParam);
    // WriteTo is bounded by the template's current size plus the spare bytes, so the rewritten
    // template may grow by at most nTemplateSpareBytes.
    const UINT nCapacity = CDialogTemplate::GetTemplateSize(pTemplate) + nTemplateSpareBytes;
    CDialogTemplate rewritten(pTemplate);
    // A template that cannot take the face keeps the one it has.
    if (rewritten.SetFont(GetDialogFontName(), wTemplateFontPoints))
        rewritten.WriteTo(pTemplate, nCapacity);
    return 0;
}

// Runs after the base class has built the PROPSHEETPAGE array. Each page template is replaced by a
// copy with the framework font, and the old block is freed only after the new one is in place. A
// page whose template refuses the font keeps its own.
BOOL CNewPropertySheet::BuildPropPageArray()
{
    if (!CPropertySheet::BuildPropPageArray())
        return FALSE;
    const CString strFace = GetDialogFontName();
    // The array behind m_psh.ppsp is the sheet's own, so it is edited in place.
    auto* pPages = const_cast<PROPSHEETPAGEA*>(m_psh.ppsp);
    for (UINT i = 0; i < m_psh.nPages; ++i) {
        CDialogTemplate page(pPages[i].pResource);
        if (!page.SetFont(strFace, wTemplateFontPoints))
            continue;
        HGLOBAL hOld = const_cast<DLGTEMPLATE*>(pPages[i].pResource);
        pPages[i].pResource = static_cast<LPCDLGTEMPLATE>(page.Detach());
        ::GlobalFree(hOld);
    }
    return TRUE;
}

// Horizontal dialog units: a quarter of the average character width.
int CNewPropertySheet::X(int n) const
{
    return Units(n, m_CharWidth, 4);
}

// Vertical dialog units: an eighth of the font height.
int CNewPropertySheet::Y(int n) const
{
    return Units(n, m_TextHeight, 8);
}

BOOL CNewPropertySheet::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();

    // If the font cannot be made, a LOGFONT for the same size is still produced below, because the
    // conversion context needs one.
    if (m_Font.CreateUiFont(DIALOG_FONT_SIZE, GetDialogFontName()))
        SetFont(&m_Font, FALSE);
    LOGFONT lf {};
    if (m_Font.GetSafeHandle() == nullptr || m_Font.GetLogFont(&lf) == 0)
        GetDialogLogFont(lf, DIALOG_FONT_SIZE);
    {
        CClientDC dc(this);
        // Without the sheet font, the metrics come from the DC's current font; the old font is
        // selected back before the DC is released.
        CFont* pOld = m_Font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_Font) : nullptr;
        TEXTMETRIC tm {};
        dc.GetTextMetrics(&tm);
        if (pOld != nullptr)
            dc.SelectObject(pOld);
        m_CharWidth = tm.tmAveCharWidth;
        m_TextHeight = tm.tmHeight;
    }

    // Only the buttons become framework buttons; the pages convert their own items.
    ControlConvertContext context;
    // Only buttons are converted here; lists and combos are left to the pages.
    context.Reset();
    context.m_BodyColor = m_BodyColor;
    context.m_BodyTextColor = m_BodyTextColor;
    context.m_BandColor = m_BandColor;
    context.m_BandTextColor = m_BandTextColor;
    context.m_TitleColor = m_BandColor;
    context.m_TitleTextColor = m_BandTextColor;
    context.m_FrameColor = m_FrameColor;
    context.m_ConvertButtons = TRUE;
    context.m_ConvertLists = FALSE;
    context.m_ConvertCombos = FALSE;
    context.m_pFont = &lf;
    context.m_TextHeight = 0;
    ConvertDialogControls(this, &context);

    const BOOL bTranslate = IsTranslationActive();
    if (bTranslate) {
        CString strTitle;
        GetWindowText(strTitle);
        SetTitle(TranslateText(GetLanguageTable(), strTitle, GetCurrentLanguage()));
    }
    // The edit style shows no caption text, even a translated one.
    if (GetThemeMetric(THEME_METRIC_EDIT_STYLE) != 0)
        SetTitle("");

    CWnd* pTabCtrl = GetDlgItem(AFX_IDC_TAB_CONTROL);
    if (pTabCtrl == nullptr)
        return bResult;
    // The standard tab control stays alive but hidden: it still supplies the tab texts and the
    // position that layout starts from. Without it the sheet keeps its standard look.
    pTabCtrl->ShowWindow(SW_HIDE);
    // Order matters: layout sets m_BandRect and m_ButtonBandRect, which the strip and help pane
    // creation read.
    const CString strTabs = CollectTabTexts(bTranslate);
    LayOutSheet(pTabCtrl);
    if (IsLeftStrip())
        CreateLeftStrip(strTabs);
    else
        CreateTopStrip(strTabs);
    ShowActivePageTexts();
    return bResult;
}

// Returns the tab texts joined with "|", for example "General|Colours". A title is added to
// m_PageTitles only past its current size, so titles set earlier are kept as they are. Texts are
// cut at nMaxTabText characters.
CString CNewPropertySheet::CollectTabTexts(BOOL bTranslate)
{
    CTabCtrl* pTabs = GetTabControl();
    CString strJoined;
    for (int i = 0; i < pTabs->GetItemCount(); ++i) {
        char szText[nMaxTabText + 1] = {};
        TCITEMA item {};
        item.mask = TCIF_TEXT;
        item.pszText = szText;
        item.cchTextMax = nMaxTabText;
        pTabs->GetItem(i, &item);
        CString strText = szText;
        if (bTranslate)
            strText = TranslateText(GetLanguageTable(), strText, GetCurrentLanguage());
        if (i > 0)
            strJoined += "|";
        strJoined += strText;
        if (i >= m_PageTitles.GetSize())
            m_PageTitles.Add(strText);
    }
    return strJoined;
}

void CNewPropertySheet::LayOutSheet(CWnd* pTabCtrl)
{
    const CRect rcTabs = ChildRectInParent(pTabCtrl->m_hWnd, m_hWnd);
    CRect rcFirstItem;
    GetTabControl()->GetItemRect(0, &rcFirstItem);
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    const int nHelpWidth = m_WantHelp ? X(130) : 0;
    CPropertyPage* pActive = GetActivePage();

    int dx = 0;
    int dy = 0;
    int nHeight = 0;
    int nWidth = 0;
    if (IsLeftStrip()) {
        // Example: with Y(20) = 40, an item height of 20 and the tabs at top 7, dy = 13. It never
        // goes negative.
        dy = std::max(0, Y(20) - rcFirstItem.Height() - rcTabs.top);
        // Moves the tab control and page to the right of the 110-unit left strip.
        dx = X(114);
        nHeight = rcTabs.Height() + Y(54);
        nWidth = X(122) + rcTabs.Width() + nHelpWidth;
        m_BandRect.SetRect(0, 0, nWidth, Y(18));
    } else {
        m_BandRect.SetRectEmpty();
        int nGap = 0;
        if (pActive != nullptr && pActive->m_hWnd != nullptr)
            nGap = std::max(0, ChildRectInParent(pActive->m_hWnd, m_hWnd).top - rcTabs.top - rcFirstItem.Height());
        // nGap is the room already between the tab items and the page; k adds only what is missing
        // of Y(6).
        const int k = std::max(0, Y(6) - nGap);
        dy = std::max(0, k + Y(28) - rcFirstItem.Height() - rcTabs.top);
        nHeight = rcTabs.Height() + Y(66);
        nWidth = rcClient.Width() + nHelpWidth;
    }
    const int nBorder = std::max(0, rcWindow.Width() - rcClient.Width());
    // nShift is how much wider the sheet grew beyond the help pane. For example, width 400, border
    // 16, window 380 and no help pane give 36, and the buttons move right by that.
    const int nShift = std::max(0, std::max(0, nWidth + nBorder - rcWindow.Width()) - nHelpWidth);

    SetWindowPos(nullptr, 0, 0, nWidth + nBorder, nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pTabCtrl->SetWindowPos(nullptr, rcTabs.left + dx, rcTabs.top + dy, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (pActive != nullptr && pActive->m_hWnd != nullptr) {
        const CRect rcPage = ChildRectInParent(pActive->m_hWnd, m_hWnd);
        pActive->SetWindowPos(nullptr, rcPage.left + dx, rcPage.top + dy, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The band is measured from the resized window, so it must follow the SetWindowPos above.
    GetWindowRect(&rcWindow);
    ScreenToClient(&rcWindow);
    m_ButtonBandRect = rcWindow;
    m_ButtonBandRect.top = rcWindow.bottom - Y(28);

    const BOOL bEditStyle = GetThemeMetric(THEME_METRIC_EDIT_STYLE) != 0;
    const int nButtonHeight = bEditStyle ? Y(14) : Y(12);
    const int nInset = bEditStyle ? X(14) : 4;
    const int nFree = m_ButtonBandRect.Height() - nButtonHeight;
    // Example: band height 56 and button height 24 leave 32, so a button sits 16 pixels down in
    // the classic look and 8 pixels down in the edit style.
    const int y = m_ButtonBandRect.top + (bEditStyle ? nFree / 4 : nFree / 2);
    // Buttons the sheet lacks, such as Apply after PSH_NOAPPLYNOW, are skipped. Each button keeps
    // its width and is moved left by nInset.
    for (int nID : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
        HWND hButton = ::GetDlgItem(m_hWnd, nID);
        if (hButton == nullptr)
            continue;
        const CRect rcButton = ChildRectInParent(hButton, m_hWnd);
        ::SetWindowPos(hButton, nullptr, rcButton.left + nShift - nInset, y, rcButton.Width(), nButtonHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CNewPropertySheet::CreateLeftStrip(const CString& strTabs)
{
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    ScreenToClient(&rcWindow);
    const CRect rcStrip(X(0), Y(19), X(110), rcWindow.bottom - Y(29));
    m_LeftTabs.m_crSelectedBack = crLeftSelectedBack;
    m_LeftTabs.m_crSelectedText = crLeftSelectedText;
    m_LeftTabs.m_crRowBack = crLeftRowBack;
    m_LeftTabs.m_crRowText = crLeftRowText;
    m_LeftTabs.m_crBackground = crLeftStripBack;
    m_LeftTabs.m_nTopOffset = Y(7);
    m_LeftTabs.Create(strTabs, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rcStrip, this, IDC_SHEET_TABS);
    m_LeftTabs.SetImageStrip(GetThemeResourceId(THEME_RES_SHEET_TAB_IMAGES));
    // Create filled the lists from strTabs; they are rebuilt from m_PageTitles, with image indices
    // shifted by one so that 0 means no image.
    m_LeftTabs.m_strTabs.RemoveAll();
    m_LeftTabs.m_nImages.RemoveAll();
    for (int i = 0; i < m_PageTitles.GetSize(); ++i) {
        m_LeftTabs.m_strTabs.Add(m_PageTitles[i]);
        // A page without an index shows no image rather than stopping the sheet.
        m_LeftTabs.m_nImages.Add(i < m_PageImages.GetSize() ? m_PageImages[i] + 1 : 0);
    }
    m_LeftTabs.m_nSelected = GetActiveIndex();

    CRect rcClient;
    GetClientRect(&rcClient);
    const int nHelpWidth = m_WantHelp ? X(130) : 0;
    m_Header.m_crBackground = m_BandColor;
    m_Header.m_crText = m_BandTextColor;
    m_Header.m_bCenterVert = TRUE;
    // Right-aligned and empty for now; ShowActivePageTexts supplies its text.
    m_Header.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_RIGHT,
                    CRect(X(7), 0, rcClient.right - X(10) - nHelpWidth, Y(17)), this, IDC_SHEET_HEADER);
    if (m_WantHelp)
        CreateHelpPane(CRect(rcClient.right - X(5) - X(125), m_BandRect.bottom + Y(8), rcClient.right - X(5),
                             m_ButtonBandRect.top - Y(8)));
}

void CNewPropertySheet::CreateTopStrip(const CString& strTabs)
{
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    ScreenToClient(&rcWindow);
    m_TopTabs.m_crBackground = m_BandColor;
    m_TopTabs.m_crInactiveFill = GetThemeColor(THEME_COLOR_TAB_FILL);
    m_TopTabs.m_crInactiveText = GetThemeColor(THEME_COLOR_TAB_TEXT);
    m_TopTabs.m_crSeparator = GetThemeColor(THEME_COLOR_TAB_SECOND_LINE);
    m_TopTabs.m_crBaseLine = GetThemeColor(THEME_COLOR_TAB_SECOND_LINE);
    m_TopTabs.m_crActive = GetThemeColor(THEME_COLOR_DIALOG_BACKGROUND);
    m_TopTabs.m_nCurTab = std::max(0, GetActiveIndex());
    m_TopTabs.Create(strTabs, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                     CRect(rcWindow.left, Y(14), rcWindow.right, Y(28)), this, IDC_SHEET_TABS);

    m_Header.m_crBackground = m_BandColor;
    m_Header.m_crText = m_BandTextColor;
    m_Header.m_bCenterVert = TRUE;
    m_Header.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_RIGHT,
                    CRect(X(13), 0, rcWindow.right - X(13), Y(14) - 1), this, IDC_SHEET_HEADER);
    if (m_WantHelp) {
        CRect rcClient;
        GetClientRect(&rcClient);
        CreateHelpPane(CRect(rcClient.right - X(5) - X(125), rcClient.top + Y(28), rcClient.right - X(5),
                             m_ButtonBandRect.top - Y(8)));
    }
}

// Records the pane's width and the sheet's width for ApplyHelpPaneState. The pane starts in the
// state held in g_HelpPaneExpanded; if Create fails, nothing is recorded.
void CNewPropertySheet::CreateHelpPane(const CRect& rcPane)
{
    m_HelpPane.m_crBack = m_BodyColor;
    m_HelpPane.m_crText = m_BodyTextColor;
    if (!m_HelpPane.Create("<h1>Direkthilfe</h1>", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rcPane, this, IDC_HELP_PANE))
        return;
    m_HelpPaneWidth = rcPane.Width();
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    m_SheetWidth = rcWindow.Width();
    ApplyHelpPaneState();
}

// Help pages are numbered from 1. Example: active index 2 looks up 3, then falls back to the
// every-page entry 0, and gives an empty text if neither is found.
CString CNewPropertySheet::GetActiveHelpText() const
{
    const int nPage = GetActiveIndex() + 1;
    int nIndex = m_HelpPages.Find(DWORD(nPage));
    if (nIndex < 0)
        nIndex = m_HelpPages.Find(nEveryPage);
    return nIndex >= 0 ? m_HelpTexts.GetAtOrEmpty(nIndex) : CString();
}

void CNewPropertySheet::ShowActivePageTexts()
{
    const int nActive = GetActiveIndex();
    if (m_Header.m_hWnd != nullptr) {
        CString strHeader;
        strHeader.Format(IsLeftStrip() ? "<h1><b>%s" : "%s", static_cast<LPCSTR>(m_PageTitles.GetAtOrEmpty(nActive)));
        m_Header.SetWindowText(strHeader);
        m_Header.Invalidate();
    }
    if (m_HelpPane.m_hWnd != nullptr) {
        const CString strHelp = GetActiveHelpText();
        // An empty help text leaves the pane's previous text in place.
        if (!strHelp.IsEmpty()) {
            m_HelpPane.SetWindowText(strHelp);
            m_HelpPane.Invalidate();
        }
    }
}

// Puts both strips back on the sheet's active page, for when a chosen tab was not taken.
void CNewPropertySheet::SelectActiveTab()
{
    const int nActive = GetActiveIndex();
    if (m_TopTabs.m_hWnd != nullptr) {
        m_TopTabs.m_nCurTab = nActive;
        m_TopTabs.Invalidate();
    }
    if (m_LeftTabs.m_hWnd != nullptr) {
        m_LeftTabs.m_nSelected = nActive;
        m_LeftTabs.Invalidate();
    }
}

void CNewPropertySheet::OnTabSelected()
{
    // The strip has already moved its own selection before it notified the sheet.
    const int nChosen = IsLeftStrip() ? m_LeftTabs.m_nSelected : m_TopTabs.m_nCurTab;
    // If the page refuses the change, or the choice is the current page, SelectActiveTab resets
    // the strip to match the sheet.
    if (nChosen != GetActiveIndex() && nChosen >= 0 && SetActivePage(nChosen)) {
        // The header names the page in both layouts once the user chose it.
        if (m_Header.m_hWnd != nullptr) {
            m_Header.SetWindowText(m_PageTitles.GetAtOrEmpty(nChosen));
            m_Header.Invalidate();
        }
        if (m_HelpPane.m_hWnd != nullptr) {
            const CString strHelp = GetActiveHelpText();
            if (!strHelp.IsEmpty()) {
                m_HelpPane.SetWindowText(strHelp);
                m_HelpPane.Invalidate();
            }
        }
        return;
    }
    SelectActiveTab();
}

void CNewPropertySheet::OnHelpPaneClicked()
{
    // A link of the pane leaves it as it is.
    if (m_HelpPane.m_nClickedHotSpot != 0)
        return;
    // The state is kept in a global, not in the sheet.
    g_HelpPaneExpanded = !g_HelpPaneExpanded;
    ApplyHelpPaneState();
}

void CNewPropertySheet::ApplyHelpPaneState()
{
    if (m_HelpPane.m_hWnd == nullptr)
        return;
    // A collapsed pane is nCollapsedPaneWidth pixels wide, unscaled.
    ApplyHelpPaneWidth(this, m_HelpPane, !g_HelpPaneExpanded, m_SheetWidth, m_HelpPaneWidth, nCollapsedPaneWidth);
}

// Only a CBgPropertyPage takes the message; any other page, or none, gives FALSE.
BOOL CNewPropertySheet::ForwardAppMessage(WPARAM wParam, LPARAM lParam)
{
    auto* pPage = dynamic_cast<CBgPropertyPage*>(GetActivePage());
    return pPage != nullptr && pPage->ForwardAppMessage(wParam, lParam);
}

BOOL CNewPropertySheet::OnEraseBkgnd(CDC* pDC)
{
    // An empty rectangle adds no clipping.
    DrawBackground(pDC, CRect());
    return TRUE;
}

void CNewPropertySheet::DrawBackground(CDC* pDC, CRect rcClip)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Made before the saver, so that the DC lets go of them before they are deleted.
    CPen pen(PS_SOLID, 1, crSheetLine);
    // The saver sits between the pen and the drawing, so the pen is deselected before it is
    // deleted.
    CDCStateSaver saved(pDC);
    if (!rcClip.IsRectEmpty())
        pDC->IntersectClipRect(&rcClip);
    if (CPropertyPage* pActive = GetActivePage(); pActive != nullptr && pActive->m_hWnd != nullptr) {
        CRect rcPage = ChildRectInParent(pActive->m_hWnd, m_hWnd);
        CRect rcPageClient;
        pActive->GetClientRect(&rcPageClient);
        rcPage.right = rcPage.left + rcPageClient.Width();
        rcPage.bottom = rcPage.top + rcPageClient.Height();
        // The page's inside is clipped out so the page is not painted over; deflating by 2 leaves
        // its edge to the background.
        rcPage.DeflateRect(2, 2);
        pDC->ExcludeClipRect(&rcPage);
    }
    pDC->SelectObject(&pen);

    int yBody = rcClient.top;
    if (m_TopTabs.m_hWnd != nullptr) {
        const CRect rcTabs = ChildRectInParent(m_TopTabs.m_hWnd, m_hWnd);
        // Everything above the bottom of the top strip takes the strip's background.
        pDC->FillSolidRect(rcClient.left, rcClient.top, rcClient.Width(), rcTabs.bottom - rcClient.top,
                           m_TopTabs.m_crBackground);
        yBody = rcTabs.bottom;
    }
    if (!m_BandRect.IsRectEmpty()) {
        pDC->FillSolidRect(&m_BandRect, m_BandColor);
        pDC->MoveTo(m_BandRect.left, m_BandRect.bottom);
        pDC->LineTo(m_BandRect.right, m_BandRect.bottom);
        yBody = m_BandRect.bottom + 1;
    }
    // The edit style paints the whole client in the body colour, without a separate button band or
    // line.
    if (GetThemeMetric(THEME_METRIC_EDIT_STYLE) != 0) {
        pDC->FillSolidRect(&rcClient, m_BodyColor);
        return;
    }
    pDC->FillSolidRect(rcClient.left, yBody, rcClient.Width(), m_ButtonBandRect.top - yBody, m_BodyColor);
    // Before Metro the button band is grey; later styles blend it with the body.
    const COLORREF crButtonBand =
        GetThemeMetric(THEME_METRIC_UI_STYLE) < THEME_UI_METRO ? crButtonBandClassic : m_BodyColor;
    pDC->FillSolidRect(rcClient.left, m_ButtonBandRect.top, rcClient.Width(), rcClient.bottom - m_ButtonBandRect.top,
                       crButtonBand);
    pDC->MoveTo(rcClient.left, m_ButtonBandRect.top);
    pDC->LineTo(rcClient.right, m_ButtonBandRect.top);
}
