/*
 * Tests that storing a contact-source choice either keeps or resets the process-wide contact
 * state, depending on whether the source changes, and that loading fills unset folders from the
 * per-source lookups. SetUp writes data.ini with source 3, remembered contact 17, the group and
 * country filters on, one marked contact and one handed-over id, plus the init.txt and listen.txt
 * files. ChoiceOf builds a choice from LoadContactSourceChoice with manual folders for sources 3
 * and 5. StoreContactSourceChoice returns whether the source changed. ContactStateRestored and
 * BaseFolderRestored give the globals and the base folder back after each test.
 */
#include "app/options/contact_source_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/contacts/init_handover.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/marked_contacts.h"
#include "app/settings/stammdaten.h"
#include "tests/app/options/contact_state_restored.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/temp_dir.h"

namespace {
namespace contact_source_choice_test {
namespace {

using test_support::std_string;

using app_test::ContactStateRestored;

class ContactSourceChoiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Removing data.ini first makes the settings written below the only ones present, so no
        // earlier test's values leak in.
        std::filesystem::remove(app_test::data_file("data.ini"));
        // The choices name these two folders for sources 3 and 5, so the stored paths point at
        // existing directories.
        std::filesystem::create_directories(m_folders.file("b4"));
        std::filesystem::create_directories(m_folders.file("gremvo"));
        CStammdaten settings;
        settings.SetInt("ContactTyp", 3);
        settings.SetInt("RememberContact", 1);
        settings.SetUnsigned("LastContactID", 17);
        settings.SetInt("FilterGruppen", 1);
        settings.SetInt("FilterLand", 1);
        settings.SetString("ListeLand", "Schweiz");
        settings.SetString("ListenGruppen", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
        // The in-memory state matches the settings: source 3, contact 17, mark 5, hand-over 17. A
        // new source must clear each of these.
        g_ContactTyp = 3;
        GetCurrentContact()->id = 17;
        MarkedContactIds()->RemoveAll();
        MarkedContactIds()->Add(5);
        g_HandoverIds.RemoveAll();
        g_HandoverIds.Add(17);
        // The new-source test expects both files deleted, and the same-source test expects both
        // kept.
        std::ofstream(app_test::data_file("init.txt"), std::ios::binary) << "kid=17\r\n";
        std::ofstream(app_test::data_file("listen.txt"), std::ios::binary) << "5\r\n";
    }
    void TearDown() override
    {
        // The lookups read their folders again from the settings the test leaves behind.
        std::filesystem::remove(app_test::data_file("data.ini"));
        StoreContactSourceChoice(LoadContactSourceChoice());
    }

    // Starts from the loaded choice so the other sources keep their stored values. Remember is set
    // to 0 against the stored 1 so that storing the switch can be observed.
    ContactSourceChoice ChoiceOf(int nSource)
    {
        ContactSourceChoice choice = LoadContactSourceChoice();
        choice.m_nSource = nSource;
        choice.m_nRemember = 0;
        choice.m_anManual[3] = 1;
        choice.m_astrFolder[3] = Folder("b4");
        choice.m_anManual[5] = 1;
        choice.m_astrFolder[5] = Folder("gremvo");
        return choice;
    }

    /// A folder of the test, with its separator.
    CString Folder(const char* pszName) { return (m_folders.file(pszName) + "/").c_str(); }

