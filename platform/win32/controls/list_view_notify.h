#pragma once

// Selection, focus and state changes of a list view together with their notifications. Every
// change is told to the parent, programmatic ones included: one LVN_ITEMCHANGED per item and
// action carrying all of that item's changed bits, the items losing bits first in ascending
// order, then the ones gaining (the newly focused item last). Owner-data lists tell a change to
// every item once with iItem -1 and a selected range once with LVN_ODSTATECHANGED.

#include "platform/win32/controls/list_view_state.h"

namespace platform::controls {

/// Sends a WM_NOTIFY with an NMLISTVIEW (ptAction 0,0) to the parent.
LRESULT notify_list(HWND hwnd, UINT code, int item, int sub_item, UINT changed, UINT old_state, UINT new_state,
    LPARAM param);

/// LVN_ITEMCHANGED for LVIF_TEXT/IMAGE/PARAM changes of one item.
void notify_item_changed(HWND hwnd, ListViewState& state, int item, UINT changed);

/// What a click or a key does to selection and focus.
struct SelectionChange {
    bool clear_others = true; ///< selected items outside [first, last] lose LVIS_SELECTED
    int first = -1;           ///< the range to select; empty when last < first
    int last = -2;
    bool set_focus = false;   ///< move the focus to `focus` (-1 removes it)
    int focus = -1;
};

/// Applies the change to the model, repaints what changed and notifies.
void change_selection(HWND hwnd, ListViewState& state, const SelectionChange& change);

/// LVM_SETITEMSTATE: the bits of `bits` under `mask` on one item, or on every item for -1.
/// Focusing an item takes the focus from the previous one; under LVS_SINGLESEL selecting one
/// deselects the others. FALSE for an item out of range.
BOOL set_item_state(HWND hwnd, ListViewState& state, int item, UINT bits, UINT mask);

/// Repaints one item's row (or cell in the icon view) unless redrawing is off.
void invalidate_item(HWND hwnd, ListViewState& state, int item);
/// Repaints the whole list unless redrawing is off.
void invalidate_all(HWND hwnd, ListViewState& state);

} // namespace platform::controls
