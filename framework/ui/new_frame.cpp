/*
 * Runs the program's main MDI frame. OnCreate builds the bars around one CMainChildFrame that
 * hosts the current page, then opens the frame-request gate, which OnDestroy closes first.
 * ShowPage makes a page object, hands it to the child frame and keeps a history that OnBack walks
 * back through. A WM_FRAME_REQUEST brings an XJsonValue that the frame takes over and serves as a
 * message box, applies as a live message or offers to the current page through DispatchAppMessage.
 * Many commands only post a standard command, and the frame paints the toolbar band and routes
 * owner-drawn menu items to the active metro menu or the child frame.
 */
#include "framework/ui/new_frame.h"

#include <algorithm>
#include <cstdlib>

#include "framework/base/edition_branding.h"
#include "framework/base/language_settings.h"
#include "framework/base/ostrevi_message.h"
#include "framework/base/program_folders.h"
#include "framework/base/restart_on_exit.h"
#include "framework/base/string_split.h"
#include "framework/base/system_helpers.h"
#include "framework/base/ui_language.h"
#include "framework/base/uni_app_config.h"
#include "framework/base/x_json_value.h"
#include "framework/controls/dark_wnd.h"
#include "framework/controls/gradient_fill_vertical.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/framework_choosers.h"
#include "framework/ui/frame_request.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/online_frame_services.h"
#include "framework/ui/uni_box_dlg.h"
#include "framework/ui/uni_drucken_dlg.h"
#include "framework/ui/uni_info_dlg.h"
#include "framework/ui/uni_option_dlg.h"
#include "resources/resource.h"

namespace {

// One for the whole program: the constructor installs NewUniDruckenDlg, and the last
// SetPrintPageFactory call wins. While it is null the print page cannot be opened.
PrintPageFactory g_pfnPrintPage = nullptr;

// The order is the status bar's pane order; ID_SEPARATOR makes the first pane the message pane.
const UINT g_anIndicators[] = {ID_SEPARATOR, ID_INDICATOR_ONLINE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                               ID_INDICATOR_SCRL};

/// Values of THEME_METRIC_TOOLBAR_BAND besides 0 (system drawing).
constexpr int BAR_BAND_SOLID = 1;
constexpr int BAR_BAND_THREE_STRIPS = 3;
/// The three-strip band: its top and bottom strips, and how far their gradients lighten.
constexpr int nTopStrip = 10;
constexpr int nBottomStrip = 15;
constexpr int nTopLightening = 105;
constexpr int nBottomLightening = 110;
constexpr int nWholeLightening = 120;

/// Each of red, green and blue times nPercent / 100, at most 255.
COLORREF Lighten(COLORREF cr, int nPercent)
{
    const auto part = [nPercent](int n) { return std::min(n * nPercent / 100, 255); };
    // Example: RGB(200, 100, 250) at 110 becomes RGB(220, 110, 255), with blue capped because 250
    // * 110 / 100 = 275.
    return RGB(part(GetRValue(cr)), part(GetGValue(cr)), part(GetBValue(cr)));
}

/// The product number: the integer text of the string the configuration names. FALSE when that
/// string is missing or not a number, so that nothing is ever compared with a made-up 0.
BOOL ReadProductNumber(WPARAM& nProduct)
{
    CString strText;
    if (!strText.LoadString(UINT(GetAppConfig().m_nProductNumberTextId)))
        return FALSE;
    strText.Trim();
    if (strText.IsEmpty())
        return FALSE;
    char* pEnd = nullptr;
    const unsigned long nValue = std::strtoul(strText, &pEnd, 10);
    // The whole trimmed text must be decimal digits. "123" gives 123, "12a" stops strtoul early
    // and gives FALSE, and a leading sign is refused because strtoul would accept it.
    if (pEnd == nullptr || *pEnd != '\0' || strText[0] == '-' || strText[0] == '+')
        return FALSE;
    nProduct = WPARAM(nValue);
    return TRUE;
}

} // namespace

