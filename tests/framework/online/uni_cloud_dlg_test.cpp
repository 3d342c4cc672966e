/*
 * Drives the cloud account dialog CUniCloudDlg through scripted steps against the shared online
 * peer, checking its fields, message boxes, requests and links. Steps are queued with script::then
 * and run once Run has opened the dialog modally. CaptureDialog records what the open dialog shows
 * into a DialogSeen, and Click sends a button's command as a real click would. The fixture points
 * the online settings at the peer with short timeouts through ScopedOnlineEntry objects and
 * registers one record type in a scoped data store. It also restores the edition settings
 * afterwards. The account helpers SplitPastedAccount and TrimAccount are checked on their own as
 * well.
 */
#include "framework/online/uni_cloud_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/edition_branding.h"
#include "framework/base/uni_app_config.h"
#include "framework/online/data_store.h"
#include "tests/framework/online/data_store_fixture.h"
#include "tests/framework/online/scoped_online_entry.h"
#include "tests/support/uni_box_probe.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/online_peer.h"
#include "tests/support/resource_handle.h"

namespace {
namespace uni_cloud_dlg_test {
namespace {

namespace script = platform::user::script;
using test_support::OnlinePeer;

// SplitPastedAccount cuts at the first colon only when text precedes it, and the part after the
// colon replaces the password, even when empty. A name with no colon, or one starting with a
// colon, is left alone and reports no change. TrimAccount removes the outer blanks of both fields
// and keeps the inner ones.
TEST(CloudAccountFieldsTest, APastedAccountSplitsAtItsFirstColonAndBlanksLeaveOnlyTheEnds)
{
    struct Row {
        BOOL (*apply)(CString& strUser, CString& strPassword);
        const char* pszUser;
        const char* pszPassword;
        BOOL bChanged;
        const char* pszUserAfter;
        const char* pszPasswordAfter;
    };
    const Row rows[] = {
        {SplitPastedAccount, "anna:geheim", "", TRUE, "anna", "geheim"},
        {SplitPastedAccount, "anna:ge:heim", "alt", TRUE, "anna", "ge:heim"},
        {SplitPastedAccount, "anna:", "alt", TRUE, "anna", ""},
        {SplitPastedAccount, ":abc", "alt", FALSE, ":abc", "alt"},
        {SplitPastedAccount, "anna", "alt", FALSE, "anna", "alt"},
        {TrimAccount, " anna ", "geheim", TRUE, "anna", "geheim"},
        {TrimAccount, "an na", "  ge heim ", TRUE, "an na", "ge heim"},
        {TrimAccount, "anna", "geheim", FALSE, "anna", "geheim"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pszUser) + "/" + row.pszPassword);
        CString strUser = row.pszUser;
        CString strPassword = row.pszPassword;
        // Each row checks the returned change flag as well as both fields after the call.
        EXPECT_EQ(row.apply(strUser, strPassword), row.bChanged);
        EXPECT_STREQ(strUser, row.pszUserAfter);
        EXPECT_STREQ(strPassword, row.pszPasswordAfter);
    }
}

/// A record type of the store, so that the dialog tests the account against the drive.
class CAccountRecord : public VarData3 {
public:
    CAccountRecord() : VarData3(7, "konten") {}
};

/// A click this far into the switch hits its check image.
constexpr int kCheckImageX = 5;

// The steps run while the modal dialog is open, so the active window is the dialog itself.
CWnd* Active()
{
    return CWnd::FromHandle(::GetActiveWindow());
}

/// What the open dialog showed.
struct DialogSeen {
    CString strUser;
    CString strPassword;
    bool bUserEnabled = false;
    bool bPasswordEnabled = false;
    bool bTestEnabled = false;
    UINT nFocusId = 0;
};

// The step is queued, not run now. It reads both fields, whether each of the three controls is
// enabled, and the id of the control holding the focus.
void CaptureDialog(DialogSeen& seen)
{
    script::then([&seen] {
        CWnd* pDlg = Active();
        pDlg->GetDlgItemText(IDC_CLOUD_USER, seen.strUser);
        pDlg->GetDlgItemText(IDC_CLOUD_PASSWORD, seen.strPassword);
        seen.bUserEnabled = pDlg->GetDlgItem(IDC_CLOUD_USER)->IsWindowEnabled() != FALSE;
        seen.bPasswordEnabled = pDlg->GetDlgItem(IDC_CLOUD_PASSWORD)->IsWindowEnabled() != FALSE;
        seen.bTestEnabled = pDlg->GetDlgItem(IDC_CLOUD_TEST)->IsWindowEnabled() != FALSE;
        seen.nFocusId = static_cast<UINT>(::GetDlgCtrlID(::GetFocus()));
    });
}

/// A click on the open dialog's item, as the user's.
void Click(UINT nID)
{
    script::then([nID] {
        CWnd* pDlg = Active();
        // Sends WM_COMMAND with BN_CLICKED and the control's window handle, the same message the
        // button sends itself, so the dialog's handlers run as on a real click.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(pDlg->GetDlgItem(nID)->m_hWnd));
    });
}

/// The shared peer's drive, a store with one record type, and a drive client that shows its boxes.
class UniCloudDlgTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        // Each test starts from a reset peer, and it must accept the reset.
        ASSERT_TRUE(peer().Reset());
        m_app.SetRegistryKey("UniCloudDlgTest");
        // The drive client trusts the peer's CA file and gives up after 5 seconds to connect and 2
        // to receive, so a failing login ends quickly.
        m_entries.emplace_back(std::make_unique<ScopedOnlineEntry>(OnlineSetting::TrustedCaFile, peer().ca_file()));
        m_entries.emplace_back(std::make_unique<ScopedOnlineEntry>(OnlineSetting::ConnectTimeoutMs, "5000"));
        m_entries.emplace_back(std::make_unique<ScopedOnlineEntry>(OnlineSetting::ReceiveTimeoutMs, "2000"));
        m_entries.emplace_back(
            std::make_unique<ScopedOnlineEntry>(OnlineSetting::DriveApiUrl, peer().drive_base_url()));
        GetDataStore()->RegisterType(new CAccountRecord);
    }
    void TearDown() override
    {
        // The entries are cleared after the base teardown, so each setting gets its earlier text
        // back. The edition number and settings come back from the copies these members took at
        // construction.
        DialogTestBase::TearDown();
        m_entries.clear();
        GetAppConfig().m_nEdition = m_nEdition;
        GetEditionSettings() = m_savedSettings;
    }

