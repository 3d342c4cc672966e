#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/var_data.h"
#include "tests/framework/base/test_record.h"
#include "tests/framework/base/var_store_fixture.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace var_data_test {
using namespace store_test;

namespace {

/// Every record a scan with a fresh record of the type yields, as the model's "records" lines;
/// each must arrive intact.
std::vector<std::string> scan(CVarBase& store, int type, BOOL* pFailed = nullptr)
{
    std::vector<std::string> found;
    CTestRecord rec(type, 0, &store);
    while (rec.ReadNext()) {
        found.push_back(record_line(rec.m_dwId, type, rec.m_nFirstBlock, rec.m_nBlockCount));
        EXPECT_TRUE(rec.m_bIntact || rec.m_dwId >= 100000000) << found.back();
    }
    if (pFailed != nullptr)
        *pFailed = rec.ScanFailed();
    return found;
}

/// A file of more than 1024 blocks: one 1-block record, then 2-block records, so that one of
/// them lies across the end of the first scan window (blocks 1..1024).
std::vector<std::string> window_crossing_file()
{
    std::vector<std::string> lines = {"header 700", "record 1 1 10"};
    for (int id = 2; id <= 601; ++id)
        lines.push_back("record " + std::to_string(id) + (id % 7 == 0 ? " 2" : " 1") + " 300");
    return lines;
}

} // namespace

TEST_F(VarStoreTest, ScanYieldsRecordsOfItsTypeInBlockOrder)
{
    struct Case { const char* name; std::vector<std::string> file; };
    const Case cases[] = {
        { "two types", {"header 9", "record 1 1 10", "record 2 2 300", "record 3 1 600", "free 1", "record 4 2 10", "record 5 1 10"} },
        { "live block of count 0", {"header 9", "record 1 1 10", "block 1 0 0 1 7", "record 3 1 10", "block 1 0 0 2 8"} },
        { "across the scan window", window_crossing_file() },
        { "header only", {"header 1"} },
    };
    for (const Case& c : cases) {
        for (int type : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(type));
            model_write(path, c.file);
            const std::vector<std::string> expected = model("records", path, {std::to_string(type)});
            BOOL failed = TRUE;
            EXPECT_EQ(scan(store, type, &failed), expected);
            EXPECT_FALSE(failed);
            // A scan that ended starts again at the first record.
            EXPECT_EQ(scan(store, type), expected);
            EXPECT_FALSE(store.IsOpen());
        }
    }
    EXPECT_TRUE(g_reportedFiles.empty());
}

TEST_F(VarStoreTest, ScanFreesABrokenBlockOnDisk)
{
    struct Case { const char* name; std::string block; std::string next; bool freed; };
    const Case cases[] = {
        { "in use 5, next block of another record", "block 5 2 3 1 200000000", "record 3 1 10", true },
        { "in use 1", "block 1 2 3 1 200000000", "record 3 1 10", false },
        { "next block continues it", "block 5 2 3 1 200000000", "block 5 3 3 1 200000000", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_write(path, {"header 6", "record 1 1 10", c.block, c.next, "record 4 1 10", "record 5 1 10"});
        const std::string before = bytes();
        const std::string repaired = dir.file("repaired.vdt");
        model_write(repaired, {"header 6", "record 1 1 10", "free 1", c.next, "record 4 1 10", "record 5 1 10"});

        const std::vector<std::string> found = scan(store, 1);
        EXPECT_EQ(bytes(), c.freed ? test_support::read_file(repaired) : before);
        EXPECT_EQ(found, model("records", path, {"1"}));
    }
    EXPECT_TRUE(log().empty());
}

TEST_F(VarStoreTest, SuspendedScanContinuesWithTheNextRecord)
{
    model_write(path, window_crossing_file());
    const std::vector<std::string> expected = model("records", path, {"1"});

    std::vector<std::string> found;
    CTestRecord rec(1, 0, &store);
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(rec.ReadNext());
        found.push_back(record_line(rec.m_dwId, 1, rec.m_nFirstBlock, rec.m_nBlockCount));
    }
    // Other work on the store meanwhile: a full scan of its own and a load.
    EXPECT_EQ(scan(store, 1), expected);
    CTestRecord loaded(1, 0, &store);
    EXPECT_TRUE(store.LoadRecord(loaded, 3));
    EXPECT_TRUE(store.IsOpen());

    while (rec.ReadNext())
        found.push_back(record_line(rec.m_dwId, 1, rec.m_nFirstBlock, rec.m_nBlockCount));
    EXPECT_EQ(found, expected);
    EXPECT_FALSE(store.IsOpen());

    // Setting the position to the total ends a scan at the next call; Init ends it at once.
    ASSERT_TRUE(rec.ReadNext());
    rec.m_nScanPos = rec.m_nScanTotal;
    EXPECT_FALSE(rec.ReadNext());
    EXPECT_FALSE(rec.ScanFailed());
    ASSERT_TRUE(rec.ReadNext());
    rec.Init();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(rec.m_pScanWindow, nullptr);
    ASSERT_TRUE(rec.ReadNext());
    EXPECT_EQ(rec.m_dwId, 1u);
}

