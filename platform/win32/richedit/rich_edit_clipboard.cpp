/*
 * Implements the control's copy, cut, paste, clear and can-paste messages over the Windows
 * clipboard. A copy first serialises the selection into RTF, UTF-16 text, ANSI text and, for a
 * lone picture, a 24-bit packed DIB. Only then does it open and empty the clipboard and hand over
 * one movable global block per format. A paste takes the first format present, in the order RTF,
 * Unicode text, ANSI text, DIB, and replaces the selection as one undoable step. Anything short of
 * an insert beeps and sends no change notification. Cut is a copy followed by a clear.
 */
#include "platform/win32/richedit/rich_edit_clipboard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/gdi/gdi_types.h"
#include "platform/win32/richedit/document_streams.h"
#include "platform/win32/richedit/picture_decoder.h"
#include "platform/win32/richedit/pictures.h"
#include "platform/win32/richedit/rich_edit_window.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/richedit/rtf_writer.h"
#include "platform/win32/user/clipboard.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/message_box.h"

namespace platform::richedit {

namespace {

UINT rtf_format()
{
    // Registering the same name again returns the same format id, so calling this on each use
    // stays consistent.
    return RegisterClipboardFormatA(k_rtf_clipboard_format);
}

HGLOBAL block_of(const void* bytes, std::size_t size)
{
    // A movable block is what SetClipboardData takes. If it cannot be locked, it is freed and null
    // is returned.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    void* to = GlobalLock(block);
    if (to == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(to, bytes, size);
    GlobalUnlock(block);
    return block;
}

std::string bytes_of(HANDLE block)
{
    const auto* from = static_cast<const char*>(GlobalLock(block));
    if (from == nullptr)
        return {};
    // Copies the whole block, including slack past the data. A block that cannot be locked gives
    // an empty string.
    std::string bytes(from, GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

/// A block's text up to its first NUL: blocks are often larger than what they hold.
std::string text_of(HANDLE block)
{
    std::string bytes = bytes_of(block);
    // With no NUL, find returns npos and min keeps the whole block.
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    return bytes;
}

std::u16string utf16_text_of(HANDLE block)
{
    const std::string bytes = bytes_of(block);
    // Each pair of bytes becomes one UTF-16 unit, and an odd final byte is dropped.
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

/// The selection as other programs read plain text: paragraph ends and soft breaks as CR LF,
/// objects left out.
std::u16string clipboard_text(std::u32string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (c == k_paragraph_end || c == k_line_break) {
            out += u"\r\n";
        } else if (c == k_object_character) {
            continue;
        } else if (c > 0xFFFF) {
            // A code point above 0xFFFF becomes a surrogate pair: U+1F600 gives 0xD83D then
            // 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

/// Windows-1252 bytes, "?" for what the code page cannot hold.
std::string ansi_of(const std::u16string& text)
{
    if (text.empty())
        return {};
    // The first call measures and the second converts. A measuring failure gives 0 and an empty
    // string.
    const int needed =
        WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(std::max(needed, 0)), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), bytes.data(), needed, nullptr, nullptr);
    return bytes;
}

/// A 24-bit packed DIB of a picture, transparent parts over white, with the resolution that makes
/// it paste back at the size it shows now. Empty when the picture cannot be drawn.
std::string packed_dib_of(const Picture& picture)
{
    const std::optional<DecodedPicture> decoded = decode_picture(picture);
    if (!decoded || decoded->width <= 0 || decoded->height <= 0)
        return {};
    const auto width = std::size_t(decoded->width);
    const auto height = std::size_t(decoded->height);
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    const SIZE shown = picture_display_size(picture);
    // Pixels per metre from the shown size in twips: 1440 twips per inch, 0.0254 metres per inch.
    const auto per_metre = [](int pixels, LONG twips) {
        // For example, 100 pixels shown as 1500 twips give 100 * 1440 / 1500 / 0.0254, about 3780
        // per metre. picture_from_packed_dib turns that back into 1500 twips.
        return twips > 0 ? LONG(std::lround(pixels * 1440.0 / twips / 0.0254)) : 0;
    };
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = decoded->width;
    header.biHeight = decoded->height; // bottom-up
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(stride * height);
    header.biXPelsPerMeter = per_metre(decoded->width, shown.cx);
    header.biYPelsPerMeter = per_metre(decoded->height, shown.cy);
    // The header is followed directly by the rows; 24-bit rows need no palette.
    std::string dib(sizeof header + stride * height, '\0');
    std::memcpy(dib.data(), &header, sizeof header);
    for (std::size_t y = 0; y < height; ++y) {
        char* row = dib.data() + sizeof header + (height - 1 - y) * stride;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t pixel = decoded->pixels[y * width + x];
            // Premultiplied: over white each channel gains what the alpha leaves uncovered.
            const std::uint32_t uncovered = 255 - (pixel >> 24);
            row[x * 3] = char((pixel & 0xFF) + uncovered);
            row[x * 3 + 1] = char(((pixel >> 8) & 0xFF) + uncovered);
            row[x * 3 + 2] = char(((pixel >> 16) & 0xFF) + uncovered);
        }
    }
    return dib;
}

/// The picture when the selection is exactly one picture.
const Picture* selected_picture(const RichTextDocument& document, const DocumentContent& selected)
{
    // SEL_OBJECT alone is not enough: the copied content must also be one paragraph holding one
    // run that has an object.
    if (document.selection_type() != SEL_OBJECT || selected.paragraphs.size() != 1)
        return nullptr;
    const std::vector<Run>& runs = selected.paragraphs.front().runs;
    return runs.size() == 1 && runs.front().object ? &runs.front().object->picture : nullptr;
}

enum class Pasted { Nothing, Refused, Inserted };

Pasted paste_content(RichTextDocument& document, const DocumentContent& fragment)
{
    // The fragment's text length is checked before anything changes, so a refused paste leaves the
    // document untouched.
    if (document.would_exceed_limit(LONG(fragment.text().size())))
        return Pasted::Refused;
    document.replace_selection(fragment, UndoMode::Undoable);
    return Pasted::Inserted;
}

Pasted paste_text(RichTextDocument& document, std::u32string_view text)
{
    // replace_selection reports whether it took the text, and false becomes Refused.
    return document.replace_selection(text, UndoMode::Undoable) ? Pasted::Inserted : Pasted::Refused;
}

/// Pastes the best format of the open clipboard: RTF, Unicode text, ANSI text, then a bitmap.
Pasted paste_from_open_clipboard(RichTextDocument& document)
{
    if (HANDLE rtf = GetClipboardData(rtf_format()))
        return paste_content(document, read_rtf(text_of(rtf), document.default_format()));
    if (HANDLE wide = GetClipboardData(CF_UNICODETEXT))
        return paste_text(document, text_from_utf16(utf16_text_of(wide)));
    if (HANDLE ansi = GetClipboardData(CF_TEXT))
        return paste_text(document, text_from_ansi(text_of(ansi)));
    // A CF_BITMAP reads as CF_DIB as well; the pixel cap refuses a bitmap too large to hold.
    if (HANDLE dib = GetClipboardData(CF_DIB)) {
        // A DIB that cannot be decoded, or that is over the cap, refuses the paste instead of
        // falling through to Nothing.
        std::optional<Picture> picture = picture_from_packed_dib(bytes_of(dib));
        if (!picture)
            return Pasted::Refused;
        auto object = std::make_shared<EmbeddedObject>();
        object->picture = std::move(*picture);
        return document.insert_object(std::move(object)) ? Pasted::Inserted : Pasted::Refused;
    }
    return Pasted::Nothing;
}

} // namespace

void rich_edit_copy(HWND window, RichEditState& state)
{
    const RichTextDocument& document = state.document;
    const CHARRANGE selection = document.selection();
    // An empty selection returns before the clipboard is opened, so its contents stay.
    if (selection.cpMin == selection.cpMax)
        return;
    // Every format is built before OpenClipboard, so the clipboard stays open only for the
    // handoff.
    const DocumentContent selected = document.copy_range(selection.cpMin, selection.cpMax);
    const std::string rtf = write_rtf(selected, document.default_format());
    const std::u16string text = clipboard_text(selected.text());
    const std::string ansi = ansi_of(text);
    const Picture* picture = selected_picture(document, selected);
    const std::string dib = picture ? packed_dib_of(*picture) : std::string();
    if (!OpenClipboard(window))
        return;
    EmptyClipboard();
    // Each text size includes its terminating NUL (one char16_t for Unicode); the DIB has none.
    SetClipboardData(rtf_format(), block_of(rtf.c_str(), rtf.size() + 1));
    SetClipboardData(CF_UNICODETEXT, block_of(text.c_str(), (text.size() + 1) * sizeof(char16_t)));
    SetClipboardData(CF_TEXT, block_of(ansi.c_str(), ansi.size() + 1));
    if (!dib.empty())
        SetClipboardData(CF_DIB, block_of(dib.data(), dib.size()));
    CloseClipboard();
}

void rich_edit_cut(HWND window, RichEditState& state)
{
    // Copy runs before clear so the selection is read before it is removed. Each call checks for
    // an empty selection itself.
    rich_edit_copy(window, state);
    rich_edit_clear(window, state);
}

void rich_edit_paste(HWND window, RichEditState& state)
{
    Pasted pasted = Pasted::Nothing;
    if (OpenClipboard(window)) {
        pasted = paste_from_open_clipboard(state.document);
        // The clipboard is closed right after reading, before any beep or notification.
        CloseClipboard();
    }
    // A file list alone has nothing the control can hold: the editor inserts picture files itself.
    if (pasted != Pasted::Inserted) {
        MessageBeep(MB_OK);
        return;
    }
    // Only an actual insert notifies the window of a change.
    rich_edit_changed(window, state);
}

void rich_edit_clear(HWND window, RichEditState& state)
{
    const CHARRANGE selection = state.document.selection();
    if (selection.cpMin == selection.cpMax)
        return;
    // Replacing with empty text removes the selection through the undoable replace path, then
    // notifies.
    state.document.replace_selection(std::u32string_view(), UndoMode::Undoable);
    rich_edit_changed(window, state);
}

BOOL rich_edit_can_paste(HWND, RichEditState&, UINT format)
{
    // CF_BITMAP and CF_HDROP count as pastable as well. With format 0, any listed format that is
    // available gives TRUE.
    const UINT accepted[] = { rtf_format(), CF_UNICODETEXT, CF_TEXT, CF_DIB, CF_BITMAP, CF_HDROP };
    for (const UINT candidate : accepted) {
        if ((format == 0 || format == candidate) && IsClipboardFormatAvailable(candidate))
            return TRUE;
    }
    return FALSE;
}

} // namespace platform::richedit