    static OnlinePeer& peer() { return OnlinePeer::Shared(); }
    std::vector<std::string> RequestLines()
    {
        // The request lines the peer recorded, taken from the reply's "lines" texts.
        return test_support::ReplyTexts(peer().Command("request_lines", "{}"), "lines");
    }
    // Makes the peer fail a route as the JSON arguments describe; the peer must accept it.
    void Fault(const std::string& arguments) { ASSERT_TRUE(test_support::ReplyOk(peer().Command("fault", arguments))); }

    /// Runs the dialog over the account with the steps scripted before; its result.
    int Run(CUniCloudDlg& dlg, const char* pszUser, const char* pszPassword, BOOL bEnabled)
    {
        dlg.m_strUser = pszUser;
        dlg.m_strPassword = pszPassword;
        dlg.m_bEnabled = bEnabled;
        // DoModal runs the queued steps while the dialog is open and gives back the result they
        // close it with.
        return static_cast<int>(dlg.DoModal());
    }

    CWinApp m_app {"scrivlo"};
    test_support::ProgramResources m_resources;
    std::vector<std::unique_ptr<ScopedOnlineEntry>> m_entries;
    data_store_fixture::ScopedDataStore m_store;
    // Taken when the fixture is built, before the test changes anything, so that TearDown can
    // restore it.
    CEditionSettings m_savedSettings = GetEditionSettings();
    int m_nEdition = GetAppConfig().m_nEdition;
};

