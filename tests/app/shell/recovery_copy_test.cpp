/*
 * Tests the recovery copy: WriteRecoveryCopy leaves two files in the tmp folder, one of them an
 * .ini id file, and leaves the document's modified flag set. At the next start, OfferRecoveryCopy
 * asks in a message box. On yes it restores the body, the record id and the paper slot. Either way
 * it removes the files. Helpers take snapshots of the tmp folder so tests find the added files
 * without knowing their names. The second test checks that copies are kept apart by COMPUTERNAME.
 */
#include "app/shell/recovery_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/documents/text_document.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "resources/resource.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/environment.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace recovery_copy_test {
namespace {

using uni_box_probe::BoxSeen;
using uni_box_probe::CaptureWhenOpen;
using uni_box_probe::ClickItem;

// Reads the whole memory body from its start; an empty body gives an empty string.
std::string BodyText(CTextDocument& document)
{
    std::string text(size_t(document.m_body.GetLength()), '\0');
    document.m_body.SeekToBegin();
    document.m_body.Read(text.data(), UINT(text.size()));
    return text;
}

/// The names of the files in the tmp folder.
std::set<std::string> TmpFiles()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(static_cast<const char*>(TmpFolderFile(""))))
        names.insert(entry.path().filename().string());
    return names;
}

// Files present after but not before; both sets are ordered, as set_difference requires.
std::set<std::string> Added(const std::set<std::string>& before, const std::set<std::string>& after)
{
    std::set<std::string> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
    return added;
}

/// Puts text into the document's body.
void SetBody(CTextDocument& document, const std::string& text)
{
    // Truncates before writing so that any old body does not remain behind the new text.
    document.m_body.SetLength(0);
    document.m_body.Write(text.data(), UINT(text.size()));
}

class RecoveryCopyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Points the global record store at a file in the data folder and removes that file, so
        // each test starts with an empty store.
        g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
        g_DefaultVarBase.RemoveFile();
    }
    void TearDown() override { m_document.Clear(); }

    // The document store and the recovery copy go back to what the test found.
    app_test::BaseFolderRestored m_baseFolder;
    CWinApp m_app {"Textverarbeitung"};
    CTextDocument m_document;
};

