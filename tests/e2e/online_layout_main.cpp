// The online records test's base folder, and what the program shows and where a user clicks at
// each state of it, for the driver that works the program on the desktop against the test peer.
// Each state is reached here first, on the headless host and against the same peer, with the
// same clicks where they matter for what the screen shows, so that every position is read from
// the window of that state and every picture of a state is the program's own.
//
//   online_layout seed DRIVE LIVE CA  names "$HOME/Ostrevi/Belvano11" the folder of contact source
//                                  12 by its default, enables the cloud drive account
//                                  "test-user" for this computer in its "daten/local.ini", makes
//                                  source 12 the contact source of the base folder it is started
//                                  in, and points the "Online" entries at the peer's drive
//                                  address DRIVE, live channel LIVE and CA file CA, with short
//                                  timeouts
//   online_layout WIDTH HEIGHT     the program's own start-up in that seeded folder on the
//                                  headless host at the desktop run's client size. The pictures
//                                  go beside the base folder. Where the peer has to take a step,
//                                  the tool prints "await STEP" and goes on once a line "done"
//                                  comes on its standard input: "push" (another client's change of
//                                  the updated customer reaches the live channel), "down" (the
//                                  peer refuses connections), "up" (it answers again)
//
// The pictures: online-list.png (the contact page as its tab opens it), online-updated.png (the
// page again after another page, once the change came), online-box.png (the box that a double
// click on the updated customer's row brings up with the peer down), online-offline.png (after
// "Offline starten"), online-reachable.png (the bar once the drive answers again),
// online-reconnected.png (after "Verbinden", the stationery page and the contact page again).
//
// Its standard output, one line each, in client coordinates of the main window unless told:
//
//   tab N L T R B              tab N of the page header
//   item ID L T R B            the caption bar's item of command ID
//   count TEXT                 the page's count line as the tab opens it
//   paper TEXT                 the name of stationery slot 0, read from the sibling's options
//   country INDEX TEXT         a country of the sibling's options
//   group INDEX TEXT           a customer group of the program's start-up, from the same options
//   name BEFORE|AFTER TEXT     the updated customer's name in its row, before and after the change
//   row ID X Y                 the middle of the name in customer ID's row, after the change
//   box title TEXT             the box's title
//   box ID L T R B             the box's button ID, in the box's client coordinates
//   bar ID L T R B             the cloud bar's button ID ("Verbinden") once the drive answers
//   await STEP                 the tool waits for the driver's step
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <utility>

#include "app/contacts/b10_gruppen.h"
#include "app/contacts/kunden10.h"
#include "app/contacts/liste_dlg.h"
#include "app/contacts/name_table.h"
#include "app/contacts/sibling_folders.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "app/shell/main_frame.h"
#include "app/stationery/papier.h"
#include "framework/base/program_folders.h"
#include "framework/base/string_scrambling.h"
#include "framework/base/uni_app_config.h"
#include "framework/base/uni_stammdaten.h"
#include "framework/base/x_json_value.h"
#include "framework/controls/column_wnd.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/online/data_store.h"
#include "framework/online/online_settings.h"
#include "framework/online/x_cloud_bar.h"
#include "framework/ui/main_child_frame.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "framework/ui/uni_box_dlg.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"
#include "tests/e2e/layout_app.h"
#include "tests/support/headless/headless_render.h"

