#include "app/options/option_kistrel_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/options/shell_folders.h"
#include "app/settings/stammdaten.h"
#include "framework/base/edition_branding.h"
#include "framework/base/registry_paths.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/temp_dir.h"

namespace {
namespace option_kistrel_dlg_test {
namespace {

namespace script = platform::user::script;
using test_support::std_string;

const char* const kKistrel2Key = "HKEY_CURRENT_USER/Software/Ostrevi/Kistrel2/Kistrel2";

void ClickItem(HWND hDlg, int nId)
{
    HWND hItem = ::GetDlgItem(hDlg, nId);
    RECT rc {};
    ::GetClientRect(hItem, &rc);
    // A check box's or a link's text starts at the left edge; its middle may lie past the text.
    script::click(hItem, POINT {rc.left + 8, (rc.top + rc.bottom) / 2});
}

bool Enabled(HWND hDlg, int nId) { return ::IsWindowEnabled(::GetDlgItem(hDlg, nId)) != FALSE; }

/// The settings as the dialog stores them: number, author, switch, folder given by hand, and the
/// folder the hand-off then uses.
struct Stored {
    int number;
    std::string author;
    int manual;
    std::string path;
    std::string folder;
    bool operator==(const Stored&) const = default;
};

Stored ReadStored()
{
    CStammdaten settings;
    return {settings.GetNextNumber(), std_string(settings.GetAussteller()), settings.GetKistrelManuell(),
            std_string(settings.GetKistrelPath()), std_string(GetKistrelProgramFolder("", FALSE))};
}

std::ostream& operator<<(std::ostream& out, const Stored& s)
{
    return out << s.number << "|" << s.author << "|" << s.manual << "|" << s.path << "|" << s.folder;
}

class OptionKistrelDlgTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        m_app.SetRegistryKey("OptionKistrelDlgTest");
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &hKey, nullptr),
                  LSTATUS(ERROR_SUCCESS));
        RegCloseKey(hKey);
        // Kistrel's set-up registered a folder; the user has given none by hand yet.
        ASSERT_TRUE(RegWriteString(kKistrel2Key, "Path", "/opt/k2/"));
        CStammdaten settings;
        ASSERT_TRUE(settings.SetInt("NextNumber", 7));
        ASSERT_TRUE(settings.SetString("Aussteller", "Eva"));
        ASSERT_TRUE(settings.SetKistrelManuell(0));
        ASSERT_TRUE(settings.SetKistrelPath("/srv/old/"));
        GetKistrelProgramFolder("", TRUE);
    }

    void TearDown() override
    {
        RegWriteString(kKistrel2Key, "Path", "");
        CStammdaten().SetKistrelManuell(0);
        GetKistrelProgramFolder("", TRUE);
        DialogTestBase::TearDown();
    }

    app_test::BaseFolderRestored m_baseFolder;
    CWinApp m_app {"Textverarbeitung"};
};

