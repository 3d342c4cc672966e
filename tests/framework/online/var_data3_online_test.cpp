// Records whose store is enabled work on their synced table against the peer; the same object
// goes back to its local file when the store is not enabled.

#include "framework/online/var_data3.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/var_base.h"
#include "framework/base/var_stream.h"
#include "framework/online/data_store.h"
#include "framework/online/x_table.h"
#include "framework/ui/x_progress.h"
#include "resources/resource.h"
#include "tests/framework/online/data_store_fixture.h"
#include "tests/support/temp_dir.h"

namespace {
namespace var_data3_online_test {
namespace {

using data_store_fixture::StoreTestBase;

// The record type and table name the peer serves; their requests go to /d/42/items/numbers_t.
constexpr int kRecordType = 11;
constexpr const char* kTable = "numbers_t";

/// A record with a number in both forms; locally it also keeps its stamp and a note, which the
/// statistics read.
class CNumberRecord : public VarData3 {
public:
    explicit CNumberRecord(CVarBase& store) : VarData3(kRecordType, kTable), m_store(store) { Init(); }
    // The local form writes the base fields, then the number, stamp and note, so the statistics
    // can read stamps from the local file.
    void Serialize(CVarStream& s) override
    {
        VarData3::Serialize(s);
        s.SerializeInt32(m_nValue);
        s.SerializeTimeStamp(m_Stamp);
        s.SerializeString(m_strNote);
    }
    // Local reads and writes go to the store the record was built with.
    CVarBase* GetStore() override { return &m_store; }
    BOOL FromJson(const XJsonValue& row) override
    {
        VarData3::FromJson(row);
        m_nValue = row.Get("value").GetInt();
        // The hook lets CancelAt act in the middle of a copy, when the record of a chosen value
        // passes.
        if (m_onRow)
            m_onRow(*this);
        return TRUE;
    }
    BOOL ToJson(XJsonValue& row) override
    {
        VarData3::ToJson(row);
        row.SetInt("value", m_nValue);
        if (m_onRow)
            m_onRow(*this);
        return TRUE;
    }

    int m_nValue = 0;
    CString m_strNote;
    /// Called whenever the record goes to or comes from its JSON form.
    std::function<void(CNumberRecord&)> m_onRow;

private:
    CVarBase& m_store;
};

/// A live channel that only answers whether it is live.
class FixedLiveChannel : public CloudLiveChannel {
public:
    explicit FixedLiveChannel(bool bLive) : m_bLive(bLive) {}
    // Connect and Disconnect do nothing, so IsLive keeps its fixed answer.
    void Connect(int, const CString&) override {}
    void Disconnect() override {}
    bool IsLive() const override { return m_bLive; }

private:
    bool m_bLive;
};

/// The store client's live channel for the length of a scope, in place of its own, which is
/// disconnected; the store's own kind, idle, comes back at the end.
class ScopedLiveChannel {
public:
    explicit ScopedLiveChannel(bool bLive)
    {
        GetDriveClient()->SetLiveSocket(std::make_unique<FixedLiveChannel>(bLive));
    }
    ~ScopedLiveChannel() { GetDataStore()->DisconnectLive(); }
    ScopedLiveChannel(const ScopedLiveChannel&) = delete;
    ScopedLiveChannel& operator=(const ScopedLiveChannel&) = delete;
};

std::string Row(int nId, int nValue)
{
    // Row(1, 10) gives {"id":1,"stamp":"2026-01-01 00:00:00","value":10}; every row has the same
    // stamp.
    return "{\"id\":" + std::to_string(nId) + ",\"stamp\":\"2026-01-01 00:00:00\",\"value\":" + std::to_string(nValue)
        + "}";
}

class VarData3OnlineTest : public StoreTestBase {
protected:
    void SetUp() override
    {
        StoreTestBase::SetUp();
        // A local file in the test's temp directory, so each test's local records start empty.
        store.SetFileName(dir.file("numbers.vdt").c_str());
        // The peer holds ids 1 to 3 with values 10, 20 and 30 and no recorded requests. AddTable
        // then registers the synced table.
        SetPeerRows({ Row(1, 10), Row(2, 20), Row(3, 30) });
        AddTable(kTable);
        // Enabled, so records work online until a test switches this off.
        GetDataStore()->m_bEnabled = TRUE;
    }

