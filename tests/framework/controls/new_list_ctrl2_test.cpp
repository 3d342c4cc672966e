/*
 * Tests an extended report list view. It sorts on header clicks by each column's sort type and
 * fits column widths to the client, mirroring them into a column strip. It posts selection changes
 * and key commands to the parent, shows context menus in classic and flat styles, and builds image
 * lists from bitmaps. QueueSpyParent tells messages that came through the queue from those sent
 * straight to it, since the list is expected to post its notifications. Tests that need real input
 * queue headless script steps and run them inside the parent's modal loop through RunScript.
 * TearDown restores the global UI style that some tests change.
 */
#include "framework/controls/new_list_ctrl2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "framework/controls/column_wnd.h"
#include "framework/controls/frame_menu_host.h"
#include "framework/controls/list_cell_source.h"
#include "framework/controls/list_messages.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/theme_tables.h"
#include "platform/win32/base/ansi_literal.h"
#include "resources/resource.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/headless/parent_window_test.h"
#include "tests/support/oracle.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace new_list_ctrl2_test {
namespace script = platform::user::script;

namespace {

constexpr UINT kListId = 1170;
constexpr UINT kStripId = 1171;
constexpr UINT kCopy = 0x9001;
constexpr UINT kPaste = 0x9002;
constexpr UINT kDelete = 0x9003;
constexpr UINT kEnter = 0x9004;
constexpr UINT kRefresh = 0x9005;

// One received message. The defaulted equality lets vectors of them be compared directly.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Received&) const = default;
};

// Prints wParam as signed, so a -1 item index shows as -1 in failure messages.
std::ostream& operator<<(std::ostream& os, const Received& r)
{
    return os << "{" << r.message << ", " << static_cast<INT_PTR>(r.wParam) << ", " << r.lParam << "}";
}

/// A parent that tells what came through the queue (seen by the loop's pre-translation walk)
/// from what was sent to it.
class QueueSpyParent : public CWnd {
public:
    std::vector<Received> m_Posted;
    std::vector<Received> m_Sent;

    void Clear()
    {
        m_Posted.clear();
        m_Sent.clear();
    }
    /// The WM_COMMANDs received either way, posted first.
    std::vector<Received> Commands() const
    {
        std::vector<Received> commands;
        for (const auto* pList : {&m_Posted, &m_Sent}) {
            for (const Received& r : *pList) {
                if (r.message == WM_COMMAND)
                    commands.push_back(r);
            }
        }
        return commands;
    }

    // Only messages the loop pulls from the queue pass through here. The flag tells the WindowProc
    // call that follows for the same message not to count it as sent.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->hwnd == m_hWnd && IsWatched(pMsg->message)) {
            m_Posted.push_back({pMsg->message, pMsg->wParam, pMsg->lParam});
            m_bDispatchingPosted = true;
        }
        return CWnd::PreTranslateMessage(pMsg);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The flag is cleared on every watched message, so a message sent after a posted one is
        // still recorded as sent.
        if (IsWatched(message) && !m_bDispatchingPosted)
            m_Sent.push_back({message, wParam, lParam});
        if (IsWatched(message))
            m_bDispatchingPosted = false;
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    static bool IsWatched(UINT message)
    {
        return message == WM_COMMAND || message == UM_LISTSELCHANGE || message == UM_LISTSTATECHANGE;
    }
    bool m_bDispatchingPosted = false;
};

class NewListCtrl2Test : public ParentWindowTest<QueueSpyParent> {
protected:
    void SetUp() override
    {
        ParentWindowTest::SetUp();
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, kListId));
        Pump();
    }
    void TearDown() override
    {
        ThemeMetrics[THEME_METRIC_UI_STYLE] = m_nSavedUiStyle;
        list.DestroyWindow();
        ParentWindowTest::TearDown();
    }

    /// Runs the script steps queued so far inside the parent's loop.
    void RunScript()
    {
        // The last step ends the modal loop, so RunModalLoop returns once every queued step has
        // run.
        script::then([this] { parent.EndModalLoop(0); });
        parent.RunModalLoop();
    }

    /// The messages waiting in the parent's queue, taken out.
    std::vector<Received> TakeQueued()
    {
        std::vector<Received> queued;
        MSG msg;
        // Only messages numbered UM_LISTSELCHANGE through UM_LISTSTATECHANGE are taken out. Other
        // queued messages stay.
        while (PeekMessageA(&msg, parent.m_hWnd, UM_LISTSELCHANGE, UM_LISTSTATECHANGE, PM_REMOVE))
            queued.push_back({msg.message, msg.wParam, msg.lParam});
        return queued;
    }

    /// One column of the cells, each row's item data its stored index.
    void FillColumn(const std::vector<const char*>& cells, int nSortType)
    {
        list.DeleteAllItems();
        list.SetColumnCount(1);
        list.SetColumnHeader(0, "Spalte");
        list.SetColumnWidth(0, 120);
        for (const char* pszCell : cells) {
            // Each row's data is its insert index, so Order shows the permutation a sort made.
            const int nRow = list.InsertRow(pszCell, 0);
            list.SetItemData(nRow, static_cast<DWORD_PTR>(nRow));
        }
        // The sort type is set after the header, because setting a header resets the type to text.
        list.m_SortTypes[0] = nSortType;
    }

    /// Clicks the header of column 0 as the user does.
    void ClickFirstHeader()
    {
        CRect rcItem;
        ASSERT_TRUE(list.GetHeaderCtrl()->GetItemRect(0, &rcItem));
        // A real click on the header runs the list's own header notification path rather than a
        // direct sort call.
        script::click(list.GetHeaderCtrl()->m_hWnd, rcItem.CenterPoint());
        RunScript();
    }

    /// The stored indices in display order.
    std::vector<int> Order()
    {
        std::vector<int> order;
        for (int i = 0; i < list.GetItemCount(); ++i)
            order.push_back(static_cast<int>(list.GetItemData(i)));
        return order;
    }

    CNewListCtrl2 list;
    int m_nSavedUiStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
};

