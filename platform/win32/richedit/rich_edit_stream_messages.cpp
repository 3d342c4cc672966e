/*
 * Dispatches the stream and printing messages. Documents are loaded and saved through the caller's
 * EDITSTREAM callbacks, and pages are laid out and drawn through the state's page formatter. Only
 * EM_STREAMIN changes the document, so only it runs rich_edit_changed.
 */
#include "platform/win32/richedit/rich_edit_message_handlers.h"

#include "platform/win32/richedit/document_streams.h"
#include "platform/win32/richedit/page_formatter.h"
#include "platform/win32/richedit/rich_edit_window.h"
#include "platform/win32/user/messages.h"

namespace platform::richedit {

bool stream_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case EM_STREAMIN: {
        auto* stream = reinterpret_cast<EDITSTREAM*>(lParam);
        if (!stream) {
            result = 0;
            return true;
        }
        result = stream_in(state.document, static_cast<UINT>(wParam), *stream);
        // Runs whatever stream_in returned, so the view matches the document after any load
        // attempt.
        rich_edit_changed(hwnd, state);
        return true;
    }
    case EM_STREAMOUT: {
        auto* stream = reinterpret_cast<EDITSTREAM*>(lParam);
        result = stream ? stream_out(state.document, static_cast<UINT>(wParam), *stream) : 0;
        return true;
    }
    case EM_FORMATRANGE: {
        const auto* range = reinterpret_cast<const FORMATRANGE*>(lParam);
        if (!range) {
            // A null FORMATRANGE resets the formatter's page state and answers 0.
            state.pages.reset();
            result = 0;
            return true;
        }
        result = state.pages.format_range(state.document, *range, wParam != 0);
        return true;
    }
    case EM_DISPLAYBAND: {
        // The rectangle is required but places nothing: the lines keep the positions the last
        // EM_FORMATRANGE gave them.
        result = lParam && state.pages.display_band() ? TRUE : FALSE;
        return true;
    }
    default:
        return false;
    }
}

} // namespace platform::richedit
