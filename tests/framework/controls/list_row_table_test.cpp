/*
 * Tests CListRowTable, which stores cells column by column together with an image, a value and a
 * background for each row. Sorting fills a display-order index (m_Order) and leaves the stored
 * rows in place. Sort orders for many key types are checked against a fixture printed by a Python
 * oracle script. Hand-written cases cover keys the script cannot model, such as ANSI accents and
 * sharp s. The helpers read the table in display order and rebuild it from text lists. The
 * remaining tests cover row and column bookkeeping, argument checks and type-ahead search.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/controls/list_row_table.h"
#include "tests/framework/base/invalid_arg.h"
#include "tests/support/oracle.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace list_row_table_test {
namespace {

using framework_test::ThrowsInvalidArg;

// The stored row index shown at each display position, read straight from m_Order after a sort.
std::vector<int> DisplayOrder(const CListRowTable& table)
{
    std::vector<int> order;
    for (int i = 0; i < table.GetRowCount(); ++i)
        order.push_back(static_cast<int>(table.m_Order[i]));
    return order;
}

// GetCellText takes a display position, so this yields the column as shown. A sort with tied keys
// can be checked by text without knowing the row numbers.
std::vector<std::string> DisplayTexts(const CListRowTable& table, int nColumn)
{
    std::vector<std::string> texts;
    for (int i = 0; i < table.GetRowCount(); ++i)
        texts.emplace_back(table.GetCellText(i, nColumn));
    return texts;
}

/// A table whose column `nColumn` holds the texts (the other columns empty), with row values.
void Fill(CListRowTable& table, int nColumns, int nColumn, const std::vector<std::string>& texts,
    const std::vector<int>& values = {})
{
    // Rows are added with empty text, so that only column nColumn decides a sort. Rows beyond the
    // values list get value 0.
    table.RemoveAll();
    for (int c = 0; c < nColumns; ++c)
        table.AddColumn();
    for (size_t r = 0; r < texts.size(); ++r) {
        table.AddRow("", 0, r < values.size() ? values[r] : 0);
        // The cell is written through the column array, indexed by stored row, after AddRow has
        // made room for it in every column.
        table.GetColumn(nColumn)[static_cast<INT_PTR>(r)] = texts[r].c_str();
    }
}

// Turns the fixture's comma list, such as "2,0,1", into display indices for comparison with
// DisplayOrder.
std::vector<int> ParseOrder(const std::string& list)
{
    std::vector<int> order;
    for (const std::string& field : test_support::split_fields(list, ','))
        order.push_back(std::stoi(field));
    return order;
}

// One fixture file is shared by the oracle check and the sort test that reads it.
const char* k_fixture = "list_sort_orders.tsv";

// Fails when the checked-in fixture drifts from what the oracle script now prints, so the sort
// test never runs against stale expectations.
TEST(ListRowTableTest, FixtureIsWhatTheOracleScriptPrints)
{
    EXPECT_EQ(test_support::read_file(std::string(SCRIVLO_TEST_DIR) + "/fixtures/" + k_fixture),
        test_support::oracle_output("list_sort_orders.py"));
}

// Lines are tab-separated. A "cells" line adds a value and a text to the named column. Any other
// line names a column, a sort type, a tie-break flag and the expected order. Lines are read in
// sequence, so a column's cells must come before its order lines.
TEST(ListRowTableTest, SortsEveryTypeAsPythonOrdersTheKeys)
{
    struct Column {
        std::vector<std::string> texts;
        std::vector<int> values;
    };
    std::map<std::string, Column> columns;
    int nOrders = 0;
    const std::string fixture = test_support::read_file(std::string(SCRIVLO_TEST_DIR) + "/fixtures/" + k_fixture);
    for (const std::string& line : test_support::split_lines(fixture)) {
        const std::vector<std::string> fields = test_support::split_fields(line);
        ASSERT_GE(fields.size(), 4u) << line;
        // operator[] creates an empty column the first time a name appears.
        Column& column = columns[fields[1]];
        if (fields[0] == "cells") {
            column.values.push_back(std::stoi(fields[2]));
            column.texts.push_back(fields[3]);
            continue;
        }
        ASSERT_EQ(fields.size(), 5u) << line;
        // The sort type is passed to Sort as the same number the fixture holds.
        const UINT nSortType = static_cast<UINT>(std::stoul(fields[2]));
        const BOOL bValueTieBreak = fields[3] == "1";
        SCOPED_TRACE(fields[1] + " type " + fields[2] + " value sort " + fields[3]);
        // The sorted column is the second one, so that column 0 plays no part.
        CListRowTable table;
        Fill(table, 3, 1, column.texts, column.values);
        table.Sort(1, nSortType, bValueTieBreak);
        EXPECT_EQ(DisplayOrder(table), ParseOrder(fields[4]));
        ++nOrders;
    }
    // This keeps a fixture with only cell lines, or none at all, from passing without checking
    // anything.
    EXPECT_GT(nOrders, 0) << "the fixture holds orders";
}

// Sort types appear as raw numbers; the case names say what each exercises. Example for type 4:
// "01.03.2024" has the day-of-year key 301224, while "24.12.1980" and "24.12.1990" have 1224180
// and 1224190, and the empty cell has 0. The order is therefore "", 01.03.2024, 1980, 1990. In
// "sharp s", "Straße" and "strasse" share the key "strasse" and keep their stored order, while
// "strase" sorts before both.
TEST(ListRowTableTest, KeysPythonCannotJudge)
{
    struct Case {
        const char* name;
        UINT nSortType;
        BOOL bValueTieBreak;
        std::vector<std::string> texts;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "accents spelled out, case ignored, equal keys in stored order", 0, FALSE,
            { "Zebra", "Äpfel"_ansi, "aepfel", "Apfel", "AEPFEL" }, { "Äpfel"_ansi, "aepfel", "AEPFEL", "Apfel", "Zebra" } },
        { "the same as a value sort", 0, TRUE, { "Zebra", "Äpfel"_ansi, "aepfel", "Apfel", "AEPFEL" },
            { "Äpfel"_ansi, "aepfel", "AEPFEL", "Apfel", "Zebra" } },
        { "sharp s", 0, FALSE, { "strasse", "Straße"_ansi, "strase" }, { "strase", "strasse", "Straße"_ansi } },
        { "integers: separators and letters dropped", 1, FALSE, { "10", "-3", "1.000", "abc", "EUR 12" },
            { "-3", "abc", "10", "EUR 12", "1.000" } },
        { "the day of the year first, the year only between equal days", 4, FALSE,
            { "24.12.1990", "01.03.2024", "24.12.1980", "" }, { "", "01.03.2024", "24.12.1980", "24.12.1990" } },
        { "no time is midnight in the index sort", 3, FALSE, { "08:05", "00:00", "", "23:59" },
            { "00:00", "", "08:05", "23:59" } },
        { "no time comes before midnight in the value sort", 3, TRUE, { "08:05", "00:00", "", "23:59" },
            { "", "00:00", "08:05", "23:59" } },
        { "a date column with an empty cell, descending", 6, FALSE, { "01.02.2020", "", "31.12.1999" },
            { "01.02.2020", "31.12.1999", "" } },
        { "trailing numbers: equal numbers by their texts", 7, FALSE, { "Kapitel 10", "Kapitel 9", "Anhang 9" },
            { "Anhang 9", "Kapitel 9", "Kapitel 10" } },
        { "descending reverses the text order too", 8, FALSE, { "Kapitel 10", "Anhang 9", "Kapitel 9" },
            { "Kapitel 10", "Kapitel 9", "Anhang 9" } },
        { "the value sort has no text tie-break", 7, TRUE, { "Kapitel 9", "Anhang 9", "Kapitel 10" },
            { "Kapitel 9", "Anhang 9", "Kapitel 10" } },
    };
    // Each case uses a fresh one-column table, so no earlier sort affects the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CListRowTable table;
        Fill(table, 1, 0, c.texts);
        table.Sort(0, c.nSortType, c.bValueTieBreak);
        EXPECT_EQ(DisplayTexts(table, 0), c.expected);
    }
}

// Sorting column 0 puts the "a" rows (1, 3) before the "b" rows (0, 2). Column 1 is all equal, so
// its sorts show the tie order that is used.
TEST(ListRowTableTest, EverySortStartsFromTheStoredOrder)
{
    CListRowTable table;
    Fill(table, 2, 0, { "b", "a", "b", "a" });
    for (int r = 0; r < 4; ++r)
        table.GetColumn(1)[r] = "same";
    table.Sort(0, 0, FALSE);
    ASSERT_EQ(DisplayOrder(table), (std::vector<int> { 1, 3, 0, 2 }));
    // Equal keys follow the stored rows, not the order the last sort left.
    table.Sort(1, 0, FALSE);
    EXPECT_EQ(DisplayOrder(table), (std::vector<int> { 0, 1, 2, 3 }));
    table.Sort(1, 5, FALSE);
    // Sort type 5 on equal keys gives the exact reverse of the stored order, so the descending
    // sort reverses ties as well.
    EXPECT_EQ(DisplayOrder(table), (std::vector<int> { 3, 2, 1, 0 })) << "descending reads backwards";
}

// Row 4 ("3") sorts first by its key. The "7" rows are then ordered by value read as unsigned: 0
// (row 2), 5 (row 1), 5 (row 3), then -1 as 0xFFFFFFFF (row 0). Rows 1 and 3, with equal values,
// keep their stored order.
TEST(ListRowTableTest, ValueSortsBreakTiesByTheUnsignedRowValue)
{
    CListRowTable table;
    Fill(table, 1, 0, { "7", "7", "7", "7", "3" }, { -1, 5, 0, 5 });
    // The last row was added with no value behind it: it counts as 0.
    table.m_Values.RemoveAt(4);
    table.Sort(0, 1, TRUE);
    EXPECT_EQ(DisplayOrder(table), (std::vector<int> { 4, 2, 1, 3, 0 }));
    table.Sort(0, 5, TRUE);
    // The descending sort is the exact reverse of the ascending result above.
    EXPECT_EQ(DisplayOrder(table), (std::vector<int> { 0, 3, 1, 2, 4 }));
}

// AddRow returns the stored index and stores the image plus one, so 2 becomes 3 and -1 becomes 0.
// The background belongs to the stored row and follows it through a sort.
TEST(ListRowTableTest, RowsAndColumnsAsTheListAsksForThem)
{
    CListRowTable table;
    EXPECT_TRUE(ThrowsInvalidArg([&] { table.AddRow("x", 0, 0); })) << "a row needs a column";
    ASSERT_EQ(table.AddColumn(), 0);
    EXPECT_EQ(table.AddRow("first", 2, 7), 0);
    EXPECT_EQ(table.AddRow("second", -1, 8), 1);
    ASSERT_EQ(table.AddColumn(), 1);
    EXPECT_EQ(table.GetColumn(1).GetSize(), 2) << "a new column has a cell for every row";
    EXPECT_EQ(table.m_Images.GetAt(0), 3u);
    EXPECT_EQ(table.m_Images.GetAt(1), 0u);
    EXPECT_EQ(table.m_Values.GetAt(1), 8u);
    table.m_RowBack.SetAt(1, RGB(1, 2, 3));

    // Every sort starts again from the stored order, so the text sort here does not affect the one
    // that follows.
    table.Sort(0, 0, FALSE);
    table.Sort(0, 5, FALSE); // text "first" and "second" both have key 0: read backwards
    EXPECT_EQ(table.GetCellText(0, 0), "second");
    EXPECT_EQ(table.GetRowBackground(0), RGB(1, 2, 3));
    EXPECT_EQ(table.GetRowBackground(1), 0u);
    // A display row out of range reads as empty without throwing, but a bad column throws, both in
    // GetCellText and in Sort.
    EXPECT_EQ(table.GetCellText(2, 0), "") << "a row past the end reads empty";
    EXPECT_EQ(table.GetCellText(-1, 0), "");
    EXPECT_TRUE(ThrowsInvalidArg([&] { table.GetCellText(0, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { table.Sort(2, 0, FALSE); }));

    // RemoveAllRows keeps the columns but empties the per-row arrays.
    table.RemoveAllRows();
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_TRUE(table.m_Values.IsEmpty());
}

// FindPrefix compares without regard to case, starts at display row nStart and returns the first
// match or -1 without wrapping. An empty prefix matches the start row. A start past the end, or a
// column that does not exist, gives -1 rather than throwing.
TEST(ListRowTableTest, TypeAheadFindsAPrefixFromTheStartWithoutWrapping)
{
    CListRowTable table;
    Fill(table, 1, 0, { "Meier", "mueller", "Maier", "Mueller-Lang" });
    struct Case {
        const char* text;
        int nColumn;
        int nStart;
        int expected;
    };
    const Case cases[] = {
        { "mu", 0, 0, 1 },
        { "MU", 0, 2, 3 },
        { "Mei", 0, 1, -1 },
        { "", 0, 2, 2 },
        { "m", 0, 4, -1 },
        { "m", 1, 0, -1 },
        { "Maier-", 0, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.nStart));
        EXPECT_EQ(table.FindPrefix(c.text, c.nColumn, c.nStart), c.expected);
    }
}

} // namespace

} // namespace list_row_table_test
} // namespace