TEST_F(NewListCtrl2Test, HeaderClickSortsByTheColumnTypeInItsOwnDirection)
{
    struct Case {
        const char* what;
        int type;
        std::vector<const char*> cells;
        std::vector<int> order;
        bool tiesByDescendingRow = false;
    };
    const std::vector<const char*> integers = {"1.234", "12", "-5", "1,234", "EUR 12", "1234", "abc"};
    const std::vector<const char*> times = {"12:30", "", "00:00", "09:15"};
    const std::vector<const char*> trailing = {"Kapitel 10", "Anhang 2", "Kapitel 2", "anhang 2"};
    const std::vector<const char*> dateTimes = {"", "01.02.2020 10:00", "01.02.2020 09:00", "31.01.2020 23:00"};
    // For integers, -5 comes first. "EUR 12" and "abc" follow in row order, then 12, then the
    // three equal forms of 1234 in row order. Descending types reverse ties by row as well, which
    // the flag marks.
    const Case cases[] = {
        // Separators vanish, so 1.234, 1,234 and 1234 are equal; "EUR 12" holds no number.
        {"integer", LIST_SORT_INTEGER, integers, {2, 4, 6, 1, 0, 3, 5}},
        {"integer descending", LIST_SORT_INTEGER_DOWN, integers, {5, 3, 0, 1, 6, 4, 2}, true},
        {"date", LIST_SORT_DATE, {"03.04.2020", "", "01.01.1999", "15.12.2020", "03.04.2020"}, {1, 2, 0, 4, 3}},
        {"date descending", LIST_SORT_DATE_DOWN, {"03.04.2020", "", "01.01.1999", "15.12.2020", "03.04.2020"},
         {3, 4, 0, 2, 1}, true},
        // No time comes before midnight.
        {"time", LIST_SORT_TIME, times, {1, 2, 3, 0}},
        {"time descending", LIST_SORT_TIME_DOWN, times, {0, 3, 2, 1}, true},
        // The year does not count: the two Christmas dates keep their row order.
        {"day of year", LIST_SORT_DAY_OF_YEAR, {"24.12.1990", "01.01.2020", "24.12.1950", "05.03.2000"}, {1, 3, 0, 2}},
        // Equal numbers by the whole texts, capitals first, in both directions.
        {"trailing number", LIST_SORT_TRAILING_NUMBER, trailing, {1, 2, 3, 0}},
        {"trailing number descending", LIST_SORT_TRAILING_NUMBER_DOWN, trailing, {0, 1, 2, 3}},
        // An empty cell last, then first.
        {"date and time", LIST_SORT_DATE_TIME, dateTimes, {3, 2, 1, 0}},
        {"date and time descending", LIST_SORT_DATE_TIME_DOWN, dateTimes, {0, 1, 2, 3}},
        {"unknown type", 42, {"b", "c", "a"}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillColumn(c.cells, c.type);
        ClickFirstHeader();
        EXPECT_EQ(Order(), c.order);
        // A second click sorts the same way: the direction belongs to the type. (Where equal
        // keys go by descending row, the rows of the first sort reverse them again.)
        if (!c.tiesByDescendingRow) {
            ClickFirstHeader();
            EXPECT_EQ(Order(), c.order);
        }
    }
}

std::string ReadFixture(const char* pszName)
{
    return test_support::read_file(std::string(SCRIVLO_TEST_DIR) + "/fixtures/" + pszName);
}

TEST_F(NewListCtrl2Test, HeaderClickOrdersAreWhatTheOracleScriptPrints)
{
    // The stored fixture must equal what the oracle script prints now, so the two cannot drift
    // apart.
    EXPECT_EQ(ReadFixture("report_sort_orders.tsv"), test_support::oracle_output("report_sort_orders.py"));
}

TEST_F(NewListCtrl2Test, HeaderClickSortsTheSharedCellsAsPythonOrdersTheKeys)
{
    // The cells are the row table's; the orders are the header click's own.
    std::map<std::string, std::vector<std::string>> columns;
    for (const std::string& line : test_support::split_lines(ReadFixture("list_sort_orders.tsv"))) {
        const std::vector<std::string> fields = test_support::split_fields(line);
        // Only four-field "cells" lines hold cells. Field 1 names the column and field 3 is one
        // cell, in row order.
        if (fields.size() == 4 && fields[0] == "cells")
            columns[fields[1]].push_back(fields[3]);
    }
    int nOrders = 0;
    for (const std::string& line : test_support::split_lines(ReadFixture("report_sort_orders.tsv"))) {
        const std::vector<std::string> fields = test_support::split_fields(line);
        ASSERT_EQ(fields.size(), 4U) << line;
        SCOPED_TRACE(fields[1] + " type " + fields[2]);
        std::vector<const char*> cells;
        for (const std::string& cell : columns[fields[1]])
            cells.push_back(cell.c_str());
        FillColumn(cells, std::stoi(fields[2]));
        ClickFirstHeader();
        std::vector<int> expected;
        // The expected order is a comma-separated list of stored row indices.
        for (const std::string& field : test_support::split_fields(fields[3], ','))
            expected.push_back(std::stoi(field));
        EXPECT_EQ(Order(), expected);
        ++nOrders;
    }
    // This fails if the fixture held no orders, so an empty fixture cannot pass.
    EXPECT_GT(nOrders, 0) << "the fixture holds orders";
}

TEST_F(NewListCtrl2Test, TextSortSpellsOutAccentsAndIgnoresCase)
{
    // "Äpfel", "AEPFEL" and "aepfel" compare equal once Ä is spelled "Ae" and case is ignored.
    // Their order among themselves is left open, so it is sorted before being checked.
    FillColumn({"b", "Äpfel"_ansi, "AEPFEL", "Zebra", "a", "aepfel"}, LIST_SORT_TEXT);
    ClickFirstHeader();
    std::vector<CString> texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
        texts.push_back(list.GetCellText(i, 0));
    ASSERT_EQ(texts.size(), 6U);
    EXPECT_EQ(texts[0], "a");
    std::vector<CString> equal(texts.begin() + 1, texts.begin() + 4);
    std::sort(equal.begin(), equal.end());
    EXPECT_EQ(equal, (std::vector<CString> {"AEPFEL", "aepfel", "Äpfel"_ansi}));
    EXPECT_EQ(texts[4], "b");
    EXPECT_EQ(texts[5], "Zebra");
}

TEST_F(NewListCtrl2Test, EqualKeysFollowTheStableFlag)
{
    // Without the flag equal keys compare equal, so the layer's stable sort keeps the stored
    // order even where the type reads the rows backwards.
    FillColumn({"7", "3", "7", "7"}, LIST_SORT_INTEGER_DOWN);
    list.m_bStableSort = FALSE;
    ClickFirstHeader();
    EXPECT_EQ(Order(), (std::vector<int> {0, 2, 3, 1}));
    FillColumn({"7", "3", "7", "7"}, LIST_SORT_INTEGER_DOWN);
    list.m_bStableSort = TRUE;
    ClickFirstHeader();
    // With the flag, the three equal sevens come by descending row, 3, 2, 0, before the 3 in row
    // 1.
    EXPECT_EQ(Order(), (std::vector<int> {3, 2, 0, 1}));
}

TEST_F(NewListCtrl2Test, SettingAHeaderMakesTheColumnSortAsText)
{
    FillColumn({"9.1.2020", "10.1.2019"}, LIST_SORT_DATE);
    list.SetColumnHeader(0, "Datum");
    EXPECT_EQ(list.m_SortTypes[0], LIST_SORT_TEXT);
    ClickFirstHeader();
    // As text, "10.1.2019" comes before "9.1.2020", which shows the date type was replaced.
    EXPECT_EQ(Order(), (std::vector<int> {1, 0}));
}

TEST_F(NewListCtrl2Test, HeadersReadBackShortenedToEightyCharacters)
{
    list.SetColumnCount(2);
    list.SetColumnHeader(1, CString('x', 100));
    // A 100-character header reads back as its first 80 characters.
    EXPECT_EQ(list.GetColumnHeader(1), CString('x', 80));
}

TEST_F(NewListCtrl2Test, AListWithoutColumnsSortsItsItemTextsWithoutCase)
{
    for (const char* pszText : {"b", "A", "c", "a"}) {
        const int nRow = list.InsertRow(pszText, 0);
        list.SetItemData(nRow, static_cast<DWORD_PTR>(nRow));
    }
    list.SortByFirstColumn();
    // "A" and "a" are equal without case, so they keep row order 1, 3 ahead of "b" (0) and "c"
    // (2).
    EXPECT_EQ(Order(), (std::vector<int> {1, 3, 0, 2}));
}

// An appended row carries what InsertRow, SetItemData and SetCheck would give it, in a list with
// or without check squares, after rows that are already there.
TEST_F(NewListCtrl2Test, AppendedRowsMatchRowsBuiltCallByCall)
{
    for (const BOOL bCheckBoxes : {FALSE, TRUE}) {
        SCOPED_TRACE(bCheckBoxes);
        list.DeleteAllItems();
        list.SetExtendedStyle(bCheckBoxes ? LVS_EX_CHECKBOXES : 0);
        const int nFirst = list.InsertRow("built", 2);
        list.SetItemData(nFirst, 7);
        if (bCheckBoxes)
            list.SetCheck(nFirst, TRUE);
        // AppendRow returns the new row's index. Row 1 is built to match the row made call by
        // call.
        EXPECT_EQ(list.AppendRow("marked", 2, 7, bCheckBoxes), 1);
        EXPECT_EQ(list.AppendRow("plain", 3, 0xFFFFFFFF, FALSE), 2);
        EXPECT_EQ(list.GetItemState(1, LVIS_STATEIMAGEMASK), list.GetItemState(nFirst, LVIS_STATEIMAGEMASK));
        EXPECT_EQ(list.GetItemText(1, 0), "marked");
        EXPECT_EQ(list.GetRowImage(1), list.GetRowImage(nFirst));
        EXPECT_EQ(list.GetItemData(1), list.GetItemData(nFirst));
        EXPECT_EQ(list.GetCheck(1), list.GetCheck(nFirst));
        EXPECT_EQ(list.GetItemText(2, 0), "plain");
        EXPECT_EQ(list.GetRowImage(2), 3);
        EXPECT_EQ(list.GetItemData(2), 0xFFFFFFFFU);
        // An unchecked row in a list with check squares has state image 1. Without check squares
        // it has none.
        EXPECT_EQ(list.GetItemState(2, LVIS_STATEIMAGEMASK), bCheckBoxes ? INDEXTOSTATEIMAGEMASK(1) : 0U);
    }
}

/// Texts by item data and column, "data/column"; null for item data 3 and for column 2.
class TestCellSource : public IListCellSource {
public:
    LPCSTR GetCellSource(DWORD_PTR nData, int /*nRow*/, int nColumn) const override
    {
        // Null tells the list the source does not know the cell, so the list view's text is used.
        if (nData == 3 || nColumn == 2)
            return nullptr;
        m_Answers.push_back(std::to_string(nData) + "/" + std::to_string(nColumn));
        return m_Answers.back().c_str();
    }
    /// Every answer stays valid for the whole test.
    mutable std::deque<std::string> m_Answers;
};

// A callback row's cells come from the owner's texts where the owner knows its item data; the
// rest, and stored rows, from the list view: a sort by either column reads the same texts.
TEST_F(NewListCtrl2Test, CallbackCellsAreReadFromTheOwnersTextsWhereItKnowsTheRow)
{
    TestCellSource source;
    list.SetColumnCount(3);
    list.m_pCellSource = &source;
    list.AppendRow(LPSTR_TEXTCALLBACK, 0, 2, FALSE);
    // Item data 3 makes the source answer null, so this row's cells come from the list view.
    list.AppendRow("stored", 0, 3, FALSE);
    list.SetCellText(1, 1, "stored 0");
    list.AppendRow(LPSTR_TEXTCALLBACK, 0, 1, FALSE);
    const auto rows = [&] {
        std::vector<std::vector<std::string>> texts;
        for (int nRow = 0; nRow < list.GetItemCount(); ++nRow)
            texts.push_back({test_support::std_string(list.GetCellText(nRow, 0)),
                             test_support::std_string(list.GetCellText(nRow, 1)),
                             test_support::std_string(list.GetCellText(nRow, 2))});
        return texts;
    };
    // Column 2 is the list view's: its parent here answers nothing for a callback cell.
    const std::vector<std::vector<std::string>> expected = {
        {"2/0", "2/1", ""}, {"stored", "stored 0", ""}, {"1/0", "1/1", ""},
    };
    EXPECT_EQ(rows(), expected);
    // By column 0: "1/0" < "2/0" < "stored".
    list.SortByFirstColumn();
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>> {expected[2], expected[0], expected[1]}));
    list.m_nSortColumn = 1;
    list.m_SortTypes[1] = LIST_SORT_TRAILING_NUMBER;
    // By trailing number on column 1: "stored 0" (0) comes first. "1/1" and "2/1" both end in 1
    // and fall back to the whole text.
    list.SortBySortColumn();
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>> {expected[1], expected[2], expected[0]}));
    list.m_pCellSource = nullptr;
    EXPECT_EQ(test_support::std_string(list.GetCellText(0, 0)), "stored");
    // Without a source, a callback cell comes from the list view, whose parent here answers
    // nothing, so it reads empty. The stored row keeps its text.
    EXPECT_EQ(test_support::std_string(list.GetCellText(1, 0)), "");
}