// Switched off, the account is not offered and OK closes over anything; the switch offers it.
TEST_F(UniCloudDlgTest, WithTheDriveSwitchedOffOkClosesAtOnceAndTheSwitchOffersTheAccount)
{
    DialogSeen off;
    DialogSeen on;
    CUniCloudDlg dlg(Owner());
    CaptureDialog(off);
    // The first click turns the drive on and the capture after it sees the enabled controls. The
    // second click turns it off again before OK.
    uni_box_probe::ClickItem(IDC_CLOUD_ENABLED, kCheckImageX);
    CaptureDialog(on);
    script::then([] {
        Active()->SetDlgItemText(IDC_CLOUD_USER, "test-user");
        // Saves a picture of the enabled dialog with a user name filled in as a test artifact.
        EXPECT_TRUE(RenderToPng(::GetActiveWindow(), test_support::artifact_path("cloud-account-dialog.png").c_str()));
    });
    uni_box_probe::ClickItem(IDC_CLOUD_ENABLED, kCheckImageX);
    Click(IDOK);
    // Switched off, OK closes with IDOK even with empty fields, and no request reaches the peer.
    EXPECT_EQ(Run(dlg, "", "", FALSE), IDOK);
    EXPECT_FALSE(off.bUserEnabled || off.bPasswordEnabled || off.bTestEnabled);
    EXPECT_TRUE(on.bUserEnabled && on.bPasswordEnabled && on.bTestEnabled);
    EXPECT_EQ(dlg.m_bEnabled, FALSE);
    EXPECT_TRUE(RequestLines().empty());
}

