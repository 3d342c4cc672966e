// The writes of a synced table against the peer: what goes out, what the table keeps, and the
// writes refused before any request.

#include "framework/online/x_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/online/data_store.h"
#include "tests/framework/online/data_store_fixture.h"
#include "tests/framework/online/table_rows.h"

namespace {
namespace x_table_writes_test {

using data_store_fixture::StoreTestBase;

/// The row 3 that both the peer and the table hold.
constexpr const char* kRow3 = "{\"id\":3,\"stamp\":\"2026-01-01 00:00:00\",\"_uuid\":\"u3\",\"name\":\"a\",\"city\":\"x\"}";

// Runs the table against the peer driven by StoreTestBase, which takes commands such as table_set,
// requests_clear and requests.
class XTableWritesTest : public StoreTestBase {
protected:
    void SetUp() override
    {
        StoreTestBase::SetUp();
        // The peer starts with row 3, the same row the table holds.
        Command("table_set", "{\"table\":\"kunden_t\",\"rows\":[" + std::string(kRow3) + "]}");
        // Cleared so that TakeRequests sees only the requests the test's own calls make.
        Command("requests_clear");
        table = &AddTable("kunden_t");
        // The table holds the same row under the key 3, so the peer and the cache agree before
        // each test.
        table->m_Rows = Parsed("{\"3\":" + CString(kRow3) + "}");
    }

    /// The bodies of the requests since the last call, each with its request line.
    std::vector<std::string> TakeRequests()
    {
        std::vector<std::string> sent;
        // Each request becomes its request line and body joined by one space.
        for (const std::string& request : test_support::ReplyElements(CommandReply("requests"), "requests"))
            sent.push_back(test_support::ReplyText(request, "line") + " " + test_support::ReplyText(request, "body"));
        // Cleared after reading, so each call returns only the requests made since the previous
        // call.
        Command("requests_clear");
        return sent;
    }

