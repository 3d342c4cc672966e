/*
 * Implements the ComboBox window procedure. Each combo owns a popup list box, parented to the
 * top-level window and kept in ComboState::list. A CBS_DROPDOWN combo also owns an edit child,
 * subclassed with combo::edit_child_proc. Item messages are forwarded to the list with their LB_
 * counterparts. Text messages go to the edit child or read the list's selected item. ComboState
 * holds the children, heights, dropped and focus flags, and is shared with the combo helpers it
 * calls (fit_height, show_selection, the drop-down functions, input_message). WM_CREATE must
 * create the list, and every CB_ message handled by combo_message answers CB_ERR without one.
 */
#include "platform/win32/controls/combo_box.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/controls/combo_box_state.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/list_box.h"
#include "platform/win32/controls/list_box_state.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/window_styles.h"

namespace platform::controls {

namespace {

using combo::ComboState;

/// The list's answer for the combo: LB_ERR and LB_ERRSPACE have the values of CB_ERR and
/// CB_ERRSPACE.
LRESULT to_list(const ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The list's result passes through unchanged.
    return SendMessageA(s.list, message, wParam, lParam);
}

int selection(const ComboState& s) { return int(to_list(s, LB_GETCURSEL, 0, 0)); }

LRESULT get_text(const ComboState& s, WPARAM size, LPARAM lParam)
{
    // An editable combo's text is whatever its edit child holds.
    if (s.edit != nullptr)
        return SendMessageA(s.edit, WM_GETTEXT, size, lParam);
    char* out = reinterpret_cast<char*>(lParam);
    // A missing buffer or zero size writes nothing and returns 0.
    if (out == nullptr || size == 0)
        return 0;
    out[0] = '\0';
    const int index = selection(s);
    // No selection, or a list without strings, gives an empty text.
    if (index < 0 || !listbox::has_strings(s.list))
        return 0;
    const std::string& text = listbox::state(s.list)->model.item(index).text;
    // Truncates to fit with the terminator: size 4 and "Hello" copy "Hel" and return 3.
    const std::size_t copied = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), copied);
    out[copied] = '\0';
    return LRESULT(copied);
}

LRESULT get_text_length(const ComboState& s)
{
    if (s.edit != nullptr)
        return SendMessageA(s.edit, WM_GETTEXTLENGTH, 0, 0);
    const int index = selection(s);
    if (index < 0 || !listbox::has_strings(s.list))
        return 0;
    return to_list(s, LB_GETTEXTLEN, WPARAM(index), 0);
}

LRESULT set_item_height(HWND hwnd, ComboState& s, int index, int height)
{
    // Only heights from 1 to 255 are accepted; anything else returns CB_ERR without a change.
    if (height <= 0 || height > 255)
        return CB_ERR;
    // Index -1 sets the selection field, and fit_height resizes the window to it. Any other index
    // sets the one height shared by all list items.
    if (index == -1) {
        s.field_height = height;
        s.field_known = true;
        combo::fit_height(hwnd);
    } else {
        s.item_height = height;
        s.items_known = true;
        to_list(s, LB_SETITEMHEIGHT, 0, MAKELPARAM(WORD(height), 0));
    }
    redraw(hwnd);
    return CB_OKAY;
}