TEST_F(NewListCtrl2Test, DateTimeCellsWithoutBothPartsStillGiveEveryRowOnce)
{
    // Such a cell equals everything, which is no ordering; the sort must still end with each
    // row exactly once.
    std::vector<const char*> cells;
    const char* const pool[] = {"01.02.2020", "", "03.03.2021 10:00", "x", "01.01.2000 00:00", "12:00"};
    for (int i = 0; i < 600; ++i)
        cells.push_back(pool[(i * 7 + i / 5) % 6]);
    for (int nType : {LIST_SORT_DATE_TIME, LIST_SORT_DATE_TIME_DOWN}) {
        FillColumn(cells, nType);
        list.SortByFirstColumn();
        std::vector<int> order = Order();
        // After sorting the returned indices, they must be exactly 0..599, so no row was lost or
        // doubled.
        std::sort(order.begin(), order.end());
        for (int i = 0; i < static_cast<int>(order.size()); ++i)
            ASSERT_EQ(order[static_cast<size_t>(i)], i);
    }
}

TEST_F(NewListCtrl2Test, FittingSharesTheSpareWidthOrGivesItToTheStretchColumn)
{
    struct Case {
        const char* what;
        std::vector<int> natural;
        int stretch;
        std::vector<int> fitted;
    };
    // A client of 500 less the 17 of the scroll bar leaves 483.
    const Case cases[] = {
        {"scaled", {100, 100, 100}, -1, {161, 161, 161}},
        {"stretched", {100, 100, 100}, 1, {100, 281, 100}},
        {"too wide", {200, 200, 200}, 1, {200, 200, 200}},
        {"exactly the width", {183, 300}, -1, {183, 300}},
    };
    CColumnWnd strip;
    list.m_pColumnWnd = &strip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.SetColumnCount(static_cast<int>(c.natural.size()));
        list.m_Widths = c.natural;
        list.m_nStretchColumn = c.stretch;
        // A nonzero strip offset shows that fitting resets it to 0.
        strip.m_nOffset = 40;
        // The client size is passed in explicitly, here 500 x 100.
        list.FitColumnsToClient(500, 100);
        for (int i = 0; i < static_cast<int>(c.fitted.size()); ++i) {
            EXPECT_EQ(list.GetColumnWidth(i), c.fitted[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(strip.GetColumnWidth(i), c.fitted[static_cast<size_t>(i)]) << i;
        }
        EXPECT_EQ(strip.m_nOffset, 0);
    }
    list.m_pColumnWnd = nullptr;
}

TEST_F(NewListCtrl2Test, CharacterWidthsUseAQuarterOfFourDigits)
{
    list.SetColumnCount(2);
    list.m_bCheckBoxes = TRUE;
    const int chars[] = {10, 3};
    list.SetColumnWidthsInChars(-1, chars);
    const int nChar = list.GetStringWidth("0000") / 4;
    // A character is a quarter of the width of "0000". With check squares, column 0 gets 50 extra
    // pixels and other columns 14. A -1 first argument leaves no stretch column.
    EXPECT_EQ(list.m_Widths, (std::vector<int> {nChar * 10 + 30 + 20, nChar * 3 + 14}));
    EXPECT_EQ(list.m_nStretchColumn, -1);
}

TEST_F(NewListCtrl2Test, ADividerDragEndsFittingAndTheStripTakesTheDraggedWidths)
{
    CColumnWnd strip;
    list.m_pColumnWnd = &strip;
    list.SetColumnCount(2);
    list.m_Widths = {100, 100};
    list.FitColumnsToClient(500, 100);
    // Two 100-pixel columns scaled to 483: 100 * 483 / 200 = 241.
    ASSERT_EQ(list.GetColumnWidth(0), 241);

    const auto notify = [&](UINT nCode) {
        NMHEADERA header {};
        header.hdr.hwndFrom = list.GetHeaderCtrl()->m_hWnd;
        header.hdr.idFrom = 0;
        header.hdr.code = nCode;
        list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    };
    // Starting a divider drag turns fitting off. Ending it copies the current widths into the
    // strip.
    notify(HDN_BEGINTRACKA);
    list.SetColumnWidth(0, 150);
    notify(HDN_ENDTRACKA);
    EXPECT_EQ(strip.GetColumnWidth(0), 150);
    EXPECT_EQ(strip.GetColumnWidth(1), 241);

    list.MoveWindow(0, 0, 380, 250);
    Pump();
    // After the drag, a refit at the new size keeps both dragged widths, so fitting stays off.
    list.FitColumnsToClient(-1, -1);
    EXPECT_EQ(list.GetColumnWidth(0), 150);
    EXPECT_EQ(list.GetColumnWidth(1), 241);
    list.m_pColumnWnd = nullptr;
}

TEST_F(NewListCtrl2Test, RelayoutIsPostedOnlyWhenTheWindowRectangleChanged)
{
    const auto takeRelayouts = [&] {
        int nCount = 0;
        MSG msg;
        while (PeekMessageA(&msg, list.m_hWnd, UM_LISTRELAYOUT, UM_LISTRELAYOUT, PM_REMOVE))
            ++nCount;
        return nCount;
    };
    // Drains any relayout left from creation, so each count starts at zero.
    takeRelayouts();
    list.MoveWindow(0, 0, 320, 200);
    EXPECT_EQ(takeRelayouts(), 1);
    // A WM_SIZE alone, with the window rect unchanged, posts no relayout.
    list.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(316, 196));
    EXPECT_EQ(takeRelayouts(), 0);
    list.MoveWindow(5, 0, 320, 200); // moved, not resized: no WM_SIZE comes at all
    list.MoveWindow(5, 0, 330, 200);
    EXPECT_EQ(takeRelayouts(), 1);
}