// Each row writes a copy of a changed letter, can tamper with the store or the id file, and
// answers the box. On yes, the changed body and the modified flag come back. The record id is
// restored only if the record is still in use and the id file is intact. The slot written (5)
// survives a deleted record. A damaged id, or a slot of 12, gives back id 0 and slot 0.
TEST_F(RecoveryCopyTest, TheNextStartOffersTheChangesAndRemovesTheCopyEitherWay)
{
    const std::string kChanged = "{\\rtf1 ge\xE4ndert}";
    const struct {
        const char* name;
        bool bRecordKept;     // the record still in the store at the next start
        const char* pszIdFile; // replaces the written id file; null keeps it
        int nAnswer;
        bool bRestored;
        bool bSameRecord;
        int nSlot;
    } rows[] = {
        {"Yes", true, nullptr, IDYES, true, true, 5},
        {"No", true, nullptr, IDNO, false, false, 0},
        {"Yes, record deleted meanwhile", false, nullptr, IDYES, true, false, 5},
        {"Yes, damaged id file", true, "[Recovery]\r\nDocID=abc\r\n", IDYES, true, false, 0},
        {"Yes, slot out of range", true, "[Recovery]\r\nDocID=1\r\nPapier=12\r\n", IDYES, true, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_DefaultVarBase.RemoveFile();
        CTextData record;
        record.SetTitle("Brief");
        record.SetFileName("brief.rtf");
        record.m_papier = 2;
        // A fresh store and record for every row, because one row marks the record unused.
        ASSERT_TRUE(g_DefaultVarBase.InsertRecord(record, TRUE));

        // The run before: the letter with unsaved changes and another stationery.
        ASSERT_TRUE(g_DefaultVarBase.LoadRecord(m_document.m_data, record.m_dwId));
        m_document.m_body.Write(kChanged.data(), UINT(kChanged.size()));
        m_document.m_data.m_papier = 5;
        m_document.m_modified = TRUE;
        const std::set<std::string> before = TmpFiles();
        ASSERT_TRUE(WriteRecoveryCopy(m_document));
        EXPECT_TRUE(m_document.m_modified) << "writing the copy is no save";
        const std::set<std::string> copy = Added(before, TmpFiles());
        // Exactly two new files: the body and the id file found next.
        ASSERT_EQ(copy.size(), 2u);
        const auto idFile = std::find_if(copy.begin(), copy.end(), [](const std::string& name) { return name.ends_with(".ini"); });
        ASSERT_NE(idFile, copy.end());
        if (row.pszIdFile != nullptr)
            std::ofstream(static_cast<const char*>(TmpFolderFile(idFile->c_str())), std::ios::binary) << row.pszIdFile;
        if (!row.bRecordKept) {
            record.m_bInUse = FALSE;
            ASSERT_TRUE(g_DefaultVarBase.SaveRecord(record));
        }

        // The next start, with an empty document.
        m_document.Clear();
        BoxSeen seen;
        CaptureWhenOpen(seen);
        // The click is queued before OfferRecoveryCopy, so it answers the box that the call opens.
        ClickItem(row.nAnswer == IDYES ? IDC_UNI_BOX_BUTTON1 : IDC_UNI_BOX_BUTTON2);
        EXPECT_EQ(OfferRecoveryCopy(m_document), row.bRestored);
        EXPECT_NE(seen.view.Find("wiederherstellen"), -1) << seen.view;
        EXPECT_EQ(BodyText(m_document), row.bRestored ? kChanged : std::string());
        EXPECT_EQ(bool(m_document.m_modified), row.bRestored);
        EXPECT_EQ(m_document.m_data.m_dwId, row.bSameRecord ? record.m_dwId : 0u);
        EXPECT_EQ(m_document.m_data.m_papier, row.nSlot);
        // Whatever the answer, the tmp folder must be back to its contents before the copy was
        // written.
        EXPECT_EQ(TmpFiles(), before);
        m_document.Clear();
    }
    // Without a copy nothing is asked.
    EXPECT_FALSE(OfferRecoveryCopy(m_document));
}

// Workstations share the data folder: a start offers and removes only the copy that its computer
// left, under whatever name the computer has, and never the fixed-name copy of earlier versions.
TEST_F(RecoveryCopyTest, EachWorkstationFindsOnlyItsOwnCopy)
{
    test_support::ScopedEnvironment environment;
    // Fixed-name files of the old form. They stay in remaining for the whole test, so every check
    // also proves they are never offered or removed.
    std::ofstream(static_cast<const char*>(TmpFolderFile("recovery.rtf")), std::ios::binary) << "{\\rtf1 alt}";
    std::ofstream(static_cast<const char*>(TmpFolderFile("recovery.ini")), std::ios::binary)
        << "[Recovery]\r\nDocID=0\r\nPapier=0\r\n";
    std::set<std::string> remaining = TmpFiles();
    struct Workstation {
        const char* computer;
        std::string body;
        std::set<std::string> files;
    };
    // The second name holds both folder separators, a blank and a byte beyond ASCII.
    Workstation stations[] = {{"PC-A", "{\\rtf1 von A}", {}}, {"B\xFCro\\2/x y", "{\\rtf1 von B}", {}}};
    for (Workstation& station : stations) {
        SCOPED_TRACE(station.computer);
        environment.set("COMPUTERNAME", station.computer);
        m_document.Clear();
        SetBody(m_document, station.body);
        m_document.m_modified = TRUE;
        ASSERT_TRUE(WriteRecoveryCopy(m_document));
        // Each station's two files are told apart from those of earlier stations by diffing
        // against everything seen so far.
        station.files = Added(remaining, TmpFiles());
        EXPECT_EQ(station.files.size(), 2u);
        remaining.insert(station.files.begin(), station.files.end());
    }

    const struct {
        int nStation;
        bool bOffered;
    } starts[] = {{1, true}, {1, false}, {0, true}};
    for (const auto& start : starts) {
        const Workstation& station = stations[start.nStation];
        SCOPED_TRACE(std::string(station.computer) + (start.bOffered ? ", offered" : ", nothing left"));
        environment.set("COMPUTERNAME", station.computer);
        m_document.Clear();
        BoxSeen seen;
        if (start.bOffered) {
            CaptureWhenOpen(seen);
            ClickItem(IDC_UNI_BOX_BUTTON1);
        }
        EXPECT_EQ(OfferRecoveryCopy(m_document), start.bOffered);
        // Without a copy for this computer, no box may open at all.
        EXPECT_EQ(seen.hwnd != nullptr, start.bOffered);
        EXPECT_EQ(BodyText(m_document), start.bOffered ? station.body : std::string());
        for (const std::string& name : station.files)
            remaining.erase(name);
        // Only this station's files leave the folder; the other station's files and the old ones
        // remain.
        EXPECT_EQ(TmpFiles(), remaining);
        m_document.Clear();
    }
}

} // namespace

} // namespace recovery_copy_test
} // namespace