// OK tests the account: what is missing or refused is said and keeps the dialog open, a right
// account closes it with its blanks gone.
TEST_F(UniCloudDlgTest, OkClosesOnlyOverAnAccountTheDriveAccepts)
{
    struct Row {
        const char* pszName;
        const char* pszUser;
        const char* pszPassword;
        std::string fault;            ///< of the login route, or none
        const char* pszBoxText;       ///< a part of the box's text; null when no box comes
        UINT nFocusId;                ///< after the box
        int nResult;
        size_t nRequests;             ///< a refused login is tried twice
    };
    // Missing fields stop before any request and put the focus on the empty one. A refused or
    // failing login shows its text, the server's own error for a 500. The right account is sent
    // once and closes the dialog.
    const Row rows[] = {
        {"missing user", "", "test-pass", "", "Username oder Kennwort fehlt", IDC_CLOUD_USER, IDCANCEL, 0},
        {"missing password", "test-user", "", "", "Username oder Kennwort fehlt", IDC_CLOUD_PASSWORD, IDCANCEL, 0},
        {"wrong password", "test-user", "falsch", "", "Benutzername oder Kennwort falsch", 0, IDCANCEL, 2},
        {"unknown account", "test-user", "test-pass", R"({"route":"login","kind":"status","status":404,"count":-1})",
         "Benutzername oder Kennwort falsch", 0, IDCANCEL, 2},
        {"server error", "test-user", "test-pass",
         R"({"route":"login","kind":"status","status":500,"error":"Wartungsarbeiten","count":-1})",
         "Wartungsarbeiten", 0, IDCANCEL, 2},
        {"right account with blanks", " test-user", "test-pass ", "", nullptr, 0, IDOK, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        // A reset per row, so each row's request count and fault start from nothing.
        ASSERT_TRUE(peer().Reset());
        if (!row.fault.empty())
            Fault(row.fault);
        CUniCloudDlg dlg(Owner());
        uni_box_probe::BoxSeen box;
        DialogSeen after;
        Click(IDOK);
        // Where a box is expected, Enter closes it, the dialog's state after that is captured, and
        // Cancel ends the dialog with IDCANCEL.
        if (row.pszBoxText != nullptr) {
            uni_box_probe::CaptureWhenOpen(box);
            script::press_key(VK_RETURN);
            CaptureDialog(after);
            Click(IDCANCEL);
        }
        EXPECT_EQ(Run(dlg, row.pszUser, row.pszPassword, TRUE), row.nResult);
        EXPECT_EQ(RequestLines().size(), row.nRequests);
        if (row.pszBoxText == nullptr) {
            // The blanks around the right account are gone from the fields the dialog keeps.
            EXPECT_STREQ(dlg.m_strUser, "test-user");
            EXPECT_STREQ(dlg.m_strPassword, "test-pass");
            continue;
        }
        EXPECT_NE(box.view.Find(row.pszBoxText), -1) << box.view.GetString();
        if (row.nFocusId != 0) {
            EXPECT_EQ(after.nFocusId, row.nFocusId);
        }
    }
}

// "Prüfen" says that the account passed and leaves the dialog open; a name and password pasted into
// the name field as one text are split into both fields first.
TEST_F(UniCloudDlgTest, APastedAccountIsSplitAndItsTestSaysItPassed)
{
    CUniCloudDlg dlg(Owner());
    DialogSeen pasted;
    uni_box_probe::BoxSeen box;
    script::then([] { Active()->SetDlgItemText(IDC_CLOUD_USER, "test-user:test-pass"); });
    CaptureDialog(pasted);
    // The test button sends one login and answers with a box. Enter closes the box and Cancel ends
    // the dialog.
    Click(IDC_CLOUD_TEST);
    uni_box_probe::CaptureWhenOpen(box);
    script::press_key(VK_RETURN);
    Click(IDCANCEL);
    EXPECT_EQ(Run(dlg, "", "", TRUE), IDCANCEL);
    EXPECT_STREQ(pasted.strUser, "test-user");
    EXPECT_STREQ(pasted.strPassword, "test-pass");
    EXPECT_NE(box.view.Find("fung erfolgreich</h1>"), -1) << box.view.GetString();
    EXPECT_EQ(RequestLines().size(), 1u);
}

// The links open the drive's page on the maker's site, or the partner's site, always over HTTPS.
TEST_F(UniCloudDlgTest, TheLinksOpenTheDrivesPageOverHttps)
{
    struct Row {
        const char* pszName;
        int nEdition;
        const char* pszPartnerHost;
        UINT nLinkId;
        const char* pszAddress;
    };
    // Edition 0 opens the own drive page from either link. Edition 2 opens the partner's host,
    // with https in place of any scheme, also from either link.
    const Row rows[] = {
        {"own edition, order link", 0, "", IDC_CLOUD_ORDER_LINK, "https://www.ostrevi.de/clouddrive.php"},
        {"own edition, information link", 0, "", IDC_CLOUD_MORE_LINK, "https://www.ostrevi.de/clouddrive.php"},
        {"partner with a scheme", 2, "http://www.partner.example", IDC_CLOUD_ORDER_LINK, "https://www.partner.example"},
        {"partner without one", 2, "www.partner.example", IDC_CLOUD_MORE_LINK, "https://www.partner.example"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        // A new recorder per row, so each row reads only its own launch.
        test_support::FakeDesktopPrograms desktop;
        // TearDown restores these globals from the fixture's copies.
        GetAppConfig().m_nEdition = row.nEdition;
        GetEditionSettings().m_strPartnerHost = row.pszPartnerHost;
        CUniCloudDlg dlg(Owner());
        Click(row.nLinkId);
        Click(IDCANCEL);
        EXPECT_EQ(Run(dlg, "", "", FALSE), IDCANCEL);
        const auto starts = desktop.records("xdg-open", 1);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0], std::vector<std::string>({row.pszAddress}));
    }
}

} // namespace

} // namespace uni_cloud_dlg_test
} // namespace