namespace {

using layout::InWindow;
using layout::PrintRect;
using layout::RunScript;
namespace script = platform::user::script;

/// The contact source of invoicing version 11.
constexpr int kBelvano11Source = 12;
/// The customer whose change another client sends.
constexpr DWORD kUpdatedId = 7;
/// The stationery slot whose option row the peer serves.
constexpr int kPaperSlot = 0;
/// The customers' name column of the contact list.
constexpr int kNameColumn = 2;
constexpr char kUser[] = "test-user";
constexpr char kPassword[] = "test-pass";
/// Short enough that a drive that is down is told at once, long enough for a loaded machine.
constexpr char kConnectTimeoutMs[] = "5000";
constexpr char kReceiveTimeoutMs[] = "10000";
/// How long the tool waits for the peer and the program's workers.
constexpr auto kWait = std::chrono::seconds(60);
constexpr auto kPollStep = std::chrono::milliseconds(50);
/// What the live channel's log says once its connection has gone.
constexpr char kSocketClosedLine[] = "-- WebSocket closed";

int Seed(const char* pszDriveUrl, const char* pszLiveUrl, const char* pszCaFile)
{
    CWinApp app("Textverarbeitung");
    // The program's own profile, which the online settings are read from.
    app.SetRegistryKey(GetAppConfig().m_strRegistryKey);
    g_ContactTyp = kBelvano11Source;
    const CString strLocalIni = GetBelvano10MandantPath("daten/local.ini");
    if (strLocalIni.IsEmpty()) {
        std::fprintf(stderr, "version 11 has no default folder\n");
        return 1;
    }
    std::filesystem::create_directories(std::filesystem::path(static_cast<const char*>(strLocalIni)).parent_path());
    XJsonValue account;
    account.SetInt("enabled", 1);
    account.SetString("user", kUser);
    account.SetString("password", ScrambleString(kPassword, 0));
    CUniStammdaten siblingLocal(strLocalIni);
    if (!siblingLocal.SetComputerString(PtrArray<VarData3>::AccountKey, account.ToJsonUtf8())) {
        std::fprintf(stderr, "the account was not written\n");
        return 1;
    }
    std::filesystem::create_directories(static_cast<const char*>(DataFolderFile("")));
    if (!CStammdaten().SetInt("ContactTyp", kBelvano11Source)) {
        std::fprintf(stderr, "data.ini was not written\n");
        return 1;
    }
    const std::pair<OnlineSetting, const char*> entries[] = {
        {OnlineSetting::DriveApiUrl, pszDriveUrl},
        {OnlineSetting::LiveServerUrl, pszLiveUrl},
        {OnlineSetting::TrustedCaFile, pszCaFile},
        {OnlineSetting::ConnectTimeoutMs, kConnectTimeoutMs},
        {OnlineSetting::ReceiveTimeoutMs, kReceiveTimeoutMs},
    };
    for (const auto& [setting, pszValue] : entries) {
        if (!app.WriteProfileString(OnlineSettingsSection, GetOnlineSettingName(setting), pszValue)) {
            std::fprintf(stderr, "the online entry %s was not written\n", GetOnlineSettingName(setting));
            return 1;
        }
    }
    return 0;
}

/// Tells the driver that the peer has to take a step, and waits for its "done".
bool AwaitDriver(const char* pszStep)
{
    std::printf("await %s\n", pszStep);
    std::fflush(stdout);
    std::string line;
    if (std::getline(std::cin, line) && line == "done")
        return true;
    std::fprintf(stderr, "the driver did not take the step %s\n", pszStep);
    return false;
}

/// Runs the user-interface thread until the condition holds, on the real clock, since the peer
/// and the program's workers take real time; FALSE when it did not within kWait.
bool RunUntil(const std::function<bool()>& condition, const char* pszWhat)
{
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr, "%s did not happen\n", pszWhat);
            return false;
        }
        RunScript();
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

bool IsLive()
{
    const CloudLiveChannel* pLive = GetDriveClient()->GetLiveSocket();
    return pLive != nullptr && pLive->IsLive();
}

/// How often the live channel's log says that its connection closed.
int SocketClosings()
{
    CStdioFile file;
    if (!file.Open(BaseFolderFile("ws-log.txt"), CFile::modeRead | CFile::typeText))
        return 0;
    int nClosings = 0;
    CString strLine;
    while (file.ReadString(strLine)) {
        if (strLine.Find(kSocketClosedLine) >= 0)
            ++nClosings;
    }
    return nClosings;
}

class COnlineLayout : public layout::CLayoutApp {
public:
    using CLayoutApp::CLayoutApp;

private:
    /// The pictures lie beside the base folder, where no program run reads them.
    bool Render(CMainFrame* pFrame, const char* pszName) { return RenderParked(pFrame, std::string("../") + pszName); }

    static CListeDlg* ContactPage(CMainFrame* pFrame)
    {
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        return pChildFrame != nullptr ? dynamic_cast<CListeDlg*>(pChildFrame->GetPage()) : nullptr;
    }

    /// The contact page as a trip to another page and back shows it: made anew from the records.
    static CListeDlg* ReopenContacts(CMainFrame* pFrame, int nOtherPage)
    {
        pFrame->ShowPage(nOtherPage);
        pFrame->ShowPage(SHELL_PAGE_CONTACTS);
        return ContactPage(pFrame);
    }

