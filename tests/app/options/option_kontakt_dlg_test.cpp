/*
 * Tests COptionKontaktDlg by queuing scripted steps with script::then before DoModal starts; each
 * step then acts on the active dialog in turn. The fixture stores folders for sources 3 and 5 and
 * makes source 3 current. Tests capture what the dialog shows, switch sources and end it. They
 * then check what reached CStammdaten and g_ContactTyp, and whether a command reached the owner.
 * TearDown runs any steps still queued, removes data.ini and drains WM_COMMAND messages so nothing
 * leaks into the next test.
 */
#include "app/options/option_kontakt_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/settings/stammdaten.h"
#include "tests/app/options/contact_state_restored.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace option_kontakt_dlg_test {
namespace {

namespace script = platform::user::script;
using test_support::std_string;

// FromHandlePermanent finds only windows with a permanent MFC object, so a window without one
// gives null here.
CWnd* Active() { return CWnd::FromHandlePermanent(::GetActiveWindow()); }

// Reads the whole file unchanged; a file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Chooses a source in the open dialog's list, as a click on its row does.
void ChooseSource(int nSource)
{
    // LB_SETCURSEL does not itself notify the parent, so the LBN_SELCHANGE command is sent by hand
    // to run the dialog's handler as a real click would.
    script::then([nSource] {
        CWnd* pList = Active()->GetDlgItem(IDC_KONTAKT_SOURCES);
        pList->SendMessage(LB_SETCURSEL, WPARAM(nSource), 0);
        Active()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KONTAKT_SOURCES, LBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(pList->m_hWnd));
    });
}

/// What the open dialog shows for the chosen source.
struct Shown {
    // Stays -1 if the capturing step never ran.
    int nSource = -1;
    std::string folder;
    bool bFolderEnabled = false;
};

void Capture(Shown& shown)
{
    // Only queues the read; the fields are filled while DoModal runs, so they may be checked only
    // after it returns.
    script::then([&shown] {
        CWnd* pDlg = Active();
        shown.nSource = int(pDlg->GetDlgItem(IDC_KONTAKT_SOURCES)->SendMessage(LB_GETCURSEL, 0, 0));
        CString strFolder;
        pDlg->GetDlgItemText(IDC_KONTAKT_FOLDER, strFolder);
        shown.folder = std_string(strFolder);
        shown.bFolderEnabled = pDlg->GetDlgItem(IDC_KONTAKT_FOLDER)->IsWindowEnabled() != FALSE;
    });
}

void End(int nResult)
{
    // Posted rather than sent, so the button is handled after the current step has returned.
    script::then([nResult] { Active()->PostMessage(WM_COMMAND, MAKEWPARAM(nResult, BN_CLICKED), 0); });
}

using app_test::ContactStateRestored;

