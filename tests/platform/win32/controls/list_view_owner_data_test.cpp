/*
 * Exercises LVS_OWNERDATA list views, where the list stores no items of its own. The parent
 * supplies text and state images through LVN_GETDISPINFOA and type-ahead matches through
 * LVN_ODFINDITEMA, while the list keeps the count, the selection, the focus and the mark. The
 * tests cover the size of the buffer offered for text, and single notifications for changes that
 * span all items or a range. They also cover what a shrinking count drops, which requests the list
 * refuses, and how the owner-data style is fixed at creation. The fixture subclass adds
 * make_owner_data, which every test except the last uses to start from a list of a given size and
 * an empty event log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/platform/win32/controls/list_view_fixture.h"

namespace {
namespace list_view_owner_data_test {
namespace {

using namespace control_test;

class ListViewOwnerDataTest : public ListViewTest {
protected:
    HWND make_owner_data(int count)
    {
        HWND list = make_list(LVS_OWNERDATA, {});
        // Owner-data lists take their size only from LVM_SETITEMCOUNT.
        SendMessageA(list, LVM_SETITEMCOUNT, WPARAM(count), 0);
        // Drops the events logged while the list was being set up.
        events().clear();
        return list;
    }
};

TEST_F(ListViewOwnerDataTest, DisplayTextComesFromTheParentAndIsCutAt1023Bytes)
{
    HWND list = make_owner_data(3);
    // Static, so the text outlives the handler: the list reads through the returned pointer after
    // the handler has returned.
    static const std::string long_text(2000, 'x');
    std::vector<std::string> offered; // what the list handed over: buffer size and preset text
    on_notify = [&](NMHDR& header) -> std::optional<LRESULT> {
        if (header.code != LVN_GETDISPINFOA)
            return std::nullopt;
        auto& info = reinterpret_cast<NMLVDISPINFOA&>(header);
        offered.push_back(std::to_string(info.item.cchTextMax) + ":" + info.item.pszText);
        if (info.item.iItem == 1)
            info.item.pszText = const_cast<char*>(long_text.c_str()); // pointing at its own text
        if (info.item.iItem == 2)
            std::strcpy(info.item.pszText, "written");
        return 0;
    };
    // Item 0's handler writes nothing, so the preset empty text comes back.
    EXPECT_EQ(text_of(list, 0), "");
    // The parent's 2000-byte text is cut to 1023 bytes, the offered 1024-byte buffer minus its
    // terminator.
    EXPECT_EQ(text_of(list, 1), std::string(1023, 'x'));
    EXPECT_EQ(text_of(list, 2), "written");
    EXPECT_EQ(text_of(list, 2, 4), "wri");
    // All four reads, including the one with a 4-byte caller buffer, offered the same 1024-byte
    // empty buffer; the caller's size is applied only afterwards.
    EXPECT_EQ(offered, (std::vector<std::string>(4, "1024:")));
    EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, 0), -1); // the list stores no items
}

TEST_F(ListViewOwnerDataTest, StateImagesAreAskedOnlyForTheStateImageMask)
{
    HWND list = make_owner_data(2);
    int asked = 0;
    on_notify = [&](NMHDR& header) -> std::optional<LRESULT> {
        if (header.code != LVN_GETDISPINFOA)
            return std::nullopt;
        auto& info = reinterpret_cast<NMLVDISPINFOA&>(header);
        ++asked;
        EXPECT_EQ(info.item.mask, LVIF_STATE);
        EXPECT_EQ(info.item.stateMask, LVIS_STATEIMAGEMASK);
        info.item.state = INDEXTOSTATEIMAGEMASK(2);
        return 0;
    };
    set_state(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    // The selection is kept by the list itself, so asking only for LVIS_SELECTED sends no
    // notification.
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), LRESULT(LVIS_SELECTED));
    EXPECT_EQ(asked, 0);
    // Adding LVIS_STATEIMAGEMASK triggers exactly one request, for the state image alone; the
    // selection bit is still taken from the list.
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED | LVIS_STATEIMAGEMASK),
        LRESULT(LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(2)));
    EXPECT_EQ(asked, 1);
}

TEST_F(ListViewOwnerDataTest, ChangesToAllItemsAndRangesAreNotifiedOnce)
{
    HWND list = make_owner_data(100'000);
    // Selecting all 100000 items reports one event for index -1, and deselecting all reports
    // another.
    set_state(list, -1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 100'000);
    set_state(list, -1, 0, LVIS_SELECTED);
    EXPECT_EQ(events(), (std::vector<std::string> { "changed -1 0->2", "changed -1 2->0" }));

    events().clear();
    platform::user::script::click(list, row_point(list, 1));
    // The second click sets the first modifier flag. It takes the focus from 1 (3->2), reports
    // items 1 to 4 as a single range "od 1-4", and focuses and selects 4, leaving four items
    // selected.
    platform::user::script::click(list, row_point(list, 4), platform::user::script::MouseButton::Left,
        { true, false, false });
    run_script();
    EXPECT_EQ(events(), (std::vector<std::string> {
                            "changed 1 0->3", "click 1", "changed 1 3->2", "od 1-4", "changed 4 0->3", "click 4" }));
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 4);

    // A plain click on a selected item moves the focus at once (a drag would take the whole
    // selection) and clears the other items, once, on release.
    events().clear();
    // The plain click lands on item 2, which is already selected.
    platform::user::script::click(list, row_point(list, 2));
    run_script();
    EXPECT_EQ(events(), (std::vector<std::string> { "changed 4 3->2", "changed 2 2->3", "changed -1 2->0", "click 2" }));
    EXPECT_EQ(selected(list), std::vector<int> { 2 });
}

TEST_F(ListViewOwnerDataTest, AShrinkingCountDropsSelectionAndFocusBeyondIt)
{
    HWND list = make_owner_data(10);
    set_state(list, 5, LVIS_SELECTED, LVIS_SELECTED);
    set_state(list, 8, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SendMessageA(list, LVM_SETSELECTIONMARK, 0, 8);
    // Shrinking from 10 to 6 keeps the selection on 5 but drops the selection on 8, and because
    // item 8 held the focus and the mark, both become -1.
    SendMessageA(list, LVM_SETITEMCOUNT, 6, LVSICF_NOINVALIDATEALL);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 6);
    EXPECT_EQ(selected(list), std::vector<int> { 5 });
    EXPECT_EQ(focused(list), -1);
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), -1);
}

TEST_F(ListViewOwnerDataTest, TypeAheadAsksTheParentAndSortingIsRefused)
{
    HWND list = make_owner_data(20);
    NMLVFINDITEMA asked {};
    std::string text;
    on_notify = [&](NMHDR& header) -> std::optional<LRESULT> {
        if (header.code != LVN_ODFINDITEMA)
            return std::nullopt;
        asked = reinterpret_cast<NMLVFINDITEMA&>(header);
        text = asked.lvfi.psz;
        // The handler's return value is taken as the matching index, which the list then selects
        // and focuses.
        return 7;
    };
    SetFocus(list);
    platform::user::script::type_text("k");
    run_script();
    // Type-ahead asks for a prefix match that wraps, starting at index 0.
    EXPECT_EQ(asked.lvfi.flags, LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP);
    EXPECT_EQ(text, "k");
    EXPECT_EQ(asked.iStart, 0);
    EXPECT_EQ(selected(list), std::vector<int> { 7 });
    EXPECT_EQ(focused(list), 7);
    // Owner-data lists cannot be sorted, so LVM_SORTITEMS fails.
    EXPECT_FALSE(SendMessageA(list, LVM_SORTITEMS, 0, 0));
}

TEST_F(ListViewOwnerDataTest, OwnerDataCannotBeSwitchedAfterCreation)
{
    HWND list = make_list(0, { "a" });
    // Adding LVS_OWNERDATA after creation is ignored; the list keeps its stored items and still
    // accepts inserts.
    SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | LONG(LVS_OWNERDATA));
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & LVS_OWNERDATA) << "the style does not claim owner data";
    EXPECT_EQ(text_of(list, 0), "a");
    EXPECT_EQ(insert(list, 1, "b"), 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);

    HWND owner_data = make_list(LVS_OWNERDATA, {});
    // Removing the style after creation is ignored as well.
    SetWindowLongA(owner_data, GWL_STYLE, GetWindowLongA(owner_data, GWL_STYLE) & ~LONG(LVS_OWNERDATA));
    EXPECT_TRUE(GetWindowLongA(owner_data, GWL_STYLE) & LVS_OWNERDATA);
}

} // namespace

} // namespace list_view_owner_data_test
} // namespace
