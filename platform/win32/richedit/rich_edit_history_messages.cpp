/*
 * Answers the document's modified flag, undo and text-limit messages on the window's
 * RichTextDocument and returns false for every other message, so the dispatcher can offer it to
 * the next handler. Only a successful undo goes through rich_edit_changed. Setting the flag, the
 * limits or emptying the undo buffer changes nothing visible.
 */
#include "platform/win32/richedit/rich_edit_message_handlers.h"

#include "platform/win32/controls/edit.h"
#include "platform/win32/richedit/rich_edit_window.h"
#include "platform/win32/user/messages.h"

namespace platform::richedit {

namespace {

// Reported by EM_SETUNDOLIMIT in place of a negative limit.
constexpr LONG k_default_undo_limit = 100;

} // namespace

bool history_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT& result)
{
    RichTextDocument& document = state.document;
    switch (message) {
    case EM_GETMODIFY:
        result = document.modified() ? TRUE : FALSE;
        return true;
    case EM_SETMODIFY:
        document.set_modified(wParam != 0);
        result = 0;
        return true;
    case EM_CANUNDO:
        result = document.can_undo() ? TRUE : FALSE;
        return true;
    case EM_UNDO:
    case WM_UNDO:
        result = document.undo() ? TRUE : FALSE;
        // Only an undo that changed something needs the view refreshed and the parent told.
        if (result)
            rich_edit_changed(hwnd, state);
        return true;
    case EM_EMPTYUNDOBUFFER:
        document.empty_undo_buffer();
        result = 0;
        return true;
    case EM_SETUNDOLIMIT: {
        const auto limit = static_cast<LONG>(wParam);
        document.set_undo_limit(limit);
        // Any negative limit is answered with k_default_undo_limit, so a wParam of -1 answers 100.
        // What set_undo_limit keeps for it is the document's own rule.
        result = limit < 0 ? k_default_undo_limit : limit;
        return true;
    }
    // The limit only refuses growth by typing, paste and ReplaceSel; text already longer stays.
    case EM_EXLIMITTEXT:
        // EM_EXLIMITTEXT carries the limit in lParam, while EM_LIMITTEXT carries it in wParam.
        document.set_text_limit(static_cast<LONG>(lParam));
        result = 0;
        return true;
    case EM_LIMITTEXT:
        document.set_text_limit(static_cast<LONG>(wParam));
        result = 0;
        return true;
    case EM_GETLIMITTEXT:
        result = document.text_limit();
        return true;
    default:
        return false;
    }
}

} // namespace platform::richedit
