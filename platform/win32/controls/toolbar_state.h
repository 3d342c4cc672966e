#pragma once

// The state behind a "ToolbarWindow32" window and its layout, shared by the message, input and
// paint code of the tool bar.

#include <string>
#include <vector>

#include "platform/win32/controls/toolbar.h"

namespace platform::controls::toolbar {

struct Button {
    int image = 0;       ///< image index; a separator's width (0: the default)
    int command = 0;
    BYTE state = 0;      ///< TBSTATE_*
    BYTE style = 0;      ///< BTNS_*
    DWORD_PTR data = 0;
    bool has_text = false;
    std::string text;
    int fixed_width = 0; ///< TBIF_SIZE; 0 lets the layout decide
    RECT rect {};        ///< from the last layout; empty while hidden
};

struct State {
    std::vector<Button> buttons;
    SIZE button_size {};   ///< TB_SETBUTTONSIZE; the layout never makes buttons smaller
    SIZE bitmap_size {};   ///< TB_SETBITMAPSIZE
    int min_width = 0;     ///< TB_SETBUTTONWIDTH
    int max_width = 0;     ///< 0: no upper bound
    HIMAGELIST images = nullptr;
    HWND tooltip = nullptr;
    bool own_tooltip = false; ///< created by the bar for TBSTYLE_TOOLTIPS, destroyed with it
    std::vector<UINT_PTR> tool_ids; ///< the tools the bar registered in its tool tip
    DWORD extended_style = 0;
    HFONT font = nullptr;
    int row_height = 0;    ///< from the last layout
    int pressed = -1;      ///< the button held by the mouse, -1 when none
    bool pressed_inside = false;
};

State* state(HWND hwnd);
/// Places the buttons in one row from the left edge and brings the tool tip's tools up to date.
void layout(HWND hwnd, State& s);
/// The index of the button with a command, -1 when there is none.
int index_of_command(const State& s, int command);
/// The index of the visible, non-separator button under a point, -1 when there is none.
int button_at(const State& s, POINT point);
/// Whether a point on a drop-down button lies on the part that drops the menu down.
bool on_drop_part(const State& s, int index, POINT point);
/// Sizes and places the bar at the top (or with CCS_BOTTOM the bottom) of its parent, as the
/// CCS_* styles allow.
void auto_size(HWND hwnd, State& s);

void paint(HWND hwnd, HDC hdc);
/// Fills the background: the parent's own background behind a TBSTYLE_TRANSPARENT bar.
void erase(HWND hwnd, HDC hdc);

/// Mouse messages; each returns the message's result.
LRESULT on_button_down(HWND hwnd, POINT point);
LRESULT on_mouse_move(HWND hwnd, POINT point);
LRESULT on_button_up(HWND hwnd, POINT point);
/// Ends a press without a click (lost capture, WM_CANCELMODE).
void cancel_press(HWND hwnd);

} // namespace platform::controls::toolbar
