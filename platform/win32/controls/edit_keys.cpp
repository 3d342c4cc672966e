/*
 * Turns keyboard input into edit actions. on_char handles the characters of WM_CHAR, on_key_down
 * handles caret movement and the Insert and Delete shortcuts of WM_KEYDOWN, and dialog_code tells
 * a dialog which keys the field keeps. Text changes go through the shared editing routines. Caret
 * moves change the model directly and end in one refresh. The state of Shift and Ctrl is read with
 * GetKeyState while each message is handled.
 */
#include <string>

#include "platform/win32/base/codepage.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit_view.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/virtual_keys.h"

namespace platform::controls {

namespace {

/// A byte typed in the ANSI code page, re-encoded for the field's font; "?" when that code page
/// lacks the character.
std::string typed_bytes(const EditState& s, char typed)
{
    // Round trip of one byte: from ANSI to UTF-16, then to the font's code page. If either step
    // fails or the character has no exact form there, "?" is typed instead.
    const UINT code_page = code_page_of_font(s.font);
    if (code_page == GetACP())
        return std::string(1, typed);
    WCHAR wide = 0;
    if (MultiByteToWideChar(GetACP(), 0, &typed, 1, &wide, 1) != 1)
        return "?";
    char out = '?';
    BOOL lossy = FALSE;
    // lossy is set when the default character had to be used, which also yields "?".
    if (WideCharToMultiByte(code_page, 0, &wide, 1, &out, 1, "?", &lossy) != 1 || lossy)
        return "?";
    return std::string(1, out);
}

// GetKeyState sets the high bit, making the value negative, while the key is down.
bool pressed(int key) { return GetKeyState(key) < 0; }

} // namespace

void on_char(HWND hwnd, WPARAM wParam)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr)
        return;
    // Only the low byte of wParam is used.
    const auto byte = static_cast<unsigned char>(wParam & 0xFF);
    switch (byte) {
    case '\b': delete_at_caret(hwnd, true); return;
    case 0x01: // Ctrl+A
        // select(0, -1) selects from the start to the end of the text.
        s->model.select(0, -1);
        refresh(hwnd);
        return;
    case 0x03: copy_selection(hwnd); return;  // Ctrl+C
    case 0x16: paste_clipboard(hwnd); return; // Ctrl+V
    case 0x18: cut_selection(hwnd); return;   // Ctrl+X
    case 0x1A: undo(hwnd); return;            // Ctrl+Z
    case '\r': // Enter; in a dialog only with ES_WANTRETURN, see dialog_code
    case '\n': // Ctrl+Enter
        // A single-line field types nothing for Enter, Ctrl+Enter or Tab.
        if (is_multiline(hwnd))
            insert_user_text(hwnd, "\r\n", true);
        return;
    case '\t':
        if (is_multiline(hwnd))
            insert_user_text(hwnd, "\t", true);
        return;
    default: break;
    }
    // Other control characters (Esc, Ctrl+letters) type nothing.
    if (byte < 0x20 || byte == 0x7F)
        return;
    // Printable bytes are typed with typing set to true, so consecutive keystrokes share one undo
    // step.
    insert_user_text(hwnd, typed_bytes(*s, char(byte)), true);
}

void on_key_down(HWND hwnd, WPARAM key)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr)
        return;
    const bool shift = pressed(VK_SHIFT);
    const bool control = pressed(VK_CONTROL);
    EditModel& model = s->model;
    const std::size_t caret = model.caret();
    // A page is the number of visible lines, used by Page Up and Page Down.
    const auto page = static_cast<long long>(visible_lines(hwnd, *s));
    switch (key) {
    case VK_LEFT:
        // Without Ctrl, left_of_caret collapses an existing selection to its start unless Shift
        // extends it.
        model.move_caret(control ? model.word_start_before(caret) : model.left_of_caret(shift), shift);
        break;
    case VK_RIGHT:
        model.move_caret(control ? model.word_start_after(caret) : model.right_of_caret(shift), shift);
        break;
    case VK_UP:
    case VK_DOWN:
        // In a single-line field, Up and Down act like Left and Right.
        if (!is_multiline(hwnd)) {
            model.move_caret(key == VK_UP ? model.left_of_caret(shift) : model.right_of_caret(shift), shift);
            break;
        }
        model.move_caret(model.vertical_move(caret, key == VK_UP ? -1 : 1), shift);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (!is_multiline(hwnd))
            return;
        // The view moves by a page with the caret, which keeps its place on the screen.
        scroll_by(hwnd, *s, key == VK_PRIOR ? -page : page, 0);
        // The new caret position is computed from the caret saved before scrolling, one page of
        // lines away.
        model.move_caret(model.vertical_move(caret, key == VK_PRIOR ? -page : page), shift);
        break;
    case VK_HOME:
        model.move_caret(control ? 0 : model.line_start(caret), shift);
        break;
    case VK_END:
        // Ctrl+End goes to the end of the whole text. End alone goes to line_end, which stays
        // before the last byte of a wrapped line.
        model.move_caret(control ? model.text().size() : model.line_end(caret), shift);
        break;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes; this branch returns without the refresh
        // below.
        if (control && !shift)
            copy_selection(hwnd);
        else if (shift && !control)
            paste_clipboard(hwnd);
        return;
    case VK_DELETE:
        // Shift+Delete cuts. Any other Delete removes the selection or the character after the
        // caret.
        if (shift && !control)
            cut_selection(hwnd);
        else
            delete_at_caret(hwnd, false);
        return;
    default: return;
    }
    // Every caret move reaches this single repaint.
    refresh(hwnd);
}

LRESULT dialog_code(HWND hwnd, const MSG* message)
{
    // A single-line field leaves Tab, Enter and Esc to the dialog.
    LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    if (!is_multiline(hwnd))
        return code;
    code |= DLGC_WANTALLKEYS;
    // On a key press, a multi-line field gives back Tab without Ctrl, Esc, and Enter without Ctrl
    // unless ES_WANTRETURN is set; it keeps every other key.
    if (message != nullptr && message->message == WM_KEYDOWN) {
        const bool control = pressed(VK_CONTROL);
        const bool dialogs_key = (message->wParam == VK_TAB && !control) || message->wParam == VK_ESCAPE ||
                                 (message->wParam == VK_RETURN && !control && !(edit_style(hwnd) & ES_WANTRETURN));
        if (dialogs_key)
            code &= ~DLGC_WANTALLKEYS;
    }
    return code;
}

} // namespace platform::controls
