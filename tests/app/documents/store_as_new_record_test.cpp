/*
 * Checks StoreAsNewRecord against a document store kept in the data folder. A successful copy gets
 * a fresh record with the new title, file name and rubric, while the stationery slot and the
 * earlier record stay. A store that refuses the insert leaves no body file and a detached, still
 * modified document. A body that cannot be written leaves the document as it was. The fixture
 * points the global store at a fresh file and puts back its settings, so tests can switch
 * read-only without affecting later ones.
 */
#include "app/documents/store_as_new_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/documents/text_document.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/temp_dir.h"

namespace {
namespace store_as_new_record_test {
namespace {

namespace fs = std::filesystem;
using test_support::std_string;

constexpr char kBody[] = "{\\rtf1 Sehr geehrte Damen und Herren}";

/// The document store in the data folder, empty at first; the earlier store file name and
/// read-only mode come back at the end.
class StoreAsNewRecordTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Removing the file right after naming it gives each test an empty store, whatever an
        // earlier run left in documents.vdt.
        g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
        g_DefaultVarBase.RemoveFile();
    }
    void TearDown() override
    {
        // Every step acts on the global store, so the test's file is removed while it is still the
        // current name, before the earlier name is set back.
        g_DefaultVarBase.SetReadOnly(m_bReadOnly);
        g_DefaultVarBase.RemoveFile();
        g_DefaultVarBase.SetFileName(m_strStore);
    }

    /// A stored letter on stationery slot 3 whose text changed since.
    DWORD StoreModifiedLetter(CTextDocument& document)
    {
        document.m_data.SetTitle("Brief");
        document.m_data.SetFileName("Brief.rtf");
        document.m_data.m_rubric = 1;
        document.m_data.m_papier = 3;
        // The id the insert gives the record is returned as the letter's id before the copy. The
        // body is written and m_modified set only afterwards, so the stored record lags behind the
        // text.
        EXPECT_TRUE(g_DefaultVarBase.InsertRecord(document.m_data, TRUE));
        // The minus one leaves out the terminating zero, so the body holds exactly the RTF text
        // that read_file later compares.
        document.m_body.Write(kBody, UINT(sizeof kBody - 1));
        document.m_modified = TRUE;
        return document.m_data.m_dwId;
    }

    app_test::BaseFolderRestored m_baseFolder;
    // Both members are initialised when the fixture is constructed, before SetUp renames the
    // store, so they capture the settings that TearDown restores.
    CString m_strStore = g_DefaultVarBase.GetFileName();
    BOOL m_bReadOnly = g_DefaultVarBase.IsReadOnly();
};

TEST_F(StoreAsNewRecordTest, ACopyGetsANewRecordAndKeepsTheLetterhead)
{
    CTextDocument document;
    const DWORD dwOld = StoreModifiedLetter(document);
    // The arguments are the new file name, title and rubric. Stationery slot 3 is not passed and
    // must carry over from the letter.
    ASSERT_TRUE(StoreAsNewRecord(document, "Angebot.rtf", "Angebot", 5));

    const CTextData& data = document.m_data;
    EXPECT_NE(data.m_dwId, 0u);
    EXPECT_NE(data.m_dwId, dwOld);
    EXPECT_EQ(std_string(data.GetTitle()), "Angebot");
    EXPECT_EQ(std_string(data.GetFileName()), "Angebot.rtf");
    EXPECT_EQ(data.m_rubric, 5);
    EXPECT_EQ(data.m_papier, 3) << "the stationery slot stays";
    EXPECT_FALSE(document.m_modified);
    // The body held in memory is written under the new name in the data folder, byte for byte.
    EXPECT_EQ(test_support::read_file(app_test::data_file("Angebot.rtf")), kBody);

    CTextData stored;
    ASSERT_TRUE(g_DefaultVarBase.LoadRecord(stored, data.m_dwId));
    EXPECT_EQ(std_string(stored.GetTitle()), "Angebot");
    EXPECT_EQ(stored.m_papier, 3);
    EXPECT_EQ(stored.m_rubric, 5);
    CTextData earlier;
    // The old id still loads with its old title and file, so the copy inserts a record rather than
    // overwriting one.
    ASSERT_TRUE(g_DefaultVarBase.LoadRecord(earlier, dwOld));
    EXPECT_EQ(std_string(earlier.GetTitle()), "Brief");
    EXPECT_EQ(std_string(earlier.GetFileName()), "Brief.rtf");
}

TEST_F(StoreAsNewRecordTest, ARecordTheStoreRefusesLeavesNoBodyAndADetachedModifiedLetter)
{
    CTextDocument document;
    StoreModifiedLetter(document);
    // The name as the save dialog reserves it: an empty file.
    std::ofstream(app_test::data_file("Angebot.rtf"), std::ios::binary).flush();
    // With the store read-only the insert fails. The test then sees what is left of a half-done
    // copy, including the reserved empty file.
    g_DefaultVarBase.SetReadOnly(TRUE);

    EXPECT_FALSE(StoreAsNewRecord(document, "Angebot.rtf", "Angebot", 5));
    EXPECT_FALSE(fs::exists(app_test::data_file("Angebot.rtf")));
    // Id 0 and an empty file name detach the document from its letter, while m_modified stays set
    // so the text still counts as unsaved.
    EXPECT_EQ(document.m_data.m_dwId, 0u);
    EXPECT_TRUE(document.m_data.GetFileName().IsEmpty()) << "no record may name the removed file";
    EXPECT_TRUE(document.m_modified);
}

TEST_F(StoreAsNewRecordTest, ABodyThatCannotBeWrittenChangesNothing)
{
    CTextDocument document;
    const DWORD dwOld = StoreModifiedLetter(document);
    // The data folder stays unwritable for the lifetime of this object. The ASSERT stops the test
    // where that cannot be arranged.
    const app_test::ReadOnlyDataFolder readOnly;
    ASSERT_TRUE(readOnly.active());

    EXPECT_FALSE(StoreAsNewRecord(document, "Angebot.rtf", "Angebot", 5));
    // None of the copy's values reach the document when the body cannot be written.
    EXPECT_EQ(document.m_data.m_dwId, dwOld);
    EXPECT_EQ(std_string(document.m_data.GetTitle()), "Brief");
    EXPECT_EQ(document.m_data.m_rubric, 1);
    EXPECT_TRUE(document.m_modified);
}

} // namespace
} // namespace store_as_new_record_test
} // namespace