TEST_F(NewListCtrl2Test, ResizingRefitsTheColumnsOnceTheRelayoutArrives)
{
    list.SetColumnCount(3);
    list.m_Widths = {100, 100, 100};
    list.MoveWindow(0, 0, 400, 200);
    CRect rcClient;
    list.GetClientRect(&rcClient);
    ASSERT_EQ(rcClient.Width(), 400);
    // Columns are not refitted during the resize itself, only when the posted relayout is handled.
    EXPECT_EQ(list.GetColumnWidth(0), 0); // not before the posted message
    Pump();
    // 400 less the 17 of the scroll bar, shared out: 100 * 383 / 300.
    EXPECT_EQ(list.GetColumnWidth(0), 127);
    EXPECT_EQ(list.GetColumnWidth(2), 127);
}

TEST_F(NewListCtrl2Test, SelectionChangesArePostedItemByItem)
{
    for (const char* pszText : {"a", "b", "c"})
        list.InsertRow(pszText, 0);
    TakeQueued();
    const LPARAM id = kListId;
    // Each notice carries the item index in wParam, -1 for no selection, and the list's ID in
    // lParam.
    const auto sel = [&](int nItem) { return Received {UM_LISTSELCHANGE, static_cast<WPARAM>(nItem), id}; };
    const auto state = [&](int nItem) { return Received {UM_LISTSTATECHANGE, static_cast<WPARAM>(nItem), id}; };

    list.SelectOnly(1);
    EXPECT_EQ(TakeQueued(), (std::vector<Received> {sel(1), state(1)}));
    list.SelectOnly(2);
    // Moving the selection posts the deselection (no selection, state of 1) before the new
    // selection and its state.
    EXPECT_EQ(TakeQueued(), (std::vector<Received> {sel(-1), state(1), sel(2), state(2)}));
    // An index past the end changes nothing and posts nothing, so row 2 stays selected.
    list.SelectOnly(3); // past the end
    EXPECT_EQ(TakeQueued(), std::vector<Received> {});
    EXPECT_EQ(list.GetSelectedCount(), 1U);
    list.SelectOnly(-1);
    EXPECT_EQ(TakeQueued(), (std::vector<Received> {sel(-1), state(2)}));
    EXPECT_EQ(list.GetSelectedCount(), 0U);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), -1);
    // Every notice was posted; none was sent.
    EXPECT_TRUE(parent.m_Sent.empty());
}

