/*
 * Tests CNewListCtrl6, an owner-data report list that keeps its texts, flags and check states in
 * its m_Rows table and hands them to the list view on request. Each test creates a plain list-view
 * child of CListSpyParent, takes it over with SubclassList, fills m_Rows and sets the item count.
 * It then checks layout, drawing, sorting, selection, type-ahead, key commands and menus. The spy
 * parent records the list's messages, asserts that they were posted rather than sent, and
 * TakePosted hands them over after checking their lParam. SetUp and TearDown save and restore the
 * static FontSize, and a resource module registered at static initialisation supplies a menu held
 * in memory.
 */
#include "framework/controls/new_list_ctrl6.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/controls/column_wnd.h"
#include "framework/controls/list_messages.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/metro_menu.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/resource_module.h"
#include "tests/support/headless/menu_script.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/support/artifact_path.h"

namespace {
namespace new_list_ctrl6_test {
namespace {

using namespace platform::user;

// Control id of the list; the auto-delete test uses kListId + 1.
constexpr UINT kListId = 310;
// Fits are given a width of 300 plus this value, and the expected widths add up to 300, so this
// many pixels go to the vertical scroll bar.
constexpr int kVerticalBar = 17;
constexpr DWORD kApart = 2000;
// Menu id and the two command ids written into the menu template below; choosing the second item
// yields kSecondCommand.
constexpr WORD kMenuId = 11;
constexpr WORD kFirstCommand = 4801;
constexpr WORD kSecondCommand = 4802;

// A MENU template: one popup ("x") holding the items "A" and "B"; texts in UTF-16.
constexpr BYTE kMenuTemplate[] = {
    0, 0, 0, 0,                                                         // version 0, no header extra
    0x90, 0x00, 'x', 0, 0, 0,                                           // MF_POPUP | MF_END
    0x00, 0x00, kFirstCommand & 0xFF, kFirstCommand >> 8, 'A', 0, 0, 0, // an item
    0x80, 0x00, kSecondCommand & 0xFF, kSecondCommand >> 8, 'B', 0, 0, 0, // MF_END
};
const platform::user::ResourceEntry g_menuEntries[] = {{4, kMenuId, kMenuTemplate, sizeof kMenuTemplate}}; // RT_MENU
const platform::user::ResourceModule g_menuModule {"virtual_list_menus", g_menuEntries, std::size(g_menuEntries)};
// Namespace-scope objects, so the module is registered before any test runs; the context-menu test
// points the resource handle at it.
const platform::user::ModuleRegistration g_menuRegistration(g_menuModule, platform::user::ModuleRole::Library);

/// Whether the call raised the invalid-argument error (which is then freed).
template <class F>
bool ThrowsInvalidArgument(F call)
{
    try {
        call();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

/// A list message as the parent received it.
struct Posted {
    UINT message;
    WPARAM wParam;
    // The defaulted == lets whole vectors of posted messages be compared at once.
    bool operator==(const Posted&) const = default;
};

/// The list's parent: records the list messages, which must come through the queue.
class CListSpyParent : public CSpyParent {
public:
    std::vector<Posted> m_Posted;
    // Runs in parallel with m_Posted: the same index holds the lParam of the same message.
    std::vector<LPARAM> m_lParams;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Records every message from UM_LISTSELCHANGE to UM_LISTCONTEXTMENU except
        // UM_LISTRELAYOUT.
        if (message >= UM_LISTSELCHANGE && message <= UM_LISTCONTEXTMENU && message != UM_LISTRELAYOUT) {
            EXPECT_FALSE(InSendMessage()) << "list messages are posted";
            m_Posted.push_back({message, wParam});
            m_lParams.push_back(lParam);
        }
        // Every message still reaches CSpyParent, which keeps its own record of commands in
        // m_Commands.
        return CSpyParent::WindowProc(message, wParam, lParam);
    }
};

class NewListCtrl6Test : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        // Restored in TearDown, because several tests change the static font size.
        savedFontSize = CNewListCtrl6::FontSize;
        ASSERT_TRUE(spy.CreateEx(0, nullptr, "spy", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 0));
    }
    void TearDown() override
    {
        CNewListCtrl6::FontSize = savedFontSize;
        spy.DestroyWindow();
        ControlSpyTest::TearDown();
    }