    static int UpdatedRow(CListeDlg* pPage)
    {
        CNewListCtrl2* pList = pPage->GetList();
        for (int nRow = 0; pList != nullptr && nRow < pList->GetItemCount(); ++nRow) {
            if (pList->GetItemData(nRow) == kUpdatedId)
                return nRow;
        }
        std::fprintf(stderr, "the list has no row of customer %lu\n", static_cast<unsigned long>(kUpdatedId));
        return -1;
    }

    /// Prints the updated customer's name as its row shows it, and keeps it in strName.
    static bool PrintName(const char* pszWhen, CListeDlg* pPage, CString& strName)
    {
        const int nRow = UpdatedRow(pPage);
        if (nRow < 0)
            return false;
        strName = pPage->GetList()->GetItemText(nRow, kNameColumn);
        std::printf("name %s %s\n", pszWhen, static_cast<const char*>(strName));
        return true;
    }

    /// State 1: the contact page from the peer's customers, with the bars the driver clicks.
    bool ReportList(CMainFrame* pFrame)
    {
        pFrame->ShowPage(SHELL_PAGE_CONTACTS);
        CListeDlg* pPage = ContactPage(pFrame);
        if (pPage == nullptr || !Render(pFrame, "online-list.png"))
            return false;
        auto* pTabs = dynamic_cast<CMyTabCtrl*>(pPage->GetDlgItem(IDC_PAGE_TABS));
        CMetroBarCtrl* pItems = pFrame->GetChildFrame()->m_pMetroItems;
        auto* pStrip = dynamic_cast<CColumnWnd*>(pPage->GetDlgItem(IDC_CONTACT_COUNT_STRIP));
        if (pTabs == nullptr || pItems == nullptr || pStrip == nullptr)
            return false;
        layout::PrintTabsAndItems(pFrame, pTabs, pItems);
        std::printf("count %s\n", static_cast<const char*>(pStrip->GetFreeText()));
        std::printf("paper %s\n", static_cast<const char*>(GetPapier(kPaperSlot)->m_name));
        for (const auto& pCountry : GetB10Countries())
            std::printf("country %d %s\n", pCountry->m_nIndex, static_cast<const char*>(pCountry->m_strName));
        for (int nGroup = 0; nGroup < CNameTable::EntryCount; ++nGroup) {
            if (!theContactGroups.m_astrNames[nGroup].IsEmpty())
                std::printf("group %d %s\n", nGroup, static_cast<const char*>(theContactGroups.m_astrNames[nGroup]));
        }
        return PrintName("before", pPage, m_strNameBefore);
    }

    /// State 2: another client's change, sent by the peer over the live channel, shows once the
    /// page is made again.
    bool ReportUpdate(CMainFrame* pFrame)
    {
        const CString strTable = Kunden10().m_strTableName;
        const auto changed = [this, &strTable] {
            XJsonValue row;
            return GetTableArray()->Find(strTable).GetCachedRow(kUpdatedId, row)
                   && row.Get("name").GetString() != m_strNameBefore;
        };
        if (!RunUntil(IsLive, "the live channel's subscription") || !AwaitDriver("push")
            || !RunUntil(changed, "the live change"))
            return false;
        CListeDlg* pPage = ReopenContacts(pFrame, SHELL_PAGE_CATALOGUE);
        CString strNameAfter;
        if (pPage == nullptr || !Render(pFrame, "online-updated.png") || !PrintName("after", pPage, strNameAfter))
            return false;
        CNewListCtrl2* pList = pPage->GetList();
        CRect rcName;
        pList->GetSubItemRect(UpdatedRow(pPage), kNameColumn, LVIR_LABEL, rcName);
        const CPoint point = InWindow(pFrame, pList, rcName).CenterPoint();
        std::printf("row %lu %ld %ld\n", static_cast<unsigned long>(kUpdatedId), long(point.x), long(point.y));
        return true;
    }

