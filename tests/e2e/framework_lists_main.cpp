// The end-to-end program of the framework lists: the framework lists gallery, converted and filled
// as the headless gallery test shows it, in the flat look with icon sets, for a driver that works
// it with the real mouse and keyboard.
//
// Its standard output tells the driver where to aim and what happened, one line each:
//
//   at NAME X Y          a screen point: amount-header (the coloured list's integer column
//                        header), divider (the header divider after column 0), row-N (display
//                        row N of the coloured list, beside its check square), check-N (the check
//                        square of display row N), three-state (the three-state check box),
//                        spin-right (the spin's right arrow), groups (the group list's margin), virtual
//                        (the first row of the virtual list); menu-2 (the second item of the
//                        open context menu) once it is open
//   ready                the dialog is shown and the message loop runs
//   log LINE             what the dialog received: "posted MSG WPARAM LPARAM" for every posted
//                        list message and command, "sent command ID CODE" for sent commands;
//                        "order T..." (the integer column's texts in display order) after every
//                        header click; "check N S" (row N's check state) after a posted state
//                        change; "box S" (the three-state box's state) after its command;
//                        "strip W..." and "columns W..." (the strip's and the list's column
//                        widths) whenever they change; "groups N" (the group list's scroll
//                        position) and "virtual-top N" (the virtual list's top row) likewise;
//                        "list-width W" when a change of the dialog's width resized the list
//   result N             DoModal's result
#include <cstdio>
#include <memory>
#include <string>

#include "framework/controls/column_wnd.h"
#include "framework/controls/list_messages.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/new_check_box.h"
#include "framework/controls/new_group_list.h"
#include "framework/controls/new_list_ctrl5.h"
#include "framework/controls/new_list_ctrl6.h"
#include "framework/controls/new_spin_ctrl.h"
#include "framework/controls/theme_tables.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/host/host.h"
#include "platform/mfc/mfc.h"
#include "platform/mfc/win_app.h"
#include "tests/framework/ui/fixtures/lists_gallery.h"
#include "tests/framework/ui/framework_lists_gallery.h"