    /// The template item of an owner-data report list, subclassed as the dialog conversion does.
    void MakeList(DWORD dwExStyle = 0, int nWidth = 317)
    {
        // A raw list view with a border, as a dialog template would create it; SubclassList then
        // takes it over by its id through the parent.
        HWND item = CreateWindowExA(0, WC_LISTVIEWA, "",
                                    WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_OWNERDATA,
                                    0, 0, nWidth, 200, spy.m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
        ASSERT_NE(item, nullptr);
        // The extended style is set before subclassing, so the test shows that SubclassList keeps
        // it.
        if (dwExStyle != 0)
            SendMessageA(item, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(dwExStyle));
        ASSERT_TRUE(list.SubclassList(kListId, &spy));
        // Leaves one column and no rows; column 0 is given a width here because a fresh column has
        // none.
        list.ResetRows();
        // Rows are as wide as their columns: a fresh column has none.
        list.SetColumnWidth(0, 150);
    }

    /// Adds a column to the list and its row table, as an owner with several columns does.
    void AddColumn(const char* pszHeader)
    {
        // Keeps every per-column array (row table, sort types, colours, wanted widths) in step
        // with the column count. m_nColumns grows last, because InsertColumn uses the old count as
        // the new index.
        list.InsertColumn(list.m_nColumns, pszHeader);
        list.m_Rows.AddColumn();
        list.m_SortTypes.Add(0);
        list.m_ColumnBack.Add(list.m_crBack);
        list.m_ColumnText.Add(list.m_crText);
        list.m_Widths.Add(0);
        ++list.m_nColumns;
    }

    /// Rows with the texts of column 0, shown.
    void Fill(std::initializer_list<const char*> texts)
    {
        int nValue = 0;
        // Rows get the values 0, 1, 2 and so on in order. Because the list uses owner data, the
        // list view learns the row count only through SetItemCountEx.
        for (const char* text : texts)
            list.m_Rows.AddRow(text, -1, nValue++);
        list.SetItemCountEx(list.m_Rows.GetRowCount());
        Pump();
    }

    std::vector<Posted> TakePosted()
    {
        Pump();
        std::vector<Posted> posted;
        posted.swap(spy.m_Posted);
        // Every list message except the context menu must carry the list id as its lParam; the
        // context menu instead carries the cursor position.
        for (size_t i = 0; i < posted.size(); ++i) {
            if (posted[i].message != UM_LISTCONTEXTMENU) {
                EXPECT_EQ(spy.m_lParams[i], LPARAM(kListId));
            }
        }
        spy.m_lParams.clear();
        return posted;
    }

    // x 60 lies in column 0, to the right of any check square.
    CPoint RowPoint(int nRow, int x = 60)
    {
        CRect rc;
        list.GetItemRect(nRow, &rc, LVIR_BOUNDS);
        return CPoint(x, rc.CenterPoint().y);
    }

    void RunScript(const char* what)
    {
        // Apart in time, so that no two clicks make a double click.
        platform::base::advance_virtual_clock(kApart);
        bool bDone = false;
        script::then([&] { bDone = true; });
        // The loop of a running program: windows see their messages before they are dispatched.
        ASSERT_TRUE(run_nested_loop([&] { return bDone; }, what,
                                    [](MSG& msg) { return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE; }));
        Pump();
    }

    std::vector<std::string> ShownColumn0()
    {
        std::vector<std::string> texts;
        // Reads the texts through the list view, so they come back in the order shown.
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.emplace_back(static_cast<LPCSTR>(list.GetItemText(i, 0)));
        return texts;
    }

    /// How many pixels of a row show the colour after the row is drawn into a canvas.
    int CountInRow(int nRow, COLORREF cr, UINT itemState = 0)
    {
        CRect rcClient;
        list.GetClientRect(&rcClient);
        // The canvas starts black and the row is drawn by calling DrawItem directly; picture()
        // marks each pixel of the given colour with a '#'.
        MemoryCanvas canvas(rcClient.Width(), rcClient.Height(), RGB(0, 0, 0));
        DRAWITEMSTRUCT item {};
        item.CtlType = ODT_LISTVIEW;
        item.CtlID = kListId;
        item.itemID = static_cast<UINT>(nRow);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = itemState;
        item.hwndItem = list.m_hWnd;
        item.hDC = canvas.dc();
        list.GetItemRect(nRow, &item.rcItem, LVIR_BOUNDS);
        list.DrawItem(&item);
        const std::string picture = canvas.picture(cr, item.rcItem);
        return int(std::count(picture.begin(), picture.end(), '#'));
    }

    CListSpyParent spy;
    CNewListCtrl6 list;
    int savedFontSize = -1;
};

TEST_F(NewListCtrl6Test, SubclassListSetsTheVirtualListStyles)
{
    struct Case {
        DWORD dwExStyle;
        BOOL bCheckBoxes;
    };
    // The same checks run once without check boxes and once with them.
    for (const Case& c : {Case {0, FALSE}, Case {LVS_EX_CHECKBOXES, TRUE}}) {
        SCOPED_TRACE(c.bCheckBoxes);
        MakeList(c.dwExStyle);
        const DWORD dwStyle = list.GetStyle();
        // Subclassing removes the border and adds the owner-data and show-selection-always styles.
        EXPECT_EQ(dwStyle & WS_BORDER, 0u);
        EXPECT_EQ(dwStyle & (LVS_OWNERDATA | LVS_SHOWSELALWAYS), DWORD(LVS_OWNERDATA | LVS_SHOWSELALWAYS));
        constexpr DWORD dwAdded = LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES;
        // The extended style must equal exactly the three added bits plus whatever was set before
        // subclassing.
        EXPECT_EQ(list.GetExtendedStyle(), dwAdded | c.dwExStyle);
        EXPECT_EQ(list.m_bCheckBoxes, c.bCheckBoxes);
        EXPECT_TRUE(list.m_bSubclassed);
        EXPECT_EQ(list.GetFont()->GetSafeHandle(), list.m_Font.GetSafeHandle());
        list.DestroyWindow();
    }
}

TEST_F(NewListCtrl6Test, RowsAreAsHighAsGetRowHeightAtEveryFontSize)
{
    struct Case {
        int nFontSize;
        int nIcon;
    };
    // A size of -1 is settled to 90 on first use. AvgCharWidth is reset each time so that it must
    // be computed again, and the icon minimum grows with the size.
    for (const Case& c : {Case {-1, 16}, Case {90, 16}, Case {100, 20}, Case {140, 24}}) {
        SCOPED_TRACE(c.nFontSize);
        CNewListCtrl6::FontSize = c.nFontSize;
        CNewListCtrl6::AvgCharWidth = -1;
        MakeList();
        Fill({"a", "b"});
        const int nHeight = CNewListCtrl6::GetRowHeight();
        EXPECT_EQ(CNewListCtrl6::FontSize, c.nFontSize < 0 ? 90 : c.nFontSize);
        EXPECT_GT(CNewListCtrl6::AvgCharWidth, 0);
        EXPECT_GE(nHeight, c.nIcon);
        CRect rc;
        list.GetItemRect(1, &rc, LVIR_BOUNDS);
        // The list view's real row height must match the static GetRowHeight.
        EXPECT_EQ(rc.Height(), nHeight);
        list.DestroyWindow();
    }
}

TEST_F(NewListCtrl6Test, LargerFontsGiveTallerRows)
{
    CNewListCtrl6::FontSize = 90;
    // GetRowHeight is static, so only the static FontSize can change its result.
    const int nSmall = CNewListCtrl6::GetRowHeight();
    CNewListCtrl6::FontSize = 140;
    EXPECT_GT(CNewListCtrl6::GetRowHeight(), nSmall);
}

TEST_F(NewListCtrl6Test, FittingSpreadsTheWantedWidthsOverTheClient)
{
    struct Case {
        const char* what;
        int nStretch;
        UINT nWanted0;
        UINT nWanted1;
        int nWidth0;
        int nWidth1;
    };
    // The list has 300 pixels for columns. "scaled": wanted widths of 100 + 100 are stretched by
    // 300 / 200 to 150 each. "stretched": column 0 keeps 100 and column 1 takes the rest. "wider":
    // 400 is more than 300, so both keep their wanted widths. Last case: the stretch column stays
    // at 0 rather than going negative.
    const Case cases[] = {
        {"scaled", -1, 100, 100, 150, 150},
        {"stretched", 1, 100, 100, 100, 198},
        {"wider than the client", -1, 200, 200, 200, 200},
        {"stretch never below 0", 0, 0, 400, 0, 400},
    };
    MakeList();
    AddColumn("B");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.m_nStretchColumn = c.nStretch;
        list.m_Widths[0] = c.nWanted0;
        list.m_Widths[1] = c.nWanted1;
        list.FitColumnsToClient(300 + kVerticalBar, 100);
        EXPECT_EQ(list.GetColumnWidth(0), c.nWidth0);
        EXPECT_EQ(list.GetColumnWidth(1), c.nWidth1);
    }
}

TEST_F(NewListCtrl6Test, SizeChangesRefitUntilTheUserDragsADivider)
{
    MakeList(0, 317);
    AddColumn("B");
    list.m_Widths[0] = 100;
    list.m_Widths[1] = 100;
    // Growing to 417 leaves 400 for columns, so wanted widths of 100 + 100 scale to 200 each.
    list.SetWindowPos(nullptr, 0, 0, 417, 200, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(list.GetColumnWidth(0), 200);

    // The same rectangle again posts nothing.
    list.SetWindowPos(nullptr, 0, 0, 417, 200, SWP_NOMOVE | SWP_NOZORDER);
    // Sending the same size again must queue no UM_LISTRELAYOUT on the list.
    list.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 200));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, list.m_hWnd, UM_LISTRELAYOUT, UM_LISTRELAYOUT, PM_NOREMOVE));

    NMHEADERA track {};
    track.hdr.hwndFrom = list.GetHeaderCtrl()->m_hWnd;
    track.hdr.code = HDN_BEGINTRACKA;
    // A header HDN_BEGINTRACK stands for the user starting to drag a divider, which sets
    // m_bUserSized.
    list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&track));
    EXPECT_TRUE(list.m_bUserSized);
    // After that drag, shrinking the list back to 317 keeps column 0 at 200.
    list.SetWindowPos(nullptr, 0, 0, 317, 200, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(list.GetColumnWidth(0), 200);
}

