// Where the program's contact page, side bar and filter dialog put what a user clicks, and what
// the screen shows after each step of the contacts test, for the driver that works the program on
// the desktop. It runs the program's own start-up on the headless host in the folder it is
// started in, over the sibling folder the driver wrote below $HOME, with the main window's client
// area made as large as the desktop run's.
//
//   contacts_layout WIDTH HEIGHT GROUP FOLDER
//
// GROUP is the group the driver's filter chooses. FOLDER receives the main window's pictures of
// the states the driver reaches: contacts-list.png (the page as a tab click opens it),
// contacts-found.png (the searched contact in the side bar), contacts-filtered.png (the group's
// members), contacts-ticked.png (the first two of them ticked, after a trip to another page),
// contacts-chosen.png (the third chosen in the side bar).
//
// Its standard output, one line each, in client coordinates of the main window unless told:
//
//   tab N L T R B              tab N of the page header
//   item ID L T R B            the caption bar's item of command ID
//   button ID L T R B          the side bar's button of command ID
//   count TEXT                 the page's count line as the tab opens it
//   filtered TEXT              the count line after the filter
//   found ID                   the contact the search text "meier" finds
//   row N ID X Y               row N of the filtered list, contact ID: the middle of its name
//   check N ID X Y             the same row's check square
//   dialog ID L T R B          a control of the filter dialog, in the dialog's client coordinates
//   group INDEX X Y            the check square of a group's row there, the same way
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/contacts/anpassen_dlg.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/liste_dlg.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "app/shell/main_frame.h"
#include "app/shell/scrivlo_app.h"
#include "framework/controls/column_wnd.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_list_ctrl3.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/main_child_frame.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"
#include "tests/e2e/layout_app.h"
#include "tests/support/headless/headless_render.h"

namespace {

using layout::FindCheckPoint;
using layout::InWindow;
using layout::PrintRect;

constexpr char kSearchText[] = "meier";
/// The filtered rows the driver ticks, and the one it chooses after them.
constexpr int kTickedRows = 2;
constexpr int kChosenRow = kTickedRows;

void PrintPoint(const std::string& strName, const CPoint& pt)
{
    std::printf("%s %ld %ld\n", strName.c_str(), long(pt.x), long(pt.y));
}

class CContactsLayout : public layout::CLayoutApp {
public:
    CContactsLayout(int nWidth, int nHeight, int nGroup, std::string folder)
        : CLayoutApp(nWidth, nHeight), m_nGroup(nGroup), m_folder(std::move(folder))
    {
    }

private:
    bool Render(CMainFrame* pFrame, const char* pszName) { return RenderParked(pFrame, m_folder + "/" + pszName); }

    static CListeDlg* ContactPage(CMainFrame* pFrame)
    {
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        return pChildFrame != nullptr ? dynamic_cast<CListeDlg*>(pChildFrame->GetPage()) : nullptr;
    }

    bool ReportBars(CMainFrame* pFrame, CListeDlg* pPage)
    {
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        auto* pTabs = dynamic_cast<CMyTabCtrl*>(pPage->GetDlgItem(IDC_PAGE_TABS));
        CMetroBarCtrl* pItems = pChildFrame->m_pMetroItems;
        auto* pStrip = dynamic_cast<CColumnWnd*>(pPage->GetDlgItem(IDC_CONTACT_COUNT_STRIP));
        CWnd* pSearch = pFrame->m_wndSideBar.GetDlgItem(ID_CHOOSE_CONTACT);
        if (pTabs == nullptr || pItems == nullptr || pStrip == nullptr || pSearch == nullptr)
            return false;
        layout::PrintTabsAndItems(pFrame, pTabs, pItems);
        CRect rcSearch;
        pSearch->GetClientRect(&rcSearch);
        PrintRect("button " + std::to_string(ID_CHOOSE_CONTACT), InWindow(pFrame, pSearch, rcSearch));
        PrintCount("count", pPage);
        return true;
    }

    static void PrintCount(const char* pszName, CListeDlg* pPage)
    {
        auto* pStrip = dynamic_cast<CColumnWnd*>(pPage->GetDlgItem(IDC_CONTACT_COUNT_STRIP));
        std::printf("%s %s\n", pszName, static_cast<const char*>(pStrip->GetFreeText()));
    }

    static DWORD FoundContact()
    {
        CKontaktData contact;
        contact.Reset();
        DWORD dwFound = 0;
        while (contact.LoadNext())
            if (contact.Matches(kSearchText))
                dwFound = contact.id;
        return dwFound;
    }

    static void ShowContact(CMainFrame* pFrame, DWORD dwId)
    {
        GetCurrentContact()->Load(dwId);
        pFrame->m_wndSideBar.ShowCurrentContact();
    }