TEST_F(VarStoreTest, ScanFailedTellsAnErrorFromTheEnd)
{
    // Record 2 takes blocks 2..4 but the file ends inside block 3: a write cut off by a kill. The
    // scan passes over what is there and ends as usual.
    model_write(path, {"header 3", "record 1 1 10", "record 2 1 600", "truncate 868"});
    BOOL failed = TRUE;
    EXPECT_EQ(scan(store, 1, &failed), std::vector<std::string>{record_line(1, 1, 1, 1)});
    EXPECT_FALSE(failed);

    model_write(path, window_crossing_file());
    const std::vector<std::string> expected = model("records", path, {"1"});
    CTestRecord rec(1, 0, &store);
    {
        // Another program holds a block that only the second window reads.
        CFile other(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone);
        other.LockRange(1100 * 256, 256);
        int found = 0;
        while (rec.ReadNext())
            ++found;
        EXPECT_TRUE(rec.ScanFailed());
        EXPECT_GT(found, 0);
        EXPECT_LT(size_t(found), expected.size());
    }
    EXPECT_TRUE(rec.ScanFailed());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(scan(store, 1, &failed), expected);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(g_reportedFiles.empty());
}

TEST_F(VarStoreTest, CopyVarDataCopiesTheStoredFieldsOnly)
{
    CTestRecord src(1, 77, &store);
    src.m_dwId = 5;
    src.m_nFirstBlock = 3;
    src.m_nBlockCount = 1;
    CTestRecord dst(1, 0, &store);
    dst.m_dwId = 5; // the test record's bytes follow from its id
    CopyVarData(dst, src);
    EXPECT_EQ(dst.m_nLength, 77);
    EXPECT_TRUE(dst.m_bIntact);
    EXPECT_EQ(dst.m_nFirstBlock, 0);
    EXPECT_EQ(dst.m_nBlockCount, 0);
}

TEST_F(VarStoreTest, RecordGivesBackItsHeaderHoldToTheStoreItTookItOn)
{
    model_write(path, {"header 2", "record 1 1 10"});
    const std::string defaultPath = dir.file("default.vdt");
    model_write(defaultPath, {"header 1"});
    g_DefaultVarBase.SetFileName(defaultPath.c_str());
    ASSERT_TRUE(g_DefaultVarBase.Open());
    CVarBase other;
    other.SetFileName(path.c_str());
    other.m_dwLockTimeout = 0;
    ASSERT_TRUE(other.Open());
    BYTE header[CVarBase::HeaderSize];

    {
        // A record of its own store, destroyed while the default store is open.
        CTestRecord rec(1, 0, &store);
        ASSERT_TRUE(rec.HoldStore());
        EXPECT_TRUE(rec.m_bHoldsStore);
        EXPECT_EQ(store.m_nHeaderHolds, 1);
        EXPECT_FALSE(other.ReadHeader(header)) << "the hold locks the header";
        CTestRecord ofDefault;
        ASSERT_TRUE(ofDefault.HoldStore());
        EXPECT_EQ(g_DefaultVarBase.m_nOpenCount, 2);
    }
    EXPECT_EQ(store.m_nHeaderHolds, 0);
    EXPECT_EQ(store.m_nOpenCount, 0);
    EXPECT_EQ(g_DefaultVarBase.m_nHeaderHolds, 0);
    EXPECT_EQ(g_DefaultVarBase.m_nOpenCount, 1);
    ASSERT_TRUE(other.ReadHeader(header));

    // Held by another store object, the header cannot be held, and the record holds nothing.
    store.m_dwLockTimeout = 0;
    CTestRecord refused(1, 0, &store);
    EXPECT_FALSE(refused.HoldStore());
    EXPECT_FALSE(refused.m_bHoldsStore);
    EXPECT_EQ(store.m_nOpenCount, 0);
    EXPECT_EQ(store.m_nHeaderHolds, 0);

    other.WriteHeader(header, FALSE);
    other.Close();
    g_DefaultVarBase.Close();
    g_DefaultVarBase.SetFileName("daten.vdt");
}

TEST_F(VarStoreTest, ScanAndLoadSeeWhatAnotherWriterChangedSinceTheLastScan)
{
    // The index of one scan serves the next while the file stays as it was. A longer copy of a
    // record (a move whose writer died before freeing the old copy) would, through an old index,
    // come twice in a scan and leave a load with the shorter copy; the file's length tells
    // the first case, only its write time the second.
    struct Case { const char* name; std::vector<std::string> before, after; };
    const Case cases[] = {
        { "longer copy appended", {"header 3", "record 1 1 300", "record 2 1 10"},
          {"header 3", "record 1 1 300", "record 2 1 10", "record 1 1 900"} },
        { "longer copy in a free run", {"header 3", "record 1 1 300", "free 4", "record 2 1 10"},
          {"header 3", "record 1 1 300", "record 1 1 900", "record 2 1 10"} },
    };
    // Read-only, the stores leave the stale copies in the file. A store that reads the file anew
    // is the reference.
    store.SetReadOnly(TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_write(path, c.before);
        EXPECT_EQ(scan(store, 1), model("records", path, {"1"}));
        model_write(path, c.after);
        CVarBase fresh;
        fresh.SetFileName(path.c_str());
        fresh.SetReadOnly(TRUE);
        const std::vector<std::string> expected = scan(fresh, 1);
        EXPECT_EQ(expected.size(), 2u);
        EXPECT_EQ(scan(store, 1), expected);
        for (DWORD id : {1, 2}) {
            CTestRecord kept(1, 0, &store);
            CTestRecord reread(1, 0, &fresh);
            ASSERT_TRUE(store.LoadRecord(kept, id));
            ASSERT_TRUE(fresh.LoadRecord(reread, id));
            EXPECT_EQ(kept.m_nFirstBlock, reread.m_nFirstBlock) << id;
            EXPECT_EQ(kept.m_nLength, reread.m_nLength) << id;
        }
    }
}

TEST(VarDataLifetimeTest, StaticRecordLeftMidScanEndsCleanly)
{
    test_support::TempDir dir;
    const test_support::ToolResult result = test_support::run_tool({EXIT_MID_SCAN, dir.file("store.vdt")});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
}

} // namespace var_data_test
} // namespace