TEST_F(NewListCtrl6Test, WidthsInCharsAndByText)
{
    MakeList(LVS_EX_CHECKBOXES, 117);
    AddColumn("Header");
    Fill({"abc"});
    list.m_Rows.GetColumn(1)[0] = "a much longer text";
    // A narrow list keeps the wanted widths, so they can be read back.
    const int chars[] = {3, 4};
    // With check boxes, column 0 gets 50 pixels more than column 1's chars * cw + 14. With cw = 7,
    // that expects 85 and 42.
    list.SetColumnWidthsInChars(chars);
    const int cw = CNewListCtrl6::AvgCharWidth;
    EXPECT_EQ(list.GetColumnWidth(0), cw * 3 + 14 + 30 + 20);
    EXPECT_EQ(list.GetColumnWidth(1), cw * 4 + 14);

    // A null array sizes each column by text: the larger of the header-based and the
    // longest-cell-based width. Column 1 gets max(6cw+25, 18cw+5), which is 131 when cw = 7.
    list.SetColumnWidthsInChars(nullptr);
    EXPECT_EQ(list.GetColumnWidth(0), std::max(0 * cw + 25, 3 * cw + 5) + 20);
    EXPECT_EQ(list.GetColumnWidth(1), std::max(6 * cw + 25, 18 * cw + 5));
}

TEST_F(NewListCtrl6Test, ResetRowsLeavesOneColumnAndNoRows)
{
    MakeList();
    list.SetColumnHeader(0, "Name");
    AddColumn("B");
    AddColumn("C");
    // Non-default sort and stretch settings, so the reset is seen to clear them.
    list.m_SortTypes[0] = 2;
    list.m_nSortColumn = 2;
    list.m_nStretchColumn = 1;
    Fill({"x", "y"});
    list.ResetRows();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 1);
    EXPECT_EQ(list.m_Rows.GetColumnCount(), 1);
    EXPECT_EQ(list.m_nColumns, 1);
    ASSERT_EQ(list.m_SortTypes.GetSize(), 1);
    EXPECT_EQ(list.m_SortTypes[0], 0u);
    EXPECT_EQ(list.m_nStretchColumn, -1);
    EXPECT_EQ(list.m_nSortColumn, 0);
    char szHeader[32] = "";
    HDITEMA item {};
    item.mask = HDI_TEXT;
    item.pszText = szHeader;
    item.cchTextMax = sizeof(szHeader);
    list.GetHeaderCtrl()->GetItem(0, &item);
    EXPECT_STREQ(szHeader, "Name");
    EXPECT_TRUE(list.m_bRedraw);

    // After the reset only column 0 exists, so naming column 1 throws.
    EXPECT_TRUE(ThrowsInvalidArgument([&] { list.SetColumnHeader(1, "out"); }));
}

