/*
 * Runs list boxes and combo drop-down lists. list_box_proc sends LB_* messages to list_message,
 * shared messages through common_message with the k_common hooks, and its own create, size and
 * focus messages to a switch; everything left goes to listbox::input_message. Each handler takes
 * the window's ListBoxState from listbox::state, changes its ListBoxModel, and then calls
 * content_changed or redraw so the scroll bar and painting follow. Style questions such as
 * owner-drawn or has-strings are read from the combo box's style when the list belongs to one.
 * Geometry work waits on laid_out, so an owner-drawn list is not measured before its row height is
 * known.
 */
#include "platform/win32/base/rect.h"
#include "platform/win32/controls/list_box.h"

#include <cstring>
#include <new>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/list_box_state.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

using listbox::ListBoxState;

/// Geometry that needs the row height waits for an owner-drawn list's first layout, so that
/// nothing is measured before the owner can answer.
bool laid_out(HWND hwnd)
{
    const ListBoxState* s = listbox::state(hwnd);
    // A window without state is never laid out. A combo's list, or a list that is not owner-drawn,
    // counts as ready at once. A standalone owner-drawn list waits until height_known is set, for
    // example by LB_SETITEMHEIGHT.
    return s != nullptr && (s->height_known || s->combo != nullptr || !listbox::owner_drawn(hwnd));
}

/// Content changed: the scroll bar and the whole list follow.
void content_changed(HWND hwnd)
{
    if (laid_out(hwnd))
        listbox::update_scroll_bar(hwnd);
    // The repaint happens even before layout; only the scroll bar waits.
    redraw(hwnd);
}

