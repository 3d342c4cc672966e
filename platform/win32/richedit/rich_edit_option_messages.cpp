/*
 * Answers the option, event-mask and OLE-callback messages on RichEditState and returns false for
 * the rest. The options word is combined by its ECOOP operation. The callback is only
 * reference-counted: one reference is held from EM_SETOLECALLBACK until it is replaced or
 * WM_NCDESTROY clears it.
 */
#include "platform/win32/richedit/rich_edit_message_handlers.h"

#include "platform/win32/richedit/rich_edit_ole.h"
#include "platform/win32/richedit/rich_edit_window.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/painting.h"

namespace platform::richedit {

namespace {

DWORD combine_options(DWORD options, WORD operation, DWORD operand)
{
    switch (operation) {
    case ECOOP_SET:
        return operand;
    case ECOOP_OR:
        return options | operand;
    case ECOOP_AND:
        return options & operand;
    case ECOOP_XOR:
        return options ^ operand;
    // An unknown operation leaves the options as they are, and the message still answers with
    // them.
    default:
        return options;
    }
}

/// The control holds one reference on its callback and never calls anything else on it.
void set_ole_callback(RichEditState& state, IRichEditOleCallback* callback)
{
    // AddRef comes before Release, so setting the same callback again never drops its last
    // reference.
    if (callback)
        callback->AddRef();
    if (state.ole_callback)
        state.ole_callback->Release();
    state.ole_callback = callback;
}

} // namespace

bool option_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case EM_SETOPTIONS: {
        const DWORD options = combine_options(state.options, static_cast<WORD>(wParam), static_cast<DWORD>(lParam));
        if (options != state.options) {
            state.options = options;
            // Hiding or showing the selection without focus is a matter of painting.
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        result = options;
        return true;
    }
    case EM_GETOPTIONS:
        result = state.options;
        return true;
    case EM_SETEVENTMASK:
        // The previous mask is the answer.
        result = state.event_mask;
        state.event_mask = static_cast<DWORD>(lParam);
        return true;
    case EM_GETEVENTMASK:
        result = state.event_mask;
        return true;
    case EM_SETOLECALLBACK:
        set_ole_callback(state, reinterpret_cast<IRichEditOleCallback*>(lParam));
        result = TRUE;
        return true;
    case EM_GETOLEINTERFACE:
        // No IRichEditOle is offered: the out pointer, when given, is cleared, and the message
        // answers 0.
        if (auto* out = reinterpret_cast<IRichEditOle**>(lParam))
            *out = nullptr;
        result = 0;
        return true;
    case WM_NCDESTROY:
        set_ole_callback(state, nullptr);
        // False, so the window's own WM_NCDESTROY clean-up still runs.
        return false;
    default:
        return false;
    }
}

} // namespace platform::richedit