TEST_F(NewListCtrl6Test, ListViewReadsTextsAndChecksFromTheRowTable)
{
    MakeList(LVS_EX_CHECKBOXES);
    AddColumn("B");
    Fill({"first", "second"});
    list.m_Rows.GetColumn(1)[1] = "cell";
    list.SetCheckState(1, 1);
    EXPECT_EQ(list.GetItemText(0, 0), "first");
    EXPECT_EQ(list.GetItemText(1, 1), "cell");
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_TRUE(list.GetCheck(1));

    // A row or column outside the table answers an empty text and no image, without an error.
    for (const POINT cell : {POINT {5, 0}, POINT {-1, 0}, POINT {0, 7}}) {
        // The "stale" text shows that the handler overwrites the buffer with an empty string.
        char szText[16] = "stale";
        NMLVDISPINFOA info {};
        info.hdr.hwndFrom = list.m_hWnd;
        info.hdr.idFrom = kListId;
        info.hdr.code = LVN_GETDISPINFOA;
        info.item.mask = LVIF_TEXT | LVIF_IMAGE;
        info.item.iItem = cell.x;
        info.item.iSubItem = cell.y;
        info.item.pszText = szText;
        info.item.cchTextMax = sizeof(szText);
        // Sent to the parent, as the list view itself sends LVN_GETDISPINFO; the test expects the
        // list to answer it.
        spy.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&info));
        EXPECT_STREQ(szText, "");
        EXPECT_EQ(info.item.iImage, -1);
    }
}

TEST_F(NewListCtrl6Test, CheckStatesAreBoundedAndCheckedByRow)
{
    MakeList();
    Fill({"a"});
    // States are clamped to 0 to 2: 7 becomes 2 and -3 becomes 0.
    list.SetCheckState(0, 7);
    EXPECT_EQ(list.GetCheckState(0), 2);
    list.SetCheckState(0, -3);
    EXPECT_EQ(list.GetCheckState(0), 0);
    // The row flags also hold the check state (see LIST_ROW_CHECK_SHIFT below), so the state read
    // afterwards is the flags' value, 0.
    list.SetRowFlags(0, LIST_ROW_INDENT | LIST_ROW_BOLD);
    EXPECT_TRUE(list.IsRowIndented(0));
    EXPECT_EQ(list.GetCheckState(0), 0);
    // Row 1 and row -1 are outside the single row, and every row accessor throws for them.
    EXPECT_TRUE(ThrowsInvalidArgument([&] { list.GetCheckState(1); }));
    EXPECT_TRUE(ThrowsInvalidArgument([&] { list.SetCheckState(-1, 1); }));
    EXPECT_TRUE(ThrowsInvalidArgument([&] { list.SetRowFlags(1, 0); }));
    EXPECT_TRUE(ThrowsInvalidArgument([&] { list.IsRowIndented(1); }));
}

TEST_F(NewListCtrl6Test, ClicksInTheCheckSquareCycleTheState)
{
    struct Case {
        BOOL bThreeState;
        int nStart;
        std::vector<int> states;
    };
    // Three-state mode cycles 0, 1, 2, 0. Two-state mode toggles between 0 and 1, and starting
    // from 2 it goes to 0 first.
    const Case cases[] = {
        {TRUE, 0, {1, 2, 0}},
        {FALSE, 0, {1, 0, 1}},
        {FALSE, 2, {0, 1, 0}},
    };
    MakeList(LVS_EX_CHECKBOXES);
    Fill({"a", "b"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bThreeState);
        list.m_bThreeState = c.bThreeState;
        list.SetCheckState(1, c.nStart);
        CRect rcItem;
        list.GetItemRect(1, &rcItem, LVIR_BOUNDS);
        std::vector<int> states;
        for (size_t i = 0; i < c.states.size(); ++i) {
            // Three pixels into the row falls inside the check square.
            script::click(list.m_hWnd, {rcItem.left + 3, rcItem.CenterPoint().y});
            RunScript("check click");
            states.push_back(list.GetCheckState(1));
        }
        EXPECT_EQ(states, c.states);
        // Check clicks send no command to the parent.
        EXPECT_TRUE(spy.m_Commands.empty());
    }
    // A click beside the square selects and leaves the state.
    script::click(list.m_hWnd, RowPoint(0, 120));
    RunScript("select click");
    EXPECT_EQ(list.GetCheckState(0), 0);
    EXPECT_EQ(list.GetFirstSelected(), 0);
}

TEST_F(NewListCtrl6Test, SelectionChangesArePostedToTheParent)
{
    MakeList();
    Fill({"a", "b", "c"});
    TakePosted();
    script::click(list.m_hWnd, RowPoint(1));
    RunScript("first click");
    // A plain click on row 1 posts a selection change and then a state change for row 1.
    EXPECT_EQ(TakePosted(), (std::vector<Posted> {{UM_LISTSELCHANGE, 1}, {UM_LISTSTATECHANGE, 1}}));
    EXPECT_TRUE(spy.m_Commands.empty()) << "nothing of the list's own is sent";

    script::click(list.m_hWnd, RowPoint(2), script::MouseButton::Left, {.control = true});
    RunScript("ctrl click");
    // Row 1 hands the focus on and stays selected; row 2 gains both.
    EXPECT_EQ(TakePosted(),
              (std::vector<Posted> {{UM_LISTSTATECHANGE, 1}, {UM_LISTSELCHANGE, 2}, {UM_LISTSTATECHANGE, 2}}));
    EXPECT_EQ(list.GetSelectedCount(), 2u);

    // Moving the selection to row 0 also posts a UM_LISTSELCHANGE of -1 for the selection that was
    // lost.
    list.SelectOnly(0);
    Pump();
    EXPECT_EQ(list.GetFirstSelected(), 0);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    const std::vector<Posted> moved = TakePosted();
    EXPECT_NE(std::find(moved.begin(), moved.end(), Posted {UM_LISTSELCHANGE, WPARAM(-1)}), moved.end())
        << "a lost selection reports -1";

    // A negative row clears every row instead of selecting all of them.
    list.SelectOnly(-1);
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    EXPECT_EQ(list.GetFirstSelected(), -1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), -1);
    // Row 3 equals the row count, so it lies outside the rows.
    list.SelectOnly(3);
    EXPECT_EQ(list.GetSelectedCount(), 0u) << "a row beyond the count changes nothing";
}