/// LB_ADDSTRING and LB_INSERTSTRING: lParam is the text, or the item data of an owner-drawn
/// list without strings.
LRESULT insert_item(HWND hwnd, ListBoxState& s, int index, LPARAM lParam)
{
    // The valid range is -1 to count, both ends meaning append. With 3 items, 3 is accepted and 4
    // returns LB_ERR.
    if (index < -1 || index > s.model.count())
        return LB_ERR;
    try {
        if (listbox::has_strings(hwnd)) {
            const char* text = reinterpret_cast<const char*>(lParam);
            // A null text pointer stores an empty string with data 0.
            index = s.model.insert(index, text != nullptr ? text : "", 0);
        } else {
            // A list without strings keeps lParam as item data and an empty text.
            index = s.model.insert(index, std::string(), ULONG_PTR(lParam));
        }
    } catch (const std::bad_alloc&) {
        // Only a standalone list tells its parent about the failure; both kinds return
        // LB_ERRSPACE.
        if (s.combo == nullptr)
            notify_command(hwnd, LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    content_changed(hwnd);
    // This is the index the model chose; an append returns the old count.
    return index;
}

/// LB_GETTEXT: the text with its terminator, or the item data of a list without strings.
LRESULT get_text(HWND hwnd, const ListBoxState& s, int index, LPARAM lParam)
{
    if (!s.model.valid(index) || lParam == 0)
        return LB_ERR;
    char* out = reinterpret_cast<char*>(lParam);
    if (!listbox::has_strings(hwnd)) {
        const ULONG_PTR data = s.model.item(index).data;
        // The pointer-sized item data is copied raw into the caller's buffer, and its byte count
        // is returned.
        std::memcpy(out, &data, sizeof data);
        return LRESULT(sizeof data);
    }
    const std::string& text = s.model.item(index).text;
    // The buffer must hold size + 1 bytes. The returned length leaves out the terminator.
    std::memcpy(out, text.c_str(), text.size() + 1);
    return LRESULT(text.size());
}

LRESULT get_text_length(HWND hwnd, const ListBoxState& s, int index)
{
    if (!s.model.valid(index))
        return LB_ERR;
    // The sizes match what get_text writes for each kind of list.
    return listbox::has_strings(hwnd) ? LRESULT(s.model.item(index).text.size()) : LRESULT(sizeof(ULONG_PTR));
}

/// LB_FINDSTRING(EXACT): text without regard to case, or equal item data in a list without
/// strings.
LRESULT find_item(HWND hwnd, const ListBoxState& s, int start, LPARAM lParam, Match match)
{
    if (!listbox::has_strings(hwnd)) {
        const int n = s.model.count();
        if (start < -1 || start >= n)
            start = -1;
        // Wraps after start: with 4 items and start 2, it checks 3, 0, 1, 2. An out-of-range start
        // begins at item 0, and an empty list skips the loop. Match is ignored for data.
        for (int step = 1; step <= n; ++step) {
            const int index = (start + step) % n;
            if (s.model.item(index).data == ULONG_PTR(lParam))
                return index;
        }
        return LB_ERR;
    }
    const char* text = reinterpret_cast<const char*>(lParam);
    // Text search uses the code page of the list's font for case folding.
    const int found = s.model.find(text != nullptr ? text : "", start, match, listbox::code_page(hwnd));
    return found >= 0 ? found : LB_ERR;
}

/// Selection set by a message: shown, never notified.
LRESULT set_selection(HWND hwnd, ListBoxState& s, int index)
{
    const int old = s.model.selection();
    // An out-of-range index, including -1, clears the selection.
    s.model.select(index);
    if (s.model.selection() >= 0)
        listbox::make_visible(hwnd, s.model.selection());
    // Old and new items are repainted. No LBN_SELCHANGE is sent for a message-driven change.
    listbox::show_selection_change(hwnd, old, s.model.selection());
    // A cleared selection returns LB_ERR, even when -1 was asked for.
    return s.model.selection() >= 0 ? s.model.selection() : LB_ERR;
}

// Packs the nearest item into the low word and puts 1 in the high word when the point is outside
// the client area or past the last item. Example: top 5, rows 16 high, y 40 gives 7; with 6 items
// it becomes 5 with flag 1.
LRESULT item_from_point(HWND hwnd, const ListBoxState& s, LPARAM lParam)
{
    POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    RECT client;
    GetClientRect(hwnd, &client);
    const bool outside = !PtInRect(&client, point);
    if (s.model.count() == 0)
        return MAKELONG(0, 1);
    int index = s.model.top() + (point.y - client.top) / listbox::item_height(hwnd);
    if (point.y < client.top)
        index = s.model.top() - 1;
    if (index < 0)
        index = 0;
    const bool beyond = index >= s.model.count();
    if (beyond)
        index = s.model.count() - 1;
    return MAKELONG(WORD(index), WORD(outside || beyond ? 1 : 0));
}

LRESULT list_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListBoxState* s = listbox::state(hwnd);
    if (s == nullptr)
        return LB_ERR;
    // wParam is read as signed so that -1 reaches the handlers.
    const int index = int(static_cast<INT_PTR>(wParam));
    switch (message) {
    case LB_ADDSTRING: return insert_item(hwnd, *s, -1, lParam);
    case LB_INSERTSTRING: return insert_item(hwnd, *s, index, lParam);
    case LB_DELETESTRING:
        if (!s->model.erase(index))
            return LB_ERR;
        content_changed(hwnd);
        // Returns how many items remain.
        return s->model.count();
    case LB_RESETCONTENT:
        s->model.clear();
        content_changed(hwnd);
        return LB_OKAY;
    case LB_GETCOUNT: return s->model.count();
    case LB_GETCURSEL: return s->model.selection() >= 0 ? s->model.selection() : LB_ERR;
    case LB_SETCURSEL: return set_selection(hwnd, *s, index);
    case LB_GETSEL:
        if (!s->model.valid(index))
            return LB_ERR;
        // With a single selection, only the selected index reports 1.
        return s->model.selection() == index ? 1 : 0;
    case LB_GETTEXT: return get_text(hwnd, *s, index, lParam);
    case LB_GETTEXTLEN: return get_text_length(hwnd, *s, index);
    case LB_GETITEMDATA: return s->model.valid(index) ? LRESULT(s->model.item(index).data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!s->model.valid(index))
            return LB_ERR;
        s->model.item(index).data = ULONG_PTR(lParam);
        return TRUE;
    case LB_FINDSTRING: return find_item(hwnd, *s, index, lParam, Match::Prefix);
    case LB_FINDSTRINGEXACT: return find_item(hwnd, *s, index, lParam, Match::Exact);
    case LB_SELECTSTRING: {
        const LRESULT found = find_item(hwnd, *s, index, lParam, Match::Prefix);
        // Same return as LB_SETCURSEL: the selected index, or LB_ERR.
        return found == LB_ERR ? LB_ERR : set_selection(hwnd, *s, int(found));
    }
    case LB_GETITEMHEIGHT: return listbox::item_height(hwnd);
    case LB_SETITEMHEIGHT: {
        const int height = int(LOWORD(lParam));
        // The height comes from lParam's low word and must be 1 to 255.
        if (height <= 0 || height > 255)
            return LB_ERR;
        s->item_height = height;
        // Setting this lets an owner-drawn list start its layout. Rows are then refitted, the top
        // is re-clamped for the new page size, and the scroll bar is updated.
        s->height_known = true;
        listbox::fit_rows(hwnd);
        listbox::scroll_to(hwnd, s->model.top());
        content_changed(hwnd);
        return LB_OKAY;
    }
    case LB_GETTOPINDEX: return s->model.top();
    case LB_SETTOPINDEX:
        if (!s->model.valid(index))
            return LB_ERR;
        listbox::scroll_to(hwnd, index);
        return LB_OKAY;
    case LB_GETCARETINDEX: return s->model.caret();
    case LB_SETCARETINDEX:
        if (!s->model.valid(index))
            return LB_ERR;
        s->model.set_caret(index);
        listbox::make_visible(hwnd, index);
        redraw(hwnd);
        return LB_OKAY;
    case LB_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // An empty list still gives the rectangle of row 0.
        if (rect == nullptr || !(s->model.valid(index) || (index == 0 && s->model.count() == 0)))
            return LB_ERR;
        *rect = listbox::item_rect(hwnd, index);
        return 1;
    }
    case LB_ITEMFROMPOINT: return item_from_point(hwnd, *s, lParam);
    // Unhandled codes inside the LB_* range reach here.
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void focus_changed(HWND hwnd, bool focused)
{
    ListBoxState* s = listbox::state(hwnd);
    if (s == nullptr)
        return;
    // The flag is stored before show_focus_change repaints the focus.
    s->focused = focused;
    listbox::show_focus_change(hwnd);
    // Only a standalone list notifies its parent of focus changes.
    if (s->combo == nullptr)
        notify_command(hwnd, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

} // namespace

namespace listbox {

ListBoxState* state(HWND list) { return state_of<ListBoxState>(list); }

namespace {

/// The window whose style tells how items look: the combo box for its drop-down list.
DWORD look_style(HWND list)
{
    const ListBoxState* s = state(list);
    // A drop-down list takes its look from the combo box's style.
    HWND owner = s != nullptr && s->combo != nullptr ? s->combo : list;
    return DWORD(GetWindowLongA(owner, GWL_STYLE));
}

} // namespace

bool owner_drawn(HWND list)
{
    // LBS_OWNERDRAWFIXED and CBS_OWNERDRAWFIXED are the same bit.
    return (look_style(list) & LBS_OWNERDRAWFIXED) != 0;
}

bool has_strings(HWND list)
{
    const ListBoxState* s = state(list);
    const DWORD flag = s != nullptr && s->combo != nullptr ? CBS_HASSTRINGS : LBS_HASSTRINGS;
    // A list that is not owner-drawn always has strings. An owner-drawn one needs the has-strings
    // flag of whichever window owns the style.
    return !owner_drawn(list) || (look_style(list) & flag) != 0;
}

// Notification is read from the list's own style, never the combo's.
bool notifies(HWND list) { return (GetWindowLongA(list, GWL_STYLE) & LBS_NOTIFY) != 0; }

UINT code_page(HWND list)
{
    const ListBoxState* s = state(list);
    // With no state, a null font decides the code page.
    return code_page_of_font(s != nullptr ? s->font : nullptr);
}

} // namespace listbox

namespace {

/// What the creation asked for, before layout changes it: WS_VSCROLL, which hiding the bar
/// clears, and the height before it is rounded to whole rows.
void created(HWND, ListBoxState& s, const CREATESTRUCTA& create)
{
    s.wants_scroll_bar = (create.style & WS_VSCROLL) != 0;
    s.requested_height = create.cy;
}

/// Rows of a list with strings are as high as the font; an owner-drawn list keeps what its owner
/// measured.
void font_changed(HWND hwnd, ListBoxState& s, BOOL)
{
    // Text rows follow the font, so their height is measured again. An owner-drawn list keeps the
    // height its owner gave.
    if (!listbox::owner_drawn(hwnd))
        s.height_known = false;
    // Geometry is redone only once laid_out holds: row height, then rows, then scroll bar.
    if (laid_out(hwnd)) {
        listbox::item_height(hwnd);
        listbox::fit_rows(hwnd);
        listbox::update_scroll_bar(hwnd);
    }
}

// common_message calls these hooks for painting, creation and font changes.
constexpr CommonMessages<ListBoxState> k_common { .paint = listbox::paint, .created = created,
    .font_changed = font_changed };

} // namespace

LRESULT list_box_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // All list messages, 0x0180 to 0x01A9, are handled before anything else.
    if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT)
        return list_message(hwnd, message, wParam, lParam);
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    case WM_CREATE:
        // A standalone owner-drawn list skips this and lays out later, once its row height is
        // known.
        if (laid_out(hwnd)) {
            listbox::item_height(hwnd);
            listbox::fit_rows(hwnd);
            listbox::update_scroll_bar(hwnd);
        }
        return 0;
    case WM_WINDOWPOSCHANGING:
        // The height is rounded to whole rows before DefWindowProcA applies the new position.
        listbox::round_to_rows(hwnd, *reinterpret_cast<WINDOWPOS*>(lParam));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Dialogs leave arrow keys and characters to the list.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
        if (ListBoxState* s = listbox::state(hwnd); s != nullptr && laid_out(hwnd))
            listbox::scroll_to(hwnd, s->model.top());
        return 0;
    case WM_ENABLE:
        redraw(hwnd);
        return 0;
    case WM_SETFOCUS:
        focus_changed(hwnd, true);
        return 0;
    case WM_KILLFOCUS:
        // Dragging and capture end before the focus change is shown and notified.
        listbox::end_tracking(hwnd);
        focus_changed(hwnd, false);
        return 0;
    default: break;
    }
    LRESULT result = 0;
    // Keys, mouse, wheel and scroll requests go to the input code.
    if (listbox::input_message(hwnd, message, wParam, lParam, result))
        return result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace platform::controls
