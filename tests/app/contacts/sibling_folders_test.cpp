/*
 * Checks how each contact source's program folder is found and cached. An enabled, non-empty
 * folder setting comes first, then the program's registry value, then, for the newest versions
 * only, a default folder below HOME. A source counts as installed only when its folder is known,
 * and for the newest versions only when that folder exists. Each getter keeps its folder until it
 * is called with TRUE, and the client number adds a zero-padded subfolder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/contacts/sibling_folders.h"
#include "app/settings/stammdaten.h"
#include "framework/base/registry_paths.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace {
namespace sibling_folders_test {
using test_support::std_string;

namespace {

// Sources are numbered 1 to 12: the range ClearAll resets and the installed checks cover.
constexpr int kSourceCount = 12;

std::string RegistryKey(const char* pszProgram)
{
    // The program name is used twice: once as a key, and once as the subkey below it that holds
    // the Path value.
    return std::string("HKEY_CURRENT_USER/Software/Ostrevi/") + pszProgram + "/" + pszProgram;
}

/// Every test starts with no folder setting, no registry value, no client number, a home
/// folder of its own and every folder cache looked up anew; the settings, the source and the
/// client numbers it found come back at its end.
class SiblingFoldersTest : public testing::Test {
protected:
    // The Software key is created first so that ClearAll can write each program's Path value below
    // it.
    void SetUp() override
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &hKey, nullptr),
                  LSTATUS(ERROR_SUCCESS));
        RegCloseKey(hKey);
        // The default folders of the newest versions lie below HOME, so each test gets an empty
        // home folder of its own.
        m_environment.set("HOME", m_home.path().c_str());
        ClearAll();
    }
    void TearDown() override { ClearAll(); }

    // Folder settings are switched off and emptied, registry paths are emptied and the client
    // number is set to 0. Only then is every cache reread, so no value from another test or from
    // the machine gets in.
    void ClearAll()
    {
        for (int nSource = 1; nSource <= kSourceCount; ++nSource)
            CStammdaten().SetSourcePath(nSource, 0, "");
        for (const char* pszProgram : {"Domivar2", "Belvano3", "Belvano4", "Domivar3", "Gremvo", "Belvano5", "Belvano6",
                                       "Belvano7", "Belvano8", "Belvano9", "Belvano10", "Belvano11"}) {
            RegWriteString(RegistryKey(pszProgram).c_str(), "Path", "");
        }
        SetMandant(0);
        RereadAll();
    }

    // TRUE makes each getter look its folder up again. One getter serves both sources 11 and 12
    // depending on g_ContactTyp, so it is called once with each, and the type is left at 0.
    static void RereadAll()
    {
        for (auto pfnFolder : {GetDomivar2Path, GetBelvano3Path, GetBelvano4Path, GetDomivar3Path, GetBelvano5Path,
                               GetBelvano6Path, GetBelvano7Path, GetBelvano8Path, GetBelvano9Path, GetGremvoPath})
            pfnFolder("", TRUE);
        for (const int nTyp : {11, 12}) {
            g_ContactTyp = nTyp;
            GetBelvano10Path("", TRUE);
        }
        g_ContactTyp = 0;
    }

    std::string Home(const std::string& relative) const { return m_home.path() + "/" + relative; }

    // It is declared first and so destroyed last: the restored folders are looked up after HOME
    // has been given back.
    contacts_test::ContactSourcesRestored m_sources;
    test_support::TempDir m_home;
    test_support::ScopedEnvironment m_environment;
};

} // namespace

TEST_F(SiblingFoldersTest, TheFolderComesFromTheSettingThenTheRegistryThenTheDefault)
{
    struct Case {
        const char* pszTrace;
        int nManual;
        const char* pszFixed;
        const char* pszRegistry;
        std::string expected;
    };
    // A setting wins only when its flag is set and its path is not empty; otherwise the registry
    // value is used. A final slash or backslash is not doubled, "D:\B3" gets a slash added, and
    // none of these folders has to exist for source 2 to count.
    const Case cases[] = {
        {"fixed and enabled", 1, "/srv/B3", "/reg/B3", "/srv/B3/daten/belvano3.vdt"},
        {"fixed but not enabled", 0, "/srv/B3", "/reg/B3", "/reg/B3/daten/belvano3.vdt"},
        {"enabled but empty", 1, "", "/reg/B3", "/reg/B3/daten/belvano3.vdt"},
        {"a final slash is kept", 1, "/srv/B3/", "", "/srv/B3/daten/belvano3.vdt"},
        {"a final backslash is kept", 0, "", "/reg/B3\\", "/reg/B3\\daten/belvano3.vdt"},
        {"a drive letter is no folder here", 1, "D:\\B3", "", "D:\\B3/daten/belvano3.vdt"},
        {"nothing at all", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTrace);
        CStammdaten().SetSourcePath(2, c.nManual, c.pszFixed);
        ASSERT_TRUE(RegWriteString(RegistryKey("Belvano3").c_str(), "Path", c.pszRegistry));
        EXPECT_EQ(std_string(GetBelvano3Path("daten/belvano3.vdt", TRUE)), c.expected);
        // For source 2, installed means only that a folder was found, not that it exists.
        EXPECT_EQ(IsContactSourceInstalled(2), !c.expected.empty());
    }
}

TEST_F(SiblingFoldersTest, AnEmptyFolderNamesNoFileWhateverTheRelativePath)
{
    SetMandant(12);
    g_ContactTyp = 12;
    for (const CString& strPath :
         {GetDomivar2Path("daten/kontakte.vdt", FALSE), GetBelvano4Path("", FALSE), GetGremvoPath("daten/gremvo.vdt"),
          GetBelvano7Path("daten/belvano7.vdt", FALSE), GetBelvano7MandantPath("daten/belvano7.vdt")}) {
        EXPECT_TRUE(strPath.IsEmpty()) << std_string(strPath);
    }
    for (int nSource = 1; nSource <= 8; ++nSource)
        EXPECT_FALSE(IsContactSourceInstalled(nSource)) << nSource;
    for (const int nSource : {-1, 0, 13})
        EXPECT_FALSE(IsContactSourceInstalled(nSource)) << nSource;
}

TEST_F(SiblingFoldersTest, TheNewestVersionsCountOnlyWhenTheirFolderExists)
{
    // With no setting and no registry value, the newest versions still resolve to a folder below
    // HOME. Sources 11 and 12 share one getter, chosen by g_ContactTyp.
    EXPECT_EQ(std_string(GetBelvano8Path("daten/belvano8.vdt", FALSE)), Home("Ostrevi/Belvano8/daten/belvano8.vdt"));
    EXPECT_EQ(std_string(GetBelvano9Path("", FALSE)), Home("Ostrevi/Belvano9/"));
    g_ContactTyp = 11;
    EXPECT_EQ(std_string(GetBelvano10Path("daten/x")), Home("Ostrevi/Belvano10/daten/x"));
    g_ContactTyp = 12;
    EXPECT_EQ(std_string(GetBelvano10Path("daten/x")), Home("Ostrevi/Belvano11/daten/x"));
    for (int nSource = 9; nSource <= 12; ++nSource)
        EXPECT_FALSE(IsContactSourceInstalled(nSource)) << nSource;
    // A computer without sibling programs keeps no source, and stores none.
    CStammdaten settings;
    settings.DeleteKey("ContactTyp");
    // GetContactTyp picks an installed source through the function passed in; when none is
    // installed it returns 0 and stores no value.
    EXPECT_EQ(settings.GetContactTyp(IsContactSourceInstalled), 0);
    EXPECT_TRUE(settings.GetString("ContactTyp", "").IsEmpty());

    // Found without regard to case, as a folder copied from Windows is named.
    std::filesystem::create_directories(Home("ostrevi/BELVANO9"));
    // Only source 10, the version 9 folder, exists now. GetContactTyp picks it and stores "10",
    // which is deleted again so that later steps start without a stored type.
    for (int nSource = 1; nSource <= 12; ++nSource)
        EXPECT_EQ(IsContactSourceInstalled(nSource), nSource == 10) << nSource;
    EXPECT_EQ(settings.GetContactTyp(IsContactSourceInstalled), 10);
    EXPECT_EQ(test_support::std_string(settings.GetString("ContactTyp", "")), "10");
    settings.DeleteKey("ContactTyp");

    // A configured folder that exists counts as well.
    std::filesystem::create_directories(Home("elsewhere/b11"));
    // An existing configured folder makes source 12 count, while source 11 keeps its missing
    // default folder.
    CStammdaten().SetSourcePath(12, 1, Home("elsewhere/b11").c_str());
    g_ContactTyp = 12;
    EXPECT_EQ(std_string(GetBelvano10Path("", TRUE)), Home("elsewhere/b11/"));
    EXPECT_TRUE(IsContactSourceInstalled(12));
    EXPECT_FALSE(IsContactSourceInstalled(11));
}

TEST_F(SiblingFoldersTest, AFolderIsKeptUntilItIsLookedUpAnew)
{
    CStammdaten().SetSourcePath(5, 1, "/first/gremvo");
    CStammdaten().SetSourcePath(10, 1, "/first/b9");
    // Gremvo's folder was empty and is looked up; Belvano 9's held its default folder.
    EXPECT_EQ(std_string(GetGremvoPath("a")), "/first/gremvo/a");
    EXPECT_EQ(std_string(GetBelvano9Path("a", FALSE)), Home("Ostrevi/Belvano9/a"));
    EXPECT_EQ(std_string(GetBelvano9Path("a", TRUE)), "/first/b9/a");
    // Changed settings do not reach a call made with FALSE or without a flag; only TRUE looks the
    // folder up again.
    CStammdaten().SetSourcePath(5, 1, "/second/gremvo");
    CStammdaten().SetSourcePath(10, 1, "/second/b9");
    EXPECT_EQ(std_string(GetGremvoPath("a")), "/first/gremvo/a");
    EXPECT_EQ(std_string(GetBelvano9Path("a", FALSE)), "/first/b9/a");
    EXPECT_EQ(std_string(GetGremvoPath("a", TRUE)), "/second/gremvo/a");
    EXPECT_EQ(std_string(GetBelvano9Path("a", TRUE)), "/second/b9/a");

    // The two versions 10 and 11 keep a folder each.
    CStammdaten().SetSourcePath(11, 1, "/b10");
    CStammdaten().SetSourcePath(12, 1, "/b11");
    // One getter keeps two caches: switching g_ContactTyp gives each version its own folder, and
    // the later call without a flag still returns the cached "/b10".
    g_ContactTyp = 11;
    EXPECT_EQ(std_string(GetBelvano10Path("f", TRUE)), "/b10/f");
    g_ContactTyp = 12;
    EXPECT_EQ(std_string(GetBelvano10Path("f", TRUE)), "/b11/f");
    CStammdaten().SetSourcePath(11, 1, "/b10-new");
    g_ContactTyp = 11;
    EXPECT_EQ(std_string(GetBelvano10Path("f")), "/b10/f");
}

TEST_F(SiblingFoldersTest, TheClientFolderHasAtLeastFourDigits)
{
    CStammdaten().SetSourcePath(8, 1, "/b7");
    CStammdaten().SetSourcePath(9, 1, "/b8/");
    CStammdaten().SetSourcePath(10, 1, "/b9");
    CStammdaten().SetSourcePath(11, 1, "/b10");
    // The folders are set before one reread so that the client paths below use them; "/b8/" shows
    // that a final slash is not doubled.
    RereadAll();
    g_ContactTyp = 11;
    struct Case {
        ULONG nMandant;
        const char* pszB7;
        const char* pszB8;
        const char* pszB9;
        const char* pszB10;
    };
    // Client 0 adds no folder. Client 3 becomes "0003" and client 12 becomes "0012", while 12345,
    // already past four digits, is kept whole.
    const Case cases[] = {
        {0, "/b7/d/f", "/b8/d/f", "/b9/d/f", "/b10/d/f"},
        {3, "/b7/0003/d/f", "/b8/0003/d/f", "/b9/0003/d/f", "/b10/0003/d/f"},
        {12, "/b7/0012/d/f", "/b8/0012/d/f", "/b9/0012/d/f", "/b10/0012/d/f"},
        {12345, "/b7/12345/d/f", "/b8/12345/d/f", "/b9/12345/d/f", "/b10/12345/d/f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMandant);
        SetMandant(c.nMandant);
        EXPECT_EQ(std_string(GetBelvano7MandantPath("d/f")), c.pszB7);
        EXPECT_EQ(std_string(GetBelvano8MandantPath("d/f")), c.pszB8);
        EXPECT_EQ(std_string(GetBelvano9MandantPath("d/f")), c.pszB9);
        EXPECT_EQ(std_string(GetBelvano10MandantPath("d/f")), c.pszB10);
    }
}

TEST_F(SiblingFoldersTest, TheClientNumberReachesEveryVersion)
{
    // One call sets the client number of every version; setting 0 clears all four, so their
    // bitwise OR is 0.
    SetMandant(12);
    EXPECT_EQ(g_Mandant.nBelvano7, 12u);
    EXPECT_EQ(g_Mandant.nBelvano8, 12u);
    EXPECT_EQ(g_Mandant.nBelvano9, 12u);
    EXPECT_EQ(g_Mandant.nBelvano10, 12u);
    SetMandant(0);
    EXPECT_EQ(g_Mandant.nBelvano7 | g_Mandant.nBelvano8 | g_Mandant.nBelvano9 | g_Mandant.nBelvano10, 0u);
}

} // namespace sibling_folders_test
} // namespace