IMPLEMENT_DYNAMIC(CNewFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CNewFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_COMMAND(ID_CHOOSE_LANGUAGE, &CNewFrame::OnChooseLanguage)
    ON_COMMAND(ID_CHANGELANGUAGE, &CNewFrame::OnChangeLanguage)
    ON_REGISTERED_MESSAGE(g_nMsgOstrevi, &CNewFrame::OnOstreviMessage)
    ON_COMMAND(ID_FRAME_EXIT, &CNewFrame::OnFrameExit)
    ON_COMMAND(ID_OSTREVI, &CNewFrame::OnHomepage)
    ON_COMMAND(ID_HELP_MANUAL, &CNewFrame::OnManual)
    ON_COMMAND(ID_PAGE_BACK, &CNewFrame::OnBack)
    ON_UPDATE_COMMAND_UI(ID_PAGE_BACK, &CNewFrame::OnUpdateBack)
    ON_COMMAND(ID_APP_ABOUT, &CNewFrame::OnAppAbout)
    ON_COMMAND(ID_FRAME_ABOUT, &CNewFrame::OnFrameAbout)
    ON_COMMAND(ID_FRAME_TOOLBAR, &CNewFrame::OnToggleToolBar)
    ON_UPDATE_COMMAND_UI(ID_FRAME_TOOLBAR, &CNewFrame::OnUpdateToggleToolBar)
    ON_COMMAND(ID_FRAME_STATUSBAR, &CNewFrame::OnToggleStatusBar)
    ON_UPDATE_COMMAND_UI(ID_FRAME_STATUSBAR, &CNewFrame::OnUpdateToggleStatusBar)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_ONLINE, &CNewFrame::OnUpdateOnline)
    ON_COMMAND(ID_APP_EXIT_RESTART, &CNewFrame::OnRestart)
    ON_MESSAGE(WM_FRAME_REQUEST, &CNewFrame::OnFrameRequest)
END_MESSAGE_MAP()

CNewFrame::CNewFrame()
{
    // Runs before any derived constructor, so a derived frame can replace the print page factory
    // afterwards.
    InstallFrameworkChoosers();
    SetPrintPageFactory(&NewUniDruckenDlg);
}

CNewFrame::~CNewFrame()
{
    // The cloud bar goes first: its destructor stops a worker that may still reach the frame.
    m_pCloudBar.reset();
}

void CNewFrame::SetPrintPageFactory(PrintPageFactory pfnFactory)
{
    g_pfnPrintPage = pfnFactory;
}

BOOL CNewFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CMDIFrameWnd::PreCreateWindow(cs) ? TRUE : FALSE;
}

int CNewFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Any UI style above classic counts as metro: no rebar, a hidden status bar, and the optional
    // metro and cloud bars.
    m_bMetro = GetThemeMetric(THEME_METRIC_UI_STYLE) > THEME_UI_CLASSIC;
    if (!m_bMetro
        && !m_wndReBar.Create(this, RBS_AUTOSIZE, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
        || !m_wndStatusBar.SetIndicators(g_anIndicators, int(std::size(g_anIndicators))))
        return -1;
    m_pChildFrame = new CMainChildFrame;
    // The child frame gets the rebar's address in every style, even when metro leaves the rebar
    // without a window.
    m_pChildFrame->m_pReBar = &m_wndReBar;
    if (!m_pChildFrame->CreateInFrame(this)) {
        // A child frame without a window is never deleted by its window.
        delete m_pChildFrame;
        m_pChildFrame = nullptr;
        return -1;
    }
    // m_bLeftBar is read here, so it must be set before the window is created; if the left bar
    // cannot be created, creation fails.
    if (m_bLeftBar) {
        m_pChildFrame->m_pLeftBar = &m_wndLeftBar;
        if (!m_wndLeftBar.Create(this, IDD_LEFT_BAR, CBRS_ALIGN_LEFT, AFX_IDW_DIALOGBAR))
            return -1;
    }
    // The child frame learns of the metro bar and its items only when the bar was created. A null
    // or failing cloud bar is dropped, the cloud bar is docked at the bottom with IDD_CLOUD_BAR as
    // its id, and the frame goes on either way.
    if (m_bMetro && m_bMetroBars) {
        // Both bars are optional: the frame works without them.
        if (m_wndMetroBar.Create(this, IDD_METRO_BAR, m_dwMetroBarStyle, AFX_IDW_TOOLBAR)) {
            m_pChildFrame->m_pMetroBar = &m_wndMetroBar;
            m_pChildFrame->m_pMetroItems = &m_wndMetroBar.m_wndItems;
        }
        m_pCloudBar = GetOnlineFrameServices().NewCloudBar();
        if (m_pCloudBar != nullptr && m_pCloudBar->Create(this, IDD_CLOUD_BAR, CBRS_ALIGN_BOTTOM, IDD_CLOUD_BAR))
            m_pCloudBar->ShowWindow(m_bShowCloudBar ? SW_SHOW : SW_HIDE);
        else
            m_pCloudBar.reset();
    }
    if (m_bMetro)
        m_wndStatusBar.ShowWindow(SW_HIDE);
    // Opened last, so requests are served only once every bar exists.
    OpenFrameRequestGate();
    return 0;
}