/// Belvano 4 (source 3) and Gremvo (source 5) in folders of the test, Belvano 4 current.
class OptionKontaktDlgTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        m_app.m_pMainWnd = Owner();
        // Each test starts from only the values written below.
        std::filesystem::remove(app_test::data_file("data.ini"));
        for (const char* pszFolder : {"b4", "gremvo", "gremvo2", "b4neu"})
            std::filesystem::create_directories(m_folders.file(pszFolder));
        // An empty file is enough for the file dialog's answer in the Auswahl test.
        std::ofstream(m_folders.file("b4neu/belvano4.exe")) << "";
        CStammdaten settings;
        settings.SetInt("ContactTyp", 3);
        settings.SetSourcePath(3, 1, Folder("b4"));
        settings.SetSourcePath(5, 1, Folder("gremvo"));
        // Matches the stored ContactTyp, so the dialog opens on source 3.
        g_ContactTyp = 3;
        // The folder lookups read the folders just set, as after the dialog's OK.
        StoreContactSourceChoice(LoadContactSourceChoice());
    }
    void TearDown() override
    {
        // Fails the test if a queued step never ran, e.g. because the dialog closed early.
        EXPECT_TRUE(script::run_to_end());
        std::filesystem::remove(app_test::data_file("data.ini"));
        // Reloads the lookups from the now removed file, so later tests do not see this test's
        // folders.
        StoreContactSourceChoice(LoadContactSourceChoice());
        MSG msg;
        while (::PeekMessage(&msg, m_hWndOwner, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        }
        m_app.m_pMainWnd = nullptr;
        DialogTestBase::TearDown();
    }

    CString Folder(const char* pszName) { return (m_folders.file(pszName) + "/").c_str(); }

    // Removes every WM_COMMAND queued for the owner and reports whether one carried
    // ID_CURRENT_CONTACT_CHANGED; a second call finds nothing.
    bool ContactChangePosted()
    {
        MSG msg;
        bool bPosted = false;
        while (::PeekMessage(&msg, m_hWndOwner, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            bPosted = bPosted || msg.wParam == WPARAM(ID_CURRENT_CONTACT_CHANGED);
        return bPosted;
    }

    ContactStateRestored m_contacts;
    app_test::BaseFolderRestored m_baseFolder;
    test_support::TempDir m_folders;
    CWinApp m_app {"scrivlo"};
};

// Each source keeps its own folder while the user moves between them; a source that is not
// installed is named in a notice and can still be chosen; OK stores the last choice.
TEST_F(OptionKontaktDlgTest, EachSourceKeepsItsFolderAndOkStoresTheChoice)
{
    Shown opened;
    Shown backToFirst;
    Shown uninstalled;
    uni_box_probe::BoxSeen notice;
    Capture(opened);
    ChooseSource(5);
    const CString strOtherFolder = Folder("gremvo2");
    script::then([strOtherFolder] { Active()->SetDlgItemText(IDC_KONTAKT_FOLDER, strOtherFolder); });
    ChooseSource(3);
    Capture(backToFirst);
    // Source 7 has no folder in this test; it opens a notice that must be closed with Return
    // before the next capture.
    ChooseSource(7);
    uni_box_probe::CaptureWhenOpen(notice);
    script::press_key(VK_RETURN);
    Capture(uninstalled);
    ChooseSource(5);
    End(IDOK);
    COptionKontaktDlg dlg(Owner());
    EXPECT_EQ(dlg.DoModal(), IDOK);

    EXPECT_EQ(opened.nSource, 3);
    EXPECT_EQ(opened.folder, m_folders.file("b4") + "/");
    EXPECT_TRUE(opened.bFolderEnabled);
    EXPECT_EQ(backToFirst.nSource, 3);
    EXPECT_EQ(backToFirst.folder, m_folders.file("b4") + "/");
    EXPECT_EQ(uninstalled.nSource, 7);
    EXPECT_FALSE(uninstalled.bFolderEnabled);
    EXPECT_NE(std_string(notice.view).find("Belvano 6"), std::string::npos) << std_string(notice.view);

    CStammdaten settings;
    EXPECT_EQ(settings.GetContactTyp(IsContactSourceInstalled), 5);
    EXPECT_EQ(g_ContactTyp, 5);
    int nManual = 0;
    CString strFolder;
    settings.GetSourcePath(5, nManual, strFolder);
    // The folder typed while source 5 was shown survived the moves to 3 and 7 and back.
    EXPECT_EQ(std_string(strFolder), m_folders.file("gremvo2") + "/");
    settings.GetSourcePath(3, nManual, strFolder);
    EXPECT_EQ(std_string(strFolder), m_folders.file("b4") + "/");
    EXPECT_TRUE(ContactChangePosted());
}

TEST_F(OptionKontaktDlgTest, AuswahlTakesTheProgramsFolderAndCancelStoresNothing)
{
    const std::string before = FileBytes(app_test::data_file("data.ini"));
    Shown chosen;
    // Posted like End, so the file dialog opens after this step and meets the queued answer.
    script::then([] { Active()->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_KONTAKT_CHOOSE, BN_CLICKED), 0); });
    script::answer_file_dialog(m_folders.file("b4neu/belvano4.exe"));
    Capture(chosen);
    End(IDCANCEL);
    COptionKontaktDlg dlg(Owner());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    EXPECT_EQ(chosen.folder, m_folders.file("b4neu") + "/");
    EXPECT_TRUE(chosen.bFolderEnabled);
    // Cancel must leave the settings file byte for byte as before.
    EXPECT_EQ(FileBytes(app_test::data_file("data.ini")), before);
    EXPECT_EQ(g_ContactTyp, 3);
    EXPECT_FALSE(ContactChangePosted());
}

} // namespace
} // namespace option_kontakt_dlg_test
} // namespace
