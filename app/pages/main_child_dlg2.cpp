/*
 * Base of the main window's pages: it styles the shared tab strip and line, and keeps the
 * caption-bar commands in three parallel groups. Output commands are mapped through
 * g_aOutputRelays, posted to the frame, and enabled only while the frame has a handler for the
 * mapped command. A tab click asks the frame to show that page unless it is already shown.
 */
#include "app/pages/main_child_dlg2.h"

#include "app/pages/page_ids.h"
#include "framework/base/color_arithmetic.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/ui_language.h"
#include "framework/controls/line_ctrl.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/new_frame.h"
#include "resources/resource.h"

namespace {

/// Tenths of a point; the DPI reduction stops at the minimum so the tabs stay readable.
constexpr int kTabFontSize = 110;
constexpr int kTabFontMinimum = 100;
constexpr COLORREF kSelectedTabFill = RGB(60, 60, 60);
/// Text on the selected tab: white on a fill below this luminance, else near black.
constexpr int kLightTextBelowLuminance = 151;
constexpr COLORREF kLightTabText = RGB(255, 255, 255);
constexpr COLORREF kDarkTabText = RGB(20, 20, 20);
constexpr int kLineThickness = 4;
constexpr COLORREF kLineColor = RGB(140, 180, 220);

/// The output commands of the pages and the frame commands they stand for.
const struct {
    UINT nPageCommand;
    UINT nFrameCommand;
} g_aOutputRelays[] = {
    {ID_PAGE_PRINT, ID_FILE_PRINT_DOCUMENT},
    {ID_PAGE_SAVE_PDF, ID_FILE_SAVE_PDF},
    {ID_PAGE_PDF_MAIL, ID_FILE_PDF_MAIL},
    {ID_PAGE_HAND_OFF, ID_FILE_HAND_OFF},
};

void SetUpTabs(CMyTabCtrl& tabs)
{
    tabs.m_nFontSize = UnscaleForDpiMin(kTabFontSize, kTabFontMinimum);
    tabs.m_bFlatStyle = TRUE;
    tabs.m_bHoverTracking = TRUE;
    // The hover fill is the selected fill lightened by the strip itself.
    tabs.m_crActive = kSelectedTabFill;
    // The fill is a constant, so this test picks the same text colour on every run. Changing
    // kSelectedTabFill makes it decide again.
    tabs.m_crActiveText =
        GetLuminance(kSelectedTabFill) < kLightTextBelowLuminance ? kLightTabText : kDarkTabText;
    tabs.m_crBackground = ThemeColors[THEME_COLOR_PAGE_BACKGROUND];
    tabs.m_crInactiveFill = ThemeColors[THEME_COLOR_PAGE_BACKGROUND];
    tabs.m_crCurrentText = ThemeColors[THEME_COLOR_PAGE_TEXT];
    tabs.m_crInactiveText = ThemeColors[THEME_COLOR_PAGE_TEXT];
    tabs.m_crSeparator = ThemeColors[THEME_COLOR_PAGE_BACKGROUND];
    tabs.m_crBaseLine = ThemeColors[THEME_COLOR_PAGE_BACKGROUND];
    // The two resource strings are joined with '|' into one text for the strip.
    tabs.SetWindowText(ResourceString(IDS_PAGE_TABS) + "|" + ResourceString(IDS_MANUAL_PAGE_TAB));
    tabs.m_bLayoutDirty = TRUE;
    tabs.Invalidate();
}

} // namespace

UINT FrameCommandOfPageCommand(UINT nPageCommand)
{
    // A linear search of the relay table; an unmapped command gives 0.
    for (const auto& relay : g_aOutputRelays) {
        if (relay.nPageCommand == nPageCommand)
            return relay.nFrameCommand;
    }
    return 0;
}

