#pragma once

// The state behind a "ReBarWindow32" window, shared by its message code and its layout and paint
// code.

#include <string>
#include <vector>

#include "platform/win32/controls/image_list.h"
#include "platform/win32/controls/rebar.h"

namespace platform::controls::rebar {

struct Band {
    UINT style = 0;      ///< RBBS_*
    std::string text;
    HWND child = nullptr;
    UINT child_min_cx = 0;
    UINT child_min_cy = 0;
    UINT cx = 0;         ///< the band's width; 0 takes what its child needs
    UINT id = 0;
    UINT child_cy = 0;   ///< with RBBS_VARIABLEHEIGHT
    UINT child_max_cy = 0;
    UINT integral = 0;
    UINT ideal_cx = 0;
    LPARAM data = 0;
    COLORREF fore = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;
    int image = -1;
    int header = -1;     ///< RBBIM_HEADERSIZE; -1 lets the layout decide
    RECT rect {};        ///< from the last layout; empty while hidden
    int row = 0;
};

struct State {
    std::vector<Band> bands;
    HFONT font = nullptr;
    int height = 0;      ///< of all rows, from the last layout
};

State* state(HWND hwnd);
/// Places the bands in rows, moves their child windows, and sizes the bar to its rows (telling
/// the parent with RBN_HEIGHTCHANGE when the height changed).
void layout(HWND hwnd);
/// The width of a band's gripper and label in front of its child.
int header_width(HWND hwnd, const State& s, const Band& band);
void paint(HWND hwnd, HDC hdc);

} // namespace platform::controls::rebar
