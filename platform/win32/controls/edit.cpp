/*
 * Window procedure of the Edit class. common_message handles creation, destruction, painting and
 * the font; input, focus, clipboard and undo go to helpers, and the remaining messages reach
 * state_message only once the EditState exists. The state holds the text model, scroll position,
 * margins, formatting rectangle and password character, and most changes end in refresh or redraw
 * followed by place_caret so the caret matches the layout. Focus gain creates the caret and focus
 * loss destroys it, each reported to the parent as EN_SETFOCUS or EN_KILLFOCUS after the repaint.
 */
#include "platform/win32/controls/edit.h"

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit_view.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

void create_caret(HWND hwnd, const EditState& s)
{
    // The caret is created, then placed, then shown, so it first appears at its right position;
    // its height is one line of the current font.
    CreateCaret(hwnd, nullptr, metrics::scaled(metrics::caret_width), line_height(s));
    place_caret(hwnd, s);
    ShowCaret(hwnd);
}

void focus_changed(HWND hwnd, bool focused)
{
    EditState* s = edit_state(hwnd);
    // A focus message arriving while no state exists finds null and is ignored.
    if (s == nullptr)
        return;
    s->focused = focused;
    if (focused) {
        create_caret(hwnd, *s);
    } else {
        // Any drag-selection in progress ends before the caret is destroyed.
        end_selecting(hwnd);
        DestroyCaret();
    }
    redraw(hwnd);
    // The notification comes last because the parent may destroy the control; nothing touches the
    // state after it.
    notify_command(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT get_selection(const EditState& s, WPARAM wParam, LPARAM lParam)
{
    const std::size_t start = s.model.selection_start();
    const std::size_t end = s.model.selection_end();
    // Either pointer may be null; each receives the full offset even when it does not fit in the
    // return value.
    if (auto* out = reinterpret_cast<DWORD*>(wParam))
        *out = DWORD(start);
    if (auto* out = reinterpret_cast<DWORD*>(lParam))
        *out = DWORD(end);
    // Offsets above 0xFFFF cannot be packed into two words, so -1 is returned; e.g. start 5, end 9
    // gives MAKELONG(5, 9) = 0x00090005.
    if (start > 0xFFFF || end > 0xFFFF)
        return -1;
    return LRESULT(MAKELONG(WORD(start), WORD(end)));
}

void set_margins(HWND hwnd, EditState& s, WPARAM which, LPARAM margins)
{
    // EC_USEFONTINFO gives the field's own margins back.
    auto margin = [](WORD value) { return value == EC_USEFONTINFO ? metrics::scaled(metrics::edit_margin) : int(value); };
    // Only the margins named in `which` change; e.g. EC_LEFTMARGIN with a low word of 10 sets the
    // left margin to 10 and keeps the right one.
    if (which & EC_LEFTMARGIN)
        s.left_margin = margin(LOWORD(margins));
    if (which & EC_RIGHTMARGIN)
        s.right_margin = margin(HIWORD(margins));
    refresh(hwnd);
}

/// EM_SETRECT(NP) sets where a multi-line field lays out its text (null: the default again);
/// single-line fields keep their own rectangle, as they do on Windows.
void set_formatting_rect(HWND hwnd, EditState& s, LPARAM lParam, bool repaint)
{
    if (!is_multiline(hwnd))
        return;
    if (lParam != 0)
        s.formatting = *reinterpret_cast<const RECT*>(lParam);
    else
        s.formatting.reset();
    // The layout is rebuilt first because scrolling to the caret and the scroll bars are both
    // computed from it.
    update_layout(hwnd, s);
    scroll_to_caret(hwnd, s);
    update_scroll_bars(hwnd, s);
    // EM_SETRECTNP skips the repaint, yet the caret still moves to its new place.
    if (repaint)
        redraw(hwnd);
    place_caret(hwnd, s);
}

/// EM_SETPASSWORDCHAR: 0 shows the text again.
void set_password_char(HWND hwnd, EditState& s, char character)
{
    if (is_multiline(hwnd))
        return;
    const DWORD style = edit_style(hwnd);
    // Zero keeps the stored character and only clears ES_PASSWORD, which makes EM_GETPASSWORDCHAR
    // answer 0.
    if (character != 0)
        s.password_char = character;
    SetWindowLongA(hwnd, GWL_STYLE, LONG(character != 0 ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
    // The shown text changes with the mask, so the old layout no longer matches it.
    s.model.invalidate_layout();
    refresh(hwnd);
}

/// Messages that need the state; the others go to default_message.
LRESULT state_message(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        s.model.set_text(lParam ? reinterpret_cast<const char*>(lParam) : "");
        // New text scrolls back to the start and clears the modified flag, and the change is
        // reported as coming from the program.
        s.scroll_x = 0;
        s.top_line = 0;
        s.modified = false;
        changed(hwnd, ChangeSource::Program);
        return TRUE;
    case WM_SIZE:
        // A resize drops any EM_SETRECT rectangle, so the formatting rectangle follows the new
        // client size.
        s.formatting.reset();
        refresh(hwnd);
        return 0;
    case EM_GETSEL: return get_selection(s, wParam, lParam);
    case EM_SETSEL:
        s.model.select(static_cast<int>(wParam), static_cast<int>(lParam));
        refresh(hwnd);
        return 0;
    case EM_CANUNDO: return s.model.can_undo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER: s.model.empty_undo(); return 0;
    case EM_SCROLLCARET: refresh(hwnd); return TRUE;
    case EM_REPLACESEL:
        // A nonzero wParam records the replacement for undo; zero empties the undo buffer instead.
        if (wParam)
            s.model.remember_for_undo(false);
        else
            s.model.empty_undo();
        s.model.replace_selection(lParam ? reinterpret_cast<const char*>(lParam) : "", false);
        // Unlike WM_SETTEXT, a replacement marks the text modified and counts as a user change.
        s.modified = true;
        changed(hwnd, ChangeSource::User);
        return 0;
    case EM_LIMITTEXT: s.model.set_limit(std::size_t(wParam)); return 0;
    case EM_GETLIMITTEXT: return LRESULT(s.model.limit());
    case EM_GETMODIFY: return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY: s.modified = wParam != 0; return 0;
    case EM_SETMARGINS: set_margins(hwnd, s, wParam, lParam); return 0;
    case EM_GETMARGINS: return LRESULT(MAKELONG(WORD(s.left_margin), WORD(s.right_margin)));
    case EM_GETRECT:
        if (lParam != 0)
            *reinterpret_cast<RECT*>(lParam) = formatting_rect(hwnd, s);
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP: set_formatting_rect(hwnd, s, lParam, message == EM_SETRECT); return 0;
    case EM_SETPASSWORDCHAR: set_password_char(hwnd, s, char(wParam & 0xFF)); return 0;
    case EM_GETPASSWORDCHAR:
        // Going through unsigned char keeps a character above 127 positive instead of
        // sign-extended.
        return (edit_style(hwnd) & ES_PASSWORD) ? LRESULT(static_cast<unsigned char>(s.password_char)) : 0;
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_LINEFROMCHAR:
    case EM_GETLINE:
    case EM_GETFIRSTVISIBLELINE:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS: return line_message(hwnd, s, message, wParam, lParam);
    case EM_LINESCROLL:
    case EM_SCROLL:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL: return scroll_message(hwnd, s, message, wParam, lParam);
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

/// The text comes with the creation parameters, so that it is there before WM_CREATE.
void created(HWND hwnd, EditState& s, const CREATESTRUCTA& create)
{
    update_layout(hwnd, s);
    // IS_INTRESOURCE skips a name that is a resource ordinal rather than a string pointer; the
    // layout is set up before the text goes in.
    if (create.lpszName != nullptr && !IS_INTRESOURCE(create.lpszName))
        s.model.set_text(create.lpszName);
}

/// Lines, caret height and scroll range all follow the font.
void font_changed(HWND hwnd, EditState& s, BOOL)
{
    s.model.invalidate_layout();
    // Only a focused field has a caret, so only then is it recreated at the new line height.
    if (s.focused)
        create_caret(hwnd, s);
    scroll_to_caret(hwnd, s);
    update_scroll_bars(hwnd, s);
    place_caret(hwnd, s);
}

// With no erase hook, WM_ERASEBKGND fills nothing and answers 1, leaving the whole background to
// paint; font_repaint keeps its default redraw.
constexpr CommonMessages<EditState> k_common { .paint = paint, .created = created, .font_changed = font_changed };

} // namespace

LRESULT edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages common_message answers, WM_NCCREATE and WM_NCDESTROY among them, never reach the
    // switch below.
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    case WM_GETDLGCODE: return dialog_code(hwnd, reinterpret_cast<const MSG*>(lParam));
    case WM_ENABLE: redraw(hwnd); return 0;
    case WM_SETFOCUS: focus_changed(hwnd, true); return 0;
    case WM_KILLFOCUS: focus_changed(hwnd, false); return 0;
    case WM_CHAR: on_char(hwnd, wParam); return 0;
    case WM_KEYDOWN: on_key_down(hwnd, wParam); return 0;
    case WM_LBUTTONDOWN: on_button_down(hwnd, lParam); return 0;
    case WM_LBUTTONDBLCLK: on_double_click(hwnd, lParam); return 0;
    case WM_MOUSEMOVE: on_mouse_move(hwnd, lParam); return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    // Button release, lost capture and WM_CANCELMODE all end a mouse selection the same way.
    case WM_CANCELMODE: end_selecting(hwnd); return 0;
    case WM_TIMER:
        // Only the autoscroll timer is acted on; other timer ids are swallowed with 0.
        if (wParam == autoscroll_timer)
            on_autoscroll_timer(hwnd);
        return 0;
    case WM_CONTEXTMENU: show_context_menu(hwnd, lParam); return 0;
    case WM_COPY: copy_selection(hwnd); return 0;
    case WM_CUT: cut_selection(hwnd); return 0;
    case WM_PASTE: paste_clipboard(hwnd); return 0;
    case WM_CLEAR: clear_selection(hwnd); return 0;
    case WM_UNDO:
    case EM_UNDO: return undo(hwnd) ? TRUE : FALSE;
    case EM_SETREADONLY: {
        const DWORD style = edit_style(hwnd);
        // Read-only is just the style bit plus a repaint, and the answer is TRUE for either
        // wParam.
        SetWindowLongA(hwnd, GWL_STYLE, LONG(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        redraw(hwnd);
        return TRUE;
    }
    default:
        // Without a state, before WM_NCCREATE or after WM_NCDESTROY, everything else goes to
        // DefWindowProc.
        if (EditState* s = edit_state(hwnd))
            return state_message(hwnd, *s, message, wParam, lParam);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