BOOL RelayToMainFrame(UINT nPageCommand)
{
    const UINT nFrameCommand = FrameCommandOfPageCommand(nPageCommand);
    CWnd* pMainWnd = AfxGetMainWnd();
    // Returns FALSE without posting for an unmapped command, no main window, or a destroyed one.
    if (nFrameCommand == 0 || pMainWnd == nullptr || !::IsWindow(pMainWnd->GetSafeHwnd()))
        return FALSE;
    // Posted rather than sent, so the frame runs the command after the current page handler has
    // returned.
    return pMainWnd->PostMessage(WM_COMMAND, nFrameCommand, 0);
}

IMPLEMENT_DYNAMIC(CMainChildDlg2, CMainChildDlg)

BEGIN_MESSAGE_MAP(CMainChildDlg2, CMainChildDlg)
    ON_BN_CLICKED(IDC_PAGE_TABS, &CMainChildDlg2::OnTabSelected)
END_MESSAGE_MAP()

CMainChildDlg2::CMainChildDlg2(UINT nTemplateId, CWnd* pParent) : CMainChildDlg(nTemplateId, pParent) {}

void CMainChildDlg2::AddCommands(std::span<const PageCommand> commands)
{
    // The three groups grow together, so index i of each group describes command i.
    for (const PageCommand& command : commands) {
        m_CmdGroup1.Add(command.nCommand);
        m_CmdGroup2.Add(command.nStyle);
        m_CmdGroup3.Add(command.nIconOnly);
    }
}

BOOL CMainChildDlg2::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    SetCommandImage(ID_PAGE_INFO, IDR_INFO_MENU);
    SetCommandImage(ID_PAGE_SAVE, IDR_SAVE_MENU);
    if (auto* pTabs = dynamic_cast<CMyTabCtrl*>(GetDlgItem(IDC_PAGE_TABS)))
        SetUpTabs(*pTabs);
    if (auto* pLine = dynamic_cast<CLineCtrl*>(GetDlgItem(IDC_PAGE_LINE))) {
        pLine->m_nLineWidth = kLineThickness;
        pLine->m_crLine = kLineColor;
        pLine->Invalidate();
    }
    return TRUE;
}

void CMainChildDlg2::DrawBackground(CDC* pDC, CRect rcClip)
{
    for (int nId : {IDC_PAGE_TABS, IDC_PAGE_LINE}) {
        CWnd* pChild = GetDlgItem(nId);
        if (pChild == nullptr)
            continue;
        CRect rc;
        pChild->GetWindowRect(&rc);
        ScreenToClient(&rc);
        // The deflate hands a one-pixel edge back to the background fill.
        rc.DeflateRect(1, 1);
        // Excluding the children keeps the base's fill from painting over the tab strip and the
        // line.
        pDC->ExcludeClipRect(&rc);
    }
    CMainChildDlg::DrawBackground(pDC, rcClip);
}

void CMainChildDlg2::OnTabSelected()
{
    auto* pTabs = dynamic_cast<CMyTabCtrl*>(GetDlgItem(IDC_PAGE_TABS));
    auto* pFrame = dynamic_cast<CNewFrame*>(AfxGetMainWnd());
    if (pTabs == nullptr || pFrame == nullptr)
        return;
    const int nPage = pTabs->m_nCurTab;
    // Out-of-range indices and the page already shown are ignored.
    if (nPage < 0 || nPage >= SHELL_PAGE_COUNT || nPage == pFrame->GetCurrentPage())
        return;
    pFrame->ShowPage(nPage, FALSE);
}

void CMainChildDlg2::OnOutputCommand(UINT nID)
{
    // The result is dropped, so a command that cannot be relayed simply does nothing.
    RelayToMainFrame(nID);
}

void CMainChildDlg2::OnUpdateOutputCommand(CCmdUI* pCmdUI)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    AFX_CMDHANDLERINFO handler {};
    // Given a handler-info structure, OnCmdMsg only reports whether a handler exists and does not
    // run it. The item is enabled only when the frame can take the mapped command.
    pCmdUI->Enable(pMainWnd != nullptr
                   && pMainWnd->OnCmdMsg(FrameCommandOfPageCommand(pCmdUI->m_nID), CN_COMMAND, nullptr, &handler));
}