    void SetPeerRows(const std::vector<std::string>& rows)
    {
        std::string list;
        for (const std::string& row : rows)
            list += (list.empty() ? "" : ",") + row;
        // Replaces the peer's table with the given rows, joined by commas into one JSON list. The
        // peer's request log is then cleared so the setup's requests are not counted.
        Command("table_set", "{\"table\":\"" + std::string(kTable) + "\",\"rows\":[" + list + "]}");
        Command("requests_clear");
    }
    /// The request lines since the last call, each with the ids of its body's rows (or the body
    /// itself when it is no row list) after a blank; the record of requests is cleared.
    std::vector<std::string> TakeRequests()
    {
        std::vector<std::string> sent;
        for (const std::string& request : test_support::ReplyElements(CommandReply("requests"), "requests")) {
            std::string line = test_support::ReplyText(request, "line");
            const std::string body = test_support::ReplyText(request, "body");
            XJsonValue rows;
            // A body that parses as a nonempty list of objects is summed up as its row count, as
            // in "PUT ... rows 250". Any other body, such as a list of ids, is appended as it is,
            // as in "DELETE ... [1,3]".
            if (!body.empty() && rows.Parse(body.c_str()) && rows.GetCount() > 0
                && rows.GetAt(0).m_nType == XJsonValue::typeObject) {
                line += " rows " + std::to_string(rows.GetCount());
            } else if (!body.empty()) {
                line += " " + body;
            }
            sent.push_back(line);
        }
        Command("requests_clear");
        return sent;
    }
    std::string PeerRows()
    {
        return test_support::ReplyField(CommandReply("table_get", "{\"table\":\"" + std::string(kTable) + "\"}"), "rows");
    }
    /// The number of rows the peer holds.
    int PeerRowCount()
    {
        XJsonValue rows;
        EXPECT_TRUE(rows.Parse(PeerRows().c_str()));
        return rows.GetCount();
    }
    std::vector<int> Values(const std::function<BOOL(CNumberRecord&)>& next)
    {
        CNumberRecord rec(store);
        std::vector<int> values;
        // The same record object is reused for every step, and the loop ends when next gives
        // FALSE.
        while (next(rec))
            values.push_back(rec.m_nValue);
        return values;
    }
    DWORD StoreLocal(int nValue, const char* pszStamp = "", const char* pszNote = "")
    {
        CNumberRecord rec(store);
        rec.m_nValue = nValue;
        rec.m_strNote = pszNote;
        rec.m_Stamp.ParseIsoFixed(pszStamp);
        rec.m_bInUse = TRUE;
        EXPECT_TRUE(store.InsertRecord(rec, TRUE));
        // The id the local store gave the record on insert.
        return rec.m_dwId;
    }

