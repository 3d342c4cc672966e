/*
 * Handles the font and format messages of the rich-edit control: WM_SETFONT, WM_GETFONT and
 * getting and setting character and paragraph formats. format_message sends each message to a
 * helper and reports whether it consumed it. The helpers check the caller's structure size and
 * convert between the Win32 structures and the document's formats using masks of valid fields.
 * Every successful change is followed by rich_edit_changed. WM_SETFONT turns the font's LOGFONT
 * into the default character format, measuring its height in twips on the screen.
 */
#include "platform/win32/richedit/rich_edit_message_handlers.h"

#include <cstring>

#include "platform/win32/base/crt.h"
#include "platform/win32/gdi/dc.h"
#include "platform/win32/gdi/font.h"
#include "platform/win32/gdi/objects.h"
#include "platform/win32/richedit/rich_edit_window.h"
#include "platform/win32/richedit/surface_formats.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/painting.h"

namespace platform::richedit {

namespace {

// A mask with all bits set: the default format reports every field.
constexpr DWORD k_every_bit = 0xFFFFFFFF;
// Only these fields come from a font, so WM_SETFONT leaves the default format's other attributes
// as they were.
constexpr DWORD k_font_bits = CFM_FACE | CFM_CHARSET | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;

bool valid_size(const CHARFORMATA& format)
{
    // Both the basic and the extended structure size are accepted; any other cbSize is refused.
    return format.cbSize == sizeof(CHARFORMATA) || format.cbSize == sizeof(CHARFORMAT2A);
}

bool valid_size(const PARAFORMAT& format)
{
    return format.cbSize == sizeof(PARAFORMAT) || format.cbSize == sizeof(PARAFORMAT2);
}

/// The em height of a font in twips: a negative lfHeight is the em height in pixels already, any
/// other height is a cell height the font mapper resolves, so the realised font's metrics answer.
LONG font_height_twips(HFONT font, const LOGFONTA& logical)
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    // lfHeight -16 is 16 pixels, and at 96 dpi MulDiv gives 16 * 1440 / 96 = 240 twips.
    LONG pixels = -logical.lfHeight;
    if (logical.lfHeight >= 0) {
        HGDIOBJ old = SelectObject(screen, font);
        TEXTMETRICA metrics{};
        GetTextMetricsA(screen, &metrics);
        SelectObject(screen, old);
        // For zero or positive heights, the realised font's cell height minus its internal leading
        // gives the em height in pixels.
        pixels = metrics.tmHeight - metrics.tmInternalLeading;
    }
    ReleaseDC(nullptr, screen);
    // Without a usable dpi, 15 twips per pixel are used.
    return dpi > 0 ? MulDiv(pixels, 1440, dpi) : pixels * 15;
}

void set_font(HWND hwnd, RichEditState& state, HFONT font)
{
    // The handle is stored even when it is null or unreadable, so WM_GETFONT returns whatever was
    // last set.
    state.font = font;
    LOGFONTA logical{};
    if (!font || GetObjectA(font, sizeof logical, &logical) != sizeof logical)
        return;
    CharacterFormat format;
    // lfFaceName need not be NUL-terminated, so strnlen bounds the copy to the array.
    format.face.assign(logical.lfFaceName, strnlen(logical.lfFaceName, sizeof logical.lfFaceName));
    format.pitch_and_family = logical.lfPitchAndFamily;
    format.charset = logical.lfCharSet;
    format.height = font_height_twips(font, logical);
    // Weights from FW_SEMIBOLD upward count as bold.
    format.bold = logical.lfWeight >= FW_SEMIBOLD;
    format.italic = logical.lfItalic != 0;
    format.underline = logical.lfUnderline != 0;
    format.strikeout = logical.lfStrikeOut != 0;
    state.document.set_default_format(format, k_font_bits);
    rich_edit_changed(hwnd, state);
}

LRESULT get_character_format(const RichTextDocument& document, WPARAM which, CHARFORMATA* surface)
{
    if (!surface || !valid_size(*surface))
        return 0;
    // SCF_DEFAULT fills every field of the default format. Otherwise the mask returned for the
    // selection decides which fields are filled.
    if (which == SCF_DEFAULT) {
        fill_character_format(document.default_format(), k_every_bit, *surface);
    } else {
        CharacterFormat format;
        const DWORD mask = document.selection_character_format(format);
        fill_character_format(format, mask, *surface);
    }
    // Returns the structure's dwMask after filling.
    return surface->dwMask;
}

LRESULT set_character_format(HWND hwnd, RichEditState& state, WPARAM which, const CHARFORMATA* surface)
{
    if (!surface || !valid_size(*surface))
        return FALSE;
    const CharacterFormatChange change = character_format_from(*surface);
    RichTextDocument& document = state.document;
    // SCF_ALL takes precedence, SCF_WORD is treated like SCF_SELECTION, and with neither flag the
    // default format changes.
    if (which & SCF_ALL)
        document.set_character_format(change.format, change.mask, FormatTarget::All);
    else if (which & (SCF_SELECTION | SCF_WORD))
        document.set_character_format(change.format, change.mask, FormatTarget::Selection);
    else
        document.set_default_format(change.format, change.mask);
    rich_edit_changed(hwnd, state);
    return TRUE;
}

LRESULT get_paragraph_format(const RichTextDocument& document, PARAFORMAT* surface)
{
    if (!surface || !valid_size(*surface))
        return 0;
    ParagraphFormat format;
    const DWORD mask = document.selection_paragraph_format(format);
    fill_paragraph_format(format, mask, *surface);
    return surface->dwMask;
}

LRESULT set_paragraph_format(HWND hwnd, RichEditState& state, const PARAFORMAT* surface)
{
    if (!surface || !valid_size(*surface))
        return FALSE;
    const ParagraphFormatChange change = paragraph_format_from(*surface);
    state.document.set_paragraph_format(change.format, change.mask);
    rich_edit_changed(hwnd, state);
    return TRUE;
}

} // namespace

// Returns false for messages outside this group so the caller handles them. `result` is written
// only when true is returned.
bool format_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SETFONT:
        set_font(hwnd, state, reinterpret_cast<HFONT>(wParam));
        result = 0;
        return true;
    case WM_GETFONT:
        result = reinterpret_cast<LRESULT>(state.font);
        return true;
    case EM_GETCHARFORMAT:
        result = get_character_format(state.document, wParam, reinterpret_cast<CHARFORMATA*>(lParam));
        return true;
    case EM_SETCHARFORMAT:
        result = set_character_format(hwnd, state, wParam, reinterpret_cast<const CHARFORMATA*>(lParam));
        return true;
    case EM_GETPARAFORMAT:
        result = get_paragraph_format(state.document, reinterpret_cast<PARAFORMAT*>(lParam));
        return true;
    case EM_SETPARAFORMAT:
        result = set_paragraph_format(hwnd, state, reinterpret_cast<const PARAFORMAT*>(lParam));
        return true;
    default:
        return false;
    }
}

} // namespace platform::richedit