TEST_F(NewListCtrl2Test, NextSelectedWalksTheSelection)
{
    for (const char* pszText : {"a", "b", "c", "d"})
        list.InsertRow(pszText, 0);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    struct Case {
        int start;
        int result;
        int after;
    };
    // GetNextSelected returns the next selected row after the position and stores it there. With
    // no further selected row it returns -1 and leaves the position as it was.
    for (const Case c : {Case {-1, 1, 1}, Case {1, 3, 3}, Case {2, 3, 3}, Case {3, -1, 3}, Case {7, -1, 7}}) {
        int nPos = c.start;
        EXPECT_EQ(list.GetNextSelected(&nPos), c.result) << c.start;
        EXPECT_EQ(nPos, c.after) << c.start;
    }
    // A null position searches from the start.
    EXPECT_EQ(list.GetNextSelected(nullptr), 1);
}

TEST_F(NewListCtrl2Test, TheWheelScrollsOnlyOverTheClientAndRowsAreBroughtIntoView)
{
    list.SetColumnCount(1);
    list.SetColumnWidth(0, 200);
    for (int i = 0; i < 100; ++i)
        list.InsertRow("Zeile", 0);
    CRect rcWindow;
    list.GetWindowRect(&rcWindow);
    // A wheel message whose cursor lies outside the client (it reached the list another way) is
    // swallowed.
    list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA * 3), MAKELPARAM(rcWindow.right + 20, rcWindow.top + 20));
    EXPECT_EQ(list.GetTopIndex(), 0);
    // Inside the client the same wheel message scrolls.
    list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA * 3), MAKELPARAM(rcWindow.left + 20, rcWindow.top + 40));
    EXPECT_GT(list.GetTopIndex(), 0);

    struct Case {
        int row;
        BOOL select;
        int selected; ///< the only selected row afterwards, -1 for the selection left alone
    };
    // Selecting row 80 brings it into view and makes it the only selection. Row 2 without
    // selecting only scrolls. Rows 100 and -1 are out of range and leave row 80 selected.
    for (const Case c : {Case {80, TRUE, 80}, Case {2, FALSE, 80}, Case {100, TRUE, 80}, Case {-1, TRUE, 80}}) {
        SCOPED_TRACE(c.row);
        list.EnsureRowVisible(c.row, c.select);
        if (c.row >= 0 && c.row < 100) {
            EXPECT_GE(c.row, list.GetTopIndex());
            EXPECT_LT(c.row, list.GetTopIndex() + list.GetCountPerPage());
        }
        EXPECT_EQ(list.GetSelectedCount(), 1U);
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), c.selected);
    }
}