    test_support::TempDir dir;
    CVarBase store;
};

const std::string kRowLine = "GET /d/42/items/numbers_t/1 HTTP/1.1";
const std::string kAllLine = "GET /d/42/items/numbers_t HTTP/1.1";

/// How many of the requests are refreshes of the whole table (with or without a query), and
/// nothing else was asked.
int RefreshCount(const std::vector<std::string>& requests)
{
    int nCount = 0;
    for (const std::string& line : requests) {
        // rfind from position 0 tests for a prefix, so every query form counts as a refresh. Any
        // other request makes the result -1, so a test expecting 1 also fails on stray requests.
        if (line == kAllLine || line.rfind("GET /d/42/items/numbers_t?q=", 0) == 0)
            ++nCount;
        else
            return -1;
    }
    return nCount;
}

TEST_F(VarData3OnlineTest, LoadTakesTheCachedRowOnlyWhileTheLiveChannelIsUp)
{
    // A local record holding 99, which the loads read only once the store is switched off.
    StoreLocal(99);
    // The login's live channel may be subscribed by now or not yet: it goes, and an idle one
    // stands in.
    GetDataStore()->DisconnectLive();
    CNumberRecord rec(store);
    // Value 10 and the row's stamp come from the peer.
    ASSERT_TRUE(rec.Load(1));
    EXPECT_EQ(rec.m_nValue, 10);
    EXPECT_EQ(rec.m_Stamp.FormatIso(), CString("2026-01-01 00:00:00"));
    // The first load refreshed the table, which then asks for the row itself: no live channel.
    EXPECT_EQ(TakeRequests(), (std::vector<std::string>{ kAllLine, kRowLine }));

    struct Case {
        const char* name;
        bool bLive;
        BOOL (CNumberRecord::*load)(DWORD);
        int nValue;
        std::vector<std::string> requests;
    };
    // Load trusts the table's cached row only while the channel is live, whereas LoadFromServer
    // always asks for row 1.
    const Case cases[] = {
        { "live: the cached row", true, &CNumberRecord::Load, 10, {} },
        { "from the server even while live", true, &CNumberRecord::LoadFromServer, 11, { kRowLine } },
        { "not live: the server's row", false, &CNumberRecord::Load, 11, { kRowLine } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds 10, the server has 11 since.
        XJsonValue cached;
        ASSERT_TRUE(cached.Parse(Row(1, 10).c_str()));
        // Upsert puts value 10 back into the cached table, undoing what an earlier case loaded.
        GetTableArray()->Find(kTable).Upsert(cached);
        // row_put changes the peer's row to 11, and clearing the log leaves only the load's own
        // requests to be seen.
        Command("row_put", "{\"table\":\"numbers_t\",\"row\":" + Row(1, 11) + "}");
        Command("requests_clear");

        ScopedLiveChannel live(c.bLive);
        CNumberRecord loaded(store);
        // Calls through a member pointer so the three cases share one body.
        ASSERT_TRUE((loaded.*c.load)(1));
        EXPECT_EQ(loaded.m_nValue, c.nValue);
        EXPECT_EQ(TakeRequests(), c.requests);
    }

    client().m_bOffline = TRUE;
    EXPECT_TRUE(rec.LoadFromServer(1)) << "offline the cached row answers";
    EXPECT_FALSE(rec.LoadFromServer(7)) << "and a row it does not hold is not found";
    EXPECT_TRUE(TakeRequests().empty());
    client().m_bOffline = FALSE;

    // Disabled, both loads read the local file's record with id 1 and value 99 and ask the peer
    // nothing.
    GetDataStore()->m_bEnabled = FALSE;
    for (auto load : { &CNumberRecord::Load, &CNumberRecord::LoadFromServer }) {
        ASSERT_TRUE((rec.*load)(1));
        EXPECT_EQ(rec.m_nValue, 99) << "the local file";
    }
    EXPECT_TRUE(TakeRequests().empty());
}

TEST_F(VarData3OnlineTest, IterationsRunOverTheRowsAndRefreshOnlyWhenTheyStart)
{
    // Of the ids 3, 9 and 1 the peer holds only 1 and 3, so ReadNextOf gives 10 and 30 in id
    // order.
    CMyDWordArray ids;
    for (DWORD id : { 3u, 9u, 1u })
        ids.Add(id);
    XJsonValue above15;
    // A filter on value that the test expects to keep only 20 and 30.
    ASSERT_TRUE(above15.Parse(R"({"value":{"op":2,"value":15}})"));
    struct Case {
        const char* name;
        std::function<BOOL(CNumberRecord&)> next;
        std::vector<int> values;
    };
    const Case cases[] = {
        { "ReadNext", [](CNumberRecord& rec) { return rec.ReadNext(); }, { 10, 20, 30 } },
        { "ReadNextOf", [&ids](CNumberRecord& rec) { return rec.ReadNextOf(ids); }, { 10, 30 } },
        { "ReadNextMatching", [&above15](CNumberRecord& rec) { return rec.ReadNextMatching(above15); }, { 20, 30 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A zero next-refresh tick makes the table due, so each case's first read refreshes
        // exactly once.
        GetTableArray()->Find(kTable).m_dwNextRefreshTick = 0;
        EXPECT_EQ(Values(c.next), c.values);
        EXPECT_EQ(RefreshCount(TakeRequests()), 1) << "one refresh as it started";
    }
    EXPECT_EQ(ids.GetAt(0), 1u) << "the list was sorted";

    CNumberRecord rec(store);
    ASSERT_TRUE(rec.ReadNext());
    rec.EndRead();
    EXPECT_FALSE(rec.ReadNext()) << "EndRead ends the iteration";
    // Due again, so the new iteration refreshes once more.
    GetTableArray()->Find(kTable).m_dwNextRefreshTick = 0;
    ASSERT_TRUE(rec.ReadNext());
    EXPECT_EQ(rec.m_nValue, 10) << "the next one starts anew";
    EXPECT_EQ(RefreshCount(TakeRequests()), 1);
    rec.EndRead();

    GetDataStore()->m_bEnabled = FALSE;
    // The local file began empty in SetUp, so these two are its only records.
    StoreLocal(5);
    StoreLocal(6);
    EXPECT_EQ(Values([&above15](CNumberRecord& r) { return r.ReadNextMatching(above15); }), (std::vector<int>{ 5, 6 }))
        << "the local file applies no filter";
}

TEST_F(VarData3OnlineTest, QueuesSendABatchAtTheirSize)
{
    struct Case {
        const char* name;
        BOOL (CNumberRecord::*queue)();
        int nCalls;
        std::vector<std::string> requests;
    };
    // At the default batch size of 250, updates and inserts are sent when the 250th is queued,
    // while deletes go only when a 251st id comes.
    const Case cases[] = {
        { "249 updates wait", &CNumberRecord::QueueSave, 249, {} },
        { "the 250th update sends them", &CNumberRecord::QueueSave, 250, { "PUT /d/42/items/numbers_t HTTP/1.1 rows 250" } },
        { "the 250th insert sends them", &CNumberRecord::QueueInsert, 250,
          { "POST /d/42/items/numbers_t HTTP/1.1 rows 250" } },
        { "250 deletes wait", &CNumberRecord::QueueDelete, 250, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNumberRecord rec(store);
        for (int i = 1; i <= c.nCalls; ++i) {
            // Each queued call takes the record's current id, from 101 onward.
            rec.m_dwId = DWORD(i + 100);
            ASSERT_TRUE((rec.*c.queue)());
        }
        EXPECT_EQ(TakeRequests(), c.requests);
        // Drops whatever is still queued, so the waiting updates and deletes are never sent and
        // the next case starts empty.
        rec.ClearQueues();
    }

    CNumberRecord rec(store);
    // 251 deletes are sent as one DELETE whose body lists the ids 1 to 251.
    for (int i = 1; i <= 251; ++i) {
        rec.m_dwId = DWORD(i);
        ASSERT_TRUE(rec.QueueDelete());
    }
    const std::vector<std::string> sent = TakeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind("DELETE /d/42/items/numbers_t HTTP/1.1 [1,2,3,", 0), 0u) << sent[0];
    EXPECT_NE(sent[0].find(",250,251]"), std::string::npos) << "the 251st id sends all";

    // Id 0 marks a new row. Flush sends the queued insert and fills m_InsertedIds with the id the
    // server gave it.
    rec.m_dwId = 0;
    rec.m_nValue = 7;
    ASSERT_TRUE(rec.QueueInsert());
    ASSERT_TRUE(rec.Flush());
    ASSERT_EQ(rec.m_InsertedIds.GetSize(), 1);
    EXPECT_GT(rec.m_InsertedIds.GetAt(0), 3u) << "the id the server gave the queued row";
    EXPECT_NE(PeerRows().find("\"value\": 7"), std::string::npos) << PeerRows();
}

TEST_F(VarData3OnlineTest, AFailedBatchDropsTheLaterOnesAndIsReported)
{
    CNumberRecord rec(store);
    rec.m_dwId = 1;
    ASSERT_TRUE(rec.QueueDelete());
    rec.m_dwId = 2;
    ASSERT_TRUE(rec.QueueSave());
    rec.m_dwId = 0;
    ASSERT_TRUE(rec.QueueInsert());
    // Only DELETE on the items route fails with 500. The deletes go first, and their failure keeps
    // the update and insert batches from being sent.
    Command("fault", R"({"route":"items","kind":"status","status":500,"error":"kaputt","method":"DELETE"})");
    EXPECT_FALSE(rec.Flush());
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{ "DELETE /d/42/items/numbers_t HTTP/1.1 [1]" });
    // The failed flush leaves all three queues empty, and the peer still holds its three rows.
    EXPECT_EQ(rec.m_PendingUpdates.GetCount(), 0);
    EXPECT_EQ(rec.m_PendingInserts.GetCount(), 0);
    EXPECT_EQ(rec.m_PendingDeletes.GetSize(), 0);
    EXPECT_EQ(PeerRowCount(), 3);

    // A queueing call whose batch failed says so.
    rec.m_nBatchSize = 2;
    Command("fault", R"({"route":"items","kind":"status","status":500,"error":"kaputt","method":"PUT"})");
    rec.m_dwId = 2;
    // With a batch size of 2 the first save waits and the second sends both, and that PUT fails.
    EXPECT_TRUE(rec.QueueSave());
    EXPECT_FALSE(rec.QueueSave());
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{ "PUT /d/42/items/numbers_t HTTP/1.1 rows 2" });

    // So does a copy whose batch failed, early or last.
    for (int nValue = 1; nValue <= 3; ++nValue)
        StoreLocal(nValue);
    // Size 2 fails on an early batch of the three records and size 250 on the last and only one;
    // both must report FALSE.
    for (int nBatchSize : { 2, 250 }) {
        SCOPED_TRACE(nBatchSize);
        Command("fault", R"({"route":"items","kind":"status","status":500,"error":"kaputt","method":"POST"})");
        CNumberRecord copy(store);
        copy.m_nBatchSize = nBatchSize;
        EXPECT_FALSE(copy.CopyLocalToOnline(nullptr));
        // Clears the POST fault so it does not outlast this pass of the loop.
        Command("faults_clear");
    }
}

TEST_F(VarData3OnlineTest, DeletesGoToTheTable)
{
    CNumberRecord rec(store);
    // An id of 0 fails without any request.
    EXPECT_FALSE(rec.Delete()) << "no id";
    rec.m_dwId = 2;
    EXPECT_TRUE(rec.Delete());
    CMyDWordArray ids;
    ids.Add(1);
    ids.Add(3);
    // DeleteIds sends all its ids as one DELETE, which leaves the peer with no rows.
    EXPECT_TRUE(rec.DeleteIds(ids));
    EXPECT_EQ(TakeRequests(), (std::vector<std::string>{ "DELETE /d/42/items/numbers_t HTTP/1.1 [2]",
                                                         "DELETE /d/42/items/numbers_t HTTP/1.1 [1,3]" }));
    EXPECT_EQ(PeerRowCount(), 0);
}

/// What a copy's dialog showed when the record of one value passed, which then pressed Cancel.
struct CancelAt {
    CancelAt(CNumberRecord& rec, XProgress& dlg, int nValue)
    {
        rec.m_onRow = [this, &dlg, nValue](CNumberRecord& row) {
            // Acts only once, on the first row with the chosen value; after that nPosition is no
            // longer negative and later calls return at once.
            if (row.m_nValue != nValue || nPosition >= 0)
                return;
            const HWND hDlg = dlg.GetProgressWnd();
            char szStatus[64] = {};
            ::GetDlgItemText(hDlg, IDC_PROGRESS_STATUS, szStatus, sizeof szStatus);
            strStatus = szStatus;
            // PBM_GETRANGE with FALSE gives the range's upper limit.
            nRange = ::SendDlgItemMessage(hDlg, IDC_PROGRESS_BAR, PBM_GETRANGE, FALSE, 0);
            nPosition = ::SendDlgItemMessage(hDlg, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0);
            // Sent, so the dialog has taken the abort when it returns.
            ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
        };
    }
    std::string strStatus;
    LRESULT nRange = -1;
    LRESULT nPosition = -1;
};

// Adapts the copy methods to the callback that XProgress::Run takes, which passes the record as
// void*.
int CopyToOnline(void* pRecord, XProgress* pDlg)
{
    return static_cast<CNumberRecord*>(pRecord)->CopyLocalToOnline(pDlg);
}

int CopyToLocal(void* pRecord, XProgress* pDlg)
{
    return static_cast<CNumberRecord*>(pRecord)->CopyOnlineToLocal(pDlg);
}

TEST_F(VarData3OnlineTest, CopiesMoveTheDialogsBarAndStopAtItsAbort)
{
    for (int nValue = 1; nValue <= 5; ++nValue)
        StoreLocal(nValue);
    {
        CNumberRecord rec(store);
        // Batches of two, so records 1 and 2 are sent before the record of value 3 passes.
        rec.m_nBatchSize = 2;
        XProgress dlg(nullptr);
        CancelAt cancel(rec, dlg, 3);
        EXPECT_EQ(dlg.Run(CopyToOnline, &rec, 0, "Kopie", 0), TRUE);
        // The status shows the table name. The bar spans the five local records and stood at 3
        // when value 3 passed.
        EXPECT_EQ(cancel.strStatus, kTable);
        EXPECT_EQ(cancel.nRange, 5);
        EXPECT_EQ(cancel.nPosition, 3);
        // Records 1 and 2 went as a batch; 3 was queued when the abort came and is dropped.
        EXPECT_EQ(TakeRequests(), std::vector<std::string>{ "POST /d/42/items/numbers_t HTTP/1.1 rows 2" });
        // The peer's three rows plus the two that were sent make five.
        EXPECT_EQ(PeerRowCount(), 5);
        EXPECT_EQ(rec.m_PendingInserts.GetCount(), 0);
    }

    // Four peer rows, an emptied cached table and no local file, ready for the copy the other way.
    SetPeerRows({ Row(1, 10), Row(7, 70), Row(8, 80), Row(9, 90) });
    GetTableArray()->Find(kTable).ClearRows();
    ASSERT_TRUE(store.RemoveFile());
    {
        CNumberRecord rec(store);
        XProgress dlg(nullptr);
        CancelAt cancel(rec, dlg, 80);
        EXPECT_EQ(dlg.Run(CopyToLocal, &rec, 0, "Kopie", 0), TRUE);
        // Four rows, with the bar at 3 when value 80 passed. The abort stops the copy before 90,
        // so only ids 1, 7 and 8 reach the local file.
        EXPECT_EQ(cancel.nRange, 4);
        EXPECT_EQ(cancel.nPosition, 3);
    }
    EXPECT_EQ(RefreshCount(TakeRequests()), 1) << "the forced refresh";
    // Switched off so that the scan reads the local file.
    GetDataStore()->m_bEnabled = FALSE;
    CNumberRecord scan(store);
    std::vector<std::string> copied;
    while (scan.ReadNext())
        copied.push_back(std::to_string(scan.m_dwId) + "=" + std::to_string(scan.m_nValue));
    EXPECT_EQ(copied, (std::vector<std::string>{ "1=10", "7=70", "8=80" })) << "the rows' ids kept";

    CNumberRecord rec(store);
    // The store is still switched off, so neither copy runs.
    EXPECT_FALSE(rec.CopyLocalToOnline(nullptr)) << "not enabled";
    EXPECT_FALSE(rec.CopyOnlineToLocal(nullptr));
}

TEST_F(VarData3OnlineTest, LocalStatisticsCountRowsBlocksAndTheNewestValidStamp)
{
    struct Case {
        const char* name;
        std::vector<const char*> stamps;
        const char* time;
    };
    const Case cases[] = {
        { "the newest", { "2026-01-02 10:00:00", "2026-03-01 08:00:00", "2025-12-31 23:59:59" }, "2026-03-01 08:00:00" },
        { "none", { "", "" }, "" },
        { "an empty one does not count", { "", "2026-01-02 10:00:00", "" }, "2026-01-02 10:00:00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a removed local file, so ids restart at 1.
        ASSERT_TRUE(store.RemoveFile());
        for (const char* pszStamp : c.stamps)
            StoreLocal(1, pszStamp);
        const std::string strLong(600, 'x'); // three blocks
        StoreLocal(2, "", strLong.c_str());
        CNumberRecord rec(store);
        XTableStatus status;
        // Preset to 99 so the test sees GetLocalStatistics overwrite the count.
        status.m_nRows = 99;
        ASSERT_TRUE(rec.GetLocalStatistics(status));
        EXPECT_TRUE(status.m_bRead);
        const int nRows = int(c.stamps.size()) + 1;
        EXPECT_EQ(status.m_nRows, nRows);
        // Each short record takes one block and the long-noted one three; with three stamps that
        // is (3 + 3) blocks.
        EXPECT_EQ(status.m_dwSize, DWORD((nRows - 1 + 3) * CVarBase::BlockSize));
        // The next id follows the last record's, for example 5 after four records.
        EXPECT_EQ(status.m_nNext, nRows + 1);
        // A day of zero counts as no valid stamp and is compared as empty text.
        EXPECT_EQ(std::string(status.m_Time.m_nDay == 0 ? CString() : status.m_Time.FormatIso()), c.time);
    }
}

} // namespace
} // namespace var_data3_online_test
} // namespace
