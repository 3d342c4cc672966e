/*
 * Implements the demo main frame. The constructor registers the bar's pictures. Open loads the
 * frame and shows the start page without history, and CreatePage builds either demo page on
 * request. Each successful ShowPage labels the page's command items from the current resource
 * module, logs the page and the history size, and lays the frame out again; that layout logs every
 * first-group command's screen rectangle, which ItemScreenRect looks up on the metro bar first and
 * on the toolbar second. ReportItemStates logs the items' states only when they differ from the
 * copy kept in m_strStates. Commands and the about dialog are logged through DemoLog, and the
 * program's resources are current only inside OnCreate and OnAbout.
 */
#include "tests/e2e/demo_frame/demo_frame.h"

#include <string>

#include "framework/controls/command_image_map.h"
#include "framework/controls/icon_name_table.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "framework/ui/my_toolbar.h"
#include "framework/ui/uni_info_dlg.h"
#include "resources/resource.h"
#include "tests/e2e/demo_frame/demo_frame_ids.h"
#include "tests/e2e/demo_frame/demo_log.h"
#include "tests/e2e/demo_frame/demo_second_page.h"
#include "tests/e2e/demo_frame/demo_start_page.h"
#include "tests/e2e/demo_frame/program_resources.h"

namespace {

/// The short name of a command of the demo module ("status text\nlabel"); empty for none.
CString DemoLabel(UINT nCommand)
{
    CString strText;
    // Command 0 marks a separator and gets no label; a missing string also gives an empty label,
    // and callers skip empty labels.
    if (nCommand == 0 || !strText.LoadString(nCommand))
        return CString();
    // For the text "A\nB", nBreak is 1 and Mid(2) gives "B"; text without a line break is used
    // whole.
    const int nBreak = strText.Find('\n');
    return nBreak >= 0 ? strText.Mid(nBreak + 1) : strText;
}

/// The pictures of the bar's commands, by icon name, as an application registers them at start-up;
/// a command without one would show the icon set's first image.
void RegisterDemoCommandImages()
{
    struct CommandIcon {
        UINT nCommand;
        const char* pszIcon;
    };
    // Each entry pairs a bar command with the icon-set name of its picture.
    static constexpr CommandIcon k_icons[] = {
        {ID_DEMO_SECOND_PAGE, "DocumentView"}, {ID_PAGE_BACK, "Back"}, {ID_DEMO_SETTINGS, "Gear"},
        {ID_DEMO_IMPORT, "Import"},            {ID_DEMO_VIEW, "view"}, {ID_DEMO_GRID, "Table"},
        {ID_FRAME_ABOUT, "info"},
    };
    // Runs on every frame construction, so the images are in place before LoadFrame creates any
    // bar.
    for (const CommandIcon& icon : k_icons)
        ::SetCommandImage(icon.nCommand, IconNameTable().Find(icon.pszIcon));
}

// Formats the rectangle as "left top right bottom"; {10, 20, 110, 60} gives "10 20 110 60".
std::string RectText(const CRect& rc)
{
    return std::to_string(rc.left) + " " + std::to_string(rc.top) + " " + std::to_string(rc.right) + " " +
           std::to_string(rc.bottom);
}

} // namespace

// OnCommand is a virtual override rather than a map entry, so it sees every command before the
// base routes it.
BEGIN_MESSAGE_MAP(CDemoFrame, CNewFrame)
    ON_WM_CREATE()
    ON_COMMAND(ID_APP_ABOUT, &CDemoFrame::OnAbout)
END_MESSAGE_MAP()

CDemoFrame::CDemoFrame(BOOL bLeftBar)
{
    m_bLeftBar = bLeftBar;
    // Done before Open creates the window, so the bars built in OnCreate already find their
    // pictures.
    RegisterDemoCommandImages();
}

BOOL CDemoFrame::Open()
{
    // The page is shown only if the frame loaded; TRUE for bNoHistory keeps the start page out of
    // the history.
    return LoadFrame(IDR_DEMO_MAINFRAME, WS_OVERLAPPEDWINDOW) && ShowPage(DEMO_PAGE_START, TRUE);
}

int CDemoFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The bars and their images are the program's.
    ProgramResources program;
    // The ProgramResources guard above lives until this return, so the base builds its bars from
    // the program module; the demo module is current again afterwards.
    return CNewFrame::OnCreate(lpCreateStruct);
}

CMainChildDlg* CDemoFrame::CreatePage(int nPageId)
{
    if (nPageId == DEMO_PAGE_START)
        return new CDemoStartPage;
    if (nPageId == DEMO_PAGE_SECOND)
        return new CDemoSecondPage;
    // Any other page id gets no page.
    return nullptr;
}

BOOL CDemoFrame::ShowPage(int nPageId, BOOL bNoHistory)
{
    const BOOL bShown = CNewFrame::ShowPage(nPageId, bNoHistory);
    // A failed change is logged and skips the labelling and relayout below.
    if (!bShown) {
        DemoLog("page " + std::to_string(nPageId) + " failed");
        return FALSE;
    }
    // Labels first, because RecalcLayout below must measure the labelled widths.
    LabelDemoItems();
    DemoLog("page " + std::to_string(nPageId) + " history " + std::to_string(m_PageHistory.GetSize()));
    // The labels changed the items' widths after the page's layout.
    RecalcLayout();
    return TRUE;
}