void CNewFrame::OnDestroy()
{
    // Closed before anything is torn down.
    CloseFrameRequestGate(m_hWnd);
    // Clears every dimming overlay still on the stack.
    CDarkWndStack::RemoveAll();
    if (m_bMetro && m_wndMetroBar.GetSafeHwnd() != nullptr)
        m_wndMetroBar.DestroyWindow();
    if (m_pChildFrame != nullptr) {
        // The child frame forgets the metro bar and its items before its page closes, since the
        // bar was just destroyed.
        m_pChildFrame->m_pMetroBar = nullptr;
        m_pChildFrame->m_pMetroItems = nullptr;
        m_pChildFrame->ClosePage();
        m_nCurrentPage = 0;
    }
    CMDIFrameWnd::OnDestroy();
}

BOOL CNewFrame::ShowPage(int nPageId, BOOL bNoHistory)
{
    // The page being left is pushed unless the id is the same or the caller asks for no history.
    // On page 3, ShowPage(5, FALSE) pushes 3, and OnBack later shows 3 with bNoHistory, so 5 is
    // not pushed. The entry is added before the page is made, so it stays when FALSE is returned.
    if (nPageId != m_nCurrentPage && !bNoHistory)
        m_PageHistory.Add(DWORD(m_nCurrentPage));
    CMainChildDlg* pPage = nullptr;
    // Options and print pages are built here; every other id goes to CreatePage.
    if (nPageId == PAGE_ID_OPTIONS)
        pPage = new CUniOptionDlg;
    else if (nPageId == PAGE_ID_PRINT)
        pPage = g_pfnPrintPage != nullptr ? g_pfnPrintPage() : nullptr;
    else
        pPage = CreatePage(nPageId);
    if (pPage == nullptr)
        return FALSE;
    // The page is deleted here when there is no child frame or the child frame refuses the page;
    // on success it is not deleted here.
    if (m_pChildFrame == nullptr || !m_pChildFrame->ShowPage(pPage, "")) {
        delete pPage;
        return FALSE;
    }
    // The current id and the title change only after the page is shown.
    m_nCurrentPage = nPageId;
    SetFrameTitle();
    return TRUE;
}

CMainChildDlg* CNewFrame::CreatePage(int)
{
    // The base knows no other page, so without an override only the options and print pages open.
    return nullptr;
}

BOOL CNewFrame::DispatchAppMessage(WPARAM wParam, LPARAM lParam)
{
    CMainChildDlg* pPage = m_pChildFrame != nullptr ? m_pChildFrame->GetPage() : nullptr;
    // FALSE when there is no current page.
    return pPage != nullptr ? pPage->ForwardAppMessage(wParam, lParam) : FALSE;
}

void CNewFrame::SetFrameTitle()
{
    // Reloaded at each page change and at each language change.
    SetWindowText(ResourceString(IDS_FRAME_TITLE));
}

void CNewFrame::GetMessageString(UINT nID, CString& rMessage) const
{
    CString strText;
    // With a language other than 0 and a loaded table, a non-empty translation is used up to its
    // first "\n": "Open file\nOpen" gives "Open file". Otherwise the standard prompt string is
    // used.
    if (GetCurrentLanguage() != 0 && GetLanguageTable().m_bLoaded && LoadTranslatedString(strText, nID)
        && !strText.IsEmpty()) {
        rMessage = CStringSplit(strText, "\n").GetAt(0);
        return;
    }
    CMDIFrameWnd::GetMessageString(nID, rMessage);
}

LRESULT CNewFrame::OnFrameRequest(WPARAM wParam, LPARAM lParam)
{
    // Taken over before anything else, so that the value goes whatever happens below.
    std::unique_ptr<XJsonValue> pValue(reinterpret_cast<XJsonValue*>(lParam));
    // Null: nothing to serve.
    if (pValue == nullptr)
        return 0;
    if (wParam == ID_MESSAGEBOX) {
        // A request served while the frame is closing (its drain serves sent messages) gets no
        // box: the user would answer it on a window that is going away.
        return IsFrameRequestGateOpen() ? UniMessageBoxJson(*pValue) : 0;
    }
    // A live message is applied only when the store is enabled and live updates are on, and it is
    // then still offered to the page like any other request.
    if (wParam == ID_LIVEMESSAGE) {
        OnlineFrameServices& services = GetOnlineFrameServices();
        if (services.IsStoreEnabled() && services.IsLiveUpdateOn())
            services.ApplyLiveMessage(*pValue);
    }
    // The value is deleted when this returns, so a handler must not keep the pointer.
    return DispatchAppMessage(wParam, reinterpret_cast<LPARAM>(pValue.get()));
}