TEST_F(NewListCtrl6Test, HeaderClicksSortByTheColumnType)
{
    MakeList();
    AddColumn("Number");
    Fill({"a", "b", "c", "d"});
    const char* numbers[] = {"10", "-2", "7", "100"};
    for (int i = 0; i < 4; ++i)
        list.m_Rows.GetColumn(1)[i] = numbers[i];
    // Sort type 1 orders column 1 as numbers: -2, 7, 10, 100. That puts rows b, c, a, d, and the
    // second click keeps that order instead of reversing it.
    list.m_SortTypes[1] = 1;
    list.m_Widths[0] = 100;
    list.m_Widths[1] = 100;
    // Applies the wanted widths before the header item's rectangle is read.
    list.FitColumnsToClient(-1, -1);
    CRect rcHeader;
    list.GetHeaderCtrl()->GetItemRect(1, &rcHeader);
    for (int nClick = 0; nClick < 2; ++nClick) {
        script::click(list.GetHeaderCtrl()->m_hWnd, rcHeader.CenterPoint());
        RunScript("header click");
        EXPECT_EQ(ShownColumn0(), (std::vector<std::string> {"b", "c", "a", "d"})) << "no toggling";
    }
    EXPECT_EQ(list.m_nSortColumn, 1);

    // A click on a column the table does not have leaves the order.
    NMLISTVIEW click {};
    click.hdr.hwndFrom = list.m_hWnd;
    click.hdr.idFrom = kListId;
    click.hdr.code = LVN_COLUMNCLICK;
    // Column 5 is beyond the two columns the table has.
    click.iSubItem = 5;
    spy.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(list.m_nSortColumn, 1);
    EXPECT_EQ(ShownColumn0(), (std::vector<std::string> {"b", "c", "a", "d"}));
}

TEST_F(NewListCtrl6Test, EnsureRowVisibleScrollsOnlyWhenNeededAndSelectsTheRow)
{
    MakeList();
    for (int i = 0; i < 1000; ++i)
        list.m_Rows.AddRow(std::to_string(i).c_str(), -1, i);
    list.SetItemCountEx(list.m_Rows.GetRowCount());
    list.SelectOnly(3);
    // Row 2 is already on the page, so the top index stays 0.
    list.EnsureRowVisible(2);
    EXPECT_EQ(list.GetTopIndex(), 0) << "a row on the page does not scroll";
    list.EnsureRowVisible(900);
    const int nTop = list.GetTopIndex();
    EXPECT_LE(nTop, 900);
    EXPECT_GT(nTop + list.GetCountPerPage(), 900);
    EXPECT_EQ(list.GetFirstSelected(), 900);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    // 1000 equals the row count, so neither the scroll position nor the selection changes.
    list.EnsureRowVisible(1000);
    EXPECT_EQ(list.GetTopIndex(), nTop) << "a row beyond the count changes nothing";
    EXPECT_EQ(list.GetFirstSelected(), 900);
}

TEST_F(NewListCtrl6Test, TypeAheadFindsPrefixesInTheSortColumn)
{
    MakeList();
    Fill({"xab", "ABC", "abd", "zz"});
    // Type-ahead searches the sort column, here column 0.
    list.m_nSortColumn = 0;
    struct Case {
        const char* text;
        int nStart;
        int nFound;
    };
    // "ab" from -1 finds "ABC" at 1, because the match ignores case and "xab" only contains it.
    // From 1 it finds "abd" at 2. From 2 it finds -1, with no wrap. "zz" from 2 finds 3.
    const Case cases[] = {{"ab", -1, 1}, {"ab", 1, 2}, {"ab", 2, -1}, {"zz", 2, 3}, {"q", -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.nStart));
        LVFINDINFOA find {};
        find.flags = LVFI_STRING;
        find.psz = c.text;
        EXPECT_EQ(list.FindItem(&find, c.nStart), c.nFound);
    }
    LVFINDINFOA byData {};
    byData.flags = LVFI_PARAM;
    // A search by item data finds nothing.
    EXPECT_EQ(list.FindItem(&byData), -1);
}