    ContactStateRestored m_contacts;
    app_test::BaseFolderRestored m_baseFolder;
    test_support::TempDir m_folders;
};

// The same source again keeps the contact, the hand-over and the filters; only the folders and the
// remember switch are stored, and the lookups return the new folders.
TEST_F(ContactSourceChoiceTest, TheSameSourceStoresOnlyFoldersAndTheRememberSwitch)
{
    // 3 equals both the stored and the current source, so Store reports no change.
    EXPECT_FALSE(StoreContactSourceChoice(ChoiceOf(3)));

    CStammdaten settings;
    int nManual = 0;
    CString strFolder;
    settings.GetSourcePath(3, nManual, strFolder);
    EXPECT_EQ(nManual, 1);
    EXPECT_EQ(strFolder, Folder("b4"));
    EXPECT_EQ(settings.GetRememberContact(), 0);
    EXPECT_EQ(GetBelvano4Path("", FALSE), Folder("b4"));
    EXPECT_EQ(GetGremvoPath("", FALSE), Folder("gremvo"));

    EXPECT_EQ(settings.GetContactTyp(IsContactSourceInstalled), 3);
    EXPECT_EQ(settings.GetLastContactID(), 17u);
    EXPECT_EQ(GetCurrentContact()->id, 17u);
    EXPECT_EQ(g_HandoverIds.GetSize(), 1);
    EXPECT_EQ(MarkedContactIds()->GetSize(), 1);
    EXPECT_EQ(settings.GetFilterGruppen(), 1);
    EXPECT_EQ(settings.GetFilterLand(), 1);
    EXPECT_EQ(std_string(settings.GetListeLand()), "Schweiz");
    EXPECT_TRUE(std::filesystem::exists(app_test::data_file("init.txt")));
    EXPECT_TRUE(std::filesystem::exists(app_test::data_file("listen.txt")));
}

// A new source starts the contacts afresh: no current contact, no hand-over, no marks, no filters.
TEST_F(ContactSourceChoiceTest, ANewSourceStartsTheContactsAfresh)
{
    // 5 differs from the stored 3, so Store reports a change and resets the contacts.
    EXPECT_TRUE(StoreContactSourceChoice(ChoiceOf(5)));

    CStammdaten settings;
    EXPECT_EQ(settings.GetContactTyp(IsContactSourceInstalled), 5);
    EXPECT_EQ(g_ContactTyp, 5);
    EXPECT_EQ(settings.GetLastContactID(), 0u);
    EXPECT_EQ(GetCurrentContact()->id, 0u);
    EXPECT_EQ(g_HandoverIds.GetSize(), 0);
    EXPECT_EQ(MarkedContactIds()->GetSize(), 0);
    EXPECT_FALSE(std::filesystem::exists(app_test::data_file("init.txt")));
    EXPECT_FALSE(std::filesystem::exists(app_test::data_file("listen.txt")));
    EXPECT_EQ(settings.GetFilterGruppen(), 0);
    EXPECT_EQ(settings.GetFilterLand(), 0);
    EXPECT_EQ(std_string(settings.GetListeLand()), "");
    // The stored list began with a 1, so a zero here shows the groups were cleared.
    int anGroups[40][5];
    settings.ReadListenGruppen(anGroups);
    EXPECT_EQ(anGroups[0][0], 0);
    EXPECT_EQ(settings.GetRememberContact(), 0);

    // The stored source differing from the current one is a change too.
    g_ContactTyp = 3;
    // data.ini already names 5 from the first store, but g_ContactTyp is 3, so the change is found
    // from the current source alone.
    EXPECT_TRUE(StoreContactSourceChoice(ChoiceOf(5)));
    EXPECT_EQ(g_ContactTyp, 5);
}

// Sources 1 to 10 without a folder of their own show what their lookup finds; 11 and 12 none.
TEST_F(ContactSourceChoiceTest, UnsetFoldersShowTheLookupsFolders)
{
    // With source 3's folder cleared and data.ini written fresh in SetUp, no source has a manual
    // folder, so each shown folder must equal its lookup's.
    CStammdaten().SetSourcePath(3, 0, "");
    const ContactSourceChoice choice = LoadContactSourceChoice();
    EXPECT_EQ(choice.m_nSource, 3);
    EXPECT_EQ(choice.m_nRemember, 1);
    // Source 0 is not checked; the loop covers 1 up to ContactSourceCount - 1.
    for (int nSource = 1; nSource < ContactSourceCount; ++nSource) {
        SCOPED_TRACE(nSource);
        EXPECT_EQ(choice.m_anManual[nSource], 0);
        EXPECT_EQ(choice.m_astrFolder[nSource], LookUpSourceFolder(nSource));
    }
    EXPECT_EQ(LookUpSourceFolder(11), "");
    EXPECT_EQ(LookUpSourceFolder(12), "");
}

} // namespace
} // namespace contact_source_choice_test
} // namespace