    /// The filter dialog's controls and group check squares, from the dialog opened as the page
    /// opens it, without its modal loop.
    static bool ReportDialog(CListeDlg* pPage)
    {
        CAnpassenDlg dialog(pPage);
        dialog.m_bGroupFilter = pPage->m_filter.bGroupFilter;
        if (!dialog.Create(IDD_CONTACT_FILTER, pPage))
            return false;
        dialog.ShowWindow(SW_SHOW);
        platform::user::paint_and_present();
        auto* pGroups = dynamic_cast<CNewListCtrl3*>(dialog.GetDlgItem(IDC_FILTER_GROUP_LIST));
        bool bReported = pGroups != nullptr;
        for (const int nId : {IDC_FILTER_GROUPS_ON, IDOK}) {
            CWnd* pControl = dialog.GetDlgItem(nId);
            CRect rc;
            pControl->GetClientRect(&rc);
            PrintRect("dialog " + std::to_string(nId), InWindow(&dialog, pControl, rc));
        }
        // The list takes clicks only once the group filter is on.
        dialog.CheckDlgButton(IDC_FILTER_GROUPS_ON, BST_CHECKED);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILTER_GROUPS_ON, BN_CLICKED),
                           LPARAM(dialog.GetDlgItem(IDC_FILTER_GROUPS_ON)->m_hWnd));
        for (int nRow = 0; bReported && nRow < pGroups->GetItemCount(); ++nRow) {
            CPoint point;
            bReported = FindCheckPoint(pGroups, nRow, point) != FALSE;
            PrintPoint("group " + std::to_string(pGroups->GetItemData(nRow)),
                       InWindow(&dialog, pGroups, CRect(point, point)).TopLeft());
        }
        dialog.DestroyWindow();
        return bReported;
    }

    bool ReportRows(CMainFrame* pFrame, CListeDlg* pPage)
    {
        auto* pList = dynamic_cast<CNewListCtrl3*>(pPage->GetList());
        if (pList == nullptr || pList->GetItemCount() <= kChosenRow)
            return false;
        for (int nRow = 0; nRow <= kChosenRow; ++nRow) {
            const std::string strRow = std::to_string(nRow) + " " + std::to_string(pList->GetItemData(nRow));
            CRect rcName;
            pList->GetSubItemRect(nRow, 2, LVIR_LABEL, rcName);
            PrintPoint("row " + strRow, InWindow(pFrame, pList, rcName).CenterPoint());
            CPoint point;
            if (!FindCheckPoint(pList, nRow, point))
                return false;
            PrintPoint("check " + strRow, InWindow(pFrame, pList, CRect(point, point)).TopLeft());
        }
        return true;
    }

    bool Report(CMainFrame* pFrame) override
    {
        pFrame->ShowPage(SHELL_PAGE_CONTACTS);
        CListeDlg* pPage = ContactPage(pFrame);
        if (pPage == nullptr || !Render(pFrame, "contacts-list.png") || !ReportBars(pFrame, pPage))
            return false;

        const DWORD dwFound = FoundContact();
        std::printf("found %lu\n", static_cast<unsigned long>(dwFound));
        ShowContact(pFrame, dwFound);
        if (!Render(pFrame, "contacts-found.png") || !ReportDialog(pPage))
            return false;

        CStammdaten settings;
        int anFlags[40][5] = {};
        anFlags[m_nGroup / 5][m_nGroup % 5] = 1;
        settings.SetInt("FilterGruppen", 1);
        settings.WriteListenGruppen(anFlags);
        pPage->m_filter.bGroupFilter = TRUE;
        pPage->m_filter.anGroups[m_nGroup] = 1;
        pPage->FillList();
        if (!Render(pFrame, "contacts-filtered.png") || !ReportRows(pFrame, pPage))
            return false;
        PrintCount("filtered", pPage);

        for (int nRow = 0; nRow < kTickedRows; ++nRow)
            pPage->GetList()->SetCheck(nRow, TRUE);
        // The ticks go to another page and back, as the driver takes them: the page is made anew.
        pFrame->ShowPage(SHELL_PAGE_CATALOGUE);
        pFrame->ShowPage(SHELL_PAGE_CONTACTS);
        pPage = ContactPage(pFrame);
        if (pPage == nullptr || !Render(pFrame, "contacts-ticked.png"))
            return false;
        CNewListCtrl2* pList = pPage->GetList();
        for (int nRow = 0; nRow < kTickedRows; ++nRow) {
            if (!pList->GetCheck(nRow)) {
                std::fprintf(stderr, "row %d lost its tick on the way\n", nRow);
                return false;
            }
        }
        pList->SelectOnly(kChosenRow);
        pList->SetFocus();
        ShowContact(pFrame, DWORD(pList->GetItemData(kChosenRow)));
        const bool bRendered = Render(pFrame, "contacts-chosen.png");
        std::fflush(stdout);
        return bRendered;
    }

    int m_nGroup;
    std::string m_folder;
};

} // namespace

int main(int argc, char** argv)
{
    const int nWidth = argc == 5 ? atoi(argv[1]) : 0;
    const int nHeight = argc == 5 ? atoi(argv[2]) : 0;
    const int nGroup = argc == 5 ? atoi(argv[3]) : -1;
    if (nWidth <= 0 || nHeight <= 0 || nGroup < 0 || nGroup >= CKontaktData::GroupCount) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT GROUP FOLDER\n", argv[0]);
        return 2;
    }
    platform::host::use_headless_fallback();
    CContactsLayout app(nWidth, nHeight, nGroup, argv[4]);
    return layout::RunLayoutApp(app);
}