    /// State 3: with the peer down and the live channel closed, a double click on the row asks
    /// the drive, whose box offers "Offline starten"; the bar shows red.
    bool ReportOffline(CMainFrame* pFrame)
    {
        const int nClosings = SocketClosings();
        const auto closed = [nClosings] { return SocketClosings() > nClosings; };
        if (!AwaitDriver("down") || !RunUntil(closed, "the live channel's end"))
            return false;
        CListeDlg* pPage = ContactPage(pFrame);
        CNewListCtrl2* pList = pPage != nullptr ? pPage->GetList() : nullptr;
        const int nRow = pPage != nullptr ? UpdatedRow(pPage) : -1;
        if (nRow < 0)
            return false;
        CRect rcName;
        pList->GetSubItemRect(nRow, kNameColumn, LVIR_LABEL, rcName);
        bool bReported = false;
        script::double_click(pList->m_hWnd, rcName.CenterPoint());
        script::then([&bReported] {
            CWnd* pBox = CWnd::GetActiveWindow();
            CWnd* pOffline = pBox != nullptr ? pBox->GetDlgItem(IDC_UNI_BOX_BUTTON2) : nullptr;
            if (pOffline == nullptr) {
                std::fprintf(stderr, "no box with a second button came up\n");
                return;
            }
            platform::user::paint_and_present();
            CString strTitle;
            pBox->GetWindowText(strTitle);
            std::printf("box title %s\n", static_cast<const char*>(strTitle));
            for (const int nId : {IDC_UNI_BOX_BUTTON1, IDC_UNI_BOX_BUTTON2, IDC_UNI_BOX_BUTTON3}) {
                if (CWnd* pButton = pBox->GetDlgItem(nId); pButton != nullptr && pButton->IsWindowVisible()) {
                    CRect rc;
                    pButton->GetClientRect(&rc);
                    PrintRect("box " + std::to_string(nId), InWindow(pBox, pButton, rc));
                }
            }
            bReported = RenderToPng(pBox->m_hWnd, "../online-box.png") != FALSE;
            CRect rc;
            pOffline->GetClientRect(&rc);
            script::click(pOffline->m_hWnd, rc.CenterPoint());
        });
        RunScript();
        auto* pBar = dynamic_cast<XCloudBar*>(pFrame->GetCloudBar());
        if (!bReported || pBar == nullptr || !pBar->IsWindowVisible()) {
            std::fprintf(stderr, "the double click showed no box or no bar\n");
            return false;
        }
        return Render(pFrame, "online-offline.png");
    }

    /// State 4: the peer answers again and the bar turns green with "Verbinden". The bar's worker
    /// checks at once when it starts; it is started anew so that the tool need not wait for its
    /// next check.
    bool ReportReachable(CMainFrame* pFrame)
    {
        auto* pBar = dynamic_cast<XCloudBar*>(pFrame->GetCloudBar());
        if (pBar == nullptr || !AwaitDriver("up"))
            return false;
        pBar->m_worker.Stop();
        pBar->StartPolling();
        CWnd* pButton = pBar->GetDlgItem(IDCANCEL);
        if (!RunUntil([pBar, pButton] { return pBar->IsConnected() && pButton->IsWindowVisible(); }, "the green bar")
            || !Render(pFrame, "online-reachable.png"))
            return false;
        CRect rc;
        pButton->GetClientRect(&rc);
        PrintRect("bar " + std::to_string(IDCANCEL), InWindow(pFrame, pButton, rc));
        return true;
    }

    /// State 5: "Verbinden" connects again and the bar goes. The trip back to the contact page
    /// leads over the stationery page, which reads the sibling's options from the new tables.
    bool ReportReconnected(CMainFrame* pFrame)
    {
        auto* pBar = dynamic_cast<XCloudBar*>(pFrame->GetCloudBar());
        CWnd* pButton = pBar->GetDlgItem(IDCANCEL);
        CRect rc;
        pButton->GetClientRect(&rc);
        script::click(pButton->m_hWnd, rc.CenterPoint());
        if (!RunUntil([pBar] { return !pBar->IsWindowVisible(); }, "the bar's end") || !IsDriveOnline())
            return false;
        return ReopenContacts(pFrame, SHELL_PAGE_STATIONERY) != nullptr && Render(pFrame, "online-reconnected.png");
    }

    bool Report(CMainFrame* pFrame) override
    {
        return ReportList(pFrame) && ReportUpdate(pFrame) && ReportOffline(pFrame) && ReportReachable(pFrame)
               && ReportReconnected(pFrame);
    }

    /// The updated customer's name before the change.
    CString m_strNameBefore;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "seed") == 0) {
        platform::host::use_headless_fallback();
        return Seed(argv[2], argv[3], argv[4]);
    }
    return layout::LayoutMain<COnlineLayout>(argc, argv);
}
