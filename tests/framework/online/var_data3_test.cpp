/*
 * Tests a record type built on VarData3: its 24-digit UUIDs, its JSON form and flag arrays, and
 * local save, load, delete and scans through a CVarBase. CNumberRecord adds one 32-bit value after
 * the base fields and sends all storage to the CVarBase it is given. The fixture points that store
 * at "numbers.vdt" in a temp folder of its own, so every test starts with an empty file. Store and
 * ScanIds wrap the common save and full-scan steps. Some checks run python3 to compute an MD5
 * prefix or to read JSON key order independently of the code under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "framework/base/computer_name.h"
#include "framework/base/var_base.h"
#include "framework/base/var_stream.h"
#include "framework/online/var_data3.h"
#include "tests/support/run_tool.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace var_data3_test {
namespace {

constexpr int kRecordType = 9;

/// A record over a store of its own with one number of its own.
class CNumberRecord : public VarData3 {
public:
    // Init runs in the body, so m_store is already bound when it runs.
    explicit CNumberRecord(CVarBase& store) : VarData3(kRecordType, "numbers"), m_store(store) { Init(); }
    void Serialize(CVarStream& s) override
    {
        // The base fields come first and the value last, so the stored form is the base part
        // followed by one int.
        VarData3::Serialize(s);
        s.SerializeInt32(m_nValue);
    }
    CVarBase* GetStore() override { return &m_store; }
    // Delete consults this; SaveInsertsAndDeleteNeedsAnId switches it off to show that a refused
    // delete leaves the record loadable.
    BOOL CanDelete() override { return m_bMayDelete; }

    int m_nValue = 0;
    BOOL m_bMayDelete = TRUE;

private:
    CVarBase& m_store;
};

class VarData3Test : public ::testing::Test {
protected:
    VarData3Test() { store.SetFileName(dir.file("numbers.vdt").c_str()); }

    // Saves a new record and returns the id that Save gave it. On a fresh file the ids run 1, 2, 3
    // and so on, which ScansOfListsFilterAndRestart relies on for ids 1 to 5.
    DWORD Store(int nValue)
    {
        CNumberRecord rec(store);
        rec.m_nValue = nValue;
        EXPECT_TRUE(rec.Save());
        return rec.m_dwId;
    }
    std::vector<DWORD> ScanIds(CNumberRecord& rec)
    {
        std::vector<DWORD> ids;
        // Reads on from wherever the record's scan stands, so a record whose scan is half done
        // yields only the rest.
        while (rec.ReadNext())
            ids.push_back(rec.m_dwId);
        return ids;
    }

    test_support::TempDir dir;
    CVarBase store;
};

// Parses any JSON text, objects such as "{}" included; a failed parse counts as a test failure,
// but the value is still returned.
XJsonValue ParsedArray(const char* pszJson)
{
    XJsonValue value;
    EXPECT_TRUE(value.Parse(pszJson));
    return value;
}

} // namespace

TEST(VarData3Uuid, IsTimeComputerProcessAndCounter)
{
    CNumberRecord::SetUuidCounter(0x123456);
    CVarBase store;
    CNumberRecord rec(store);
    const long before = long(time(nullptr));
    const std::string first = (const char*)rec.NewUuid();
    const long after = long(time(nullptr));
    const std::string second = (const char*)rec.NewUuid();
    // The layout is 8 hex digits of Unix seconds, 6 from the computer name, 4 of the process id
    // and 6 of the counter. The counter is raised before use, so 0x123456 gives "123457".
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(first.substr(18), "123457");
    EXPECT_EQ(second.substr(18), "123458");

    const std::string md5 = test_support::tool_output(
        {"python3", "-c", "import hashlib,sys; print(hashlib.md5(sys.stdin.buffer.read()).hexdigest()[:3])"},
        std::string((const char*)GetComputerNameString()));
    // The three MD5 hex digits are written as the hex of their characters, for example "a1f"
    // becomes "613166", which fills digits 8 to 13.
    EXPECT_EQ(first.substr(8, 6), test_support::to_hex(md5));
    char pid[8];
    std::snprintf(pid, sizeof pid, "%04x", unsigned(getpid()) & 0xFFFF);
    EXPECT_EQ(first.substr(14, 4), pid);
    // Under TZ=UTC the time bytes are the Unix time.
    const long seconds = std::stol(first.substr(0, 8), nullptr, 16);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);

    // Past 0xFFFFFF the counter goes back to 0x100000, so it always keeps six digits. A counter of
    // 0 is seeded at random within [0x100000, 0xF00001].
    CNumberRecord::SetUuidCounter(0xFFFFFF);
    EXPECT_EQ(std::string((const char*)rec.NewUuid()).substr(18), "100000");
    CNumberRecord::SetUuidCounter(0);
    const DWORD seeded = DWORD(std::stoul(std::string((const char*)rec.NewUuid()).substr(18), nullptr, 16));
    EXPECT_GE(seeded, 0x100000u);
    EXPECT_LE(seeded, 0xF00001u);
}

TEST(VarData3Json, ColumnTypesFollowTypeAndName)
{
    XJsonValue row;
    ASSERT_TRUE(row.Parse(R"({"ID":1,"id2":2,"STAMP1":"x","stam":"y","on":true,"sum":1.5,"list":[1],"obj":{},"none":null})"));
    // Any case of "id" gives "id", and a name such as "STAMP1" gives "timestamp" while "stam"
    // stays text. Numbers and booleans give "int", even 1.5, and arrays, objects and null give
    // "text".
    const char* expected[] = {"id", "int", "timestamp", "text", "int", "int", "text", "text", "text"};
    CVarBase store;
    CNumberRecord rec(store);
    ASSERT_EQ(row.GetCount(), int(std::size(expected)));
    for (int i = 0; i < row.GetCount(); ++i)
        EXPECT_EQ(std::string((const char*)rec.GetColumnType(row.GetAt(i))), expected[i]) << (const char*)row.GetAt(i).m_strName;
}

TEST(VarData3Json, ToJsonAndFromJsonCarryIdStampAndUuid)
{
    CVarBase store;
    CNumberRecord rec(store);
    rec.m_dwId = 42;
    rec.m_strUuid = "abc";
    // Day | month<<8 | year<<16 and hour | minute<<8 | second<<16 pack 10.3.2020 and 07:08:09,
    // which ToJson writes as "2020-03-10 07:08:09".
    rec.m_Stamp.SetPacked(10 | 3 << 8 | 2020 << 16, 7 | 8 << 8 | 9 << 16);
    XJsonValue row;
    rec.ToJson(row);
    // Python keeps the keys in the order the text gives them, so this also checks the order id,
    // stamp, _uuid.
    const std::string parsed = test_support::run_tool(
        {"python3", "-c", "import json,sys; d=json.loads(sys.stdin.read()); print(list(d.items()))"},
        std::string((const char*)row.ToJson())).out;
    EXPECT_EQ(parsed, "[('id', 42), ('stamp', '2020-03-10 07:08:09'), ('_uuid', 'abc')]\n");

    CNumberRecord empty(store);
    XJsonValue emptyRow;
    empty.ToJson(emptyRow);
    EXPECT_EQ(std::string((const char*)emptyRow.ToJson()), R"({"id":0,"stamp":"0000-00-00 00:00:00","_uuid":""})");

    CNumberRecord back(store);
    ASSERT_TRUE(back.FromJson(row));
    EXPECT_EQ(back.m_dwId, 42u);
    // An id in the JSON marks the record in use; "{}" below leaves it unused.
    EXPECT_TRUE(back.m_bInUse);
    EXPECT_EQ(back.m_Stamp, rec.m_Stamp);
    EXPECT_EQ(std::string((const char*)back.m_strUuid), "abc");

    // A numeric string id, and missing fields that read as 0 or empty.
    XJsonValue sparse;
    ASSERT_TRUE(sparse.Parse(R"({"id":"17"})"));
    ASSERT_TRUE(back.FromJson(sparse));
    EXPECT_EQ(back.m_dwId, 17u);
    EXPECT_EQ(back.m_Stamp.m_nDay, 0);
    EXPECT_TRUE(back.m_strUuid.IsEmpty());
    ASSERT_TRUE(back.FromJson(ParsedArray("{}")));
    EXPECT_FALSE(back.m_bInUse);
}

TEST(VarData3Json, FlagArraysKeepOnlyIndexesInRange)
{
    // Every flag starts at 1, yet only the listed indexes come back, so JsonArrayToFlags clears
    // all the others. 250, -1, 200 and "x" are dropped, "7" counts as 7, and 199 is the highest
    // index kept.
    int flags[JsonFlagCount];
    std::fill(std::begin(flags), std::end(flags), 1);
    JsonArrayToFlags(ParsedArray(R"([0, 5, 250, -1, "7", "x", 199, 200])"), flags);
    XJsonValue back;
    FlagsToJsonArray(back, flags);
    EXPECT_EQ(std::string((const char*)back.ToJson()), "[0,5,7,199]");

    int none[JsonFlagCount] = {};
    XJsonValue empty;
    FlagsToJsonArray(empty, none);
    EXPECT_EQ(std::string((const char*)empty.ToJson()), "[]");
}

TEST_F(VarData3Test, SaveInsertsAndDeleteNeedsAnId)
{
    CNumberRecord rec(store);
    rec.m_nValue = 5;
    // The first Save inserts with id 1, a new UUID and a stamp; the second, with the id set,
    // updates that record, as loading value 6 shows.
    ASSERT_TRUE(rec.Save());
    EXPECT_EQ(rec.m_dwId, 1u);
    EXPECT_EQ(rec.m_strUuid.GetLength(), 24);
    EXPECT_NE(rec.m_Stamp.m_nDay, 0);
    rec.m_nValue = 6;
    ASSERT_TRUE(rec.Save());

    CNumberRecord loaded(store);
    ASSERT_TRUE(loaded.Load(1));
    EXPECT_EQ(loaded.m_nValue, 6);
    // The local form carries neither "_uuid" nor the stamp.
    EXPECT_TRUE(loaded.m_strUuid.IsEmpty());
    EXPECT_EQ(loaded.m_Stamp.m_nDay, 0);

    CNumberRecord fresh(store);
    // A record with id 0 has nothing to delete.
    EXPECT_FALSE(fresh.Delete());
    loaded.m_bMayDelete = FALSE;
    EXPECT_FALSE(loaded.Delete());
    EXPECT_TRUE(fresh.Load(1));
    loaded.m_bMayDelete = TRUE;
    EXPECT_TRUE(loaded.Delete());
    EXPECT_FALSE(fresh.Load(1));
}

TEST_F(VarData3Test, InsertKeepsAGivenIdAndNotesInsertedIds)
{
    CNumberRecord rec(store);
    rec.m_dwId = 50;
    ASSERT_TRUE(rec.Insert());
    // InsertNew takes id 1 even after 50 was inserted. A scan returns records in the order they
    // were inserted, not in id order.
    ASSERT_TRUE(rec.InsertNew());
    ASSERT_EQ(rec.m_InsertedIds.GetSize(), 2);
    EXPECT_EQ(rec.m_InsertedIds.GetAt(0), 50u);
    EXPECT_EQ(rec.m_InsertedIds.GetAt(1), 1u) << "a given id does not move the file's next id";
    CNumberRecord scan(store);
    EXPECT_EQ(ScanIds(scan), (std::vector<DWORD>{50, 1}));
}

TEST_F(VarData3Test, ScansOfListsFilterAndRestart)
{
    for (int i = 1; i <= 5; ++i)
        Store(i * 10);
    CNumberRecord rec(store);

    CMyDWordArray ids;
    for (DWORD id : {4u, 2u, 9u})
        ids.Add(id);
    std::vector<DWORD> found;
    // The list is sorted in place, and id 9, which is not in the file, is skipped without ending
    // the scan.
    while (rec.ReadNextOf(ids))
        found.push_back(rec.m_dwId);
    EXPECT_EQ(found, (std::vector<DWORD>{2, 4}));
    EXPECT_EQ(ids.GetAt(0), 2u) << "the list is sorted when the scan starts";

    XJsonValue filter;
    ASSERT_TRUE(filter.Parse(R"({"id":3})"));
    std::vector<DWORD> matching;
    // This filter still yields all five records.
    while (rec.ReadNextMatching(filter))
        matching.push_back(rec.m_dwId);
    EXPECT_EQ(matching, (std::vector<DWORD>{1, 2, 3, 4, 5}));

    ASSERT_TRUE(rec.ReadNext());
    ASSERT_TRUE(rec.ReadNext());
    rec.EndRead();
    ASSERT_TRUE(rec.ReadNext());
    EXPECT_EQ(rec.m_dwId, 1u) << "after EndRead a scan starts anew";
    rec.EndRead();

    CMyDWordArray gone;
    gone.Add(2);
    gone.Add(99);
    // An id missing from the file, such as 99, does not make the call fail.
    EXPECT_TRUE(rec.DeleteIds(gone));
    EXPECT_EQ(ScanIds(rec), (std::vector<DWORD>{1, 3, 4, 5}));
}

TEST_F(VarData3Test, LocalFlushAndCopiesSendNothing)
{
    Store(1);
    CNumberRecord rec(store);
    rec.m_PendingInserts.AppendInt(1);
    rec.m_PendingDeletes.Add(1);
    // On the local store Flush just empties both pending lists, and the online copies and the
    // online delete report failure.
    EXPECT_TRUE(rec.Flush());
    EXPECT_EQ(rec.m_PendingInserts.GetCount(), 0);
    EXPECT_EQ(rec.m_PendingDeletes.GetSize(), 0);
    EXPECT_FALSE(rec.CopyLocalToOnline(nullptr));
    EXPECT_FALSE(rec.CopyOnlineToLocal(nullptr));
    EXPECT_FALSE(rec.DeleteAllOnline());
    EXPECT_TRUE(rec.Load(1));
    EXPECT_TRUE(rec.DeleteAll());
    EXPECT_NE(access(dir.file("numbers.vdt").c_str(), F_OK), 0);
    EXPECT_FALSE(rec.Load(1));
}

} // namespace var_data3_test
} // namespace