LRESULT combo_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboState* s = combo::state(hwnd);
    if (s == nullptr || s->list == nullptr)
        return CB_ERR;
    // Sign-extended, so a wParam of -1 compares equal to -1 below.
    const int index = int(static_cast<INT_PTR>(wParam));
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const LRESULT result = to_list(*s, message == CB_ADDSTRING ? LB_ADDSTRING : LB_INSERTSTRING,
            message == CB_ADDSTRING ? WPARAM(-1) : wParam, lParam);
        // A list out of space also notifies the parent with CBN_ERRSPACE.
        if (result == CB_ERRSPACE)
            notify_command(hwnd, CBN_ERRSPACE);
        return result;
    }
    case CB_DELETESTRING: {
        const LRESULT result = to_list(*s, LB_DELETESTRING, wParam, lParam);
        redraw(hwnd);
        return result;
    }
    case CB_RESETCONTENT:
        to_list(*s, LB_RESETCONTENT, 0, 0);
        // The field is refreshed after anything that can change the selection.
        combo::show_selection(hwnd);
        return CB_OKAY;
    case CB_GETCOUNT: return to_list(*s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return to_list(*s, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
        const LRESULT result = to_list(*s, LB_SETCURSEL, wParam, 0);
        combo::show_selection(hwnd);
        return result;
    }
    case CB_SELECTSTRING: {
        const LRESULT result = to_list(*s, LB_SELECTSTRING, wParam, lParam);
        // The field is refreshed only when a match was selected.
        if (result != CB_ERR)
            combo::show_selection(hwnd);
        return result;
    }
    case CB_GETLBTEXT: return to_list(*s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return to_list(*s, LB_GETTEXTLEN, wParam, lParam);
    case CB_GETITEMDATA: return to_list(*s, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA: return to_list(*s, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING: return to_list(*s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return to_list(*s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SETITEMHEIGHT: return set_item_height(hwnd, *s, index, int(static_cast<INT_PTR>(lParam)));
    case CB_GETITEMHEIGHT: return index == -1 ? combo::field_height(hwnd) : combo::list_item_height(hwnd);
    case CB_SHOWDROPDOWN:
        if (wParam != 0)
            combo::open_drop_down(hwnd);
        else
            combo::close_drop_down(hwnd, combo::Close::Cancel);
        // Always TRUE, whether opening or closing.
        return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
            *rect = combo::drop_down_rect(hwnd);
            return TRUE;
        }
        return CB_ERR;
    case CB_SETDROPPEDWIDTH:
        // A negative width counts as 0. The reply is the width in effect, never less than the
        // window: setting 80 on a combo 120 wide returns 120.
        s->dropped_width = std::max(index, 0);
        return combo_message(hwnd, CB_GETDROPPEDWIDTH, 0, 0);
    case CB_GETDROPPEDWIDTH: {
        RECT window;
        GetWindowRect(hwnd, &window);
        return std::max(s->dropped_width, int(window.right - window.left));
    }
    case CB_SETMINVISIBLE:
        // Values below 1 are refused with FALSE.
        if (index < 1)
            return FALSE;
        s->min_visible = index;
        return TRUE;
    case CB_GETMINVISIBLE: return s->min_visible;
    case CB_LIMITTEXT:
        if (s->edit != nullptr)
            SendMessageA(s->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return s->edit != nullptr ? SendMessageA(s->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (s->edit == nullptr)
            return CB_ERR;
        // lParam holds the start and end as signed 16-bit words, so a high word of 0xFFFF becomes
        // an end of -1.
        SendMessageA(s->edit, EM_SETSEL, WPARAM(static_cast<SHORT>(LOWORD(lParam))),
            LPARAM(static_cast<SHORT>(HIWORD(lParam))));
        return TRUE;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void create_children(HWND hwnd, const CREATESTRUCTA& create)
{
    ComboState* s = combo::state(hwnd);
    // The template's height is the drop-down's. limit_height then cuts the window to the field.
    s->drop_height = create.cy;
    s->min_visible = metrics::combo_min_visible;
    // The list is a popup of the top-level, so that it may reach beyond the dialog; it never
    // takes the activation from it.
    HWND list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, combo_list_box_class, "",
        WS_POPUP | WS_BORDER | WS_VSCROLL, 0, 0, 0, 0, GetAncestor(hwnd, GA_ROOT), nullptr, nullptr, nullptr);
    // Creating the list can run code that destroys the combo, so the state is fetched again before
    // use.
    if ((s = combo::state(hwnd)) == nullptr)
        return;
    s->list = list;
    // The list is told which combo owns it.
    if (listbox::ListBoxState* l = listbox::state(list))
        l->combo = hwnd;
    if (combo::editable(hwnd)) {
        const DWORD style = DWORD(create.style);
        // The edit child inherits CBS_AUTOHSCROLL as ES_AUTOHSCROLL, and the disabled state.
        const DWORD edit_style = WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                                 ((style & WS_DISABLED) ? WS_DISABLED : 0);
        HWND edit = CreateWindowExA(0, "Edit", "", edit_style, 0, 0, 0, 0, hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(combo_edit_id)), nullptr, nullptr);
        // Creating the edit child can also destroy the combo, so the state is fetched again.
        if ((s = combo::state(hwnd)) == nullptr)
            return;
        s->edit = edit;
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&combo::edit_child_proc));
    }
    // Sized only once both children exist.
    combo::fit_height(hwnd);
}

/// The edit child's notifications become the combo box's.
void edit_command(HWND hwnd, WPARAM wParam)
{
    const ComboState* s = combo::state(hwnd);
    // No notifications are passed on while updating_edit is set.
    if (s == nullptr || s->updating_edit)
        return;
    switch (HIWORD(wParam)) {
    case EN_UPDATE: notify_command(hwnd, CBN_EDITUPDATE); break;
    case EN_CHANGE: notify_command(hwnd, CBN_EDITCHANGE); break;
    default: break;
    }
}

/// Keeps the height at the field's: a different height asked for becomes the drop-down's.
void limit_height(HWND hwnd, WINDOWPOS& pos)
{
    ComboState* s = combo::state(hwnd);
    // A move without a size change is left alone.
    if (s == nullptr || (pos.flags & SWP_NOSIZE))
        return;
    const int height = combo::window_height(hwnd);
    // A template height of 150 with a field of 22 stores 150 as the drop-down height and keeps the
    // window at 22.
    if (pos.cy != height) {
        s->drop_height = pos.cy;
        pos.cy = height;
    }
}

/// The list and the edit child take the combo's font, and the field's height follows it.
void font_changed(HWND hwnd, ComboState& s, BOOL repaint)
{
    const auto font = reinterpret_cast<WPARAM>(s.font);
    // The list gets the font without a repaint request. The edit child passes on the caller's
    // repaint flag.
    SendMessageA(s.list, WM_SETFONT, font, 0);
    if (s.edit != nullptr)
        SendMessageA(s.edit, WM_SETFONT, font, repaint);
    combo::fit_height(hwnd);
}

void focus_changed(HWND hwnd, bool focused)
{
    ComboState* s = combo::state(hwnd);
    if (s == nullptr)
        return;
    // The focused flag and the focus notifications are left alone here for an editable combo.
    if (s->edit != nullptr) {
        // The edit child holds the focus of an editable combo and reports for it.
        if (focused)
            SetFocus(s->edit);
        return;
    }
    // Losing focus cancels an open list. Closing it can destroy the combo, so the state is fetched
    // again.
    if (!focused && s->dropped)
        combo::close_drop_down(hwnd, combo::Close::Cancel);
    if ((s = combo::state(hwnd)) == nullptr)
        return;
    s->focused = focused;
    redraw(hwnd);
    notify_command(hwnd, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

/// Templates give combos WS_VSCROLL for their drop-down list; on the field itself it would take a
/// window scroll bar beside the text.
void created(HWND hwnd, ComboState&, const CREATESTRUCTA& create)
{
    // Clears both scroll-bar bits from the stored style.
    SetWindowLongA(hwnd, GWL_STYLE, LONG(create.style & ~DWORD(WS_VSCROLL | WS_HSCROLL)));
}

constexpr CommonMessages<ComboState> k_common { .paint = combo::paint, .created = created,
                                                .font_changed = font_changed };

} // namespace

namespace combo {

ComboState* state(HWND combo) { return state_of<ComboState>(combo); }

bool editable(HWND combo)
{
    // CBS_DROPDOWNLIST covers both type bits, so only CBS_DROPDOWN counts as editable. CBS_SIMPLE
    // and drop-down lists do not.
    return (DWORD(GetWindowLongA(combo, GWL_STYLE)) & CBS_DROPDOWNLIST) == CBS_DROPDOWN;
}

} // namespace combo

LRESULT combo_box_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This contiguous range of CB_ messages goes to combo_message before common_message. The two
    // min-visible messages lie outside it and are routed below.
    if (message >= CB_GETEDITSEL && message <= CB_SETDROPPEDWIDTH)
        return combo_message(hwnd, message, wParam, lParam);
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    case CB_SETMINVISIBLE:
    case CB_GETMINVISIBLE:
        return combo_message(hwnd, message, wParam, lParam);
    case WM_CREATE:
        create_children(hwnd, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
        // Returning -1 fails the creation when the list was not made.
        return combo::state(hwnd) != nullptr && combo::state(hwnd)->list != nullptr ? 0 : -1;
    case WM_DESTROY:
        if (ComboState* s = combo::state(hwnd)) {
            // The list is cleared from the state before it is destroyed, so messages sent during
            // its destruction no longer reach it through the combo.
            HWND list = s->list;
            s->dropped = false;
            s->list = nullptr;
            if (IsWindow(list))
                DestroyWindow(list);
        }
        return 0;
    case WM_GETDLGCODE: {
        const ComboState* s = combo::state(hwnd);
        // While the list is open, the combo asks the dialog manager for all keys.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (s != nullptr && s->dropped ? DLGC_WANTALLKEYS : 0);
    }
    case WM_GETTEXT:
        if (const ComboState* s = combo::state(hwnd))
            return get_text(*s, wParam, lParam);
        return 0;
    case WM_GETTEXTLENGTH:
        if (const ComboState* s = combo::state(hwnd))
            return get_text_length(*s);
        return 0;
    case WM_SETTEXT:
        if (const ComboState* s = combo::state(hwnd); s != nullptr && s->edit != nullptr)
            return SendMessageA(s->edit, WM_SETTEXT, wParam, lParam);
        // A combo without an edit child refuses WM_SETTEXT with CB_ERR.
        return CB_ERR;
    case WM_WINDOWPOSCHANGING:
        limit_height(hwnd, *reinterpret_cast<WINDOWPOS*>(lParam));
        // The height is adjusted in place before the default handling sees the position.
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SIZE:
        // The edit child is placed again after every resize.
        combo::place_edit(hwnd);
        redraw(hwnd);
        return 0;
    case WM_ENABLE:
        if (const ComboState* s = combo::state(hwnd); s != nullptr && s->edit != nullptr)
            EnableWindow(s->edit, wParam != 0);
        redraw(hwnd);
        return 0;
    case WM_SETFOCUS:
        focus_changed(hwnd, true);
        return 0;
    case WM_KILLFOCUS:
        focus_changed(hwnd, false);
        return 0;
    case WM_COMMAND:
        // Only the edit child's commands are translated; other WM_COMMANDs are dropped.
        if (const ComboState* s = combo::state(hwnd); s != nullptr && reinterpret_cast<HWND>(lParam) == s->edit)
            edit_command(hwnd, wParam);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // The edit child's colours come from the combo box's parent.
        if (HWND parent = GetParent(hwnd)) {
            if (LRESULT brush = SendMessageA(parent, message, wParam, lParam))
                return brush;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CTLCOLORLISTBOX:
        // The open list gets the defaults; the parent is not asked.
        return DefWindowProcA(hwnd, message, wParam, lParam);
    default: break;
    }
    LRESULT result = 0;
    // Whatever is left goes to combo::input_message, which reports through `result` when it
    // handled the message.
    if (combo::input_message(hwnd, message, wParam, lParam, result))
        return result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace platform::controls