void CDemoFrame::LabelDemoItems()
{
    if (m_pChildFrame == nullptr)
        return;
    if (CMetroBarCtrl* pItems = m_pChildFrame->m_pMetroItems) {
        for (int i = 0; i < pItems->GetItemCount(); ++i) {
            const MetroItem& item = pItems->GetItemAt(i);
            const CString strLabel = DemoLabel(item.nCommand);
            // Only command items that have no label yet receive a demo string, so labels the
            // program already gave stay as they are.
            if (item.bCommand && item.strLabel.IsEmpty() && !strLabel.IsEmpty())
                pItems->SetItemText(item.nCommand, strLabel);
        }
        // Item widths depend on the new texts, so the bar is laid out again and repainted.
        pItems->RecalcLayout();
        pItems->Invalidate();
    }
    if (CMyToolbar* pToolBar = m_pChildFrame->m_pToolBar) {
        CToolBarCtrl& control = pToolBar->GetToolBarCtrl();
        for (int i = 0; i < control.GetButtonCount(); ++i) {
            const CString strLabel = DemoLabel(pToolBar->GetItemID(i));
            // Unlike the metro items, any toolbar button whose id has a demo string gets it, even
            // if the button already had text.
            if (!strLabel.IsEmpty())
                pToolBar->SetButtonText(i, strLabel);
        }
    }
}

CRect CDemoFrame::ItemScreenRect(UINT nCommand) const
{
    CRect rc;
    if (m_pChildFrame == nullptr)
        return rc;
    // The bar object can exist without a window, and item rectangles are only meaningful once the
    // window exists.
    if (CMetroBarCtrl* pItems = m_pChildFrame->m_pMetroItems; pItems != nullptr && pItems->m_hWnd != nullptr) {
        for (int i = 0; i < pItems->GetItemCount(); ++i) {
            const MetroItem& item = pItems->GetItemAt(i);
            // Hidden items are skipped, so a command that is on the bar but not visible falls
            // through to the toolbar search.
            if (item.bCommand && item.nCommand == nCommand && item.bVisible) {
                // rcItem is in the bar's client coordinates; it is converted to screen coordinates
                // for the driver.
                rc = item.rcItem;
                pItems->ClientToScreen(&rc);
                return rc;
            }
        }
    }
    if (CMyToolbar* pToolBar = m_pChildFrame->m_pToolBar; pToolBar != nullptr && pToolBar->m_hWnd != nullptr) {
        // CommandToIndex gives a negative index when the toolbar lacks the command, and rc is then
        // returned unchanged.
        const int nIndex = pToolBar->CommandToIndex(nCommand);
        if (nIndex >= 0) {
            pToolBar->GetItemRect(nIndex, &rc);
            pToolBar->ClientToScreen(&rc);
        }
    }
    return rc;
}

void CDemoFrame::RecalcLayout(BOOL bNotify)
{
    // The base runs first, so the rectangles logged below are the final ones.
    CNewFrame::RecalcLayout(bNotify);
    if (m_pChildFrame == nullptr || m_pChildFrame->GetPage() == nullptr)
        return;
    const CMainChildDlg* pPage = m_pChildFrame->GetPage();
    // Only the first group holds commands; the other groups carry styles and zeros.
    for (INT_PTR i = 0; i < pPage->m_CmdGroup1.GetSize(); ++i) {
        const UINT nCommand = pPage->m_CmdGroup1[i];
        const CRect rc = ItemScreenRect(nCommand);
        // Separators (0) and items not found on either bar are not logged.
        if (nCommand != 0 && !rc.IsRectEmpty())
            DemoLog("item " + std::to_string(nCommand) + " " + RectText(rc));
    }
}

void CDemoFrame::ReportItemStates()
{
    CMetroBarCtrl* pItems = m_pChildFrame != nullptr ? m_pChildFrame->m_pMetroItems : nullptr;
    if (pItems == nullptr || pItems->m_hWnd == nullptr)
        return;
    std::string states;
    for (int i = 0; i < pItems->GetItemCount(); ++i) {
        const MetroItem& item = pItems->GetItemAt(i);
        // Each command item adds " id:EC", for example " 41217:10" for an enabled, unchecked
        // 0xA101.
        if (item.bCommand)
            states += " " + std::to_string(item.nCommand) + ":" + (item.bEnabled ? "1" : "0") +
                      (item.bChecked ? "1" : "0");
    }
    // Only a change is logged. With no command items the string stays empty, equal to the starting
    // value, so nothing is logged at all.
    if (states != m_strStates) {
        m_strStates = states;
        DemoLog("states" + states);
    }
}

BOOL CDemoFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Logged before the base routes the command, so this line precedes anything the handler logs,
    // such as a dialog opening.
    DemoLog("command " + std::to_string(LOWORD(wParam)));
    return CNewFrame::OnCommand(wParam, lParam);
}

void CDemoFrame::OnAbout()
{
    // The about dialog's template is the program's.
    ProgramResources program;
    // The guard above stays in scope through DoModal, so the dialog's template is loaded from the
    // program module.
    CUniInfoDlg dlg(this);
    DemoLog("dialog about opened");
    const INT_PTR nResult = dlg.DoModal();
    DemoLog("dialog about closed " + std::to_string(nResult));
}