    XTable* table = nullptr;
};

TEST_F(XTableWritesTest, AChangedOnlyUpdateSendsTheChangedFieldsAndKeepsTheWholeRow)
{
    struct Case {
        const char* name;
        const char* row;
        const char* sent;
        const char* kept;
    };
    // A changed-only update of a cached row sends only the id, the stamp as now() and the fields
    // that differ from the cached copy. A row the table does not hold is sent with all its fields.
    // In both cases the caller's row and the cached copy take the stamp the peer answered.
    const Case cases[] = {
        { "one changed field of a cached row",
          "{\"id\":3,\"stamp\":\"2026-01-01 00:00:00\",\"_uuid\":\"u3\",\"name\":\"b\",\"city\":\"x\"}",
          "[{\"id\":3,\"stamp\":\"now()\",\"name\":\"b\"}]",
          "{\"id\":3,\"stamp\":\"2026-03-02 09:00:00\",\"_uuid\":\"u3\",\"name\":\"b\",\"city\":\"x\"}" },
        { "a row the table does not hold goes whole",
          "{\"id\":9,\"stamp\":\"2026-01-01 00:00:00\",\"_uuid\":\"u9\",\"name\":\"n\",\"city\":\"x\"}",
          "[{\"id\":9,\"stamp\":\"now()\",\"_uuid\":\"u9\",\"name\":\"n\",\"city\":\"x\"}]",
          "{\"id\":9,\"stamp\":\"2026-03-02 09:00:00\",\"_uuid\":\"u9\",\"name\":\"n\",\"city\":\"x\"}" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XJsonValue row = Parsed(c.row);
        ASSERT_TRUE(table->UpdateRowChanged(row));
        // Exactly one PUT to the table's path.
        EXPECT_EQ(TakeRequests(), std::vector<std::string>({ "PUT /d/42/items/kunden_t HTTP/1.1 " + std::string(c.sent) }));
        EXPECT_STREQ(row.ToJson(), c.kept);
        XJsonValue cached;
        ASSERT_TRUE(table->GetCachedRow(static_cast<DWORD>(row.Get("id").GetInt()), cached));
        EXPECT_STREQ(cached.ToJson(), c.kept);
    }
}

TEST_F(XTableWritesTest, WholeRowsGoOutStampedNowAndComeBackAsAnswered)
{
    // Id 0 marks a new row; the peer answers with id 4, the next after its row 3.
    XJsonValue row = Parsed("{\"id\":0,\"stamp\":\"2026-01-01 00:00:00\",\"name\":\"new\"}");
    ASSERT_TRUE(table->InsertRow(row));
    EXPECT_EQ(TakeRequests(), std::vector<std::string>({ "POST /d/42/items/kunden_t HTTP/1.1 [{\"id\":0,\"stamp\":\"now()\",\"name\":\"new\"}]" }));
    // The answer overwrites the id and the stamp in the caller's row.
    EXPECT_STREQ(row.ToJson(), "{\"id\":4,\"stamp\":\"2026-03-02 09:00:00\",\"name\":\"new\"}");

    XJsonValue rows = Parsed("[{\"id\":3,\"stamp\":\"x\",\"name\":\"c\"},{\"id\":4,\"name\":\"d\"}]");
    // Row 4 had no stamp, so none is sent for it, but its cached copy gets the answered stamp
    // appended after its other fields.
    ASSERT_TRUE(table->UpdateRows(rows));
    EXPECT_EQ(TakeRequests(), std::vector<std::string>({ "PUT /d/42/items/kunden_t HTTP/1.1 "
                                                         "[{\"id\":3,\"stamp\":\"now()\",\"name\":\"c\"},{\"id\":4,\"name\":\"d\"}]" }))
        << "a row without a stamp gets none";
    EXPECT_STREQ(table->m_Rows.ToJson(), "{\"3\":{\"id\":3,\"stamp\":\"2026-03-02 09:00:00\",\"name\":\"c\"},"
                                         "\"4\":{\"id\":4,\"name\":\"d\",\"stamp\":\"2026-03-02 09:00:00\"}}");
}

TEST_F(XTableWritesTest, DeleteRowsRemovesOnlyTheRowsTheDriveAnswered)
{
    // Row 5 exists only in the table, never on the peer.
    table->Upsert(Parsed("{\"id\":5}"));
    CMyDWordArray ids;
    ids.Add(3);
    ids.Add(5);
    // Reset so that the check after the delete sees the delete's own effect.
    table->m_bChanged = FALSE;
    ASSERT_TRUE(table->DeleteRows(ids));
    EXPECT_EQ(TakeRequests(), std::vector<std::string>({ "DELETE /d/42/items/kunden_t HTTP/1.1 [3,5]" }));
    EXPECT_STREQ(table->m_Rows.ToJson(), "{\"5\":{\"id\":5}}") << "the drive knew only row 3";
    EXPECT_TRUE(table->m_bChanged);

    // An empty id list returns TRUE without sending a request.
    EXPECT_TRUE(table->DeleteRows(CMyDWordArray())) << "no ids, nothing to ask";
    EXPECT_TRUE(TakeRequests().empty());

    // DeleteAll sends a DELETE with an empty body and empties the table.
    ASSERT_TRUE(table->DeleteAll());
    EXPECT_EQ(TakeRequests(), std::vector<std::string>({ "DELETE /d/42/items/kunden_t HTTP/1.1 " }));
    EXPECT_EQ(table->m_Rows.GetCount(), 0);
}

TEST_F(XTableWritesTest, WritesAreRefusedOfflineReadOnlyAndWithoutATable)
{
    // Each write builds its own input, so any of them can run against either target.
    const std::function<BOOL(XTable&)> writes[] = {
        [](XTable& t) { XJsonValue row = Parsed("{\"id\":3,\"name\":\"z\"}"); return t.UpdateRow(row); },
        [](XTable& t) { XJsonValue row = Parsed("{\"id\":0,\"name\":\"z\"}"); return t.InsertRow(row); },
        [](XTable& t) { XJsonValue row = Parsed("{\"id\":3,\"name\":\"z\"}"); return t.UpdateRowChanged(row); },
        [](XTable& t) { XJsonValue rows = Parsed("[{\"id\":3,\"name\":\"z\"}]"); return t.UpdateRows(rows); },
        [](XTable& t) { XJsonValue rows = Parsed("[{\"id\":0,\"name\":\"z\"}]"); return t.InsertRows(rows); },
        [](XTable& t) { XJsonValue rows = Parsed("[{\"id\":3,\"name\":\"z\"}]"); return t.UpdateRowsChanged(rows); },
        [](XTable& t) { return t.DeleteRow(3); },
        [](XTable& t) { return t.DeleteRows(CMyDWordArray()); },
        [](XTable& t) { return t.DeleteAll(); },
    };
    struct Case {
        const char* name;
        BOOL offline;
        BOOL readOnly;
        BOOL spare;
    };
    // Each case blocks writes in a different way: the client is offline, the table is read-only,
    // or the target is the table Find returns for a name it does not know.
    const Case cases[] = {
        { "offline", TRUE, FALSE, FALSE },
        { "read-only", FALSE, TRUE, FALSE },
        { "the spare table of an unknown type", FALSE, FALSE, TRUE },
    };
    const CString strRows = table->m_Rows.ToJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client().m_bOffline = c.offline;
        table->m_bReadOnly = c.readOnly;
        XTable& target = c.spare ? GetTableArray()->Find("unknown") : *table;
        for (size_t i = 0; i < std::size(writes); ++i) {
            SCOPED_TRACE(i);
            // Every write must report failure.
            EXPECT_FALSE(writes[i](target));
        }
        // The real table keeps its rows, and no request reaches the peer.
        EXPECT_STREQ(table->m_Rows.ToJson(), strRows);
        EXPECT_TRUE(TakeRequests().empty());
    }
    // Leaves the client online once the test ends.
    client().m_bOffline = FALSE;
}

} // namespace x_table_writes_test
} // namespace