BOOL CNewFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    // A handled drop-down arrow ends the notification here with result 0; otherwise it goes on to
    // the base.
    if (pHeader != nullptr && pHeader->code == TBN_DROPDOWN && m_pChildFrame != nullptr) {
        const auto* pToolBar = reinterpret_cast<const NMTOOLBAR*>(lParam);
        if (m_pChildFrame->OnToolBarDropDown(UINT(pToolBar->iItem))) {
            *pResult = 0;
            return TRUE;
        }
    }
    // The band is painted for the toolbar's or rebar's custom draw when the theme asks for a band
    // and the rebar exists; the base handler still runs afterwards.
    if (pHeader != nullptr && pHeader->code == NM_CUSTOMDRAW
        && (pHeader->idFrom == AFX_IDW_TOOLBAR || pHeader->idFrom == AFX_IDW_REBAR)
        && GetThemeMetric(THEME_METRIC_TOOLBAR_BAND) != 0 && m_wndReBar.GetSafeHwnd() != nullptr)
        PaintBarBackground(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam));
    return CMDIFrameWnd::OnNotify(wParam, lParam, pResult);
}

void CNewFrame::PaintBarBackground(const NMCUSTOMDRAW& draw)
{
    CDC* pDC = CDC::FromHandle(draw.hdc);
    const CRect rc(draw.rc);
    const COLORREF crBar = GetThemeColor(THEME_COLOR_BAR_BASE);
    // Example for a 40-pixel band in three strips: rows 0-10 fade from white to the base colour
    // lightened to 105 percent, rows 10-25 are solid, and rows 25-40 fade from the base colour to
    // 110 percent. Any other non-zero metric gets one fade over the whole height.
    switch (GetThemeMetric(THEME_METRIC_TOOLBAR_BAND)) {
    case BAR_BAND_SOLID:
        pDC->FillSolidRect(rc, crBar);
        break;
    case BAR_BAND_THREE_STRIPS:
        GradientFillVertical(pDC, RGB(255, 255, 255), Lighten(crBar, nTopLightening), rc.left, rc.top, rc.right,
                             rc.top + nTopStrip);
        pDC->FillSolidRect(rc.left, rc.top + nTopStrip, rc.Width(), rc.Height() - nTopStrip - nBottomStrip, crBar);
        GradientFillVertical(pDC, crBar, Lighten(crBar, nBottomLightening), rc.left, rc.bottom - nBottomStrip, rc.right,
                             rc.bottom);
        break;
    default:
        GradientFillVertical(pDC, crBar, Lighten(crBar, nWholeLightening), rc.left, rc.top, rc.right, rc.bottom);
        break;
    }
}

void CNewFrame::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->CtlType != ODT_MENU) {
        CMDIFrameWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    // The active metro menu comes first; otherwise the child frame draws the item, using hwndItem,
    // which for a menu item holds the menu handle.
    if (g_ActiveMetroMenu != nullptr)
        g_ActiveMetroMenu->DrawItem(lpDrawItemStruct);
    else if (m_pChildFrame != nullptr)
        m_pChildFrame->DrawMenuItem(CMenu::FromHandle(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem)),
                                    lpDrawItemStruct);
}

void CNewFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType != ODT_MENU) {
        CMDIFrameWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
        return;
    }
    // Measuring through the child frame needs the frame's own menu.
    if (g_ActiveMetroMenu != nullptr)
        g_ActiveMetroMenu->MeasureItem(lpMeasureItemStruct);
    else if (m_pChildFrame != nullptr && GetMenu() != nullptr)
        m_pChildFrame->MeasureMenuItem(GetMenu(), lpMeasureItemStruct);
}

void CNewFrame::OnChooseLanguage()
{
    const CString strFile = GetAppConfig().m_strLanguageFile;
    // Nothing happens without a configured language file. The change is posted, so the rebuild
    // runs after the chooser has returned.
    if (!strFile.IsEmpty() && ChooseLanguage(strFile, m_hWnd))
        PostMessage(WM_COMMAND, ID_CHANGELANGUAGE);
}