namespace {

constexpr UINT_PTR k_reportTimer = 1;
constexpr int k_amountColumn = 1;
constexpr int k_menuEntry = 1;
/// The right-click menu of the coloured list: a menu of the gallery's module.
constexpr UINT k_menuId = IDR_LG_LIST_MENU;
/// Where a click on a row lands: this far left of column 0's right edge, clear of the check.
constexpr int k_rowClickInset = 20;
/// The check square's centre from the row's left edge.
constexpr int k_checkCentre = 7;

void print_line(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

std::string widths_of(CListCtrl& list, int nCount)
{
    std::string line;
    for (int i = 0; i < nCount; ++i)
        line += " " + std::to_string(list.GetColumnWidth(i));
    return line;
}

class CFrameworkListsDlg : public CListsGalleryDialog {
public:
    bool m_bBuilt = false;

protected:
    BOOL OnInitDialog() override
    {
        CListsGalleryDialog::OnInitDialog();
        // The driver finds the window by this title; the gallery shows no caption.
        SetWindowText("Listen");
        m_bBuilt = m_Gallery.Build(*this);
        if (m_bBuilt)
            m_Gallery.m_pColored->m_nMenuId = k_menuId;
        CRect rcClient;
        GetClientRect(&rcClient);
        m_nLastWidth = rcClient.Width();
        SetTimer(k_reportTimer, 50, nullptr);
        return FALSE;
    }

    // Posted messages come through the loop, which shows them here first; everything else that
    // reaches the window procedure was sent.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->hwnd == m_hWnd && IsLogged(pMsg->message)) {
            m_Posted = *pMsg;
            m_bPostedPending = true;
            Log("posted " + Name(pMsg->message) + " " + std::to_string(static_cast<long long>(pMsg->wParam)) +
                " " + std::to_string(static_cast<long long>(pMsg->lParam)));
        }
        return CListsGalleryDialog::PreTranslateMessage(pMsg);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const bool bPosted = m_bPostedPending && m_Posted.message == message && m_Posted.wParam == wParam &&
                             m_Posted.lParam == lParam;
        if (bPosted)
            m_bPostedPending = false;
        else if (message == WM_COMMAND)
            Log("sent command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
        // The context menu loads from the gallery's module while it is tracked.
        const bool bMenu = message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == NM_RCLICK;
        if (bMenu)
            AfxSetResourceHandle(::GetModuleHandleA("lists_gallery"));
        const LRESULT nResult = CListsGalleryDialog::WindowProc(message, wParam, lParam);
        if (bMenu)
            AfxSetResourceHandle(::GetModuleHandleA(nullptr));
        if (m_bBuilt)
            AfterMessage(message, wParam, lParam);
        return nResult;
    }

    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != k_reportTimer || !m_bBuilt) {
            CListsGalleryDialog::OnTimer(nIDEvent);
            return;
        }
        if (!m_bReady) {
            m_bReady = true;
            PrintTargets();
            print_line("ready");
        }
        CNewListCtrl5& colored = *m_Gallery.m_pColored;
        const int nColumns = colored.m_nColumnCount;
        Report(m_strColumns, "columns" + widths_of(colored, nColumns));
        std::string strip = "strip";
        for (int i = 0; i < m_Gallery.m_pStrip->GetColumnCount(); ++i)
            strip += " " + std::to_string(m_Gallery.m_pStrip->GetColumnWidth(i));
        Report(m_strStrip, strip);
        Report(m_strGroups, "groups " + std::to_string(m_Gallery.m_pGroups->m_nScrollPos));
        Report(m_strVirtual, "virtual-top " + std::to_string(m_Gallery.m_pVirtual->GetTopIndex()));
        RECT rcEntry {};
        const bool bOpen = g_ActiveMetroMenu != nullptr &&
                           ::GetMenuItemRect(nullptr, ::GetSubMenu(g_ActiveMetroMenu->GetSafeHmenu(), 0), k_menuEntry,
                                             &rcEntry) &&
                           rcEntry.right > rcEntry.left;
        if (bOpen && !m_bMenuReported)
            PrintPoint("menu-2", CRect(rcEntry).CenterPoint());
        m_bMenuReported = bOpen;
    }

    // The coloured list follows the dialog's width, as a page's lists follow the page.
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CListsGalleryDialog::OnSize(nType, cx, cy);
        if (!m_bBuilt)
            return;
        if (cx != m_nLastWidth) {
            CNewListCtrl5& colored = *m_Gallery.m_pColored;
            CRect rc;
            colored.GetWindowRect(&rc);
            colored.SetWindowPos(nullptr, 0, 0, rc.Width() + cx - m_nLastWidth, rc.Height(),
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            Log("list-width " + std::to_string(rc.Width() + cx - m_nLastWidth));
        }
        m_nLastWidth = cx;
    }

    // The menu's commands have a handler, so that the menu shows them enabled; the log shows
    // their arrival.
    afx_msg void OnMenuCommand(UINT) {}

    DECLARE_MESSAGE_MAP()