TEST_F(NewListCtrl6Test, KeysBecomeCommandsForTheParent)
{
    constexpr UINT kCopy = 501;
    constexpr UINT kPaste = 502;
    constexpr UINT kF5Command = 503;
    MakeList();
    Fill({"a", "b", "c"});
    // The user's click gives the list the keyboard.
    script::click(list.m_hWnd, RowPoint(0));
    RunScript("focus click");
    list.m_nCopyCommand = kCopy;
    list.m_nPasteCommand = kPaste;
    // The key table is two parallel arrays. F5 maps to kF5Command, and VK_DOWN maps to 0, meaning
    // it has no command.
    list.m_KeyCommands.m_Keys.Add(VK_F5);
    list.m_KeyCommands.m_Commands.Add(kF5Command);
    list.m_KeyCommands.m_Keys.Add(VK_DOWN);
    list.m_KeyCommands.m_Commands.Add(0);
    struct Case {
        const char* what;
        UINT vk;
        script::Modifiers modifiers;
        UINT nCommand;
    };
    // An entry in the table matches only the key pressed without Ctrl, so Ctrl+F5 gives no
    // command.
    const Case cases[] = {
        {"ctrl insert", VK_INSERT, {.control = true}, kCopy},
        {"ctrl c", 'C', {.control = true}, kCopy},
        {"ctrl v", 'V', {.control = true}, kPaste},
        {"shift insert", VK_INSERT, {.shift = true}, kPaste},
        {"table", VK_F5, {}, kF5Command},
        {"table without ctrl only", VK_F5, {.control = true}, 0},
        {"a key whose command is 0", VK_DOWN, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spy.m_Commands.clear();
        script::press_key(c.vk, c.modifiers);
        RunScript(c.what);
        if (c.nCommand == 0) {
            EXPECT_TRUE(spy.m_Commands.empty());
        } else {
            ASSERT_EQ(spy.m_Commands.size(), 1u);
            EXPECT_EQ(spy.m_Commands[0].wParam, c.nCommand);
            // Commands reach the parent with an lParam of 0.
            EXPECT_EQ(spy.m_Commands[0].lParam, 0);
        }
    }
    // The VK_DOWN press moved the selection from row 0 to row 1, which shows the key reached the
    // list.
    EXPECT_EQ(list.GetFirstSelected(), 1) << "keys without a command reach the list";
}

TEST_F(NewListCtrl6Test, RightClickAsksTheParentForItsMenu)
{
    MakeList();
    Fill({"a", "b", "c"});
    TakePosted();
    // Menu id 0 posts no context-menu message. LIST_MENU_FROM_PARENT posts one with the list id
    // and moves the selection mark to the clicked row.
    for (const UINT nMenu : {0u, LIST_MENU_FROM_PARENT}) {
        SCOPED_TRACE(nMenu);
        list.m_nMenuId = nMenu;
        // The mark is cleared first, so a mark of 2 afterwards can only come from the click.
        list.SetSelectionMark(-1);
        script::click(list.m_hWnd, RowPoint(2), script::MouseButton::Right);
        RunScript("right click");
        const std::vector<Posted> posted = TakePosted();
        const auto menu = std::find_if(posted.begin(), posted.end(),
                                       [](const Posted& p) { return p.message == UM_LISTCONTEXTMENU; });
        EXPECT_EQ(menu != posted.end(), nMenu != 0);
        if (menu != posted.end()) {
            EXPECT_EQ(menu->wParam, kListId);
        }
        if (nMenu != 0) {
            EXPECT_EQ(list.GetSelectionMark(), 2);
        }
    }
}

TEST_F(NewListCtrl6Test, ContextMenuPostsTheCursorInScreenCoordinates)
{
    MakeList();
    Fill({"a", "b"});
    list.m_nMenuId = LIST_MENU_FROM_PARENT;
    TakePosted();
    const CPoint ptClient = RowPoint(1);
    script::click(list.m_hWnd, ptClient, script::MouseButton::Right);
    RunScript("right click");
    CPoint ptScreen = ptClient;
    list.ClientToScreen(&ptScreen);
    const std::vector<Posted> posted = spy.m_Posted;
    const auto menu = std::find_if(posted.begin(), posted.end(),
                                   [](const Posted& p) { return p.message == UM_LISTCONTEXTMENU; });
    ASSERT_NE(menu, posted.end());
    EXPECT_EQ(menu->wParam, kListId);
    // The lParam stored at the same index holds the cursor position in screen coordinates.
    const LPARAM lPoint = spy.m_lParams[size_t(menu - posted.begin())];
    EXPECT_EQ(CPoint(GET_X_LPARAM(lPoint), GET_Y_LPARAM(lPoint)), ptScreen);
}

TEST_F(NewListCtrl6Test, RightClickTracksTheMenuForItsTarget)
{
    const HINSTANCE hSaved = AfxGetResourceHandle();
    // Points the resource lookup at the module held in memory so that kMenuId loads from it; the
    // handle is restored at the end.
    AfxSetResourceHandle(module_handle(g_menuModule));
    const int nSavedStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
    MakeList();
    Fill({"a", "b"});
    list.m_nMenuId = kMenuId;
    list.m_pMenuTarget = &spy;
    // outer stands for a menu that is already active. In the metro style the list's own menu is
    // active while it is tracked, and outer is active again afterwards.
    CMetroMenu outer;
    g_ActiveMetroMenu = &outer;
    for (const int nStyle : {int(THEME_UI_CLASSIC), int(THEME_UI_METRO)}) {
        SCOPED_TRACE(nStyle);
        ThemeMetrics[THEME_METRIC_UI_STYLE] = nStyle;
        spy.m_Commands.clear();
        CMetroMenu* pSeen = nullptr;
        script::click(list.m_hWnd, RowPoint(1), script::MouseButton::Right);
        // Queued after the click, so it runs while the menu is open.
        script::then([&] { pSeen = g_ActiveMetroMenu; });
        // Choosing the second item must send kSecondCommand to m_pMenuTarget and mark row 1.
        script::choose_menu_position(1);
        RunScript("context menu");
        EXPECT_EQ(pSeen != &outer, nStyle == THEME_UI_METRO);
        EXPECT_EQ(g_ActiveMetroMenu, &outer);
        ASSERT_EQ(spy.m_Commands.size(), 1u);
        EXPECT_EQ(spy.m_Commands[0].wParam, kSecondCommand);
        EXPECT_EQ(list.GetSelectionMark(), 1);
    }
    g_ActiveMetroMenu = nullptr;
    ThemeMetrics[THEME_METRIC_UI_STYLE] = nSavedStyle;
    AfxSetResourceHandle(hSaved);
}

TEST_F(NewListCtrl6Test, RowColoursFollowFlagsMarkupBackgroundAndSelection)
{
    constexpr COLORREF kGrey = RGB(0x6E, 0x6E, 0x6E);
    constexpr COLORREF kLightGrey = RGB(0xC8, 0xC8, 0xC8);
    constexpr COLORREF kDark = RGB(0x14, 0x14, 0x14);
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    // Two backgrounds either side of the luminance limit.
    constexpr COLORREF kBright = RGB(151, 151, 151);
    constexpr COLORREF kDim = RGB(150, 150, 150);
    MakeList();
    list.m_Widths[0] = 200;
    list.FitColumnsToClient(-1, -1);
    struct Case {
        const char* what;
        const char* text;
        BOOL bMarkup;
        UINT nFlags;
        COLORREF crRowBack;
        UINT itemState;
        COLORREF crBack;
        COLORREF crText;
    };
    const COLORREF crSelBack = GetThemeColor(THEME_COLOR_SELECTION_BACKGROUND);
    const COLORREF crSelText = GetThemeColor(THEME_COLOR_SELECTION_TEXT);
    // Colour index 9 in the flags overrides the gray markup. Bright backgrounds get dark text and
    // dim ones white text, and selection overrides the row background. Cases whose row background
    // is 0 expect white.
    const Case cases[] = {
        {"markup", "<gray>WWWW", TRUE, 0, 0, 0, kWhite, kGrey},
        {"colour index 9 over markup", "<gray>WWWW", TRUE, 9u << LIST_ROW_COLOR_SHIFT, 0, 0, kWhite, kLightGrey},
        {"bright background", "WWWW", FALSE, 0, kBright, 0, kBright, kDark},
        {"dim background", "WWWW", FALSE, 0, kDim, 0, kDim, kWhite},
        {"selection wins", "WWWW", FALSE, 0, kDim, ODS_SELECTED, crSelBack, crSelText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.m_Rows.RemoveAllRows();
        list.m_Rows.AddRow(c.text, -1, 0);
        list.m_Rows.m_RowBack.SetAt(0, c.crRowBack);
        list.m_Rows.m_Flags.SetAt(0, c.nFlags);
        list.m_bMarkup = c.bMarkup;
        list.SetItemCountEx(1);
        EXPECT_GT(CountInRow(0, c.crBack, c.itemState), 0);
        EXPECT_GT(CountInRow(0, c.crText, c.itemState), 0);
    }
}

TEST_F(NewListCtrl6Test, MarkupIsTextWhenMarkupIsOff)
{
    MakeList();
    list.m_Widths[0] = 300;
    list.FitColumnsToClient(-1, -1);
    Fill({"<gray>W"});
    // With markup off the tag is drawn as text in the normal colour; with it on, only the grey
    // text remains.
    const int nWithTag = CountInRow(0, list.m_crText);
    list.m_bMarkup = TRUE;
    EXPECT_EQ(CountInRow(0, list.m_crText), 0);
    EXPECT_GT(CountInRow(0, RGB(0x6E, 0x6E, 0x6E)), 0);
    EXPECT_GT(nWithTag, 0);
}

TEST_F(NewListCtrl6Test, ColumnBackgroundsFillTheEmptyRowsAndTheListIsRendered)
{
    constexpr COLORREF kColumnBack = RGB(0xE0, 0xF0, 0xFF);
    MakeList(LVS_EX_CHECKBOXES);
    AddColumn("Zahl");
    AddColumn("Notiz");
    list.SetColumnHeader(0, "Name");
    list.SetColumnHeader(1, "Zahl");
    list.SetColumnHeader(2, "Notiz");
    list.m_ColumnBack[1] = kColumnBack;
    list.m_bMarkup = TRUE;
    const char* names[] = {"Anna", "Bert", "Clara", "Dieter", "Eva"};
    for (const char* name : names)
        list.m_Rows.AddRow(name, -1, 0);
    for (int i = 0; i < 5; ++i) {
        list.m_Rows.GetColumn(1)[i] = std::to_string(i * 7).c_str();
        list.m_Rows.GetColumn(2)[i] = i == 1 ? "<red>dringend" : "<gray>erledigt";
    }
    // Row 2 is bold and checked through the check field of its flags.
    list.m_Rows.m_Flags.SetAt(2, LIST_ROW_BOLD | (1u << LIST_ROW_CHECK_SHIFT));
    list.m_Rows.m_Flags.SetAt(3, LIST_ROW_INDENT | LIST_ROW_STRIKE);
    list.m_Rows.m_RowBack.SetAt(4, RGB(0x30, 0x50, 0x80));
    list.SetItemCountEx(5);
    const int chars[] = {10, 6, 12};
    list.SetColumnWidthsInChars(chars);
    list.SelectOnly(0);
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RenderToPng(parent.m_hWnd, test_support::artifact_path("virtual-list.png").c_str());

    // Below the last row each column shows its own background.
    CRect rcColumn;
    list.GetSubItemRect(0, 1, LVIR_LABEL, rcColumn);
    // y 190 lies below the five rows of the 200-pixel-high list.
    CPoint ptBelow(rcColumn.CenterPoint().x, 190);
    list.MapWindowPoints(&parent, &ptBelow, 1);
    EXPECT_EQ(Probe(ptBelow.x, ptBelow.y), kColumnBack);
    CPoint ptFirst(10, 190);
    list.MapWindowPoints(&parent, &ptFirst, 1);
    EXPECT_EQ(Probe(ptFirst.x, ptFirst.y), list.m_crBack);
}

TEST_F(NewListCtrl6Test, LinkedStripFollowsColumnsWidthsScrollingAndReset)
{
    constexpr UINT kStripId = 311;
    MakeList();
    AddColumn("B");
    CColumnWnd strip;
    // The strip sits just below the list and has the same width.
    ASSERT_TRUE(strip.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 200, 317, 224), &spy, kStripId));
    list.m_pColumnWnd = &strip;
    strip.SetColumnCount(2);
    strip.SetAlignment(1, DT_RIGHT);
    // Setting a header resets the strip's alignment for that column to 0.
    EXPECT_TRUE(list.SetColumnHeader(1, "B"));
    EXPECT_EQ(strip.GetAlignment(1), 0u);

    // Every fit hands over the count and the widths and scrolls the strip back.
    struct Case {
        int nStretch;
        int nWidth0;
        int nWidth1;
    };
    for (const Case& c : {Case {-1, 150, 150}, Case {1, 100, 198}}) {
        // The offset and count are scrambled before each fit, to show that the fit restores them.
        strip.m_nOffset = 30;
        strip.SetColumnCount(0);
        list.m_nStretchColumn = c.nStretch;
        list.m_Widths[0] = 100;
        list.m_Widths[1] = 100;
        list.FitColumnsToClient(300 + kVerticalBar, 100);
        EXPECT_EQ(strip.m_nOffset, 0);
        ASSERT_EQ(strip.GetColumnCount(), 2);
        EXPECT_EQ(strip.GetColumnWidth(0), c.nWidth0);
        EXPECT_EQ(strip.GetColumnWidth(1), c.nWidth1);
    }

    // A strip text wider than the cells widens its column; columns wider than the client scroll.
    strip.SetText(1, "Summe aller Posten");
    // The strip text sets column 1's wanted width, because it is longer than the column's cells.
    list.AutoSizeColumns();
    EXPECT_EQ(list.m_Widths[1], UINT(20 * CNewListCtrl6::AvgCharWidth + 5));
    // At 400 pixels, column 0 is wider than the client, so the list scrolls sideways and the
    // strip's offset follows the scroll position.
    list.m_Widths[0] = 400;
    list.FitColumnsToClient(-1, -1);
    list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_GT(strip.m_nOffset, 0);
    EXPECT_EQ(strip.m_nOffset, list.GetScrollPos(SB_HORZ));

    strip.SetFreeText("2 Zeilen");
    // The reset also empties the strip's count, its texts and its free text.
    list.ResetRows();
    EXPECT_EQ(strip.GetColumnCount(), 0);
    EXPECT_EQ(strip.GetText(1), "");
    EXPECT_EQ(strip.GetFreeText(), "");

    // A list wider than the strip's capacity mirrors its first columns only.
    for (int i = 1; i <= CColumnWnd::MAX_COLUMNS; ++i)
        AddColumn("x");
    for (INT_PTR i = 0; i < list.m_Widths.GetSize(); ++i)
        list.m_Widths[i] = 10;
    list.FitColumnsToClient(-1, -1);
    EXPECT_EQ(strip.GetColumnCount(), CColumnWnd::MAX_COLUMNS);
    // Unlinked before the strip is destroyed, so the list no longer points at it.
    list.m_pColumnWnd = nullptr;
    strip.DestroyWindow();
}