void CNewFrame::OnChangeLanguage()
{
    // The id is the same, so nothing is pushed to the history: the current page is built anew in
    // the new language.
    ShowPage(m_nCurrentPage, FALSE);
    // The left bar is told only when its window exists.
    if (m_pChildFrame != nullptr && m_pChildFrame->m_pLeftBar != nullptr
        && m_pChildFrame->m_pLeftBar->GetSafeHwnd() != nullptr)
        m_pChildFrame->m_pLeftBar->OnLanguageChanged();
    SetFrameTitle();
}

LRESULT CNewFrame::OnOstreviMessage(WPARAM wParam, LPARAM)
{
    WPARAM nProduct = 0;
    // The frame exits only when wParam equals the configured product number; an unreadable number
    // never matches, and 1 is returned in every case.
    if (m_hWnd != nullptr && ReadProductNumber(nProduct) && wParam == nProduct)
        PostMessage(WM_COMMAND, ID_APP_EXIT);
    return 1;
}

void CNewFrame::OnFrameExit()
{
    // Posted, so the standard exit runs after this handler returns.
    PostMessage(WM_COMMAND, ID_APP_EXIT);
}

void CNewFrame::OnHomepage()
{
    // Edition 0 opens the home page; any other edition opens the partner host.
    ShellOpen(GetAppConfig().m_nEdition == 0 ? GetHomepageUrl() : GetPartnerHost());
}

void CNewFrame::OnManual()
{
    const UINT nCommand = GetThemeResourceId(THEME_RES_MANUAL_COMMAND);
    // A theme with its own manual command gets that command posted instead.
    if (nCommand != ID_HELP_MANUAL) {
        PostMessage(WM_COMMAND, nCommand);
        return;
    }
    CString strFolder = GetProgramFolder() + "handbuch";
    // With language 0 the folder is "handbuch"; otherwise it is "handbuch_" plus the language
    // code.
    if (GetCurrentLanguage() != 0)
        strFolder += "_" + GetLanguageCode(int(GetCurrentLanguage()));
    ShellOpen(strFolder + "/index.htm");
}

void CNewFrame::OnBack()
{
    const INT_PTR nCount = m_PageHistory.GetSize();
    if (nCount == 0)
        return;
    // Takes the latest entry and shows it without pushing the page being left, so each Back
    // shortens the history by one.
    const int nPageId = int(m_PageHistory[nCount - 1]);
    m_PageHistory.RemoveAt(nCount - 1);
    ShowPage(nPageId, TRUE);
}

void CNewFrame::OnUpdateBack(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_PageHistory.GetSize() > 0);
}

void CNewFrame::OnAppAbout()
{
    CUniInfoDlg dlg(this);
    dlg.DoModal();
}

void CNewFrame::OnFrameAbout()
{
    PostMessage(WM_COMMAND, ID_APP_ABOUT);
}

void CNewFrame::OnToggleToolBar()
{
    // Relayed to the standard command that toggles the bar with the matching id.
    PostMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
}

void CNewFrame::OnToggleStatusBar()
{
    PostMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
}

void CNewFrame::UpdateBarCommand(CCmdUI* pCmdUI, UINT nBarId)
{
    // The layer's handler finds the bar by the update's id and passes the update on without one.
    const UINT nId = pCmdUI->m_nID;
    pCmdUI->m_nID = nBarId;
    OnUpdateControlBarMenu(pCmdUI);
    // The original id is put back so the item keeps its own id for the rest of the update.
    pCmdUI->m_nID = nId;
}

void CNewFrame::OnUpdateToggleToolBar(CCmdUI* pCmdUI)
{
    UpdateBarCommand(pCmdUI, ID_VIEW_TOOLBAR);
}

void CNewFrame::OnUpdateToggleStatusBar(CCmdUI* pCmdUI)
{
    UpdateBarCommand(pCmdUI, ID_VIEW_STATUS_BAR);
}

void CNewFrame::OnUpdateOnline(CCmdUI* pCmdUI)
{
    // The online pane is enabled only while IsSqlLoggedIn holds.
    pCmdUI->Enable(GetOnlineFrameServices().IsSqlLoggedIn());
}

void CNewFrame::OnRestart()
{
    // Set before the exit is posted, so the exit path finds it.
    g_bRestartOnExit = TRUE;
    PostMessage(WM_COMMAND, ID_APP_EXIT);
}
