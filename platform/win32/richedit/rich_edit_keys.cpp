// Keyboard input of the rich-edit window: typed characters and the caret, selection, deletion,
// clipboard and undo keys. Formatting keys are the frame's accelerators, not the control's.

#include <algorithm>

#include "platform/win32/controls/edit.h"
#include "platform/win32/richedit/code_pages.h"
#include "platform/win32/richedit/rich_edit_input.h"
#include "platform/win32/richedit/rich_edit_selection.h"
#include "platform/win32/richedit/rich_edit_view.h"
#include "platform/win32/richedit/rich_edit_window.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/messages.h"

namespace platform::richedit {

namespace {

bool held(int vk) { return GetKeyState(vk) < 0; }

/// After an edit the caret stands alone; the next Shift+key extends from there.
void edited(HWND hwnd, RichEditState& state)
{
    state.anchor = state.document.selection().cpMin;
    state.goal_x.reset();
    rich_edit_changed(hwnd, state);
}

void type(HWND hwnd, RichEditState& state, char32_t character)
{
    if (!state.document.type_character(character)) {
        MessageBeep(0);
        return;
    }
    edited(hwnd, state);
}

/// The position the caret goes to when Left or Right moves it from `from`.
LONG horizontal_target(const RichTextDocument& document, LONG from, bool right, bool by_word)
{
    if (by_word)
        return right ? document.next_word_start(from) : document.previous_word_start(from);
    return std::clamp(from + (right ? 1 : -1), 0, document.length());
}

/// The first position after the line holding `position`, less the break that ends it.
LONG line_end(const RichEditState& state, LONG line)
{
    const LONG next = state.layout.line_start(line + 1);
    return next < 0 ? state.document.length() : next - 1;
}

/// The x that Up, Down and the page keys aim at. A run of them keeps the x of the first, so
/// passing a short line does not pull the caret to the left; once the caret stands elsewhere
/// than the last of them put it (a message or a click moved it), its own x counts again.
double goal_column(RichEditState& state, LONG from)
{
    const ViewLayout& layout = state.layout;
    const ViewLayout::Caret caret = layout.caret_at(from);
    if (!state.goal_x || layout.position_at(*state.goal_x, caret.top + caret.height / 2) != from)
        state.goal_x = caret.x;
    return *state.goal_x;
}

LONG vertical_target(RichEditState& state, LONG from, int lines)
{
    const ViewLayout& layout = state.layout;
    const double column = goal_column(state, from);
    const LONG line = layout.line_from_position(from) + lines;
    if (line < 0 || line >= layout.line_count())
        return from;
    const ViewLayout::Caret target = layout.caret_at(layout.line_start(line));
    return layout.position_at(column, target.top + target.height / 2);
}

/// Page Up and Page Down scroll by the format rectangle's height and keep the caret where it
/// stands on the screen.
LONG page_target(HWND hwnd, RichEditState& state, LONG from, int direction)
{
    const ViewLayout& layout = state.layout;
    const double column = goal_column(state, from);
    const RECT frame = rich_edit_format_rect(hwnd, state);
    const int page = std::max<int>(frame.bottom - frame.top, 1) * direction;
    const ViewLayout::Caret caret = layout.caret_at(from);
    const double y = std::clamp(caret.top + caret.height / 2 + pixels_to_twips_y(state, page), 0.0, layout.height());
    rich_edit_scroll_to(hwnd, state, state.scroll_x, state.scroll_y + page);
    return layout.position_at(column, y);
}

bool is_vertical_move(WPARAM key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
}

/// Caret and selection keys; false for any other key.
bool move_key(HWND hwnd, RichEditState& state, WPARAM key, bool shift, bool control)
{
    RichTextDocument& document = state.document;
    const CHARRANGE selection = document.selection();
    const LONG active = rich_edit_active_end(state);
    rich_edit_ensure_layout(hwnd, state);
    const ViewLayout& layout = state.layout;
    LONG target = active;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        // Without Shift an arrow first collapses a selection to the end it points at.
        if (!shift && !control && selection.cpMin < selection.cpMax)
            target = key == VK_LEFT ? selection.cpMin : selection.cpMax;
        else
            target = horizontal_target(document, active, key == VK_RIGHT, control);
        break;
    case VK_UP: target = vertical_target(state, active, -1); break;
    case VK_DOWN: target = vertical_target(state, active, 1); break;
    case VK_PRIOR: target = page_target(hwnd, state, active, -1); break;
    case VK_NEXT: target = page_target(hwnd, state, active, 1); break;
    case VK_HOME: target = control ? 0 : layout.line_start(layout.line_from_position(active)); break;
    case VK_END: target = control ? document.length() : line_end(state, layout.line_from_position(active)); break;
    default: return false;
    }
    move_selection_to(state, target, shift);
    rich_edit_changed(hwnd, state);
    return true;
}

void delete_forward(HWND hwnd, RichEditState& state, bool word)
{
    RichTextDocument& document = state.document;
    const CHARRANGE selection = document.selection();
    if (word && selection.cpMin == selection.cpMax)
        document.set_selection(selection.cpMin, document.next_word_start(selection.cpMin));
    document.delete_forward();
    edited(hwnd, state);
}

/// Alt+Backspace undoes; every other system key is the menu's.
bool system_key(HWND hwnd, WPARAM key)
{
    if (key != VK_BACK)
        return false;
    SendMessage(hwnd, EM_UNDO, 0, 0);
    return true;
}

/// WM_KEYDOWN: moves, deletion and the clipboard and undo shortcuts.
bool plain_key(HWND hwnd, RichEditState& state, WPARAM key, bool shift, bool control)
{
    if (move_key(hwnd, state, key, shift, control))
        return true;
    switch (key) {
    case VK_DELETE:
        if (shift)
            SendMessage(hwnd, WM_CUT, 0, 0);
        else
            delete_forward(hwnd, state, control);
        return true;
    case VK_INSERT:
        if (control)
            SendMessage(hwnd, WM_COPY, 0, 0);
        else if (shift)
            SendMessage(hwnd, WM_PASTE, 0, 0);
        return true;
    default: break;
    }
    if (!control)
        return false;
    switch (key) {
    case 'A':
        select_span(state, 0, state.document.length());
        rich_edit_changed(hwnd, state);
        return true;
    case 'C': SendMessage(hwnd, WM_COPY, 0, 0); return true;
    case 'X': SendMessage(hwnd, WM_CUT, 0, 0); return true;
    case 'V': SendMessage(hwnd, WM_PASTE, 0, 0); return true;
    case 'Z': SendMessage(hwnd, EM_UNDO, 0, 0); return true;
    default: return false;
    }
}

} // namespace

bool rich_edit_char(HWND hwnd, RichEditState& state, WPARAM wParam)
{
    const auto byte = static_cast<unsigned char>(wParam);
    switch (byte) {
    case 0x08:
        state.document.delete_backward();
        edited(hwnd, state);
        return true;
    case 0x7F: // Ctrl+Backspace
        state.document.delete_previous_word();
        edited(hwnd, state);
        return true;
    case 0x09: type(hwnd, state, k_tab); return true;
    case 0x0D: type(hwnd, state, held(VK_SHIFT) ? k_line_break : k_paragraph_end); return true;
    default: break;
    }
    // Ctrl+letters arrive here as control bytes as well; their keys did the work.
    if (byte >= 0x20)
        type(hwnd, state, decode_byte(1252, byte));
    return true;
}

bool rich_edit_key_down(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM)
{
    const bool handled = message == WM_SYSKEYDOWN ? system_key(hwnd, wParam)
                                                  : plain_key(hwnd, state, wParam, held(VK_SHIFT), held(VK_CONTROL));
    // Up and Down keep their column only while they follow each other.
    if (handled && !is_vertical_move(wParam))
        state.goal_x.reset();
    return handled;
}

} // namespace platform::richedit
