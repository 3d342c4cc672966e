// The synced tables' way to the drive: refreshes, reconciling, paging, single rows and the table
// descriptions, against the peer.

#include "framework/online/x_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/online/data_store.h"
#include "framework/online/x_table_array.h"
#include "tests/framework/online/data_store_fixture.h"
#include "tests/framework/online/table_rows.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock_at.h"

namespace {
namespace x_table_server_test {

using data_store_fixture::StoreTestBase;

/// The peer's start time, which stamps rows and answers "now" until a test moves it.
constexpr const char* kPeerStart = "2026-03-02 09:00:00";
/// "q" of a refresh since the peer's start time, as it goes out URL-encoded.
constexpr const char* kSinceStart = "q=%7b%22stamp%22:%7b%22gte%22:%222026%2d03%2d02%2009:00:00%22%7d%7d";

// Runs XTable against the peer's items routes for drive 42. Table registers "kunden_t" with a page
// size of 1000, so unpaged reads ask "limit=0,1000".
class XTableServerTest : public StoreTestBase {
protected:
    /// The table "kunden_t" of the store, loaded, with the page size the records give.
    XTable& Table()
    {
        XTable& table = AddTable("kunden_t");
        table.m_dwPageSize = 1000;
        return table;
    }
    // Replaces all rows the peer holds for the table.
    void ServerRows(const std::string& rows, const char* pszTable = "kunden_t")
    {
        Command("table_set", "{\"table\":\"" + std::string(pszTable) + "\",\"rows\":" + rows + "}");
    }
    /// The request lines since the last call, without " HTTP/1.1".
    std::vector<std::string> TakeLines()
    {
        // Cuts each line at its last space, dropping the protocol, then clears the peer's log so
        // the next call sees only newer requests.
        std::vector<std::string> lines = RequestLines();
        for (std::string& line : lines)
            line = line.substr(0, line.rfind(' '));
        Command("requests_clear");
        return lines;
    }
};

TEST_F(XTableServerTest, RefreshAsksEveryRowFirstAndThenOnlyTheChangedOnes)
{
    ServerRows("[{\"id\":1,\"name\":\"a\"},{\"id\":2,\"name\":\"b\"}]");
    XTable& table = Table();
    // Without a last server time, the first refresh asks for every row.
    ASSERT_TRUE(table.Refresh(FALSE));
    EXPECT_EQ(TakeLines(), std::vector<std::string>({ "GET /d/42/items/kunden_t?limit=0,1000" }));
    // The peer stamps each row with its current time, and the table's last server time becomes
    // that time.
    EXPECT_EQ(RowsOf(table), "{\"1\":{\"id\":1,\"name\":\"a\",\"stamp\":\"2026-03-02 09:00:00\"},"
                             "\"2\":{\"id\":2,\"name\":\"b\",\"stamp\":\"2026-03-02 09:00:00\"}}");
    EXPECT_STREQ(table.m_LastServerTime.FormatIso(), kPeerStart);
    // The fetched rows mark the table changed, so a later SaveAll writes its cache.
    EXPECT_TRUE(table.m_bChanged);

    // Within the refresh interval an unforced refresh succeeds without asking anything.
    EXPECT_TRUE(table.Refresh(FALSE)) << "not due before the interval";
    EXPECT_TRUE(TakeLines().empty());

    // The peer's clock moves a minute on and row 2 changes. A forced refresh asks only for rows
    // stamped at or after the last server time, and merges row 2 while row 1 stays.
    Command("time", "{\"advance\":60}");
    Command("row_put", "{\"table\":\"kunden_t\",\"row\":{\"id\":2,\"name\":\"B\"}}");
    ASSERT_TRUE(table.Refresh(TRUE));
    EXPECT_EQ(TakeLines(), std::vector<std::string>({ "GET /d/42/items/kunden_t?" + std::string(kSinceStart) + "&limit=0,1000" }));
    EXPECT_EQ(RowsOf(table), "{\"1\":{\"id\":1,\"name\":\"a\",\"stamp\":\"2026-03-02 09:00:00\"},"
                             "\"2\":{\"id\":2,\"name\":\"B\",\"stamp\":\"2026-03-02 09:01:00\"}}");
    // The last server time follows the newest stamp received.
    EXPECT_STREQ(table.m_LastServerTime.FormatIso(), "2026-03-02 09:01:00");

    // A failed query keeps the rows and leaves the refresh due.
    Command("fault", "{\"route\":\"items\",\"kind\":\"status\",\"status\":500,\"count\":-1}");
    table.m_dwNextRefreshTick = 0;
    EXPECT_FALSE(table.Refresh(FALSE));
    EXPECT_EQ(table.m_dwNextRefreshTick, 0u);
    EXPECT_STREQ(table.m_LastServerTime.FormatIso(), "2026-03-02 09:01:00");
    EXPECT_EQ(table.m_Rows.GetCount(), 2);
}

// The query since the start finds no newer rows, so the cached count is compared with the peer's.
// If they agree, nothing more is asked. If the cache holds more, the ids are asked and rows
// missing on the peer are dropped. If the cache holds fewer, the ids come first and then the whole
// table, and the rows take the peer's stamps.
TEST_F(XTableServerTest, RowCountsThatDisagreeAreSettledByTheIdsAndThenTheWholeTable)
{
    struct Case {
        const char* name;
        const char* cached;      ///< the rows the table holds, read at the peer's start time
        const char* server;      ///< the peer's rows, all stamped before it
        std::vector<std::string> requests;
        const char* expected;
    };
    const std::string since = "GET /d/42/items/kunden_t?" + std::string(kSinceStart) + "&limit=0,1000";
    const char* kIds = "GET /d/42/items/kunden_t?fields=id";
    const char* kAll = "GET /d/42/items/kunden_t?limit=0,1000";
    const Case cases[] = {
        { "counts that agree ask nothing more", "{\"1\":{\"id\":1},\"3\":{\"id\":3}}",
          "[{\"id\":1,\"stamp\":\"2026-01-01 00:00:00\"},{\"id\":3,\"stamp\":\"2026-01-01 00:00:00\"}]", { since },
          "{\"1\":{\"id\":1},\"3\":{\"id\":3}}" },
        { "a row deleted on the server goes", "{\"1\":{\"id\":1},\"2\":{\"id\":2},\"3\":{\"id\":3}}",
          "[{\"id\":1,\"stamp\":\"2026-01-01 00:00:00\"},{\"id\":3,\"stamp\":\"2026-01-01 00:00:00\"}]",
          { since, kIds }, "{\"1\":{\"id\":1},\"3\":{\"id\":3}}" },
        { "a row missing here reloads the table", "{\"1\":{\"id\":1}}",
          "[{\"id\":1,\"stamp\":\"2026-01-01 00:00:00\"},{\"id\":2,\"stamp\":\"2026-01-01 00:00:00\"}]",
          { since, kIds, kAll },
          "{\"1\":{\"id\":1,\"stamp\":\"2026-01-01 00:00:00\"},\"2\":{\"id\":2,\"stamp\":\"2026-01-01 00:00:00\"}}" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerRows(c.server);
        // Each case starts from a fresh table.
        GetTableArray()->Clear();
        XTable& table = Table();
        // Rows and last server time are set directly, as if read from a cache at the peer's start.
        table.m_Rows = Parsed(c.cached);
        table.m_LastServerTime.ParseIso(kPeerStart);
        Command("requests_clear");
        EXPECT_TRUE(table.Refresh(FALSE));
        EXPECT_EQ(TakeLines(), c.requests);
        EXPECT_EQ(RowsOf(table), c.expected);
        // No newer row arrived, so the last server time stays, and the next refresh is scheduled.
        EXPECT_STREQ(table.m_LastServerTime.FormatIso(), kPeerStart);
        EXPECT_NE(table.m_dwNextRefreshTick, 0u);
    }
}

TEST_F(XTableServerTest, ABigTableIsReadPageByPageUntilAPageComesEmpty)
{
    ServerRows("[{\"id\":1},{\"id\":2},{\"id\":3},{\"id\":4},{\"id\":5}]");
    struct Case {
        const char* name;
        const char* fault; ///< for every items request, or null
        std::vector<std::string> requests;
    };
    // With found = 5 and pages of 2, the offset grows by the rows received: 0 (2 rows), 2 (2
    // rows), 4 (1 row), then 5 reaches found and reading stops. When the peer claims 3 more found,
    // the page at 5 comes back empty, and that ends the reading instead.
    const Case cases[] = {
        { "pages until the found rows are read", nullptr,
          { "GET /d/42/items/kunden_t?limit=0,2", "GET /d/42/items/kunden_t?limit=2,2",
            "GET /d/42/items/kunden_t?limit=4,2" } },
        { "a page without rows ends it short of found",
          "{\"route\":\"items\",\"kind\":\"found_beyond\",\"add\":3,\"count\":-1}",
          { "GET /d/42/items/kunden_t?limit=0,2", "GET /d/42/items/kunden_t?limit=2,2",
            "GET /d/42/items/kunden_t?limit=4,2", "GET /d/42/items/kunden_t?limit=5,2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetTableArray()->Clear();
        XTable& table = AddTable("kunden_t");
        table.m_dwPageSize = 2;
        // A size above PagedSize makes the table read page by page.
        table.m_Status.m_dwSize = XTable::PagedSize + 1;
        Command("faults_clear");
        if (c.fault != nullptr)
            Command("fault", c.fault);
        Command("requests_clear");
        EXPECT_TRUE(table.Refresh(FALSE));
        EXPECT_EQ(TakeLines(), c.requests);
        EXPECT_EQ(RowsOf(table), "{\"1\":{\"id\":1,\"stamp\":\"2026-03-02 09:00:00\"},\"2\":{\"id\":2,\"stamp\":\"2026-03-02 09:00:00\"},"
                                 "\"3\":{\"id\":3,\"stamp\":\"2026-03-02 09:00:00\"},\"4\":{\"id\":4,\"stamp\":\"2026-03-02 09:00:00\"},"
                                 "\"5\":{\"id\":5,\"stamp\":\"2026-03-02 09:00:00\"}}");
        EXPECT_STREQ(table.m_LastServerTime.FormatIso(), kPeerStart);
    }

    // A page that fails ends the refresh with the pages before it kept.
    Command("faults_clear");
    GetTableArray()->Clear();
    XTable& table = AddTable("kunden_t");
    table.m_dwPageSize = 2;
    table.m_Status.m_dwSize = XTable::PagedSize + 1;
    Command("fault", "{\"route\":\"items\",\"kind\":\"status\",\"status\":500,\"count\":-1}");
    EXPECT_FALSE(table.Refresh(FALSE));
    // A failed page leaves the refresh due.
    EXPECT_EQ(table.m_dwNextRefreshTick, 0u);
}

TEST_F(XTableServerTest, GetRowAsksTheDriveUnlessTheCacheMayAnswer)
{
    ServerRows("[{\"id\":7,\"name\":\"new\"},{\"id\":8,\"name\":\"eight\"}]");
    XTable& table = Table();
    // The cache holds row 7 as "old" while the peer has it as "new", so each answer shows which
    // side replied.
    table.m_Rows = Parsed("{\"7\":{\"id\":7,\"name\":\"old\"}}");
    struct Case {
        const char* name;
        DWORD id;
        BOOL useCache;
        BOOL offline;
        BOOL result;
        const char* row;          ///< the row handed back ("-" for the caller's, unchanged)
        BOOL asked;               ///< a request went out
    };
    // Offline the cache answers even when it was not asked for, and a row it lacks is not found.
    // Online without the cache, the peer answers. Any row fetched replaces or joins the cached
    // one, as the final rows show.
    const Case cases[] = {
        { "the cached row answers", 7, TRUE, FALSE, TRUE, "{\"id\":7,\"name\":\"old\"}", FALSE },
        { "offline the cache answers without the cache asked for", 7, FALSE, TRUE, TRUE, "{\"id\":7,\"name\":\"old\"}", FALSE },
        { "offline a row not cached is not found", 8, TRUE, TRUE, FALSE, "-", FALSE },
        { "a row not cached is asked and kept", 8, TRUE, FALSE, TRUE, "{\"id\":8,\"name\":\"eight\",\"stamp\":\"2026-03-02 09:00:00\"}", TRUE },
        { "without the cache the drive answers", 7, FALSE, FALSE, TRUE, "{\"id\":7,\"name\":\"new\",\"stamp\":\"2026-03-02 09:00:00\"}", TRUE },
        { "a row nobody has", 9, TRUE, FALSE, FALSE, "-", TRUE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client().m_bOffline = c.offline;
        // The caller's row is filled beforehand, so a failed call can be seen leaving it
        // untouched.
        XJsonValue row = Parsed("{\"mine\":1}");
        EXPECT_EQ(table.GetRow(c.id, row, c.useCache), c.result);
        EXPECT_STREQ(row.ToJson(), std::string(c.row) == "-" ? "{\"mine\":1}" : c.row);
        EXPECT_EQ(TakeLines().size(), c.asked ? 1u : 0u);
    }
    client().m_bOffline = FALSE;
    EXPECT_EQ(RowsOf(table), "{\"7\":{\"id\":7,\"name\":\"new\",\"stamp\":\"2026-03-02 09:00:00\"},"
                             "\"8\":{\"id\":8,\"name\":\"eight\",\"stamp\":\"2026-03-02 09:00:00\"}}");

    // A record type whose table is unknown reads the spare table, which asks nothing.
    XJsonValue row;
    // Find gives the spare, empty table for an unknown name; its GetRow fails without a request.
    EXPECT_FALSE(GetTableArray()->Find("unknown").GetRow(8, row, FALSE));
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(XTableServerTest, OfflineOrUnloadedTablesAskNothing)
{
    ServerRows("[{\"id\":1}]");
    XTable& table = Table();
    // Offline, Refresh, Reconcile and Reload all succeed without asking. On a table that is not
    // loaded they fail, also without asking, and the rows stay empty.
    client().m_bOffline = TRUE;
    EXPECT_TRUE(table.Refresh(TRUE));
    EXPECT_TRUE(table.Reconcile());
    EXPECT_TRUE(table.Reload());
    client().m_bOffline = FALSE;
    table.m_bLoaded = FALSE;
    EXPECT_FALSE(table.Refresh(TRUE));
    EXPECT_FALSE(table.Reconcile());
    EXPECT_FALSE(table.Reload());
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(RowsOf(table), "{}");
}

TEST_F(XTableServerTest, TheAutomaticRefreshFallsDueAcrossTheTickCountsWrap)
{
    ServerRows("[{\"id\":1}]");
    // Ten seconds before the tick count wraps: the next refresh lies behind the wrap.
    test_support::VirtualClockAt clock(0xFFFFFFFFu - 9999u);
    XTable& table = Table();
    struct Step {
        DWORD advance;
        size_t requests;
    };
    const DWORD interval = static_cast<DWORD>(table.m_nRefreshInterval);
    // The first refresh asks; an immediate repeat does not, nor does one a tick short of the
    // interval. The refresh exactly at the interval asks. 5000 ticks later nothing is due, and
    // after a further interval the refresh asks again.
    const Step steps[] = { { 0, 1 }, { 0, 0 }, { interval - 1, 0 }, { 1, 1 }, { 5000, 0 }, { interval, 1 } };
    for (const Step& step : steps) {
        platform::base::advance_virtual_clock(step.advance);
        SCOPED_TRACE(GetTickCount());
        EXPECT_TRUE(table.Refresh(FALSE));
        EXPECT_EQ(TakeLines().size(), step.requests);
    }
}

TEST_F(XTableServerTest, LoadAllAnnouncesTheWritableTablesAndTrustsCurrentCaches)
{
    test_support::RemovedAtScopeEnd removed { std::string(DataFolderFile("current_t.bson")),
                                              std::string(DataFolderFile("stale_t.bson")) };
    // Both tables' newest peer row is stamped 08:00:00. current_t's cache is written with that
    // same time; stale_t's is one second older.
    ServerRows("[{\"id\":1,\"stamp\":\"2026-03-02 08:00:00\"}]", "current_t");
    ServerRows("[{\"id\":1,\"stamp\":\"2026-03-02 08:00:00\"}]", "stale_t");
    for (const char* pszName : { "current_t", "stale_t" }) {
        XTable cache;
        cache.m_strName = pszName;
        cache.m_Rows = Parsed("{\"1\":{\"id\":1}}");
        cache.m_LastServerTime.ParseIso(std::string(pszName) == "current_t" ? "2026-03-02 08:00:00" : "2026-03-02 07:59:59");
        ASSERT_TRUE(cache.WriteCacheFile());
    }
    XTableArray& tables = *GetTableArray();
    XTable& current = AddTable("current_t");
    current.m_Schema = Parsed("{\"id\":\"id\",\"name\":\"text\"}");
    XTable& stale = AddTable("stale_t");
    stale.m_Schema = Parsed("{\"id\":\"id\"}");
    // A read-only table is neither announced nor given a cache read.
    XTable& readOnly = AddTable("read_t", TRUE);
    readOnly.m_Schema = Parsed("{\"id\":\"id\"}");
    // All three are marked unloaded, so LoadAll handles each of them.
    for (const std::unique_ptr<XTable>& pTable : tables)
        pTable->m_bLoaded = FALSE;

    ASSERT_TRUE(tables.LoadAll());
    // The raw requests are read here because the announcement's body matters and TakeLines keeps
    // only the lines.
    const std::vector<std::string> requests = test_support::ReplyElements(CommandReply("requests"), "requests");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(test_support::ReplyText(requests[0], "line"), "POST /d/42/tables HTTP/1.1");
    EXPECT_EQ(test_support::ReplyText(requests[0], "body"),
              "{\"current_t\":{\"id\":\"id\",\"name\":\"text\"},\"stale_t\":{\"id\":\"id\"}}");
    for (const std::unique_ptr<XTable>& pTable : tables)
        EXPECT_TRUE(pTable->m_bLoaded) << pTable->m_strName;
    EXPECT_EQ(current.m_Status.m_nRows, 1);
    // A cache as new as the peer's newest change is trusted, and its refresh is put off. The older
    // cache leaves its refresh due at once.
    EXPECT_NE(current.m_dwNextRefreshTick, 0u) << "the cache holds the newest change";
    EXPECT_EQ(stale.m_Status.m_nRows, 1);
    EXPECT_EQ(stale.m_dwNextRefreshTick, 0u) << "older than the newest change";
    EXPECT_FALSE(readOnly.m_Status.m_bRead);
    EXPECT_EQ(readOnly.m_dwNextRefreshTick, 0u);

    // Offline, or with only read-only tables, the caches are read and nothing is sent.
    Command("requests_clear");
    client().m_bOffline = TRUE;
    EXPECT_TRUE(tables.LoadAll());
    client().m_bOffline = FALSE;
    // Drops current_t and stale_t, leaving only the read-only table, for which nothing is
    // announced.
    tables.erase(tables.begin(), tables.begin() + 2);
    EXPECT_TRUE(tables.LoadAll());
    EXPECT_TRUE(TakeLines().empty());

    // A refused announcement fails the load.
    AddTable("stale_t").m_Schema = Parsed("{\"id\":\"id\"}");
    Command("fault", "{\"route\":\"tables\",\"kind\":\"status\",\"status\":500,\"count\":-1}");
    EXPECT_FALSE(tables.LoadAll());
}

} // namespace x_table_server_test
} // namespace
