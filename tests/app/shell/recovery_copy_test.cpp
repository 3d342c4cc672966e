#include "app/shell/recovery_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/documents/text_document.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "resources/resource.h"
#include "tests/app/temp_base_folder.h"
#include "tests/framework/ui/uni_box_probe.h"

namespace {
namespace recovery_copy_test {
namespace {

using uni_box_probe::BoxSeen;
using uni_box_probe::CaptureWhenOpen;
using uni_box_probe::ClickItem;

std::string BodyText(CTextDocument& document)
{
    std::string text(size_t(document.m_body.GetLength()), '\0');
    document.m_body.SeekToBegin();
    document.m_body.Read(text.data(), UINT(text.size()));
    return text;
}

bool Exists(const char* pszName)
{
    return std::filesystem::exists(static_cast<const char*>(TmpFolderFile(pszName)));
}

class RecoveryCopyTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
        g_DefaultVarBase.RemoveFile();
    }
    void TearDown() override { m_document.Clear(); }

    // The document store and the recovery copy go back to what the test found.
    app_test::BaseFolderRestored m_baseFolder;
    CWinApp m_app {"Textverarbeitung"};
    CTextDocument m_document;
};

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
        ASSERT_TRUE(g_DefaultVarBase.InsertRecord(record, TRUE));

        // The run before: the letter with unsaved changes and another stationery.
        ASSERT_TRUE(g_DefaultVarBase.LoadRecord(m_document.m_data, record.m_dwId));
        m_document.m_body.Write(kChanged.data(), UINT(kChanged.size()));
        m_document.m_data.m_papier = 5;
        m_document.m_modified = TRUE;
        ASSERT_TRUE(WriteRecoveryCopy(m_document));
        EXPECT_TRUE(m_document.m_modified) << "writing the copy is no save";
        if (row.pszIdFile != nullptr)
            std::ofstream(static_cast<const char*>(TmpFolderFile("recovery.ini")), std::ios::binary) << row.pszIdFile;
        if (!row.bRecordKept) {
            record.m_bInUse = FALSE;
            ASSERT_TRUE(g_DefaultVarBase.SaveRecord(record));
        }

        // The next start, with an empty document.
        m_document.Clear();
        BoxSeen seen;
        CaptureWhenOpen(seen);
        ClickItem(row.nAnswer == IDYES ? IDC_UNI_BOX_BUTTON1 : IDC_UNI_BOX_BUTTON2);
        EXPECT_EQ(OfferRecoveryCopy(m_document), row.bRestored);
        EXPECT_NE(seen.view.Find("wiederherstellen"), -1) << seen.view;
        EXPECT_EQ(BodyText(m_document), row.bRestored ? kChanged : std::string());
        EXPECT_EQ(bool(m_document.m_modified), row.bRestored);
        EXPECT_EQ(m_document.m_data.m_dwId, row.bSameRecord ? record.m_dwId : 0u);
        EXPECT_EQ(m_document.m_data.m_papier, row.nSlot);
        EXPECT_FALSE(Exists("recovery.rtf"));
        EXPECT_FALSE(Exists("recovery.ini"));
        m_document.Clear();
    }
    // Without a copy nothing is asked.
    EXPECT_FALSE(OfferRecoveryCopy(m_document));
}

} // namespace

} // namespace recovery_copy_test
} // namespace
