/*
 * Runs the list view window: list_view_proc first offers paint, erase, state creation, destruction
 * and font messages to common_message through k_common, then fetches the ListViewState and passes
 * everything else to window_message. window_message handles window-level messages itself and then
 * asks item_message, view_message and input_message in turn, each returning nullopt for messages
 * it does not take. Unhandled list-view messages return 0, and the rest go to DefWindowProcA. The
 * state holds the model, layout, colours, image lists and the header child made on WM_CREATE.
 * Anything that changes how rows look or are measured ends in relayout.
 */
#include "platform/win32/controls/list_view.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/header.h"
#include "platform/win32/controls/list_view_check_images.h"
#include "platform/win32/controls/list_view_columns.h"
#include "platform/win32/controls/list_view_input.h"
#include "platform/win32/controls/list_view_items.h"
#include "platform/win32/controls/list_view_notify.h"
#include "platform/win32/controls/list_view_state.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/scroll_bars.h"
#include "platform/win32/user/system_tables.h"

namespace platform::controls {

namespace {

// Returns null when the window carries no ListViewState; every caller here checks for that.
ListViewState* fetch(HWND hwnd) { return state_of<ListViewState>(hwnd); }

void paint_list(HWND hwnd, HDC hdc)
{
    if (ListViewState* state = fetch(hwnd))
        paint(hwnd, hdc, *state);
}

DWORD header_style(DWORD list_style)
{
    // The header is always a horizontal child, and its columns are buttons unless the list has
    // LVS_NOSORTHEADER.
    return WS_CHILD | HDS_HORZ | ((list_style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
}

// Returning -1 from WM_CREATE fails window creation, which happens when there is no state or the
// header cannot be made.
LRESULT create(HWND hwnd, const CREATESTRUCTA* create)
{
    ListViewState* state = fetch(hwnd);
    if (state == nullptr)
        return -1;
    // The header is a real child with id 0; position_header shows it where the view wants one.
    state->header = CreateWindowExA(0, WC_HEADERA, "", header_style(DWORD(create->style)), 0, 0, 0, 0, hwnd,
        nullptr, create->hInstance, nullptr);
    if (state->header == nullptr)
        return -1;
    position_header(hwnd, *state);
    return 0;
}

/// Relayout after anything that changes the rows' height or the view.
void relayout(HWND hwnd, ListViewState& state)
{
    invalidate_layout(hwnd, state);
    position_header(hwnd, state);
    update_scroll_bars(hwnd, state);
    invalidate_all(hwnd, state);
}

LRESULT set_extended_style(HWND hwnd, ListViewState& state, DWORD mask, DWORD style)
{
    const DWORD old = state.extended_style;
    // A mask of 0 means every bit. For example, mask 0 with style LVS_EX_GRIDLINES replaces all
    // extended styles with gridlines alone. The previous style is returned.
    if (mask == 0)
        mask = 0xFFFFFFFF;
    state.extended_style = (old & ~mask) | (style & mask);
    const bool checks_added = (state.extended_style & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES);
    // Only switching check boxes on does more. A state image list is made only when none is set,
    // and it is kept in check_images, which is the one list destroying() deletes.
    if (checks_added) {
        if (state.images[LVSIL_STATE] == nullptr) {
            state.check_images = create_check_images();
            state.images[LVSIL_STATE] = state.check_images;
        }
        // Existing items start unchecked.
        if (!state.model.owner_data()) {
            for (int i = 0; i < state.model.count(); ++i) {
                if (!(state.model.item(i).state & LVIS_STATEIMAGEMASK))
                    state.model.item(i).state |= INDEXTOSTATEIMAGEMASK(1);
            }
        }
    }
    if (state.extended_style != old)
        relayout(hwnd, state);
    return LRESULT(old);
}

LRESULT set_image_list(HWND hwnd, ListViewState& state, WPARAM kind, HIMAGELIST list)
{
    // kind is unsigned, so one test rejects anything outside 0..2. The view is relaid out even
    // when the same list is set again.
    if (kind > WPARAM(LVSIL_STATE))
        return 0;
    HIMAGELIST old = state.images[kind];
    state.images[kind] = list;
    relayout(hwnd, state);
    return reinterpret_cast<LRESULT>(old);
}

/// The header shares the list's font, and rows are measured again for it.
void font_changed(HWND hwnd, ListViewState& state, BOOL repaint)
{
    SendMessageA(state.header, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), repaint);
    relayout(hwnd, state);
}

LRESULT set_redraw(HWND hwnd, ListViewState& state, bool on)
{
    // Turning drawing off only records it and passes it to the header. Turning it on also updates
    // the scroll bars and invalidates everything with erasing.
    state.redraw = on;
    SendMessageA(state.header, WM_SETREDRAW, on, 0);
    if (on) {
        update_scroll_bars(hwnd, state);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return 0;
}

LRESULT set_color(std::optional<COLORREF>& color, COLORREF value)
{
    color = value;
    return TRUE;
}

void erase(HWND hwnd, HDC hdc)
{
    const ListViewState* state = fetch(hwnd);
    // A CLR_NONE background is never erased. Otherwise a temporary solid brush fills the client
    // area and is deleted at once.
    if (state == nullptr || state->bk_color == CLR_NONE)
        return;
    RECT client {};
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(background_color(*state));
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
}

/// Repaints the rows first..last, or everything when that is cheaper or nothing is laid out yet.
void invalidate_rows(HWND hwnd, ListViewState& state, int first, int last)
{
    // For example, with 10 rows per page, rows 5..20 (a span of 15) invalidate everything. Rows
    // 5..12 invalidate each row, kept within 0..count-1.
    if (!state.layout.measured || last - first > count_per_page(hwnd, state)) {
        invalidate_all(hwnd, state);
        return;
    }
    for (int item = std::max(first, 0); item <= last && item < state.model.count(); ++item)
        invalidate_item(hwnd, state, item);
}

// Handles gaining and losing focus alike, then notifies the parent with `code` and a zeroed NMHDR.
void focus_changed(HWND hwnd, ListViewState& state, UINT code)
{
    // Selected rows change colour with the focus, and the focused row shows its rectangle.
    for (auto [first, last] : state.model.selection().runs())
        invalidate_rows(hwnd, state, first, last);
    const int focus = state.model.focus();
    invalidate_rows(hwnd, state, focus, focus);
    NMHDR header {};
    notify(hwnd, code, header);
}

LRESULT redraw_items(HWND hwnd, ListViewState& state, int first, int last)
{
    invalidate_rows(hwnd, state, first, last);
    return TRUE;
}

LRESULT get_item_rect(HWND hwnd, ListViewState& state, int item, RECT* rect)
{
    // On input rect->left carries the LVIR_ portion, which is passed along before the rectangle is
    // overwritten; a null rect fails.
    return rect ? item_rect(hwnd, state, item, rect->left, *rect) : FALSE;
}

LRESULT get_sub_item_rect(HWND hwnd, ListViewState& state, int item, RECT* rect)
{
    // For sub-items, rect->top carries the sub-item and rect->left the portion.
    return rect ? sub_item_rect(hwnd, state, item, rect->top, rect->left, *rect) : FALSE;
}

LRESULT get_item_position(HWND hwnd, ListViewState& state, int item, POINT* point)
{
    RECT rect {};
    if (point == nullptr || !item_rect(hwnd, state, item, LVIR_BOUNDS, rect))
        return FALSE;
    *point = { rect.left, rect.top };
    return TRUE;
}

LRESULT top_index(HWND hwnd, ListViewState& state)
{
    // Views other than icon view keep the top index in the layout. Icon view derives it from the
    // scroll position: row = scroll_y / cell height, times icons per row, capped at the last item.
    // For example, scroll 150, cell 75 and 4 columns give 8. A zero cell height counts as row 0.
    if ((GetWindowLongA(hwnd, GWL_STYLE) & LVS_TYPEMASK) != LVS_ICON)
        return state.layout.top_index;
    const SIZE cell = icon_cell(hwnd, state);
    const int row = cell.cy > 0 ? state.layout.scroll_y / cell.cy : 0;
    return std::min(row * std::max(state.layout.icon_columns, 1), std::max(state.model.count() - 1, 0));
}

LRESULT get_search_string(const ListViewState& state, LPSTR buffer)
{
    if (buffer == nullptr)
        return 0;
    // Copies the search string with its terminator and returns its length without it. A null
    // buffer gives 0.
    std::memcpy(buffer, state.search.c_str(), state.search.size() + 1);
    return LRESULT(state.search.size());
}

// Returns nullopt for messages it does not own, so window_message goes on to the next handler.
std::optional<LRESULT> view_message(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LVM_GETBKCOLOR:
        return background_color(state);
    case LVM_SETBKCOLOR:
        // Invalidating before the colour is stored is enough, since the repaint happens later in
        // WM_PAINT; set_color answers TRUE.
        invalidate_all(hwnd, state);
        return set_color(state.bk_color, COLORREF(lParam));
    case LVM_GETTEXTCOLOR:
        return foreground_color(state);
    case LVM_SETTEXTCOLOR:
        invalidate_all(hwnd, state);
        return set_color(state.text_color, COLORREF(lParam));
    case LVM_GETTEXTBKCOLOR:
        return text_background_color(state);
    case LVM_SETTEXTBKCOLOR:
        invalidate_all(hwnd, state);
        return set_color(state.text_bk_color, COLORREF(lParam));
    case LVM_GETIMAGELIST:
        // A kind above LVSIL_STATE gives a null list.
        return wParam <= WPARAM(LVSIL_STATE) ? reinterpret_cast<LRESULT>(state.images[wParam]) : 0;
    case LVM_SETIMAGELIST:
        return set_image_list(hwnd, state, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return LRESULT(state.extended_style);
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return set_extended_style(hwnd, state, DWORD(wParam), DWORD(lParam));
    case LVM_GETITEMRECT:
        return get_item_rect(hwnd, state, int(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_GETSUBITEMRECT:
        return get_sub_item_rect(hwnd, state, int(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_GETITEMPOSITION:
        return get_item_position(hwnd, state, int(wParam), reinterpret_cast<POINT*>(lParam));
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        // A null info gives -1; sub-items are tested only for LVM_SUBITEMHITTEST.
        return info ? hit_test(hwnd, state, *info, message == LVM_SUBITEMHITTEST) : -1;
    }
    case LVM_ENSUREVISIBLE:
        return ensure_visible(hwnd, state, int(wParam), lParam != 0);
    case LVM_SCROLL:
        return scroll_by(hwnd, state, int(wParam), int(lParam));
    case LVM_REDRAWITEMS:
        return redraw_items(hwnd, state, int(wParam), int(lParam));
    case LVM_UPDATE:
        update_scroll_bars(hwnd, state);
        invalidate_item(hwnd, state, int(wParam));
        return TRUE;
    case LVM_ARRANGE:
        relayout(hwnd, state);
        return TRUE;
    case LVM_GETTOPINDEX:
        return top_index(hwnd, state);
    case LVM_GETCOUNTPERPAGE:
        return count_per_page(hwnd, state);
    case LVM_GETORIGIN: {
        auto* origin = reinterpret_cast<POINT*>(lParam);
        // Only icon view has an origin: x is 0 and y is the vertical scroll position.
        if (origin == nullptr || (GetWindowLongA(hwnd, GWL_STYLE) & LVS_TYPEMASK) != LVS_ICON)
            return FALSE;
        *origin = { 0, state.layout.scroll_y };
        return TRUE;
    }
    case LVM_SETICONSPACING:
        return set_icon_spacing(hwnd, state, SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)));
    case LVM_GETITEMSPACING: {
        const SIZE cell = icon_cell(hwnd, state);
        // The cell width goes in the low word and its height in the high word.
        return MAKELONG(cell.cx, cell.cy);
    }
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(state.header);
    case LVM_INSERTCOLUMNA: {
        const auto* info = reinterpret_cast<const LVCOLUMNA*>(lParam);
        return info ? insert_column(hwnd, state, int(wParam), *info) : -1;
    }
    case LVM_DELETECOLUMN:
        return delete_column(hwnd, state, int(wParam));
    case LVM_SETCOLUMNA: {
        const auto* info = reinterpret_cast<const LVCOLUMNA*>(lParam);
        return info ? set_column(hwnd, state, int(wParam), *info) : FALSE;
    }
    case LVM_GETCOLUMNA: {
        auto* info = reinterpret_cast<LVCOLUMNA*>(lParam);
        return info ? get_column(hwnd, state, int(wParam), *info) : FALSE;
    }
    case LVM_GETCOLUMNWIDTH:
        return column_width(hwnd, state, int(wParam));
    case LVM_SETCOLUMNWIDTH:
        // The low word is read as signed so that negative special widths such as LVSCW_AUTOSIZE
        // stay negative.
        return set_column_width(hwnd, state, int(wParam), SHORT(LOWORD(lParam)));
    case LVM_GETSTRINGWIDTHA:
        return lParam ? string_width(hwnd, state, reinterpret_cast<const char*>(lParam)) : 0;
    case LVM_GETISEARCHSTRINGA:
        return get_search_string(state, reinterpret_cast<LPSTR>(lParam));
    default:
        return std::nullopt;
    }
}

LRESULT window_message(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return create(hwnd, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_GETDLGCODE:
        // Arrows and characters are kept from the dialog manager so that the list can use them for
        // navigation and type-ahead.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETREDRAW:
        return set_redraw(hwnd, state, wParam != 0);
    case WM_ENABLE:
        invalidate_all(hwnd, state);
        return 0;
    case WM_SETFOCUS:
        focus_changed(hwnd, state, NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        focus_changed(hwnd, state, NM_KILLFOCUS);
        return 0;
    case WM_CAPTURECHANGED:
        // Capture moving to another window cancels a press; capture arriving at this window does
        // not.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            cancel_press(state);
        return 0;
    case WM_CANCELMODE:
        cancel_press(state);
        // The press is dropped, and capture is released only if this window holds it.
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_WINDOWPOSCHANGED:
        // The owner re-measures rows whenever the window moves or resizes.
        invalidate_layout(hwnd, state);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SIZE:
        // The layout was already dropped on WM_WINDOWPOSCHANGED, so here only the header and
        // scroll bars are placed for the new client area.
        position_header(hwnd, state);
        update_scroll_bars(hwnd, state);
        return 0;
    case WM_STYLECHANGING: {
        // Owner data is decided at creation and cannot be switched later.
        auto* styles = reinterpret_cast<STYLESTRUCT*>(lParam);
        if (wParam == WPARAM(GWL_STYLE) && styles)
            styles->styleNew = (styles->styleNew & ~LVS_OWNERDATA) | (styles->styleOld & LVS_OWNERDATA);
        return 0;
    }
    case WM_STYLECHANGED:
        if (wParam == WPARAM(GWL_STYLE) && state.header) {
            const auto* styles = reinterpret_cast<const STYLESTRUCT*>(lParam);
            // Only HDS_BUTTONS comes from the new list style, so toggling LVS_NOSORTHEADER
            // switches header buttons while the header's other style bits stay.
            SetWindowLongA(state.header, GWL_STYLE,
                (GetWindowLongA(state.header, GWL_STYLE) & ~HDS_BUTTONS) | (header_style(styles->styleNew) & HDS_BUTTONS));
            relayout(hwnd, state);
        }
        return 0;
    case WM_VSCROLL:
        // The scroll request code is in the low word of wParam.
        scroll_message(hwnd, state, SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        scroll_message(hwnd, state, SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Only the header's notifications are handled; WM_NOTIFY from any other window goes to
        // DefWindowProcA.
        if (header && header->hwndFrom == state.header)
            return header_notify(hwnd, state, *header);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    default:
        break;
    }
    if (std::optional<LRESULT> result = item_message(hwnd, state, message, wParam, lParam))
        return *result;
    if (std::optional<LRESULT> result = view_message(hwnd, state, message, wParam, lParam))
        return *result;
    if (std::optional<LRESULT> result = input_message(hwnd, state, message, wParam, lParam))
        return *result;
    // The 0x100 ids from LVM_FIRST count as list-view messages.
    if (message >= LVM_FIRST && message < LVM_FIRST + 0x100)
        return 0; // unsupported list-view messages fail quietly
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

/// Owner data is decided here, once: the model is built for one kind of storage.
ListViewState* make(const CREATESTRUCTA& create)
{
    // LVS_OWNERDATA is read once from the creation style; the WM_STYLECHANGING case keeps the
    // window's style bit matching it.
    return new ListViewState((DWORD(create.style) & LVS_OWNERDATA) != 0);
}

/// Image lists handed to the list stay their owner's; only the check boxes' own list goes.
void destroying(HWND, ListViewState& state) { destroy_check_images(state.check_images); }

// Re-laying out for a new font repaints already (unless WM_SETREDRAW holds drawing back).
constexpr CommonMessages<ListViewState> k_common { .paint = paint_list, .erase = erase, .make = make,
    .destroying = destroying, .font_changed = font_changed, .font_repaint = nullptr };

} // namespace

LRESULT list_view_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // common_message goes first, so the messages it takes never reach window_message. A window
    // without state sends everything else to DefWindowProcA.
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    ListViewState* state = fetch(hwnd);
    if (state == nullptr)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return window_message(hwnd, *state, message, wParam, lParam);
}

} // namespace platform::controls
