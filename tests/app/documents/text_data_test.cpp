/*
 * Pins the storage format of CTextData. Init turns a filled record back into an empty one dated
 * today. Serialize writes exactly the golden payload bytes and reads them back into the same field
 * values. A record inserted into a real block file is checked by an independent Python reader.
 * fill_golden sets every serialised field, so each test starts from one known record. The reader's
 * hex dump is compared with the golden bytes, then decoded field by field by a second oracle
 * script.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/documents/text_data.h"
#include "framework/base/var_base.h"
#include "framework/base/var_stream.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace text_data_test {
namespace {

using test_support::std_string;

// "Brief an Zoë", "BriefanZo.rtf", rubric 3, created 1.2.2024, no stationery, changed 29.2.2024.
const std::string kGoldenPayload = std::string("Brief an Zo\xEB\0BriefanZo.rtf\0", 27) +
                                   std::string("\x03\x00\x00\x00" "\x01\x02\xE8\x07" "\xFF\xFF\xFF\xFF" "\x1D\x02\xE8\x07", 16);

void fill_golden(CTextData& record)
{
    // The fields are set in the order the oracle lists them, and a stationery slot of -1 covers a
    // negative value.
    record.SetTitle("Brief an Zo\xEB");
    record.SetFileName("BriefanZo.rtf");
    record.m_rubric = 3;
    record.m_created = CDateValue(1, 2, 2024);
    record.m_papier = -1;
    record.m_changed = CDateValue(29, 2, 2024);
}

/// The payload hex of the one record in a block file, as the independent reader sees it.
std::string stored_payload_hex(const std::string& path)
{
    // Runs the block-file oracle with the dump command. A non-zero exit status is reported
    // together with its error output.
    const test_support::ToolResult dump = test_support::run_python(
        std::string(SCRIVLO_SOURCE_DIR) + "/tests/framework/base/oracles/vdt_file.py", {"dump", path});
    EXPECT_EQ(dump.exit_status, 0) << dump.err;
    for (const std::string& line : test_support::split_lines(dump.out)) {
        // rfind at position 0 tests for the prefix, so only lines starting with "record " are
        // parsed.
        if (line.rfind("record ", 0) != 0)
            continue;
        std::istringstream fields(line);
        std::string word, id, type, first, count, hex;
        // Words are split on whitespace, so the hex is the sixth word of the line. The type word
        // must read 11.
        fields >> word >> id >> type >> first >> count >> hex;
        EXPECT_EQ(type, "11");
        // Returns at the first record line, since the file holds just one record.
        return hex;
    }
    // With no record line the result is empty, and the caller's comparison fails as well.
    ADD_FAILURE() << "no record in " << path;
    return {};
}

} // namespace

TEST(TextDataTest, InitClearsTheRecordAndDatesItToday)
{
    CTextData record;
    fill_golden(record);
    // A non-zero id checks that Init clears the id too, not only the content fields.
    record.m_dwId = 7;
    record.Init();
    CDateValue today;
    today.SetToday();
    EXPECT_EQ(record.m_nObjectType, CTextData::ObjectType);
    EXPECT_EQ(record.m_dwId, 0u);
    EXPECT_EQ(std_string(record.GetTitle()), "");
    EXPECT_EQ(std_string(record.GetFileName()), "");
    EXPECT_EQ(record.m_rubric, 0);
    EXPECT_EQ(record.m_papier, 0);
    EXPECT_EQ(record.GetCreatedDate(), today);
    EXPECT_EQ(record.GetChangedDate(), today);
}

TEST(TextDataTest, PayloadIsTheGoldenBytesBothWays)
{
    CTextData record;
    fill_golden(record);
    CVarStream out(TRUE);
    record.Serialize(out);
    // All GetUsed bytes from GetData form the payload. Comparing them as a string also checks the
    // embedded zero terminators.
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), size_t(out.GetUsed())), kGoldenPayload);

    CTextData loaded;
    // RestartLoading rewinds the same stream for reading, so the load sees exactly the bytes just
    // compared.
    out.RestartLoading();
    loaded.Serialize(out);
    EXPECT_EQ(std_string(loaded.GetTitle()), "Brief an Zo\xEB");
    EXPECT_EQ(std_string(loaded.GetFileName()), "BriefanZo.rtf");
    EXPECT_EQ(loaded.m_rubric, 3);
    EXPECT_EQ(loaded.GetCreatedDate(), CDateValue(1, 2, 2024));
    EXPECT_EQ(loaded.m_papier, -1);
    EXPECT_EQ(loaded.GetChangedDate(), CDateValue(29, 2, 2024));
}

TEST(TextDataTest, StoredRecordReadsBackInAnIndependentReader)
{
    const std::string path = app_test::data_file("golden_documents.vdt");
    const test_support::RemovedAtScopeEnd removed {path};
    CVarBase store;
    store.SetFileName(path.c_str());
    // GetStore is overridden to return this test's local CVarBase, so the record works against the
    // temporary file.
    struct CStoredTextData : CTextData {
        explicit CStoredTextData(CVarBase& store) : m_store(store) {}
        CVarBase* GetStore() override { return &m_store; }
        CVarBase& m_store;
    };
    CStoredTextData record(store);
    fill_golden(record);
    // The insert assigns the id that LoadRecord uses below.
    ASSERT_TRUE(store.InsertRecord(record, TRUE));

    const std::string hex = stored_payload_hex(path);
    // Only the prefix as long as the golden payload is compared. The decoding oracle reports the
    // remainder under "rest".
    EXPECT_EQ(hex.substr(0, kGoldenPayload.size() * 2), test_support::to_hex(kGoldenPayload));
    const std::vector<std::string> expected = {
        "title\tBrief an Zo\xC3\xAB", "file\tBriefanZo.rtf", "rubric\t3", "created\t2024-02-01",
        "papier\t-1", "changed\t2024-02-29", "rest\t0",
    };
    EXPECT_EQ(test_support::oracle_lines("text_data_payload.py", {hex}), expected);

    CStoredTextData loaded(store);
    // Loading back through the same store completes the round trip from file to record.
    ASSERT_TRUE(store.LoadRecord(loaded, record.m_dwId));
    EXPECT_EQ(std_string(loaded.GetTitle()), "Brief an Zo\xEB");
    EXPECT_EQ(loaded.m_papier, -1);
    EXPECT_EQ(loaded.GetChangedDate(), CDateValue(29, 2, 2024));
}

} // namespace text_data_test
} // namespace