TEST_F(NewListCtrl6Test, ChecksAndRatingsDrawTheirBitmaps)
{
    constexpr COLORREF kGold = RGB(237, 212, 0);
    constexpr COLORREF kGreyStar = RGB(186, 189, 181);
    constexpr COLORREF kCheckInk = RGB(41, 41, 41);
    // The check images exist before any window is made: 9 images, each m_nCheckSize pixels wide.
    EXPECT_EQ(list.m_CheckImages.GetImageCount(), 9);
    IMAGEINFO info {};
    ASSERT_TRUE(list.m_CheckImages.GetImageInfo(0, &info));
    EXPECT_EQ(info.rcImage.right - info.rcImage.left, list.m_nCheckSize);

    MakeList(LVS_EX_CHECKBOXES);
    AddColumn("Wertung");
    list.m_Widths[0] = 100;
    list.m_Widths[1] = 200;
    list.FitColumnsToClient(-1, -1);
    // Column 1 shows ratings: "3" draws gold stars, "<gray>3" draws the same stars in grey with
    // the same pixel count, and "0" draws no gold.
    list.m_nRatingColumn = 1;
    list.m_bMarkup = TRUE;
    Fill({"A", "B", "C"});
    list.m_Rows.GetColumn(1)[0] = "3";
    list.m_Rows.GetColumn(1)[1] = "<gray>3";
    list.m_Rows.GetColumn(1)[2] = "0";
    list.SetCheckState(0, 1);

    // Only row 0 is checked, so it shows more check ink than row 1.
    EXPECT_GT(CountInRow(0, kCheckInk), CountInRow(1, kCheckInk));
    const int nGold = CountInRow(0, kGold);
    EXPECT_GT(nGold, 0);
    EXPECT_EQ(CountInRow(0, kGreyStar), 0);
    EXPECT_EQ(CountInRow(1, kGold), 0);
    EXPECT_EQ(CountInRow(1, kGreyStar), nGold);
    EXPECT_EQ(CountInRow(2, kGold), 0);
    EXPECT_EQ(list.m_RatingImages.GetImageCount(), 2);
}

TEST_F(NewListCtrl6Test, AutoDeleteFreesTheListAfterItsLastMessage)
{
    // Created under the fixture's parent, not the spy, with an id separate from the one the
    // fixture uses.
    HWND item = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_OWNERDATA, 0, 0,
                                100, 100, parent.m_hWnd, reinterpret_cast<HMENU>(INT_PTR(kListId + 1)), nullptr,
                                nullptr);
    ASSERT_NE(item, nullptr);
    auto* pList = new CNewListCtrl6;
    pList->m_bAutoDelete = TRUE;
    // After subclassing with auto-delete, destroying the window frees the list object; the test
    // never deletes it.
    ASSERT_TRUE(pList->SubclassList(kListId + 1, &parent));
    ::DestroyWindow(item);
    // Under ASan a use after the delete or a second delete fails the run.
    EXPECT_EQ(CWnd::FromHandlePermanent(item), nullptr);
}

} // namespace

} // namespace new_list_ctrl6_test
} // namespace
