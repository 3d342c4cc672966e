/*
 * Checks XTable, a named table that keeps its rows as one JSON object keyed by id: merging,
 * removing and keeping rows, looking them up, applying live change messages, the refresh timer
 * across the tick wrap, the status reader, and the binary cache file. Most tests build a fresh
 * table with SetRows, run one call and compare the whole rows object as JSON text through RowsOf.
 * They also check m_bChanged, which each row-changing call sets and which ClearRows, cache reads
 * and successful cache writes leave false. The cache tests use a fixture that names the table and
 * removes its cache file and the client log at scope end. Their bytes are checked against a
 * separate Python model of the binary format, both when decoding what the table wrote and when
 * encoding what the table reads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/base/program_folders.h"
#include "framework/online/cloud_drive_log.h"
#include "framework/online/x_table.h"
#include "tests/framework/online/table_rows.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_base_folder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock_at.h"

namespace {
namespace x_table_test {

// The caches and the client log go below the base folder, one of its own per test process.
const testing::Environment* const g_pTempBaseFolder =
    testing::AddGlobalTestEnvironment(new test_support::TempBaseFolder({ "daten" }));

namespace {

/// The binary JSON model beside the base folder's tests.
const std::string kBjson = SCRIVLO_SOURCE_DIR "/tests/framework/base/oracles/bjson.py";

/// A table named t whose rows are the JSON object given, unchanged.
void SetRows(XTable& table, const char* pszRows)
{
    // The name t matches the class field of the live change messages in AppliesLiveChanges.
    table.m_strName = "t";
    table.m_Rows = Parsed(pszRows);
    // Cleared so that each later check of the flag sees only what the tested call did.
    table.m_bChanged = FALSE;
}

// Keys ascend with the ids, and the string serves as both start and expected value, so a case that
// changes nothing compares equal.
constexpr const char* kFourRows = "{\"1\":{\"id\":1},\"2\":{\"id\":2},\"3\":{\"id\":3},\"4\":{\"id\":4}}";

} // namespace

TEST(XTableRowsTest, MergeReplacesInPlaceAndAppendsTheRest)
{
    // The rows object may hold one key twice, as the expected texts show, so each case compares
    // the whole object as text rather than looking rows up.
    struct Case {
        const char* name;
        const char* rows;
        const char* incoming;
        BOOL appendOnly;
        const char* expected;
    };
    // Without appendOnly, an incoming row replaces the row whose id matches, whether the id is a
    // number or text, and an unmatched row goes last; with appendOnly every row is appended, even
    // one whose id is already present. For example, rows 1 and 2 merged with 2 and 3 give 1, the
    // new 2, then 3.
    const Case cases[] = {
        { "into an empty table every row is appended, even a repeated id", "{}",
          "[{\"id\":1,\"n\":\"a\"},{\"id\":1,\"n\":\"b\"}]", FALSE,
          "{\"1\":{\"id\":1,\"n\":\"a\"},\"1\":{\"id\":1,\"n\":\"b\"}}" },
        { "a present row keeps its place, a new one goes last",
          "{\"1\":{\"id\":1,\"n\":\"a\"},\"2\":{\"id\":2,\"n\":\"b\"}}",
          "[{\"id\":2,\"n\":\"B\"},{\"id\":3,\"n\":\"c\"}]", FALSE,
          "{\"1\":{\"id\":1,\"n\":\"a\"},\"2\":{\"id\":2,\"n\":\"B\"},\"3\":{\"id\":3,\"n\":\"c\"}}" },
        { "append only looks nothing up", "{\"2\":{\"id\":2}}", "[{\"id\":2,\"n\":\"x\"},{\"id\":3}]", TRUE,
          "{\"2\":{\"id\":2},\"2\":{\"id\":2,\"n\":\"x\"},\"3\":{\"id\":3}}" },
        { "an id as text finds the row of that number", "{\"2\":{\"id\":2},\"5\":{\"id\":5}}",
          "[{\"id\":\"2\",\"n\":\"s\"},{\"id\":4}]", FALSE,
          "{\"2\":{\"id\":\"2\",\"n\":\"s\"},\"5\":{\"id\":5},\"4\":{\"id\":4}}" },
        { "a row with two ids is found by its last one", "{\"5\":{\"id\":4,\"id\":5}}",
          "[{\"id\":5,\"n\":\"x\"},{\"id\":4}]", FALSE, "{\"5\":{\"id\":5,\"n\":\"x\"},\"4\":{\"id\":4}}" },
        { "one element replaces the row named by its id", "{\"7\":{\"id\":7,\"n\":\"x\"},\"8\":{\"id\":8}}",
          "[{\"id\":7,\"n\":\"y\"}]", FALSE, "{\"7\":{\"id\":7,\"n\":\"y\"},\"8\":{\"id\":8}}" },
        { "one element with a new id is appended", "{\"8\":{\"id\":8}}", "[{\"id\":7}]", FALSE,
          "{\"8\":{\"id\":8},\"7\":{\"id\":7}}" },
        { "a row of one field given as itself", "{\"8\":{\"id\":8}}", "{\"id\":7}", FALSE,
          "{\"8\":{\"id\":8},\"7\":{\"id\":7}}" },
    };
    // Each case runs twice: MergeRows with a temporary, and MergeTakenRows with a named value it
    // may take rows from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XTable table;
        SetRows(table, c.rows);
        table.MergeRows(Parsed(c.incoming), c.appendOnly);
        EXPECT_EQ(RowsOf(table), c.expected);
        EXPECT_TRUE(table.m_bChanged);
        // Rows taken over instead of copied give the same table.
        XTable taking;
        SetRows(taking, c.rows);
        // A named value, since MergeTakenRows takes its argument by reference.
        XJsonValue incoming = Parsed(c.incoming);
        taking.MergeTakenRows(incoming, c.appendOnly);
        EXPECT_EQ(RowsOf(taking), c.expected);
        EXPECT_TRUE(taking.m_bChanged);
    }

    // Empty input through all three merging calls must leave both the rows and the change flag as
    // they were.
    XTable table;
    SetRows(table, kFourRows);
    table.MergeRows(Parsed("[]"), FALSE);
    XJsonValue none = Parsed("[]");
    table.MergeTakenRows(none, FALSE);
    // An empty object carries no id, so Upsert neither replaces nor appends a row.
    table.Upsert(Parsed("{}"));
    EXPECT_EQ(RowsOf(table), kFourRows);
    EXPECT_FALSE(table.m_bChanged) << "nothing came";
}

TEST(XTableRowsTest, RemovesAndKeepsRowsByTheirIds)
{
    // A non-null removed selects RemoveRows; otherwise kept feeds KeepOnly.
    struct Case {
        const char* name;
        const char* rows;
        const char* removed; ///< the ids for RemoveRows, or null
        std::vector<DWORD> kept; ///< the ids for KeepOnly when removed is null
        const char* expected;
    };
    // RemoveRows takes ids as numbers or as numeric text, and with a duplicated id it drops only
    // the last copy. KeepOnly ignores unknown ids such as 9 and keeps the table's own order, not
    // the order of the list.
    const Case cases[] = {
        { "ids as numbers and numeric texts", kFourRows, "[\"3\",2]", {}, "{\"1\":{\"id\":1},\"4\":{\"id\":4}}" },
        { "a repeated row loses only its last copy", "{\"5\":{\"id\":5,\"n\":\"a\"},\"5\":{\"id\":5,\"n\":\"b\"}}",
          "[5]", {}, "{\"5\":{\"id\":5,\"n\":\"a\"}}" },
        { "unknown ids remove nothing", kFourRows, "[9]", {}, kFourRows },
        { "no ids remove nothing", kFourRows, "[]", {}, kFourRows },
        { "only listed rows stay, in their order", kFourRows, nullptr, { 4, 9, 1 },
          "{\"1\":{\"id\":1},\"4\":{\"id\":4}}" },
        { "a full list keeps every row", kFourRows, nullptr, { 1, 2, 3, 4 }, kFourRows },
        { "an empty list empties the table", kFourRows, nullptr, {}, "{}" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XTable table;
        SetRows(table, c.rows);
        if (c.removed != nullptr) {
            table.RemoveRows(Parsed(c.removed));
        } else {
            CMyDWordArray ids;
            for (DWORD dwId : c.kept)
                ids.Add(dwId);
            table.KeepOnly(ids);
        }
        EXPECT_EQ(RowsOf(table), c.expected);
        // The flag must be set exactly when the rows text differs from the start, so a removal
        // that matches nothing leaves it false.
        EXPECT_EQ(table.m_bChanged != FALSE, RowsOf(table) != c.rows);
    }
}

TEST(XTableRowsTest, ClearingAndLookingUpLeaveTheChangeFlag)
{
    XTable table;
    SetRows(table, kFourRows);
    XJsonValue row;
    // The row is found by its numeric id and copied into the caller's value.
    EXPECT_TRUE(table.GetCachedRow(3, row));
    EXPECT_STREQ(row.ToJson(), "{\"id\":3}");
    EXPECT_FALSE(table.GetCachedRow(9, row));
    EXPECT_STREQ(row.ToJson(), "{\"id\":3}") << "a row not found leaves the caller's";
    // ClearRows empties the rows without marking the table changed.
    table.ClearRows();
    EXPECT_EQ(RowsOf(table), "{}");
    EXPECT_FALSE(table.m_bChanged);
    EXPECT_FALSE(table.GetCachedRow(3, row));
}

TEST(XTableTest, AppliesLiveChanges)
{
    struct Case {
        const char* message;
        BOOL result;
        const char* expected;
    };
    // The op is matched regardless of case. A delete with no ids or an empty ids array empties the
    // whole table, update replaces rows in place, and insert appends. upsert and a missing op are
    // refused with FALSE and leave the rows as they were.
    const Case cases[] = {
        { "{\"class\":\"t\",\"op\":\"DELETE\",\"ids\":[]}", TRUE, "{}" },
        { "{\"class\":\"t\",\"op\":\"delete\"}", TRUE, "{}" },
        { "{\"class\":\"t\",\"op\":\"delete\",\"ids\":[2,4]}", TRUE, "{\"1\":{\"id\":1},\"3\":{\"id\":3}}" },
        { "{\"class\":\"t\",\"op\":\"Update\",\"items\":[{\"id\":2,\"n\":\"B\"}]}", TRUE,
          "{\"1\":{\"id\":1},\"2\":{\"id\":2,\"n\":\"B\"},\"3\":{\"id\":3},\"4\":{\"id\":4}}" },
        { "{\"class\":\"t\",\"op\":\"insert\",\"items\":[{\"id\":5},{\"id\":6}]}", TRUE,
          "{\"1\":{\"id\":1},\"2\":{\"id\":2},\"3\":{\"id\":3},\"4\":{\"id\":4},\"5\":{\"id\":5},\"6\":{\"id\":6}}" },
        { "{\"class\":\"t\",\"op\":\"upsert\",\"items\":[{\"id\":5}]}", FALSE, kFourRows },
        { "{\"class\":\"t\",\"items\":[{\"id\":5}]}", FALSE, kFourRows },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        XTable table;
        SetRows(table, kFourRows);
        EXPECT_EQ(table.ApplyChange(Parsed(c.message)), c.result);
        EXPECT_EQ(RowsOf(table), c.expected);
        // The flag must equal the result, so a refused message marks nothing.
        EXPECT_EQ(table.m_bChanged, c.result) << "every applied change is written at exit";
    }
}

TEST(XTableTest, RefreshFallsDueAcrossTheTickCountsWrap)
{
    // Ten seconds before the tick count wraps: the next refresh lies behind the wrap.
    test_support::VirtualClockAt clock(0xFFFFFFFFu - 9999u);
    XTable table;
    EXPECT_TRUE(table.IsRefreshDue()) << "0 is due at once";
    // Now plus the interval passes the wrap, so the target is a small number while the current
    // tick is near the top of the range. The expectation below rules out a plain comparison of the
    // raw values, which would report the refresh as due at once.
    table.m_dwNextRefreshTick = GetTickCount() + static_cast<DWORD>(table.m_nRefreshInterval);
    EXPECT_FALSE(table.IsRefreshDue());
    // One millisecond short of the interval is still not due; the next step reaches the target
    // exactly.
    platform::base::advance_virtual_clock(static_cast<DWORD>(table.m_nRefreshInterval) - 1);
    EXPECT_FALSE(table.IsRefreshDue());
    platform::base::advance_virtual_clock(1);
    EXPECT_TRUE(table.IsRefreshDue());
    // The tick is now 0x7FFFFFFF past the target, the largest forward distance a signed 32-bit
    // difference holds, and the refresh must still count as due.
    platform::base::advance_virtual_clock(0x7FFFFFFFu);
    EXPECT_TRUE(table.IsRefreshDue()) << "long overdue";
}

TEST(XTableStatusTest, ReadsNumbersAndTheNewestStamp)
{
    XTableStatus status;
    // The rows count arrives as the text 12 and must still be read as a number, while size and
    // next arrive as numbers.
    status.Read(Parsed("{\"rows\":\"12\",\"size\":3400,\"time\":\"2026-12-01 08:09:10\",\"next\":13}"));
    EXPECT_TRUE(status.m_bRead);
    EXPECT_EQ(status.m_nRows, 12);
    EXPECT_EQ(status.m_dwSize, 3400u);
    EXPECT_EQ(status.m_nNext, 13);
    EXPECT_STREQ(status.m_Time.FormatIso(), "2026-12-01 08:09:10");
    // Clear resets the read flag and the counts, and sets the time back to the zero stamp.
    status.Clear();
    EXPECT_FALSE(status.m_bRead);
    EXPECT_EQ(status.m_nRows, 0);
    EXPECT_STREQ(status.m_Time.FormatIso(), "0000-00-00 00:00:00");
}

class XTableCacheTest : public ::testing::Test {
protected:
    // The name decides the cache file, which removed below expects as kunden_t.bson in the data
    // folder.
    XTableCacheTest() { table.m_strName = "kunden_t"; }

    // Asks the table for its cache path, so the tests follow wherever the table puts the file.
    std::string Path() const { return std::string(table.GetCacheFilePath()); }
    std::string Log() const { return test_support::read_file(std::string(CloudDriveLogPath())); }

    XTable table;
    // Removes the cache file and the client log when the fixture ends, so no test sees another's
    // files.
    test_support::RemovedAtScopeEnd removed { std::string(DataFolderFile("kunden_t.bson")),
                                              std::string(CloudDriveLogPath()) };
};

TEST_F(XTableCacheTest, WritesWhatAnIndependentReaderReads)
{
    table.m_Rows = Parsed("{\"7\":{\"id\":7,\"name\":\"M\\u00fcller\",\"rate\":1.5,\"ok\":true,\"note\":null},"
                          "\"9\":{\"id\":9,\"tags\":[1,-2]}}");
    table.m_LastServerTime.ParseIso("2026-12-17 03:04:05");
    table.m_bLoaded = TRUE;
    table.m_bChanged = TRUE;
    // A successful write clears the change flag; the next line checks that it leaves the rows in
    // memory.
    ASSERT_TRUE(table.WriteCacheFile());
    EXPECT_FALSE(table.m_bChanged);
    EXPECT_EQ(table.m_Rows.GetCount(), 2) << "the rows stay in the table";
    // The Python model decodes the written file on its own, so the bytes are checked independently
    // of the table's reader.
    const test_support::ToolResult decoded = test_support::run_python(kBjson, { "decode", Path() });
    ASSERT_EQ(decoded.exit_status, 0) << decoded.err;
    XJsonValue read;
    ASSERT_TRUE(read.ParseUtf8(decoded.out.c_str()));
    // The decoded document must hold the server time stamp first, then the rows exactly as the
    // table serialises them.
    EXPECT_STREQ(read.ToJson(), "{\"time\":\"2026-12-17 03:04:05\",\"items\":" + table.m_Rows.ToJson() + "}");

    // An empty table writes the empty stamp and an empty object.
    XTable empty;
    empty.m_strName = "kunden_t";
    // A table never loaded or stamped still writes a file, with the zero stamp and no rows.
    ASSERT_TRUE(empty.WriteCacheFile());
    EXPECT_EQ(test_support::run_python(kBjson, { "decode", Path() }).out, "{\"time\":\"0000-00-00 00:00:00\",\"items\":{}}\n");
}

TEST_F(XTableCacheTest, ReadsWhatAnIndependentWriterWrote)
{
    const std::string source = "{\"time\":\"2026-12-17 03:04:05\",\"items\":{\"3\":{\"id\":3,\"name\":\"Gr\\u00fc\\u00dfe\"},"
                               "\"1\":{\"id\":1,\"rate\":0.05}}}";
    // The model writes the cache, so the table's reader is checked against bytes it did not
    // produce.
    const test_support::ToolResult encoded = test_support::run_python(kBjson, { "encode", Path() }, source);
    ASSERT_EQ(encoded.exit_status, 0) << encoded.err;
    // Set beforehand to show that a successful read clears it.
    table.m_bChanged = TRUE;
    ASSERT_TRUE(table.ReadCacheFile());
    EXPECT_TRUE(table.m_bLoaded);
    EXPECT_FALSE(table.m_bChanged);
    EXPECT_STREQ(table.m_LastServerTime.FormatIso(), "2026-12-17 03:04:05");
    XJsonValue expected;
    ASSERT_TRUE(expected.ParseUtf8(source.c_str()));
    // The rows keep the file's order, row 3 before row 1, and are not sorted by id.
    EXPECT_STREQ(table.m_Rows.ToJson(), expected.Get("items").ToJson());
    XJsonValue row;
    EXPECT_TRUE(table.GetCachedRow(3, row)) << "rows are found by their ids";
}

TEST_F(XTableCacheTest, ABrokenCacheIsDeletedAndLogged)
{
    table.m_LastServerTime.ParseIso("2026-12-17 03:04:05");
    table.m_Rows = Parsed("{\"1\":{\"id\":1}}");
    // A valid file is written first, so that some cases can cut its bytes short or extend them.
    ASSERT_TRUE(table.WriteCacheFile());
    const std::string whole = test_support::read_file(Path());
    struct Case {
        const char* name;
        std::string bytes;
        BOOL result;
    };
    // A missing or empty file counts as success, while every malformed one fails. The first two
    // cases share empty bytes, so only the name tells them apart.
    const Case cases[] = {
        { "no file", "", TRUE },
        { "zero bytes", "", TRUE },
        { "random bytes", std::string("\x07\xF3\x19\x88\x00\x41\x42\x02\x01", 9), FALSE },
        { "cut short", whole.substr(0, whole.size() - 3), FALSE },
        { "bytes after the object", whole + "\x01", FALSE },
        { "a value that is no object", std::string("\x02\x05\x00\x00\x00", 5), FALSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path());
        // The case name alone decides whether a file exists for the read.
        if (std::string(c.name) != "no file")
            std::ofstream(Path(), std::ios::binary) << c.bytes;
        // Rows and a stamp are put in place before each read, to show that every outcome resets
        // them.
        table.m_Rows = Parsed("{\"8\":{\"id\":8}}");
        table.m_LastServerTime.ParseIso("2026-01-01");
        const std::string logBefore = Log();
        EXPECT_EQ(table.ReadCacheFile(), c.result);
        EXPECT_EQ(RowsOf(table), "{}");
        EXPECT_STREQ(table.m_LastServerTime.FormatIso(), "0000-00-00 00:00:00");
        // The table counts as loaded even when the read failed.
        EXPECT_TRUE(table.m_bLoaded);
        if (c.result) {
            EXPECT_EQ(Log(), logBefore);
        } else {
            EXPECT_FALSE(std::filesystem::exists(Path()));
            // A failed read deletes the file and appends exactly one line to the client log.
            EXPECT_EQ(Log(), logBefore + "-- kunden_t.bson deleted / invalid json format\n");
        }
    }
}

TEST_F(XTableCacheTest, AFullDiskKeepsTheOldCache)
{
    // The cache is a link into a small disk, so that only its own writes meet the full disk.
    test_support::SmallDisk disk;
    const std::string kept = disk.file("kunden_t.bson");
    std::ofstream(kept) << "";
    // The cache path becomes a symlink into the small disk, so writes through it land there.
    std::filesystem::create_symlink(kept, Path());
    table.m_Rows = Parsed("{\"1\":{\"id\":1}}");
    // The first write succeeds while the disk still has room.
    ASSERT_TRUE(table.WriteCacheFile());
    table.Upsert(Parsed("{\"id\":2,\"name\":\"new\"}"));
    test_support::expect_full_disk_keeps_file(disk, kept, [&] {
        const BOOL bWritten = table.WriteCacheFile();
        // A failed write must leave the flag set and a successful one clear it, so the rows are
        // still marked for writing.
        EXPECT_EQ(table.m_bChanged != FALSE, bWritten == FALSE) << "a failed write leaves the table changed";
        return bWritten != FALSE;
    });
}

} // namespace x_table_test
} // namespace
