/*
 * Tests the dictionary folder and GetKistrelProgramFolder. The folder comes from the hand-given
 * path in the settings while the switch is on, otherwise from the registered Path of Kistrel2,
 * then of Kistrel. A trailing separator is added where missing and the name is appended. TRUE as
 * second argument looks the folder up again, FALSE reuses the kept one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/settings/stammdaten.h"
#include "app/options/shell_folders.h"
#include "framework/base/registry_paths.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"

namespace {
namespace shell_folders_test {
namespace {

using test_support::std_string;

const char* const kKistrel2Key = "HKEY_CURRENT_USER/Software/Ostrevi/Kistrel2/Kistrel2";
const char* const kKistrelKey = "HKEY_CURRENT_USER/Software/Ostrevi/Kistrel/Kistrel";

// The sibling programs' keys lie below HKEY_CURRENT_USER\Software, which a fresh per-user
// registry lacks and RegWriteString does not create. The switch and the folder given by hand are
// the application profile's.
class KistrelFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_app.SetRegistryKey("KistrelFolderTest");
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &hKey, nullptr),
                  LSTATUS(ERROR_SUCCESS));
        RegCloseKey(hKey);
    }

    app_test::BaseFolderRestored m_baseFolder;
    CWinApp m_app {"Textverarbeitung"};
};

} // namespace

TEST(ShellFoldersTest, DictionariesLieInTheLexFolderOfTheBaseFolder)
{
    EXPECT_EQ(std_string(LexFolderFile("de_DE.dic")), app_test::base_folder() + "lex/de_DE.dic");
}

TEST_F(KistrelFolderTest, ComesFromTheSettingsThenTheNewerThenTheOlderProgram)
{
    struct Case {
        int manual;
        const char* path;
        const char* kistrel2;
        const char* kistrel;
        const char* name;
        std::string expected;
    };
    // E.g. switch on with an empty path falls back to "/opt/k2\\" and appends "a" directly, as a
    // backslash ends a folder; with the switch off and nothing registered the result is empty even
    // though a path is stored.
    const Case cases[] = {
        {1, "/srv/kistrel", "/opt/k2/", "/opt/k1/", "import.txt", "/srv/kistrel/import.txt"},
        {1, "/srv/kistrel/", "", "", "", "/srv/kistrel/"},
        {0, "/srv/kistrel", "/opt/k2", "/opt/k1/", "import.txt", "/opt/k2/import.txt"},
        {1, "", "/opt/k2\\", "", "a", "/opt/k2\\a"},
        {0, "", "", "/opt/k1", "", "/opt/k1/"},
        {0, "/srv/kistrel", "", "", "import.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CStammdaten settings;
        ASSERT_TRUE(settings.SetKistrelManuell(c.manual));
        ASSERT_TRUE(settings.SetKistrelPath(c.path));
        // The keys are written each time; an empty string clears the path of a previous case.
        ASSERT_TRUE(RegWriteString(kKistrel2Key, "Path", c.kistrel2));
        ASSERT_TRUE(RegWriteString(kKistrelKey, "Path", c.kistrel));
        EXPECT_EQ(std_string(GetKistrelProgramFolder(c.name, TRUE)), c.expected);
    }
}

TEST_F(KistrelFolderTest, IsKeptUntilARefreshOrWhileUnknown)
{
    CStammdaten settings;
    ASSERT_TRUE(settings.SetKistrelManuell(1));
    ASSERT_TRUE(settings.SetKistrelPath("/srv/one/"));
    EXPECT_EQ(std_string(GetKistrelProgramFolder("", TRUE)), "/srv/one/");
    ASSERT_TRUE(settings.SetKistrelPath("/srv/two/"));
    // FALSE keeps "/srv/one/" although the settings have changed.
    EXPECT_EQ(std_string(GetKistrelProgramFolder("", FALSE)), "/srv/one/");
    EXPECT_EQ(std_string(GetKistrelProgramFolder("", TRUE)), "/srv/two/");

    // An unknown folder is looked up again at the next call.
    ASSERT_TRUE(settings.SetKistrelManuell(0));
    ASSERT_TRUE(RegWriteString(kKistrel2Key, "Path", ""));
    ASSERT_TRUE(RegWriteString(kKistrelKey, "Path", ""));
    EXPECT_EQ(std_string(GetKistrelProgramFolder("", TRUE)), "");
    ASSERT_TRUE(RegWriteString(kKistrelKey, "Path", "/opt/k1/"));
    // The empty result was not kept: even FALSE looks again and now finds the older program.
    EXPECT_EQ(std_string(GetKistrelProgramFolder("x", FALSE)), "/opt/k1/x");
}

} // namespace shell_folders_test
} // namespace
