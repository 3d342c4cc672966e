/*
 * Builds a gtest fixture that creates report-style list views on the ControlTest spy parent and
 * logs the parent's WM_NOTIFY, WM_CONTEXTMENU and WM_MOUSEWHEEL messages as short strings. SetUp
 * replaces the parent's answer hook, which records each message first and then lets on_notify
 * reply to WM_NOTIFY. make_list creates the list, fills it, pumps and clears the log, so tests see
 * only what their own actions cause. Static helpers send LVM_ messages to insert items, set state,
 * read text, find a point on a row and query selection and focus. The log is a function-local
 * static that outlives each test, so callers clear it between cases.
 */
#pragma once

// A report list view on the spy parent, and a readable log of what the list tells the parent:
// "changed 2 0->3" (LVN_ITEMCHANGED with the selection and focus bits), "od 1-4" (a range),
// "click 2", "rclick 2", "dblclk 2", "begindrag 2 at 10,30", "contextmenu", "wheel".

#include <string>
#include <vector>

#include "platform/win32/base/format.h"
#include "platform/win32/controls/list_view.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace control_test {

class ListViewTest : public ControlTest {
protected:
    // The log is cleared on entry because it is static and still holds entries from earlier tests.
    void SetUp() override
    {
        ControlTest::SetUp();
        events().clear();
        answer() = [this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            record(message, lParam);
            // Only WM_NOTIFY reaches on_notify, and only after it is recorded; an empty on_notify
            // or a nullopt reply falls back to the default answer.
            if (on_notify && message == WM_NOTIFY)
                return on_notify(*reinterpret_cast<NMHDR*>(lParam));
            return std::nullopt;
        };
    }

    /// A report list with one 200-pixel column and the given item texts (lParam = 100 + index).
    HWND make_list(DWORD style, std::initializer_list<const char*> texts)
    {
        HWND list = create(WC_LISTVIEWA, "", LVS_REPORT | style, { 10, 10, 310, 210 }, 300);
        LVCOLUMNA column {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>("Name");
        column.cx = 200;
        SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
        int index = 0;
        for (const char* text : texts)
            insert(list, index++, text);
        // Pumping delivers the messages queued by creation and insertion, and the clear that
        // follows leaves the log empty for the test's own input.
        pump();
        events().clear();
        return list;
    }

    // Returns the index the list assigned, or -1 if the insert fails; lParam tags the item with
    // 100 plus the requested index, so index 2 gets 102.
    static int insert(HWND list, int index, const char* text)
    {
        LVITEMA item {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index;
        item.pszText = const_cast<char*>(text);
        item.lParam = 100 + index;
        return int(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    }

    // Only the bits in mask change, and state gives their new values, so state 0 with mask
    // LVIS_SELECTED deselects an item without touching its focus.
    static BOOL set_state(HWND list, int index, UINT state, UINT mask)
    {
        LVITEMA item {};
        item.state = state;
        item.stateMask = mask;
        return BOOL(SendMessageA(list, LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&item)));
    }

    // Reads at most size - 1 characters into the buffer, and checks that the returned length
    // equals the string up to its first NUL.
    static std::string text_of(HWND list, int index, int size = 4096)
    {
        std::string buffer(size_t(size), '\0');
        LVITEMA item {};
        item.pszText = buffer.data();
        item.cchTextMax = size;
        const auto length = SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(index), reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(size_t(length), std::string(buffer.c_str()).size());
        return buffer.c_str();
    }

    /// A point inside column 0 of a row.
    static POINT row_point(HWND list, int index)
    {
        RECT bounds {};
        // LVM_GETITEMRECT takes the part code in left on input, so LVIR_LABEL selects the label
        // rectangle of column 0.
        bounds.left = LVIR_LABEL;
        EXPECT_TRUE(SendMessageA(list, LVM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&bounds)));
        // Four pixels in from the label's left edge, at its vertical middle, so the point lands on
        // the label whatever the row height.
        return { bounds.left + 4, (bounds.top + bounds.bottom) / 2 };
    }

    static std::vector<int> selected(HWND list)
    {
        std::vector<int> items;
        // A start of -1 searches from before the first item; the message returns -1 when nothing
        // else matches, which ends the loop, and indices come back in ascending order.
        for (int i = int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); i >= 0;
             i = int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(i), LVNI_SELECTED)))
            items.push_back(i);
        return items;
    }

    // Returns -1 when no item has the focus.
    static int focused(HWND list) { return int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED)); }

    // Shared by every fixture instance and by the static record, so it must be cleared between
    // cases.
    static std::vector<std::string>& events()
    {
        static std::vector<std::string> log;
        return log;
    }

    /// Answers the list's notifications; nullopt leaves the default answer.
    std::function<std::optional<LRESULT>(NMHDR&)> on_notify;

private:
    static void record(UINT message, LPARAM lParam)
    {
        using platform::base::format;
        if (message == WM_CONTEXTMENU)
            events().push_back("contextmenu");
        if (message == WM_MOUSEWHEEL)
            events().push_back("wheel");
        if (message != WM_NOTIFY)
            return;
        // The same lParam is viewed both as the common header and as NMLISTVIEW; the NMLISTVIEW
        // fields are read only for the codes handled below.
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        const auto& info = *reinterpret_cast<const NMLISTVIEW*>(lParam);
        switch (header.code) {
        case LVN_ITEMCHANGED:
            // Masking with 3 keeps LVIS_FOCUSED (1) and LVIS_SELECTED (2), so "changed 1 3->2"
            // means item 1 lost the focus but stayed selected.
            events().push_back(format("changed %d %u->%u", info.iItem, info.uOldState & 3, info.uNewState & 3));
            break;
        case LVN_ODSTATECHANGED: {
            // LVN_ODSTATECHANGED describes a range of items rather than a single one, so it is
            // logged as "od from-to".
            const auto& range = *reinterpret_cast<const NMLVODSTATECHANGE*>(lParam);
            events().push_back(format("od %d-%d", range.iFrom, range.iTo));
            break;
        }
        case NM_CLICK:
            events().push_back(format("click %d", info.iItem));
            break;
        case NM_RCLICK:
            events().push_back(format("rclick %d", info.iItem));
            break;
        case NM_DBLCLK:
            events().push_back(format("dblclk %d", info.iItem));
            break;
        case LVN_BEGINDRAG:
            // ptAction is in list client coordinates; the drag test compares it with the point
            // where the button was pressed.
            events().push_back(format("begindrag %d at %d,%d", info.iItem, info.ptAction.x, info.ptAction.y));
            break;
        default:
            break;
        }
    }
};

} // namespace control_test
