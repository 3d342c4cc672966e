/*
 * Offers a document message to each themed handler in turn and stops at the first that answers it.
 * option_message comes last, so WM_NCDESTROY reaches it only after every earlier handler has
 * declined it.
 */
#include "platform/win32/richedit/rich_edit_messages.h"

#include "platform/win32/richedit/rich_edit_message_handlers.h"

namespace platform::richedit {

bool rich_edit_document_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT& result)
{
    using Handler = bool (*)(HWND, RichEditState&, UINT, WPARAM, LPARAM, LRESULT&);
    static constexpr Handler handlers[] = {
        text_message, selection_message, history_message, format_message, stream_message, option_message,
    };
    for (const Handler handler : handlers) {
        if (handler(hwnd, state, message, wParam, lParam, result))
            return true;
    }
    return false;
}

} // namespace platform::richedit
