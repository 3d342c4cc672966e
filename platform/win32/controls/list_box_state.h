#pragma once

// What the list box's files share: the state behind a "ListBox" or "ComboLBox" window and the
// geometry, painting and selection functions the combo box uses for its drop-down list too.

#include <string>

#include "platform/win32/controls/list_box_model.h"
#include "platform/win32/user/window.h"

namespace platform::controls::listbox {

struct ListBoxState {
    ListBoxModel model;
    HFONT font = nullptr;
    int item_height = 0;          ///< valid once `height_known`
    bool height_known = false;    ///< measured, or set by LB_SETITEMHEIGHT
    bool focused = false;
    bool tracking = false;        ///< the left button went down on an item and we hold the capture
    int wheel_remainder = 0;      ///< wheel delta not yet turned into rows
    std::string typed;            ///< the type-ahead prefix so far
    DWORD typed_at = 0;           ///< tick of the last type-ahead character
    bool wants_scroll_bar = false; ///< created with WS_VSCROLL, which hiding the bar clears
    int requested_height = 0;     ///< the window height asked for, before rounding to whole rows
    HWND combo = nullptr;         ///< the combo box a drop-down list belongs to
};

ListBoxState* state(HWND list);

/// Owner-drawn lists ask their owner to draw items; the combo box's style decides for its list.
bool owner_drawn(HWND list);
/// Whether items carry text (always for lists that are not owner-drawn).
bool has_strings(HWND list);
/// Whether a list box tells its parent of selection changes and double clicks (LBS_NOTIFY).
bool notifies(HWND list);
/// The code page the list's font encodes text in.
UINT code_page(HWND list);

// Geometry (list_box_paint.cpp)

/// The row height; a plain owner-drawn list asks WM_MEASUREITEM once, here, before its first use.
int item_height(HWND list);
/// Whole rows the client area shows, at least 1.
int rows_per_page(HWND list);
RECT item_rect(HWND list, int index);
/// The item under a client point, or -1 below the last item or outside the client area.
int item_at(HWND list, POINT client);
void update_scroll_bar(HWND list);
/// Without LBS_NOINTEGRALHEIGHT a list box shows whole rows only: the height asked for is
/// rounded down. `fit_rows` applies that to the height last asked for.
void round_to_rows(HWND list, WINDOWPOS& pos);
void fit_rows(HWND list);
void scroll_to(HWND list, int top);
void make_visible(HWND list, int index);

// Drawing (list_box_paint.cpp)

void paint(HWND list, HDC hdc);
/// Redraws the items whose selection changed (ODA_SELECT when owner-drawn).
void show_selection_change(HWND list, int old_selection, int new_selection);
/// Redraws the caret item's focus rectangle (ODA_FOCUS when owner-drawn).
void show_focus_change(HWND list);

// Selection by the user (list_box_input.cpp)

/// Where a navigation key (arrows, page keys, Home, End) moves the selection from the caret;
/// -2 when the key is not one of them.
int navigation_target(HWND list, UINT key);
/// Selects an item, shows it and redraws what changed, without telling anyone; false when the
/// selection stays.
bool select_quietly(HWND list, int index);
/// The next item whose text starts with the typed character, searched after the selection and
/// wrapping; -1 when none does or the list has no strings.
int next_item_starting_with(HWND list, char typed);

/// Keys, characters, mouse, wheel and scroll requests; false when `message` is none of them.
bool input_message(HWND list, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
/// Ends a drag selection (lost focus or capture).
void end_tracking(HWND list);

} // namespace platform::controls::listbox
