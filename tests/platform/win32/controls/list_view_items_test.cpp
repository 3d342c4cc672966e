/*
 * Exercises the stored-item list view through its window messages. It covers inserting and reading
 * text, callback text answered by the parent, and how selection, focus and the selection mark
 * follow inserts, deletes and sorts. It also covers the order of change notifications, delete
 * notifications, LVM_GETNEXTITEM and LVM_FINDITEMA lookups, and check boxes. Each test builds a
 * list with the fixture's make_list, drives it with SendMessageA or scripted input, and compares
 * against the literal values in the test. Tests that install an on_notify handler reset it to null
 * before returning, so later tests get no stale handler.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "platform/win32/controls/tooltip.h"
#include "platform/win32/user/virtual_keys.h"
#include "tests/platform/win32/controls/list_view_fixture.h"

namespace {
namespace list_view_items_test {
namespace {

using namespace control_test;

using ListViewItemsTest = ListViewTest;

TEST_F(ListViewItemsTest, InsertAppendsPastTheEndAndTextIsCutToTheBuffer)
{
    HWND list = make_list(0, { "first", "second" });
    // Asking for index 99 in a two-item list appends at index 2, and the returned index is where
    // the item landed; the insert at 0 then shifts "abcdef" to index 3.
    EXPECT_EQ(insert(list, 99, "abcdef"), 2);
    EXPECT_EQ(insert(list, 0, "zero"), 0);
    EXPECT_EQ(text_of(list, 3), "abcdef");
    // The third argument is the buffer size. A 4-byte buffer holds three characters plus the
    // terminator, and a 1-byte buffer holds only the terminator, so the text reads empty.
    EXPECT_EQ(text_of(list, 3, 4), "abc");
    EXPECT_EQ(text_of(list, 3, 1), "");
    EXPECT_EQ(text_of(list, 1), "first");

    LVITEMA sub {};
    sub.iSubItem = 2;
    sub.pszText = const_cast<char*>("cell");
    // Sets sub-item 2 of item 1 ("first" after the shift), showing that a cell can be set by index
    // without any sub-item 1 being set.
    EXPECT_TRUE(SendMessageA(list, LVM_SETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&sub)));
    char buffer[16] = "";
    LVITEMA read {};
    read.mask = LVIF_TEXT | LVIF_PARAM;
    read.iItem = 1;
    read.iSubItem = 2;
    read.pszText = buffer;
    read.cchTextMax = sizeof(buffer);
    EXPECT_TRUE(SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_STREQ(buffer, "cell");
    // The lParam stays with the item, not its index: "first" now sits at index 1 but still carries
    // 100.
    EXPECT_EQ(read.lParam, 100); // "first" was inserted as item 0
    // Index 4 is one past the last of the four items, so the read fails.
    read.iItem = 4;
    EXPECT_FALSE(SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read)));
}

// Sub-item 2 of each row is set, so sub-item 1 is passed over and sub-item 3 never made; the
// parent's answer names the cell it was asked for.
TEST_F(ListViewItemsTest, ACallbackItemsParentAnswersForTheSubItemsNeverSet)
{
    // One row per case. A null entry is stored as LPSTR_TEXTCALLBACKA, which makes the list ask
    // the parent for that text.
    struct Case {
        const char* label; ///< null: LPSTR_TEXTCALLBACK
        const char* sub2;  ///< null: LPSTR_TEXTCALLBACK
        const char* expected[4];
    };
    // When the label is stored, unset sub-items read empty. When the label is a callback, every
    // unset sub-item (1 and 3) is asked for as well. A stored sub-item 2 is never asked for in
    // either case.
    const Case cases[] = {
        { "stored", "two", { "stored", "", "two", "" } },
        { "stored", nullptr, { "stored", "", "asked 2", "" } },
        { nullptr, "two", { "asked 0", "asked 1", "two", "asked 3" } },
        { nullptr, nullptr, { "asked 0", "asked 1", "asked 2", "asked 3" } },
    };
    HWND list = make_list(0, {});
    on_notify = [&](NMHDR& header) -> std::optional<LRESULT> {
        if (header.code != LVN_GETDISPINFOA)
            return std::nullopt;
        auto& info = reinterpret_cast<NMLVDISPINFOA&>(header);
        // Rows are inserted in order, so each row's lParam is 100 plus its index, and the
        // notification must carry the lParam of the row being asked about.
        EXPECT_EQ(info.item.lParam, 100 + info.item.iItem);
        // Writes into the list's own buffer, bounded by the cchTextMax it offers; "asked N" names
        // the sub-item requested.
        std::snprintf(info.item.pszText, size_t(info.item.cchTextMax), "asked %d", info.item.iSubItem);
        return 0;
    };
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case& c = cases[row];
        // Rows are inserted at their own index, so the row number matches both the case and the
        // lParam check above.
        insert(list, row, c.label != nullptr ? c.label : LPSTR_TEXTCALLBACKA);
        LVITEMA sub {};
        sub.iSubItem = 2;
        sub.pszText = const_cast<char*>(c.sub2 != nullptr ? c.sub2 : LPSTR_TEXTCALLBACKA);
        SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(&sub));
    }
    for (int row = 0; row < int(std::size(cases)); ++row) {
        for (int column = 0; column < 4; ++column) {
            // 32 bytes is enough for every expected string, so none of the expectations is cut
            // short.
            char buffer[32] = "";
            LVITEMA read {};
            read.iSubItem = column;
            read.pszText = buffer;
            read.cchTextMax = sizeof(buffer);
            SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(&read));
            EXPECT_STREQ(buffer, cases[row].expected[column]) << "row " << row << ", column " << column;
        }
    }
    on_notify = nullptr;
}

TEST_F(ListViewItemsTest, SelectionFocusAndMarkFollowInsertsAndDeletes)
{
    HWND list = make_list(0, { "a", "b", "c", "d" });
    set_state(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    set_state(list, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SendMessageA(list, LVM_SETSELECTIONMARK, 0, 3);
    // Inserting at 0 moves every index up by one: selected 1 and 3 become 2 and 4, and the focus
    // and selection mark move from 3 to 4.
    insert(list, 0, "new");
    EXPECT_EQ(selected(list), (std::vector<int> { 2, 4 }));
    EXPECT_EQ(focused(list), 4);
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), 4);
    // Deletes "b" (index 2 after the insert); its selection goes with it, and the selected "d"
    // slides from 4 to 3.
    EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 2, 0));
    EXPECT_EQ(selected(list), std::vector<int> { 3 });
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(text_of(list, 3), "d");
    // Index 9 is past the end, so nothing is deleted.
    EXPECT_FALSE(SendMessageA(list, LVM_DELETEITEM, 9, 0));
}

TEST_F(ListViewItemsTest, ProgrammaticChangesAreNotifiedDeselectionsFirst)
{
    HWND list = make_list(0, { "a", "b", "c", "d" });
    set_state(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    set_state(list, 3, LVIS_SELECTED, LVIS_SELECTED);
    set_state(list, 2, LVIS_FOCUSED, LVIS_FOCUSED);
    // Clears the log so only the changes below are compared.
    events().clear();
    // Clearing every item (the "select nothing" of a caller), then one item alone.
    set_state(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    set_state(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(events(), (std::vector<std::string> {
                            "changed 1 2->0", "changed 2 1->0", "changed 3 2->0", "changed 0 0->3" }));
    events().clear();
    // Item 0 already carries the selection bit (3 includes 2), so only items 1 to 3 report 0->2.
    set_state(list, -1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(events(), (std::vector<std::string> { "changed 1 0->2", "changed 2 0->2", "changed 3 0->2" }));
    // Index 4 is past the end of four items, so set_state reports failure.
    EXPECT_FALSE(set_state(list, 4, LVIS_SELECTED, LVIS_SELECTED));
}

TEST_F(ListViewItemsTest, DeletingTellsTheParentItemByItemUnlessItDeclines)
{
    // Runs once with the parent accepting LVN_DELETEALLITEMS and once declining it by returning 1.
    for (const bool decline : { false, true }) {
        SCOPED_TRACE(decline);
        HWND list = make_list(0, { "a", "b", "c" });
        std::vector<std::string> told;
        on_notify = [&](NMHDR& header) -> std::optional<LRESULT> {
            const auto& info = reinterpret_cast<const NMLISTVIEW&>(header);
            if (header.code == LVN_DELETEITEM)
                told.push_back("item " + std::to_string(info.lParam));
            if (header.code == LVN_DELETEALLITEMS) {
                told.push_back("all " + std::to_string(info.iItem));
                // A nonzero answer stops the per-item LVN_DELETEITEM notifications for the
                // remaining items. The items are removed either way, as the count check below
                // shows.
                return decline ? 1 : 0;
            }
            return std::nullopt;
        };
        EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 1, 0));
        EXPECT_TRUE(SendMessageA(list, LVM_DELETEALLITEMS, 0, 0));
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
        // The single delete of index 1 reports lParam 101. When accepted, the bulk delete then
        // reports the remaining items in index order, 100 and 102, after the "all -1" notice.
        EXPECT_EQ(told, decline ? (std::vector<std::string> { "item 101", "all -1" })
                                : (std::vector<std::string> { "item 101", "all -1", "item 100", "item 102" }));
        on_notify = nullptr;
        DestroyWindow(list);
    }
}

TEST_F(ListViewItemsTest, GetNextItemAndFindItem)
{
    HWND list = make_list(0, { "Alpha", "beta", "Bravo", "gamma" });
    // Item 2 is both selected and drop-highlighted, so it is the only match for those flags.
    set_state(list, 2, LVIS_SELECTED | LVIS_DROPHILITED, LVIS_SELECTED | LVIS_DROPHILITED);
    struct Next {
        int start;
        UINT flags;
        int expected;
    };
    // The search starts after the start index, and -1 means from the beginning. So LVNI_SELECTED
    // from 2 finds nothing, and LVNI_ALL from the last item 3 returns -1. LVNI_ABOVE combined with
    // LVNI_SELECTED from 3 still finds 2, because 2 is both above and selected.
    const Next nexts[] = {
        { -1, LVNI_ALL, 0 }, { 3, LVNI_ALL, -1 }, { -1, LVNI_SELECTED, 2 }, { 2, LVNI_SELECTED, -1 },
        { -1, LVNI_DROPHILITED, 2 }, { 3, LVNI_ABOVE, 2 }, { 3, LVNI_ABOVE | LVNI_SELECTED, 2 },
        { 2, LVNI_BELOW, 3 }, { 3, LVNI_BELOW, -1 }, { 0, LVNI_TORIGHT, -1 },
    };
    for (const Next& n : nexts)
        EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(n.start), n.flags), n.expected) << n.start << " " << n.flags;

    struct Find {
        UINT flags;
        const char* text;
        LPARAM param;
        int start;
        int expected;
    };
    // LVFI_STRING matches whole text, ignoring case, so "BETA" finds "beta" but "bet" finds
    // nothing. LVFI_PARTIAL matches a prefix starting after the start index: "b" from 1 skips
    // "beta" and finds "Bravo" at 2. "al" from 1 finds "Alpha" only with LVFI_WRAP. LVFI_PARAM 103
    // finds item 3.
    const Find finds[] = {
        { LVFI_STRING, "BETA", 0, -1, 1 },
        { LVFI_STRING, "bet", 0, -1, -1 },
        { LVFI_PARTIAL | LVFI_STRING, "b", 0, -1, 1 },
        { LVFI_PARTIAL | LVFI_STRING, "b", 0, 1, 2 },
        { LVFI_PARTIAL | LVFI_STRING, "al", 0, 1, -1 },
        { LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP, "al", 0, 1, 0 },
        { LVFI_PARAM, nullptr, 103, -1, 3 },
    };
    for (const Find& f : finds) {
        LVFINDINFOA info {};
        info.flags = f.flags;
        info.psz = f.text;
        info.lParam = f.param;
        EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, WPARAM(f.start), reinterpret_cast<LPARAM>(&info)), f.expected)
            << (f.text ? f.text : "param") << " from " << f.start;
    }
}

TEST_F(ListViewItemsTest, CheckBoxesStartUncheckedAndSpaceTogglesTheSelectedItems)
{
    HWND list = make_list(0, { "a", "b", "c" });
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    // Enabling check boxes gives the list a state image list.
    EXPECT_NE(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_STATE, 0), 0);
    insert(list, 3, "d");
    // Every item, including "d" inserted after the style was turned on, starts at state image 1
    // (unchecked); checked is image 2.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, WPARAM(i), LVIS_STATEIMAGEMASK), LRESULT(INDEXTOSTATEIMAGEMASK(1)));
    set_state(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    set_state(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(list);
    // Items 0 and 2 are selected with the focus on 2, so the space key toggles both of them and
    // leaves item 1 alone.
    platform::user::script::press_key(VK_SPACE);
    run_script();
    const UINT checked = INDEXTOSTATEIMAGEMASK(2);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), LRESULT(checked));
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK), LRESULT(INDEXTOSTATEIMAGEMASK(1)));
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 2, LVIS_STATEIMAGEMASK), LRESULT(checked));
    // Setting the style again changes nothing; the old styles come back.
    EXPECT_EQ(SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES),
        LRESULT(LVS_EX_CHECKBOXES));
    // The mask limited the change to LVS_EX_GRIDLINES, so LVS_EX_CHECKBOXES stays set beside it.
    EXPECT_EQ(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LRESULT(LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES));
}

// The comparator reads items by index while the sort runs; it must see the order from before.
struct SortProbe {
    // The list being sorted, which the comparator reads from during the sort.
    HWND list;
    std::vector<std::string> texts; ///< the pre-sort texts by index
    // Counts the comparator calls in which either read disagreed with texts.
    int misreads = 0;
};

// Used with LVM_SORTITEMSEX, where a and b are item indexes. It reads both texts through the list
// and returns the sign of a plain string compare, so items sort in ascending byte order.
int compare_texts_by_index(LPARAM a, LPARAM b, LPARAM probe_param)
{
    auto& probe = *reinterpret_cast<SortProbe*>(probe_param);
    char buffer[32] = "";
    LVITEMA item {};
    item.pszText = buffer;
    item.cchTextMax = sizeof(buffer);
    SendMessageA(probe.list, LVM_GETITEMTEXTA, WPARAM(a), reinterpret_cast<LPARAM>(&item));
    const std::string first = buffer;
    SendMessageA(probe.list, LVM_GETITEMTEXTA, WPARAM(b), reinterpret_cast<LPARAM>(&item));
    const std::string second = buffer;
    // The bool adds 1 for each call where either read sees an item moved before the sort has
    // finished.
    probe.misreads += first != probe.texts[size_t(a)] || second != probe.texts[size_t(b)];
    return first.compare(second);
}

// Used with LVM_SORTITEMS, where a and b are lParams. Returning b - a puts larger lParams first;
// the lParams here are small, so the subtraction cannot overflow.
int compare_params_descending(LPARAM a, LPARAM b, LPARAM) { return int(b - a); }

TEST_F(ListViewItemsTest, SortReordersOnceAndSelectionFollowsItsItems)
{
    HWND list = make_list(0, { "d", "b", "a", "c" });
    set_state(list, 0, LVIS_SELECTED, LVIS_SELECTED);                 // "d"
    set_state(list, 2, LVIS_FOCUSED, LVIS_FOCUSED);                   // "a"
    SendMessageA(list, LVM_SETSELECTIONMARK, 0, 1);                    // "b"
    SortProbe probe { list, { "d", "b", "a", "c" } };
    // For LVM_SORTITEMSEX, wParam carries the probe, which reaches the comparator as its third
    // argument, and lParam carries the comparator itself.
    EXPECT_TRUE(SendMessageA(list, LVM_SORTITEMSEX, reinterpret_cast<WPARAM>(&probe),
        reinterpret_cast<LPARAM>(&compare_texts_by_index)));
    EXPECT_EQ(probe.misreads, 0);
    EXPECT_EQ((std::vector<std::string> { text_of(list, 0), text_of(list, 1), text_of(list, 2), text_of(list, 3) }),
        (std::vector<std::string> { "a", "b", "c", "d" }));
    // "d" moves from index 0 to 3 and keeps its selection, and the focused "a" moves from 2 to 0.
    // The mark on "b" stays at 1 because "b" stays at index 1.
    EXPECT_EQ(selected(list), std::vector<int> { 3 });
    EXPECT_EQ(focused(list), 0);
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), 1);

    // LVM_SORTITEMS hands the comparator lParams (100 + the insertion index).
    EXPECT_TRUE(SendMessageA(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&compare_params_descending)));
    // The lParams are d 100, b 101, a 102 and c 103, so descending order is c, a, b, d.
    EXPECT_EQ(text_of(list, 0), "c");
    EXPECT_EQ(text_of(list, 3), "d");
}

} // namespace

} // namespace list_view_items_test
} // namespace
