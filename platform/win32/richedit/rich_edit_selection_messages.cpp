/*
 * Answers the selection messages from the document's selection. Each message that sets the
 * selection goes through select, so rich_edit_changed brings the layout, bars, caret and
 * notifications up to date. Any other message returns false so the caller can try another handler.
 */
#include "platform/win32/richedit/rich_edit_message_handlers.h"

#include "platform/win32/controls/edit.h"
#include "platform/win32/richedit/rich_edit_window.h"
#include "platform/win32/user/painting.h"

namespace platform::richedit {

namespace {

void select(HWND hwnd, RichEditState& state, LONG cp_min, LONG cp_max)
{
    state.document.set_selection(cp_min, cp_max);
    rich_edit_changed(hwnd, state);
}

/// EM_GETSEL's packed answer holds 16-bit positions; a longer text answers -1 there and the caller
/// reads the DWORDs it passed.
LRESULT packed_selection(CHARRANGE selection, WPARAM start_out, LPARAM end_out)
{
    // Either out pointer may be null; each non-null one gets the full 32-bit position, whether or
    // not the packed answer fits.
    if (auto* start = reinterpret_cast<DWORD*>(start_out))
        *start = static_cast<DWORD>(selection.cpMin);
    if (auto* end = reinterpret_cast<DWORD*>(end_out))
        *end = static_cast<DWORD>(selection.cpMax);
    if (selection.cpMax > 0xFFFF)
        return -1;
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(selection.cpMin), static_cast<WORD>(selection.cpMax)));
}

} // namespace

bool selection_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result)
{
    switch (message) {
    case EM_EXGETSEL:
        if (auto* range = reinterpret_cast<CHARRANGE*>(lParam))
            *range = state.document.selection();
        result = 0;
        return true;
    case EM_EXSETSEL:
        if (const auto* range = reinterpret_cast<const CHARRANGE*>(lParam))
            select(hwnd, state, range->cpMin, range->cpMax);
        // The answer is the end of the selection as stored after the call; a null range leaves it
        // unchanged.
        result = state.document.selection().cpMax;
        return true;
    case EM_GETSEL:
        result = packed_selection(state.document.selection(), wParam, lParam);
        return true;
    case EM_SETSEL:
        select(hwnd, state, static_cast<LONG>(wParam), static_cast<LONG>(lParam));
        result = 0;
        return true;
    case EM_HIDESELECTION:
        state.selection_hidden = wParam != 0;
        // Only the flag changes; the full repaint makes the next paint ask
        // rich_edit_selection_shown again.
        InvalidateRect(hwnd, nullptr, TRUE);
        result = 0;
        return true;
    case EM_SELECTIONTYPE:
        result = state.document.selection_type();
        return true;
    default:
        return false;
    }
}

} // namespace platform::richedit