// The dialog shows the stored values, with the folder Kistrel's set-up registered while none is
// given by hand; the check box offers the folder and "Auswahl...". OK stores every field and the
// hand-off follows the new folder at once; Cancel stores nothing; a switch turned off keeps the
// folder given earlier but no longer uses it.
TEST_F(OptionKistrelDlgTest, OkStoresTheFieldsAndCancelNothing)
{
    struct Case {
        const char* name;
        bool click_switch;
        const char* folder; ///< typed into the folder field; null leaves it
        int button;
        Stored stored;
    };
    const Case cases[] = {
        {"cancel", true, "/srv/neu", IDCANCEL, {7, "Eva", 0, "/srv/old/", "/opt/k2/"}},
        {"folder by hand", true, "/srv/kistrel", IDOK, {12, "J\xFCrgen", 1, "/srv/kistrel", "/srv/kistrel/"}},
        {"switch turned off", true, nullptr, IDOK, {12, "J\xFCrgen", 0, "/srv/kistrel", "/opt/k2/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COptionKistrelDlg dlg(Owner());
        std::vector<bool> enabled;
        std::string shown;
        script::then([&] {
            HWND hDlg = ::GetActiveWindow();
            shown = dialog_fixture::TextOf(::GetDlgItem(hDlg, IDC_OPTION_KISTREL_FOLDER));
            enabled.push_back(Enabled(hDlg, IDC_OPTION_KISTREL_FOLDER));
            enabled.push_back(Enabled(hDlg, IDC_OPTION_KISTREL_BROWSE));
            if (c.click_switch)
                ClickItem(hDlg, IDC_OPTION_KISTREL_MANUAL);
        });
        script::then([&] {
            HWND hDlg = ::GetActiveWindow();
            enabled.push_back(Enabled(hDlg, IDC_OPTION_KISTREL_FOLDER));
            enabled.push_back(Enabled(hDlg, IDC_OPTION_KISTREL_BROWSE));
            if (c.folder != nullptr)
                ::SetDlgItemTextA(hDlg, IDC_OPTION_KISTREL_FOLDER, c.folder);
            ::SetDlgItemTextA(hDlg, IDC_OPTION_KISTREL_NUMBER, "12");
            ::SetDlgItemTextA(hDlg, IDC_OPTION_KISTREL_AUTHOR, "J\xFCrgen");
            if (std::string(c.name) == "folder by hand") {
                EXPECT_TRUE(RenderToPng(hDlg, test_support::artifact_path("kistrel-options-dialog.png").c_str()));
            }
            ClickItem(hDlg, c.button);
        });
        const Stored before = ReadStored();
        EXPECT_EQ(dlg.DoModal(), c.button);
        EXPECT_EQ(ReadStored(), c.stored);
        // The switch as stored before the dialog decides what is offered at first.
        const bool bManualBefore = before.manual != 0;
        EXPECT_EQ(shown, bManualBefore ? before.path : before.folder);
        EXPECT_EQ(enabled, (std::vector<bool> {bManualBefore, bManualBefore, !bManualBefore, !bManualBefore}));
    }
}

// "Auswahl..." offers Kistrel's programs under one filter and makes the chosen program's folder
// the folder.
TEST_F(OptionKistrelDlgTest, ChoosingTheProgramSetsItsFolder)
{
    test_support::TempDir dir;
    const std::string program = dir.write("Kistrel \"2\"/kistrel2", "#!/bin/sh\n");
    script::then([] { ClickItem(::GetActiveWindow(), IDC_OPTION_KISTREL_MANUAL); });
    script::then([] { ClickItem(::GetActiveWindow(), IDC_OPTION_KISTREL_BROWSE); });
    script::answer_file_dialog(program);
    std::string shown;
    script::then([&shown] {
        HWND hDlg = ::GetActiveWindow();
        shown = dialog_fixture::TextOf(::GetDlgItem(hDlg, IDC_OPTION_KISTREL_FOLDER));
        ClickItem(hDlg, IDOK);
    });
    COptionKistrelDlg dlg(Owner());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const std::string folder = dir.path() + "/Kistrel \"2\"/";
    EXPECT_EQ(shown, folder);
    EXPECT_EQ(std_string(GetKistrelProgramFolder("kistrel2", FALSE)), program);
    ASSERT_FALSE(script::file_dialogs().empty());
    const platform::host::FileDialogRequest request = script::file_dialogs().back().request;
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].name, "Dokumentenarchiv (kistrel*)");
    EXPECT_EQ(request.filters[0].patterns, std::vector<std::string> {"kistrel*"});
}

// The link opens the maker's page about the document archive.
TEST_F(OptionKistrelDlgTest, TheLinkOpensTheArchivePage)
{
    test_support::FakeDesktopPrograms programs;
    script::then([] { ClickItem(::GetActiveWindow(), IDC_OPTION_KISTREL_INFO); });
    script::press_key(VK_ESCAPE);
    COptionKistrelDlg dlg(Owner());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::string page = std_string(GetHomepageUrl()) + "/dokumentenarchiv.php";
    EXPECT_EQ(programs.records("xdg-open", 1), (std::vector<std::vector<std::string>> {{page}}));
}

} // namespace
} // namespace option_kistrel_dlg_test
} // namespace