TEST_F(NewListCtrl2Test, ImageListsAreCutFromBitmapsAndReplaceEachOther)
{
    // The small list is cut from a bitmap holding two images.
    CImageList* pSmall = list.SetSmallImageList(IDB_HELP_PANE_BUTTONS);
    ASSERT_NE(pSmall, nullptr);
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), pSmall);
    EXPECT_EQ(pSmall->GetImageCount(), 2);

    // Resampled to the asked height: a 64 x 32 bitmap gives one 32 x 16 image.
    list.SetLargeImageList(IDB_TEST_WIDE_RED, 32, 16);
    CImageList* pLarge = list.GetImageList(LVSIL_NORMAL);
    ASSERT_NE(pLarge, nullptr);
    EXPECT_EQ(pLarge->GetImageCount(), 1);
    IMAGEINFO info {};
    ASSERT_TRUE(pLarge->GetImageInfo(0, &info));
    EXPECT_EQ(CRect(info.rcImage).Size(), CSize(32, 16));
    // The list owns one image list: the small one it replaced is off the view.
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), nullptr);

    // ID 0 clears the small list and returns null.
    EXPECT_EQ(list.SetSmallImageList(0), nullptr);
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), nullptr);
}

TEST_F(NewListCtrl2Test, KeysWithACommandArePostedToTheParentAndOthersReachTheList)
{
    list.InsertRow("a", 0);
    list.InsertRow("b", 0);
    // The key table maps F5 to kRefresh. It applies only without modifiers, since Ctrl+F5 posts
    // nothing.
    list.m_KeyCommands.m_Keys.Add(VK_F5);
    list.m_KeyCommands.m_Commands.Add(kRefresh);
    struct Case {
        const char* what;
        UINT vk;
        script::Modifiers modifiers;
        bool commandsSet;
        UINT posted; ///< 0: nothing posted
    };
    // Delete, Enter, copy and paste keys post their command, with lParam 0, only when the command
    // is set. A zero command posts nothing. The repeated F5 case checks that the second lookup
    // gives the same command.
    const Case cases[] = {
        {"Delete", VK_DELETE, {}, true, kDelete},
        {"Enter", VK_RETURN, {}, true, kEnter},
        {"Ctrl+C", 'C', {.control = true}, true, kCopy},
        {"Ctrl+Insert", VK_INSERT, {.control = true}, true, kCopy},
        {"Ctrl+V", 'V', {.control = true}, true, kPaste},
        {"Shift+Insert", VK_INSERT, {.shift = true}, true, kPaste},
        {"table key", VK_F5, {}, true, kRefresh},
        {"table key again, from the cache", VK_F5, {}, true, kRefresh},
        {"table key with Ctrl", VK_F5, {.control = true}, true, 0},
        {"Delete without a command", VK_DELETE, {}, false, 0},
        {"Ctrl+C without a command", 'C', {.control = true}, false, 0},
        {"Ctrl+Insert without a command", VK_INSERT, {.control = true}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.m_nDeleteCommand = c.commandsSet ? kDelete : 0;
        list.m_nEnterCommand = c.commandsSet ? kEnter : 0;
        list.m_nCopyCommand = c.commandsSet ? kCopy : 0;
        list.m_nPasteCommand = c.commandsSet ? kPaste : 0;
        // One selected row and keyboard focus let the keys reach the list.
        list.SelectOnly(0);
        list.SetFocus();
        parent.Clear();
        script::press_key(c.vk, c.modifiers);
        RunScript();
        if (c.posted != 0)
            EXPECT_EQ(parent.Commands(), (std::vector<Received> {{WM_COMMAND, c.posted, 0}}));
        else
            EXPECT_TRUE(parent.Commands().empty());
        EXPECT_TRUE(parent.m_Sent.empty());
    }
    // A key the list view knows reaches it when no command takes it.
    list.m_KeyCommands.m_Keys.Add(VK_DOWN);
    // Command 0 for VK_DOWN means no command, so the key reaches the list view and focus moves to
    // row 1.
    list.m_KeyCommands.m_Commands.Add(0);
    list.SelectOnly(0);
    script::press_key(VK_DOWN);
    RunScript();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
}

TEST_F(NewListCtrl2Test, RightClickMenuSendsItsCommandToTheTarget)
{
    list.SetColumnCount(1);
    list.SetColumnWidth(0, 200);
    for (const char* pszText : {"a", "b", "c"})
        list.InsertRow(pszText, 0);
    CRect rcRow;
    list.GetItemRect(2, &rcRow, LVIR_BOUNDS);

    // Without a menu a right click shows nothing and sends nothing.
    parent.Clear();
    // With no menu ID a right click posts no command.
    script::click(list.m_hWnd, rcRow.CenterPoint(), script::MouseButton::Right);
    RunScript();
    EXPECT_TRUE(parent.Commands().empty());

    list.m_nMenuId = IDR_TEST_LIST_MENU;
    for (int nStyle : {THEME_UI_CLASSIC, THEME_UI_METRO}) {
        SCOPED_TRACE(nStyle);
        ThemeMetrics[THEME_METRIC_UI_STYLE] = nStyle;
        // Rows 0 and 2 stay selected; the click on row 2 only moves the mark there.
        list.SelectOnly(0);
        list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        list.SetSelectionMark(0);
        parent.Clear();
        script::click(list.m_hWnd, rcRow.CenterPoint(), script::MouseButton::Right);
        script::choose_menu_item(ID_TEST_LIST_REMOVE);
        RunScript();
        EXPECT_EQ(list.GetSelectionMark(), 2);
        EXPECT_EQ(list.GetSelectedCount(), 2U);
        EXPECT_EQ(parent.Commands(), (std::vector<Received> {{WM_COMMAND, ID_TEST_LIST_REMOVE, 0}}));
        // No flat menu stays active after the command.
        EXPECT_EQ(g_ActiveMetroMenu, nullptr);
    }
}

/// A menu target that greys its Remove command and counts the commands it receives.
class GreyingTarget : public CWnd {
public:
    std::vector<WPARAM> m_Commands;

protected:
    // Records every WM_COMMAND that reaches the window.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            m_Commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Greys the Remove item through the update-UI route.
    afx_msg void OnUpdateRemove(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GreyingTarget, CWnd)
    ON_UPDATE_COMMAND_UI(ID_TEST_LIST_REMOVE, &GreyingTarget::OnUpdateRemove)
END_MESSAGE_MAP()

TEST_F(NewListCtrl2Test, FlatMenuTakesItsStatesFromTheTargetUnlessTheFramePreparesIt)
{
    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO;
    GreyingTarget target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_CHILD, 0, 250, 10, 10, parent.m_hWnd, nullptr));
    list.SetColumnCount(1);
    list.SetColumnWidth(0, 200);
    list.InsertRow("a", 0);
    list.m_nMenuId = IDR_TEST_LIST_MENU;
    list.m_pMenuTarget = &target;
    CRect rcRow;
    list.GetItemRect(0, &rcRow, LVIR_BOUNDS);
    // A greyed item is only highlighted; the menu is then closed without a command.
    for (BOOL bFrameMenu : {FALSE, TRUE}) {
        SCOPED_TRACE(bFrameMenu);
        list.m_bFrameMenu = bFrameMenu;
        target.m_Commands.clear();
        script::click(list.m_hWnd, rcRow.CenterPoint(), script::MouseButton::Right);
        script::choose_menu_item(ID_TEST_LIST_REMOVE);
        // The greyed item cannot be chosen, so the menu is dismissed instead.
        if (!bFrameMenu)
            script::dismiss_menu();
        RunScript();
        // With m_bFrameMenu set, the target's greying is not applied, so Remove is chosen and
        // arrives.
        EXPECT_EQ(target.m_Commands, bFrameMenu ? std::vector<WPARAM> {ID_TEST_LIST_REMOVE} : std::vector<WPARAM> {});
    }
    target.DestroyWindow();
}

