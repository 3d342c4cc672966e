// Geometry and drawing of the combo box: a one-pixel frame, the selection field inset by a fixed
// margin, and the arrow button at the right. The window is exactly as high as the field and its
// margins; the height asked for at creation or by a resize is the drop-down's.

#include <algorithm>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/combo_box.h"
#include "platform/win32/controls/combo_box_state.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/list_box.h"
#include "platform/win32/controls/list_box_state.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/menus.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"

namespace platform::controls::combo {

namespace {

bool owner_drawn(HWND combo) { return (GetWindowLongA(combo, GWL_STYLE) & CBS_OWNERDRAWFIXED) != 0; }

// Margin between the one-pixel frame and the selection field, scaled like the control's other
// metrics.
int inset() { return metrics::scaled(metrics::combo_field_inset); }

int default_height(const ComboState& s) { return font_height(s.font) + metrics::scaled(metrics::combo_field_padding); }

// field_known turns true once the field's height is known; until then the height follows the font.
int current_field_height(const ComboState& s) { return s.field_known ? s.field_height : default_height(s); }

/// Asks the owner of an owner-drawn combo for one height, preset to the font height + 2.
int measure(HWND combo, const ComboState& s, UINT item_id)
{
    MEASUREITEMSTRUCT item {};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = UINT(GetDlgCtrlID(combo));
    item.itemID = item_id;
    RECT window;
    GetWindowRect(combo, &window);
    item.itemWidth = UINT(window.right - window.left);
    item.itemHeight = UINT(default_height(s));
    if (HWND parent = GetParent(combo))
        SendMessageA(parent, WM_MEASUREITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
    // Whatever the owner answers is held to 1..255; an owner that leaves the structure untouched
    // gets the preset height.
    return std::clamp(int(item.itemHeight), 1, 255);
}

/// Owner-drawn combos learn their heights at the first layout, after any subclass is attached;
/// heights set by CB_SETITEMHEIGHT before that are kept.
void measure_once(HWND combo)
{
    ComboState* s = state(combo);
    if (s == nullptr || !owner_drawn(combo) || (s->field_known && s->items_known))
        return;
    if (!s->field_known) {
        const int height = measure(combo, *s, UINT(-1));
        if ((s = state(combo)) == nullptr)
            return;
        s->field_height = height;
        s->field_known = true;
    }
    if (!s->items_known) {
        const int height = measure(combo, *s, 0);
        if ((s = state(combo)) == nullptr)
            return;
        s->item_height = height;
        s->items_known = true;
    }
    // The window is resized to the measured field height, and the edit child moved to match.
    fit_height(combo);
}

// The field stops one pixel left of the arrow button; its right edge is never left of its left
// edge, so a very narrow combo gets an empty field, not a negative width.
RECT field_rect(HWND combo)
{
    RECT client;
    GetClientRect(combo, &client);
    const RECT arrow = arrow_rect(combo);
    return { client.left + inset(), client.top + inset(), std::max<LONG>(arrow.left - 1, client.left + inset()),
        client.bottom - inset() };
}

// Draws a down-pointing triangle of four rows, 7, 5, 3 and 1 pixels wide, centred in the button
// and raised one pixel.
void draw_arrow(HDC hdc, const RECT& r)
{
    FillRect(hdc, &r, GetSysColorBrush(metrics::combo_arrow_face_color));
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2 - 1;
    HBRUSH brush = GetSysColorBrush(metrics::combo_arrow_color);
    for (int row = 0; row < 4; ++row) {
        const RECT line { cx - 3 + row, cy + row, cx + 4 - row, cy + row + 1 };
        FillRect(hdc, &line, brush);
    }
}

// ODS_COMBOBOXEDIT is always set; the field shows as selected and focused only while the combo has
// the focus and its list is closed.
UINT field_state(HWND combo, const ComboState& s)
{
    UINT result = ODS_COMBOBOXEDIT;
    if (s.focused && !s.dropped)
        result |= ODS_SELECTED | ODS_FOCUS;
    if (!IsWindowEnabled(combo))
        result |= ODS_DISABLED;
    return result;
}

void draw_owner_field(HWND combo, const ComboState& s, HDC hdc, const RECT& field)
{
    HWND parent = GetParent(combo);
    if (parent == nullptr)
        return;
    const int index = int(SendMessageA(s.list, LB_GETCURSEL, 0, 0));
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = UINT(GetDlgCtrlID(combo));
    // With no selection the index is -1, so the owner gets itemID (UINT)-1 and item data 0.
    item.itemID = UINT(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = field_state(combo, s);
    item.hwndItem = combo;
    item.hDC = hdc;
    item.rcItem = field;
    item.itemData = index >= 0 ? ULONG_PTR(SendMessageA(s.list, LB_GETITEMDATA, WPARAM(index), 0)) : 0;
    // The clip is narrowed to the field so the owner cannot draw over the frame or the arrow;
    // SavedDc restores the DC when the function returns.
    const SavedDc saved(hdc);
    IntersectClipRect(hdc, field.left, field.top, field.right, field.bottom);
    SendMessageA(parent, WM_DRAWITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

void draw_plain_field(HWND combo, const ComboState& s, HDC hdc, const RECT& field)
{
    const UINT look = field_state(combo, s);
    if (look & ODS_SELECTED) {
        FillRect(hdc, &field, GetSysColorBrush(metrics::selection_color));
        SetTextColor(hdc, GetSysColor(metrics::selection_text_color));
    } else if (look & ODS_DISABLED) {
        SetTextColor(hdc, GetSysColor(metrics::disabled_text_color));
    }
    const int index = int(SendMessageA(s.list, LB_GETCURSEL, 0, 0));
    if (index >= 0 && listbox::has_strings(s.list)) {
        const std::string& text = listbox::state(s.list)->model.item(index).text;
        FontSelection font(hdc, s.font);
        SetBkMode(hdc, TRANSPARENT);
        // Text is centred vertically: a field 20 high and a font 14 high put the text 3 pixels
        // below the field's top.
        const int top = field.top + (field.bottom - field.top - font_height(s.font)) / 2;
        TextOutA(hdc, field.left + metrics::scaled(metrics::list_text_margin), top, text.data(), int(text.size()));
    }
    if (look & ODS_FOCUS)
        DrawFocusRect(hdc, &field);
}

} // namespace

// Measures an owner-drawn combo first if needed; 0 when the combo has no state.
int field_height(HWND combo)
{
    measure_once(combo);
    const ComboState* s = state(combo);
    return s != nullptr ? current_field_height(*s) : 0;
}

// Also pushes the height to the list whenever the list's own item height differs, so
// drop_down_rect's row count matches what the list draws.
int list_item_height(HWND combo)
{
    measure_once(combo);
    const ComboState* s = state(combo);
    if (s == nullptr)
        return 1;
    const int height = s->items_known ? s->item_height : default_height(*s);
    if (int(SendMessageA(s->list, LB_GETITEMHEIGHT, 0, 0)) != height)
        SendMessageA(s->list, LB_SETITEMHEIGHT, 0, MAKELPARAM(WORD(height), 0));
    return height;
}

// Field height plus the inset above and below; the frame lies inside this margin.
int window_height(HWND combo)
{
    const ComboState* s = state(combo);
    return s != nullptr ? current_field_height(*s) + 2 * inset() : 0;
}

// Resizes only when the height differs, keeping the width and position; the edit child is placed
// every time.
void fit_height(HWND combo)
{
    RECT window;
    GetWindowRect(combo, &window);
    const int height = window_height(combo);
    if (window.bottom - window.top != height) {
        SetWindowPos(combo, nullptr, 0, 0, window.right - window.left, height,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    place_edit(combo);
}

void place_edit(HWND combo)
{
    const ComboState* s = state(combo);
    if (s == nullptr || s->edit == nullptr)
        return;
    const RECT field = field_rect(combo);
    // The edit child covers exactly the field, so for editable combos it draws the face itself.
    MoveWindow(s->edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
}

RECT arrow_rect(HWND combo)
{
    RECT client;
    GetClientRect(combo, &client);
    // The button is as wide as a vertical scroll bar, inside the one-pixel frame, and never starts
    // left of the frame.
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    return { std::max<LONG>(client.right - 1 - width, client.left + 1), client.top + 1, client.right - 1,
        client.bottom - 1 };
}

void paint(HWND combo, HDC hdc)
{
    measure_once(combo);
    const ComboState* s = state(combo);
    if (s == nullptr || s->list == nullptr)
        return;
    const SavedDc saved(hdc);
    RECT client;
    GetClientRect(combo, &client);
    const bool enabled = IsWindowEnabled(combo) != FALSE;
    // A disabled combo asks for static colours; an enabled one asks for edit colours when it has
    // an edit child, list box colours otherwise.
    UINT colour_message = WM_CTLCOLORSTATIC;
    if (enabled)
        colour_message = s->edit != nullptr ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX;
    HBRUSH brush = control_brush(combo, hdc, colour_message);
    // control_brush may send a message to the owner, so the state is fetched again before it is
    // used.
    if ((s = state(combo)) == nullptr)
        return;
    RECT inner = client;
    InflateRect(&inner, -1, -1);
    FillRect(hdc, &inner, brush);
    FrameRect(hdc, &client, GetSysColorBrush(metrics::combo_frame_color));
    draw_arrow(hdc, arrow_rect(combo));
    // Only combos without an edit child draw their field here; owner-drawn ones have the owner
    // paint it.
    if (s->edit == nullptr) {
        const RECT field = field_rect(combo);
        if (owner_drawn(combo))
            draw_owner_field(combo, *s, hdc, field);
        else
            draw_plain_field(combo, *s, hdc, field);
    }
}

} // namespace platform::controls::combo
