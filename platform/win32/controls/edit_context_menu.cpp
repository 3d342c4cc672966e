/*
 * Builds the right-click menu of an edit field, runs it, and sends the chosen command back to the
 * field as that command's own message. Each item is enabled or greyed from the field's state at
 * the moment the menu opens. TrackPopupMenu with TPM_RETURNCMD and TPM_NONOTIFY returns the choice
 * directly, so no menu messages reach the window.
 */
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/edit_view.h"
#include "platform/win32/user/clipboard.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/menus.h"
#include "platform/win32/user/system_strings.h"

namespace platform::controls {

namespace {

using platform::user::SystemString;

void add_item(HMENU menu, UINT id, SystemString label, bool applies)
{
    AppendMenuA(menu, MF_STRING | (applies ? MF_ENABLED : MF_GRAYED), id, platform::user::system_string(label));
}

} // namespace

void show_context_menu(HWND hwnd, LPARAM lParam)
{
    // Focus moves to the field first, as a click would.
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    EditState* s = edit_state(hwnd);
    if (s == nullptr)
        return;
    POINT at { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    // An lParam of -1 comes from the keyboard, so the menu opens at the caret, converted to screen
    // coordinates.
    if (lParam == -1) { // asked for by keyboard: at the caret
        at = point_of(hwnd, *s, s->model.caret());
        ClientToScreen(hwnd, &at);
    }
    const bool writable = !is_read_only(hwnd);
    const bool selected = s->model.has_selection();
    const bool copies = selected && !shows_password(hwnd);
    // All is selected only when the selection runs from 0 to the full text size; an empty text
    // with no selection also counts.
    const bool all_selected = s->model.selection_start() == 0 && s->model.selection_end() == s->model.text().size();
    const bool clipboard_text = IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_UNICODETEXT);

    // The commands are the messages that carry them out, so a subclass sees them as usual.
    HMENU menu = CreatePopupMenu();
    add_item(menu, WM_UNDO, SystemString::Undo, writable && s->model.can_undo());
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add_item(menu, WM_CUT, SystemString::Cut, writable && copies);
    add_item(menu, WM_COPY, SystemString::Copy, copies);
    add_item(menu, WM_PASTE, SystemString::Paste, writable && clipboard_text);
    add_item(menu, WM_CLEAR, SystemString::Delete, writable && selected);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // Select All uses EM_SETSEL as its id and is greyed when the whole text is already selected.
    add_item(menu, EM_SETSEL, SystemString::SelectAll, !all_selected);
    const auto command = UINT(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
        int(at.x), int(at.y), 0, hwnd, nullptr));
    DestroyMenu(menu);
    // The menu runs modally, so the field may be gone by now; zero means nothing was chosen.
    if (command == 0 || !IsWindow(hwnd))
        return;
    if (command == EM_SETSEL)
        SendMessageA(hwnd, EM_SETSEL, 0, -1);
    else
        SendMessageA(hwnd, command, 0, 0);
}

} // namespace platform::controls