private:
    static bool IsLogged(UINT message)
    {
        return message == UM_LISTSELCHANGE || message == UM_LISTSTATECHANGE || message == WM_COMMAND;
    }

    static std::string Name(UINT message)
    {
        switch (message) {
        case UM_LISTSELCHANGE:
            return "selchange";
        case UM_LISTSTATECHANGE:
            return "statechange";
        default:
            return "command";
        }
    }

    static void Log(const std::string& line) { print_line("log " + line); }

    static void Report(std::string& last, const std::string& line)
    {
        if (line != last)
            Log(line);
        last = line;
    }

    /// What the lines after a message tell: the order after a header click, the check state after
    /// a state change, the box's state after its command.
    void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        CNewListCtrl5& colored = *m_Gallery.m_pColored;
        if (message == WM_NOTIFY) {
            const auto* pHeader = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if (pHeader->hdr.hwndFrom != colored.m_hWnd || pHeader->hdr.code != LVN_COLUMNCLICK)
                return;
            std::string order = "order";
            for (int nRow = 0; nRow < colored.GetItemCount(); ++nRow)
                order += " " + std::string(static_cast<LPCSTR>(colored.GetCellText(nRow, k_amountColumn)));
            Log(order);
            // This owner turns the direction round on every click of the amount header.
            int& nType = colored.m_SortTypes[k_amountColumn];
            nType = nType == LIST_SORT_INTEGER ? LIST_SORT_INTEGER_DOWN : LIST_SORT_INTEGER;
        } else if (message == UM_LISTSTATECHANGE && static_cast<UINT>(lParam) == IDC_LG_COLORED &&
                   static_cast<int>(wParam) >= 0) {
            Log("check " + std::to_string(static_cast<int>(wParam)) + " " +
                std::to_string(colored.GetCheck(static_cast<int>(wParam))));
        } else if (message == WM_COMMAND && LOWORD(wParam) == IDC_LG_THREE_STATE && lParam == 0) {
            Log("box " + std::to_string(m_Gallery.m_pThreeState->m_nState));
        }
    }

    static void PrintPoint(const char* pszName, CPoint point)
    {
        print_line(std::string("at ") + pszName + " " + std::to_string(point.x) + " " + std::to_string(point.y));
    }

    static void PrintClientPoint(const std::string& name, const CWnd& control, CPoint point)
    {
        control.ClientToScreen(&point);
        PrintPoint(name.c_str(), point);
    }

    void PrintTargets()
    {
        CNewListCtrl5& colored = *m_Gallery.m_pColored;
        CHeaderCtrl* pHeader = colored.GetHeaderCtrl();
        CRect rcItem;
        pHeader->GetItemRect(k_amountColumn, &rcItem);
        PrintClientPoint("amount-header", *pHeader, rcItem.CenterPoint());
        pHeader->GetItemRect(0, &rcItem);
        PrintClientPoint("divider", *pHeader, CPoint(rcItem.right - 1, rcItem.CenterPoint().y));
        for (int nRow = 0; nRow < colored.GetItemCount(); ++nRow) {
            CRect rcRow;
            colored.GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
            PrintClientPoint("row-" + std::to_string(nRow), colored,
                             CPoint(rcRow.left + colored.GetColumnWidth(0) - k_rowClickInset, rcRow.CenterPoint().y));
            PrintClientPoint("check-" + std::to_string(nRow), colored,
                             CPoint(rcRow.left + k_checkCentre, rcRow.CenterPoint().y));
        }
        CRect rc;
        m_Gallery.m_pThreeState->GetClientRect(&rc);
        PrintClientPoint("three-state", *m_Gallery.m_pThreeState, CPoint(rc.left + 8, rc.CenterPoint().y));
        auto* pSpin = static_cast<CNewSpinCtrl*>(GetDlgItem(IDC_LG_SPIN));
        PrintClientPoint("spin-right", *pSpin, pSpin->m_rcArrows[1].CenterPoint());
        // The margin left of the panels, where a click reaches the list itself.
        CNewGroupList& groups = *m_Gallery.m_pGroups;
        groups.GetClientRect(&rc);
        PrintClientPoint("groups", groups, CPoint(rc.left + groups.m_nMarginX / 2, rc.CenterPoint().y));
        CRect rcRow;
        m_Gallery.m_pVirtual->GetItemRect(0, &rcRow, LVIR_BOUNDS);
        PrintClientPoint("virtual", *m_Gallery.m_pVirtual, rcRow.CenterPoint());
    }

    FrameworkListsGallery m_Gallery;
    MSG m_Posted {};
    bool m_bPostedPending = false;
    bool m_bReady = false;
    bool m_bMenuReported = false;
    int m_nLastWidth = 0;
    std::string m_strColumns;
    std::string m_strStrip;
    std::string m_strGroups;
    std::string m_strVirtual;
};

BEGIN_MESSAGE_MAP(CFrameworkListsDlg, CListsGalleryDialog)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_COMMAND_RANGE(ID_LG_OPEN, ID_LG_REMOVE, &CFrameworkListsDlg::OnMenuCommand)
END_MESSAGE_MAP()

class CFrameworkListsApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO_ICON_SETS;
        AfxSetResourceHandle(::GetModuleHandleA("lists_gallery"));
        CFrameworkListsDlg gallery;
        print_line("result " + std::to_string(gallery.DoModal()));
        m_bSucceeded = gallery.m_bBuilt;
        // A dialog program has no message loop after its dialog.
        return FALSE;
    }

    int ExitInstance() override
    {
        CWinApp::ExitInstance();
        return m_bSucceeded ? 0 : 1;
    }

private:
    bool m_bSucceeded = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s\n", argv[0]);
        return 2;
    }
    platform::host::use_headless_fallback();
    std::string error;
    std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
    if (!host) {
        std::fprintf(stderr, "framework lists: %s\n", error.c_str());
        return 1;
    }
    platform::host::install_host(std::move(host));
    CFrameworkListsApp app;
    return AfxWinMain(argc, argv);
}
