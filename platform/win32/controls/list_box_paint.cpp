// Geometry and drawing of list boxes and drop-down lists: rows of one height from the top
// index down, drawn by the list or by its owner.

#include <algorithm>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/list_box_state.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/menus.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/scroll_bars.h"

namespace platform::controls::listbox {

namespace {

/// Where owner-draw structures go and what they name: a list box's parent and the list box, or
/// for a drop-down list the combo box's parent and the combo box.
struct ItemOwner {
    // The window named in owner-draw structures; `type` is ODT_COMBOBOX when it is a combo box and
    // ODT_LISTBOX when it is the list itself.
    HWND control;
    UINT type;
};

// Decided by `combo` alone: a list that has a combo box set reports as that combo box, and any
// other list reports as itself.
ItemOwner item_owner(HWND list, const ListBoxState& s)
{
    if (s.combo != nullptr)
        return { s.combo, ODT_COMBOBOX };
    return { list, ODT_LISTBOX };
}

/// Asks a plain owner-drawn list's parent for the row height, preset to the font's height.
int measure(HWND list, const ListBoxState& s)
{
    // The font height serves twice: as the result when there is no parent, and as the value preset
    // in itemHeight, so a parent that ignores WM_MEASUREITEM leaves the font height in place.
    const int font = font_height(s.font);
    HWND parent = GetParent(list);
    if (parent == nullptr)
        return font;
    MEASUREITEMSTRUCT item {};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = UINT(GetDlgCtrlID(list));
    // One height serves every row, so the structure describes item 0: its itemData, or 0 for an
    // empty list.
    item.itemID = 0;
    RECT client;
    GetClientRect(list, &client);
    // The width is clamped at 0 before the cast so that a degenerate client rectangle cannot wrap
    // into a huge UINT.
    item.itemWidth = UINT(std::max(0, int(client.right - client.left)));
    item.itemHeight = UINT(font);
    item.itemData = s.model.count() > 0 ? s.model.item(0).data : 0;
    SendMessageA(parent, WM_MEASUREITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
    // The parent's answer is clamped to 1..255. For example, 0 becomes 1 and 300 becomes 255, so
    // later divisions by the row height never see zero.
    return std::clamp(int(item.itemHeight), 1, 255);
}

// Builds the ODS_ flags. A row is selected when it is the model's selection. It has focus only
// while the list holds focus and the row is the caret. It is disabled when the combo box (for a
// drop-down list) or else the list itself is disabled.
UINT item_state(HWND list, const ListBoxState& s, int index)
{
    UINT result = 0;
    if (index == s.model.selection())
        result |= ODS_SELECTED;
    if (s.focused && index == s.model.caret())
        result |= ODS_FOCUS;
    if (!IsWindowEnabled(s.combo != nullptr ? s.combo : list))
        result |= ODS_DISABLED;
    return result;
}

// Nothing is drawn when the owner window has no parent. The clip to the row is applied after
// `saved` takes the DC state, so the owner's drawing is limited to its own row.
void draw_owner_item(HWND list, const ListBoxState& s, HDC hdc, int index, UINT action)
{
    const ItemOwner owner = item_owner(list, s);
    HWND parent = GetParent(owner.control);
    if (parent == nullptr)
        return;
    DRAWITEMSTRUCT item {};
    item.CtlType = owner.type;
    item.CtlID = UINT(GetDlgCtrlID(owner.control));
    item.itemID = UINT(index);
    item.itemAction = action;
    item.itemState = item_state(list, s, index);
    item.hwndItem = owner.control;
    item.hDC = hdc;
    item.rcItem = item_rect(list, index);
    // An index outside the model sends itemData 0.
    item.itemData = s.model.valid(index) ? s.model.item(index).data : 0;
    const SavedDc saved(hdc);
    IntersectClipRect(hdc, item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
    SendMessageA(parent, WM_DRAWITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

// A selected row is filled with the system selection colour and drawn in its text colour. Other
// rows get the list's background and keep the DC's text colour unless they are disabled. Text is
// drawn transparently over the fill, top-aligned and indented by the scaled margin. The focus
// rectangle is drawn last so that it lies over the text.
void draw_plain_item(HWND list, const ListBoxState& s, HDC hdc, int index, HBRUSH background)
{
    const RECT r = item_rect(list, index);
    const UINT state = item_state(list, s, index);
    const SavedDc saved(hdc);
    if (state & ODS_SELECTED) {
        FillRect(hdc, &r, GetSysColorBrush(metrics::selection_color));
        SetTextColor(hdc, GetSysColor(metrics::selection_text_color));
    } else {
        FillRect(hdc, &r, background);
        if (state & ODS_DISABLED)
            SetTextColor(hdc, GetSysColor(metrics::disabled_text_color));
    }
    SetBkMode(hdc, TRANSPARENT);
    // Not checked against the model: paint passes only indices below count().
    const std::string& text = s.model.item(index).text;
    TextOutA(hdc, r.left + metrics::scaled(metrics::list_text_margin), r.top, text.data(), int(text.size()));
    if (state & ODS_FOCUS)
        DrawFocusRect(hdc, &r);
}

/// The list's background brush, with the text colours left in the DC. A drop-down list asks its
/// combo box, which answers with the defaults.
HBRUSH background_brush(HWND list, const ListBoxState& s, HDC hdc)
{
    if (s.combo == nullptr)
        return control_brush(list, hdc, WM_CTLCOLORLISTBOX);
    // A drop-down list asks its combo box, passing itself as lParam. A reply of 0 falls back to
    // DefWindowProcA's default brush and colours.
    LRESULT brush = SendMessageA(s.combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(hdc),
        reinterpret_cast<LPARAM>(list));
    if (brush == 0)
        brush = DefWindowProcA(list, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(list));
    return reinterpret_cast<HBRUSH>(brush);
}

bool row_visible(HWND list, const ListBoxState& s, int index)
{
    // One row beyond the whole rows is accepted so that a partly shown bottom row still counts.
    // For example, top 10 with 5 whole rows accepts 10..15.
    return s.model.valid(index) && index >= s.model.top() && index < s.model.top() + rows_per_page(list) + 1;
}

} // namespace

int item_height(HWND list)
{
    ListBoxState* s = state(list);
    // Returns 1 without state so that callers dividing by the height never divide by zero.
    if (s == nullptr)
        return 1;
    if (s->height_known)
        return s->item_height;
    // Measuring at the first use rather than at creation lets a subclass attached after
    // creation answer WM_MEASUREITEM.
    const bool measured = owner_drawn(list) && s->combo == nullptr;
    const int height = measured ? measure(list, *s) : font_height(s->font);
    // State is fetched again because WM_MEASUREITEM runs the parent's code, which may destroy the
    // list.
    if ((s = state(list)) == nullptr)
        return 1;
    s->item_height = std::max(height, 1);
    // height_known is set before fit_rows so that the resize it causes rounds with this height
    // instead of measuring again.
    s->height_known = true;
    // round_to_rows leaves heights unrounded until the row height is known. So once the parent has
    // answered, the height asked for earlier is reapplied and the scroll bar is resized to the new
    // page.
    if (measured) {
        fit_rows(list);
        update_scroll_bar(list);
    }
    return s->item_height;
}

int rows_per_page(HWND list)
{
    RECT client;
    GetClientRect(list, &client);
    // Integer division drops a partial row: a client height of 100 with 16-pixel rows gives 6
    // rows.
    return std::max(1, int(client.bottom - client.top) / item_height(list));
}

RECT item_rect(HWND list, int index)
{
    const ListBoxState* s = state(list);
    RECT client;
    GetClientRect(list, &client);
    const int height = item_height(list);
    // Rows stack down from the top index: index 12 with top 10 and height 16 spans y 32..48. Rows
    // above the top get negative y, and without state the top counts as 0.
    const int top = (index - (s != nullptr ? s->model.top() : 0)) * height;
    return { client.left, top, client.right, top + height };
}

int item_at(HWND list, POINT client_point)
{
    const ListBoxState* s = state(list);
    RECT client;
    GetClientRect(list, &client);
    if (s == nullptr || !PtInRect(&client, client_point))
        return -1;
    // For example, y 40 with top 10 and height 16 gives 10 + 2 = 12. A point below the last item
    // gives -1.
    const int index = s->model.top() + client_point.y / item_height(list);
    return s->model.valid(index) ? index : -1;
}

void update_scroll_bar(HWND list)
{
    const ListBoxState* s = state(list);
    if (s == nullptr || !s->wants_scroll_bar)
        return;
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range is counted in items, so the thumb position is the top index and the page is the
    // whole rows shown. An empty list gets the range 0..0.
    info.nMax = std::max(0, s->model.count() - 1);
    info.nPage = UINT(rows_per_page(list));
    info.nPos = s->model.top();
    SetScrollInfo(list, SB_VERT, &info, TRUE);
}

void round_to_rows(HWND list, WINDOWPOS& pos)
{
    ListBoxState* s = state(list);
    if (s == nullptr || (pos.flags & SWP_NOSIZE))
        return;
    // The height asked for is recorded before any rounding so that fit_rows can reapply it later.
    // Combo lists, LBS_NOINTEGRALHEIGHT lists and lists with no known row height keep it as asked.
    s->requested_height = pos.cy;
    if (s->combo != nullptr || (GetWindowLongA(list, GWL_STYLE) & LBS_NOINTEGRALHEIGHT) || !s->height_known)
        return;
    RECT window;
    RECT client;
    GetWindowRect(list, &window);
    GetClientRect(list, &client);
    // frame is the current non-client height. For example, asking 110 with frame 4 and 16-pixel
    // rows gives 6 rows and 100 pixels. Asking for less than one row still gives one.
    const int frame = int(window.bottom - window.top) - int(client.bottom - client.top);
    const int rows = std::max(0, pos.cy - frame) / s->item_height;
    pos.cy = frame + std::max(rows, 1) * s->item_height;
}

void fit_rows(HWND list)
{
    const ListBoxState* s = state(list);
    if (s == nullptr || s->combo != nullptr || (GetWindowLongA(list, GWL_STYLE) & LBS_NOINTEGRALHEIGHT))
        return;
    RECT window;
    GetWindowRect(list, &window);
    // Keeps the current width and asks again for the height recorded last; the size change this
    // causes is rounded by round_to_rows.
    SetWindowPos(list, nullptr, 0, 0, window.right - window.left, s->requested_height,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void scroll_to(HWND list, int top)
{
    ListBoxState* s = state(list);
    if (s == nullptr)
        return;
    const int before = s->model.top();
    // set_top gets the page size so that the model can place the top. The bar is updated every
    // time, but the list repaints only if the top really moved.
    s->model.set_top(top, rows_per_page(list));
    update_scroll_bar(list);
    if (s->model.top() != before)
        redraw(list);
}

void make_visible(HWND list, int index)
{
    ListBoxState* s = state(list);
    if (s == nullptr || !s->model.valid(index))
        return;
    const int rows = rows_per_page(list);
    const int before = s->model.top();
    // show() may leave the top unchanged when the item is already in view; then neither the bar
    // nor the window is touched.
    s->model.show(index, rows);
    if (s->model.top() != before) {
        update_scroll_bar(list);
        redraw(list);
    }
}

void paint(HWND list, HDC hdc)
{
    // Runs first so that the first paint measures before any geometry is read. State is fetched
    // only afterwards, since measuring may destroy the list.
    item_height(list); // the first layout measures
    const ListBoxState* s = state(list);
    if (s == nullptr)
        return;
    const SavedDc saved(hdc);
    HBRUSH background = background_brush(list, *s, hdc);
    RECT client;
    GetClientRect(list, &client);
    // The whole client area is filled first, so space below the last item shows the background.
    FillRect(hdc, &client, background);
    FontSelection font(hdc, s->font);
    const bool owner = owner_drawn(list);
    for (int index = s->model.top(); index < s->model.count(); ++index) {
        // Stops at the first row whose top is at or below the client bottom, so a partly shown
        // last row is still drawn.
        if (item_rect(list, index).top >= client.bottom)
            break;
        if (owner) {
            draw_owner_item(list, *s, hdc, index, ODA_DRAWENTIRE);
            // The owner's code runs during WM_DRAWITEM and may destroy the list, so state is
            // fetched again after each row.
            s = state(list);
            if (s == nullptr)
                break;
        } else {
            draw_plain_item(list, *s, hdc, index, background);
        }
    }
}

void show_selection_change(HWND list, int old_selection, int new_selection)
{
    const ListBoxState* s = state(list);
    if (s == nullptr || old_selection == new_selection)
        return;
    // Plain or hidden lists only invalidate the two rows, without erasing, and leave the drawing
    // to WM_PAINT. Invalid indices such as -1 are skipped.
    if (!owner_drawn(list) || !IsWindowVisible(list)) {
        for (int index : { old_selection, new_selection }) {
            if (s->model.valid(index)) {
                const RECT r = item_rect(list, index);
                InvalidateRect(list, &r, FALSE);
            }
        }
        return;
    }
    // A visible owner-drawn list gets ODA_SELECT at once through a window DC. Rows out of view are
    // skipped, and state is refetched before each send.
    HDC hdc = GetDC(list);
    for (int index : { old_selection, new_selection }) {
        s = state(list);
        if (s != nullptr && row_visible(list, *s, index))
            draw_owner_item(list, *s, hdc, index, ODA_SELECT);
    }
    ReleaseDC(list, hdc);
}

void show_focus_change(HWND list)
{
    const ListBoxState* s = state(list);
    if (s == nullptr || !s->model.valid(s->model.caret()))
        return;
    // The same split as show_selection_change, for the caret row only: invalidate it, or send
    // ODA_FOCUS when it is in view.
    if (!owner_drawn(list) || !IsWindowVisible(list)) {
        const RECT r = item_rect(list, s->model.caret());
        InvalidateRect(list, &r, FALSE);
        return;
    }
    if (!row_visible(list, *s, s->model.caret()))
        return;
    HDC hdc = GetDC(list);
    draw_owner_item(list, *s, hdc, s->model.caret(), ODA_FOCUS);
    ReleaseDC(list, hdc);
}

} // namespace platform::controls::listbox
