#pragma once

// What the combo box's files share: the state behind a "ComboBox" window, and the calls its
// drop-down list makes back into the combo box.

#include "platform/win32/user/window.h"

namespace platform::controls::combo {

struct ComboState {
    HWND list = nullptr;          ///< the "ComboLBox" popup, made at creation
    HWND edit = nullptr;          ///< the edit child of a CBS_DROPDOWN combo
    HFONT font = nullptr;
    int field_height = 0;         ///< valid once `field_known`
    bool field_known = false;     ///< measured, or set by CB_SETITEMHEIGHT(-1)
    int item_height = 0;          ///< valid once `items_known`
    bool items_known = false;     ///< the list's item height was measured or set
    int drop_height = 0;          ///< the window height asked for: the drop-down's height
    int dropped_width = 0;
    int min_visible = 0;
    bool dropped = false;
    bool closing = false;         ///< inside close_drop_down: capture changes are ours
    bool in_scroll_bar = false;   ///< the list's scroll bar has the capture for a while
    int selection_at_open = -1;
    bool focused = false;         ///< the combo or its edit has the focus
    int wheel_remainder = 0;
    bool updating_edit = false;   ///< the edit child shows a chosen item: no CBN_EDIT* for it
};

ComboState* state(HWND combo);
bool editable(HWND combo);

enum class Close { Commit, Cancel };

/// Opens the drop-down list below the combo (above when the monitor has no room below).
void open_drop_down(HWND combo);
/// Closes the drop-down list; Commit makes the highlighted item the selection.
void close_drop_down(HWND combo, Close how);
/// The field shows the selection: the edit child's text (without CBN_EDIT* notifications), or
/// the field's drawing.
void show_selection(HWND combo);
/// The screen rectangle the drop-down list takes when open.
RECT drop_down_rect(HWND combo);

/// Field height and item height, measuring an owner-drawn combo's items once on first use; the
/// combo takes its height from the field.
int field_height(HWND combo);
int list_item_height(HWND combo);
/// The window height the field asks for.
int window_height(HWND combo);
/// Resizes the window to the field height plus the frame.
void fit_height(HWND combo);
/// Places the edit child of an editable combo over the field.
void place_edit(HWND combo);

/// Makes an item the selection by a user action: the field follows and CBN_SELCHANGE is sent
/// when it changed.
void select_by_user(HWND combo, int index);

/// Paints the field, the frame and the arrow button.
void paint(HWND combo, HDC hdc);
RECT arrow_rect(HWND combo);

/// Keys, mouse and wheel of the combo box and its edit; false when `message` is none of them.
bool input_message(HWND combo, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
/// The window procedure that the edit child of a CBS_DROPDOWN combo runs first.
LRESULT edit_child_proc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls::combo
