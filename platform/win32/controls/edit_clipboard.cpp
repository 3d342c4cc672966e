/*
 * Moves the selected text between an edit field and the clipboard. copy_selection writes it and
 * clipboard_text reads it back, and cut and paste combine those two with the field's editing
 * routines. Both directions choose the format by comparing the font's code page with GetACP, and
 * convert through UTF-16 when the two differ. Each clipboard access opens and closes the clipboard
 * within a single call.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/crt.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit_view.h"
#include "platform/win32/user/clipboard.h"

namespace platform::controls {

// The clipboard holds text in the code page of the field's font: CF_TEXT when that is the ANSI
// code page, else CF_UNICODETEXT, from which the clipboard makes the ANSI form.

bool copy_selection(HWND hwnd)
{
    EditState* s = edit_state(hwnd);
    // A password never leaves the field.
    if (s == nullptr || !s->model.has_selection() || shows_password(hwnd))
        return false;
    const std::string bytes = s->model.selected_text();
    // When the code page equals GetACP, the bytes go out unchanged as CF_TEXT with one NUL
    // appended.
    const UINT code_page = code_page_of_font(s->font);
    UINT format = CF_TEXT;
    std::string block = bytes;
    block.push_back('\0');
    if (code_page != GetACP()) {
        format = CF_UNICODETEXT;
        // The first call only counts UTF-16 units. The string gets one extra zero unit so the
        // block ends in a NUL, and its raw bytes then replace block.
        int count = MultiByteToWideChar(code_page, 0, bytes.data(), int(bytes.size()), nullptr, 0);
        std::basic_string<WCHAR> wide(std::size_t(count) + 1, WCHAR(0));
        MultiByteToWideChar(code_page, 0, bytes.data(), int(bytes.size()), wide.data(), count);
        block.assign(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(WCHAR));
    }
    if (!OpenClipboard(hwnd))
        return false;
    // EmptyClipboard drops every earlier format before the one new block is set.
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
    if (memory != nullptr) {
        std::memcpy(GlobalLock(memory), block.data(), block.size());
        GlobalUnlock(memory);
        // On success the clipboard owns the memory, so it is freed here only when SetClipboardData
        // fails.
        if (SetClipboardData(format, memory) == nullptr)
            GlobalFree(memory);
    }
    CloseClipboard();
    // Reports whether a block was allocated, not whether SetClipboardData accepted it.
    return memory != nullptr;
}

namespace {

/// The clipboard's text in the font's code page; characters it lacks become "?".
std::string clipboard_text(HWND hwnd, const EditState& s)
{
    std::string text;
    if (!OpenClipboard(hwnd))
        return text;
    const UINT code_page = code_page_of_font(s.font);
    if (code_page == GetACP()) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            const auto* bytes = static_cast<const char*>(GlobalLock(data));
            if (bytes != nullptr)
                text.assign(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
        }
    } else if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const auto* wide = static_cast<const WCHAR*>(GlobalLock(data));
        if (wide != nullptr) {
            std::size_t length = 0;
            // The wide text is measured the same way, up to its first zero unit or the block's
            // end.
            while (length < GlobalSize(data) / sizeof(WCHAR) && wide[length] != 0)
                ++length;
            // The first call sizes the output and the second fills it; characters missing from the
            // code page are replaced by the default character "?".
            int count = WideCharToMultiByte(code_page, 0, wide, int(length), nullptr, 0, "?", nullptr);
            text.resize(std::size_t(std::max(count, 0)));
            WideCharToMultiByte(code_page, 0, wide, int(length), text.data(), count, "?", nullptr);
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

} // namespace

void cut_selection(HWND hwnd)
{
    // A cut is a copy followed by clearing the selection. It stops in a read-only field, and
    // wherever copy_selection returns false: no selection, a password field, or a clipboard that
    // would not open.
    if (is_read_only(hwnd) || !copy_selection(hwnd))
        return;
    clear_selection(hwnd);
}

void paste_clipboard(HWND hwnd)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr || is_read_only(hwnd))
        return;
    // Pasted text goes through the same insertion as typed text. Passing typing as false makes it
    // take its own undo snapshot rather than join a typing run.
    insert_user_text(hwnd, clipboard_text(hwnd, *s), false);
}

} // namespace platform::controls
