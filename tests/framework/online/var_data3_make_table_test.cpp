/*
 * Checks that VarData3::MakeTable builds a synced table from a record type. The table takes its
 * name, page size, refresh interval and read-only flag from the record. Its schema holds one
 * column for each field of the row that ToJson fills, typed by the field's JSON value.
 * CCustomerRecord supplies a row with a non-ASCII text, a number, a stamp-shaped text, a boolean,
 * a decimal and a null.
 */
#include "framework/online/var_data3.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/online/x_table.h"

namespace {
namespace var_data3_make_table_test {

/// A record type whose JSON form has a field of every kind after the base's three, and whose
/// caption differs from its table name.
class CCustomerRecord : public VarData3 {
public:
    CCustomerRecord() : VarData3(12, "kunden_t") {}
    // A caption different from the table name, so the test can show that MakeTable ignores it.
    CString GetTableName() override { return "Kunden"; }
    BOOL ToJson(XJsonValue& row) override
    {
        VarData3::ToJson(row);
        row.SetString("name", "Gr\xFC\xDF" "e");
        row.SetInt("anzahl", 3);
        // A text in the stamp's layout gives a timestamp column rather than a text column.
        row.SetString("Stamp_neu", "2026-03-02 09:00:00");
        // The boolean and the decimal 1.5 both map to int columns, and the null maps to text.
        row.Set("aktiv", XJsonValue(true));
        XJsonValue betrag;
        betrag.ParseUtf8("1.5");
        row.Set("betrag", betrag);
        row.Set("notiz", XJsonValue());
        return TRUE;
    }
};

TEST(VarData3MakeTable, TakesTheTypesSettingsAndAColumnPerFieldOfItsJsonForm)
{
    struct Case {
        DWORD dwPageSize;
        DWORD dwRefreshInterval;
        BOOL bReadOnly;
    };
    const Case cases[] = {
        {VarData3::DefaultPageSize, VarData3::DefaultRefreshInterval, FALSE},
        {250, 300000, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwPageSize);
        CCustomerRecord record;
        record.m_dwPageSize = c.dwPageSize;
        record.m_dwRefreshInterval = c.dwRefreshInterval;
        record.m_bReadOnly = c.bReadOnly;
        const std::unique_ptr<XTable> pTable = record.MakeTable();
        ASSERT_NE(pTable, nullptr);
        EXPECT_STREQ(pTable->m_strName, "kunden_t") << "the table's name, never the caption";
        EXPECT_EQ(pTable->m_dwPageSize, c.dwPageSize);
        // The table keeps the interval as an int and the record as a DWORD, so the expected value
        // is cast.
        EXPECT_EQ(pTable->m_nRefreshInterval, static_cast<int>(c.dwRefreshInterval));
        EXPECT_EQ(pTable->m_bReadOnly, c.bReadOnly);
        EXPECT_STREQ(pTable->m_Schema.ToJson(),
                     R"({"id":"id","stamp":"timestamp","_uuid":"text","name":"text","anzahl":"int",)"
                     R"("Stamp_neu":"timestamp","aktiv":"int","betrag":"int","notiz":"text"})");
        EXPECT_EQ(pTable->m_Rows.GetCount(), 0);
        EXPECT_FALSE(pTable->m_bLoaded) << "its cache is read when the tables load";
    }
}

} // namespace var_data3_make_table_test
} // namespace