/// A frame that prepares its controls' menus, as the program's child frames do.
class HostFrame : public CFrameWnd, public CFrameMenuHost {
public:
    // Counts each call and notes whether the menu being prepared is already the tracked one, and
    // the top-level flag it was given.
    void PrepareMenu(CMenu* pMenu, BYTE bTopLevel) override
    {
        m_nPrepared++;
        m_bTrackedWhilePreparing = m_pTrackedMenu == pMenu;
        m_bTopLevel = bTopLevel;
    }
    int m_nPrepared = 0;
    bool m_bTrackedWhilePreparing = false;
    BYTE m_bTopLevel = 1;
    CMenu* m_pTrackedDuringTrack = nullptr;
};

TEST_F(NewListCtrl2Test, ClassicMenuOnAFramePageIsPreparedByTheFrame)
{
    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_CLASSIC;
    // A frame deletes itself when its window goes.
    HostFrame& frame = *new HostFrame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr));
    CNewListCtrl2 page;
    ASSERT_TRUE(page.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &frame, kListId));
    page.InsertRow("a", 0);
    page.m_nMenuId = IDR_TEST_LIST_MENU;
    page.m_pMenuTarget = &parent;
    CRect rcRow;
    page.GetItemRect(0, &rcRow, LVIR_BOUNDS);

    for (BOOL bFrameMenu : {FALSE, TRUE}) {
        SCOPED_TRACE(bFrameMenu);
        page.m_bFrameMenu = bFrameMenu;
        frame.m_nPrepared = 0;
        parent.Clear();
        script::click(page.m_hWnd, rcRow.CenterPoint(), script::MouseButton::Right);
        // Captures the tracked menu while the menu is open, before an item is chosen.
        script::then([&frame] { frame.m_pTrackedDuringTrack = frame.m_pTrackedMenu; });
        script::choose_menu_item(ID_TEST_LIST_OPEN);
        RunScript();
        // Only with m_bFrameMenu is the frame asked to prepare the menu. It is asked once, as a
        // popup (top-level 0), while already tracked. The tracked pointer is cleared once the menu
        // closes.
        EXPECT_EQ(frame.m_nPrepared, bFrameMenu ? 1 : 0);
        if (bFrameMenu) {
            EXPECT_TRUE(frame.m_bTrackedWhilePreparing);
            EXPECT_EQ(frame.m_bTopLevel, 0);
            EXPECT_NE(frame.m_pTrackedDuringTrack, nullptr);
        }
        EXPECT_EQ(frame.m_pTrackedMenu, nullptr);
        // The chosen command goes to the menu target, the test's parent, not to the frame.
        EXPECT_EQ(parent.Commands(), (std::vector<Received> {{WM_COMMAND, ID_TEST_LIST_OPEN, 0}}));
    }
    page.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(NewListCtrl2Test, TheStripFollowsColumnsHeadersAndScrolling)
{
    CColumnWnd strip;
    ASSERT_TRUE(strip.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 200, 300, 220), &parent, kStripId));
    list.m_pColumnWnd = &strip;
    strip.SetText(0, "alt");
    list.SetColumnCount(3);
    EXPECT_EQ(strip.GetColumnCount(), 3);
    // Setting the column count resets the strip's earlier text.
    EXPECT_EQ(strip.GetText(0), "");

    strip.SetAlignment(1, DT_RIGHT);
    list.SetColumnHeader(1, "Betrag");
    // Setting a header resets that column's strip alignment to 0.
    EXPECT_EQ(strip.GetAlignment(1), 0U);

    // The strip's text counts with two characters more when the columns are measured.
    const CString strTotal = "Summe aller Beträge im Jahr"_ansi;
    strip.SetText(0, strTotal);
    list.InsertRow("x", 0);
    list.AutoSizeColumns(-1);
    // Auto-sizing measures the strip text with two extra "X" characters, wider than the "x" in the
    // cell.
    EXPECT_EQ(list.m_Widths[0], list.GetStringWidth(strTotal + "XX"));

    // Scrolling hands the pixel offset over.
    list.m_Widths = {400, 400, 400};
    // Three 400-pixel columns exceed the 300-pixel client, which gives a horizontal scroll range.
    list.FitColumnsToClient(-1, -1);
    list.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_GT(list.GetScrollPos(SB_HORZ), 0);
    EXPECT_EQ(strip.m_nOffset, list.GetScrollPos(SB_HORZ));

    list.SetColumnCount(150);
    // The strip caps its column count at MAX_COLUMNS.
    EXPECT_EQ(strip.GetColumnCount(), CColumnWnd::MAX_COLUMNS);
    // The list drops its pointer before the strip's window is destroyed.
    list.m_pColumnWnd = nullptr;
    strip.DestroyWindow();
}

} // namespace

} // namespace new_list_ctrl2_test
} // namespace
