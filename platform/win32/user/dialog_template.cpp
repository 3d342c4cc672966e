/*
 * Parses dialog templates from a byte span into DialogTemplate values, in the extended form, which
 * starts with version 1 and signature 0xFFFF, or in the plain form. A TemplateCursor holds the
 * span and a read offset; each read checks the remaining length first and advances only on
 * success. Each parse function chains its reads with && or ||, so the first short read yields
 * nullopt. The header comes first, then a font block when DS_SETFONT is set, then the counted
 * items, each starting on a DWORD boundary measured from the start of the span. Strings are
 * converted from UTF-16 with the ANSI code page, and the class, menu and item title fields may
 * hold ordinals instead.
 */
#include "platform/win32/user/dialog_template.h"

#include <cstring>

#include "platform/win32/base/codepage.h"
#include "platform/win32/gdi/font.h"
#include "platform/win32/user/window_styles.h"

namespace platform::user {
namespace {

/// Walks the blob; every read checks the remaining length, so a short blob fails cleanly.
class TemplateCursor {
public:
    // The span is a view, so the caller's bytes must outlive the cursor.
    explicit TemplateCursor(std::span<const BYTE> bytes) : m_bytes(bytes) {}

    template <class T>
    bool read(T& value)
    {
        // Subtracting first cannot wrap, because m_pos never passes the size: every move of it is
        // checked against the remaining length before it happens.
        if (m_bytes.size() - m_pos < sizeof(T))
            return false;
        // memcpy copies from an offset that may not be aligned for T.
        std::memcpy(&value, m_bytes.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return true;
    }

    /// A NUL-terminated UTF-16 string, converted to Windows-1252.
    bool read_string(std::string& text)
    {
        std::u16string wide;
        // Reads one code unit at a time up to the terminating zero; a blob that ends before the
        // zero fails.
        for (WCHAR unit = 0;;) {
            if (!read(unit))
                return false;
            if (unit == 0)
                break;
            wide += unit;
        }
        text.clear();
        // Skips the conversion for an empty string, so text stays empty.
        if (wide.empty())
            return true;
        // The first call only measures the bytes needed; the second writes exactly that many.
        const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                               nullptr, 0, nullptr, nullptr);
        text.resize(static_cast<std::size_t>(length));
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                            nullptr, nullptr);
        return true;
    }

    bool read_name_or_ordinal(NameOrOrdinal& name)
    {
        WORD first = 0;
        if (!read(first))
            return false;
        // 0xFFFF marks an ordinal: the next WORD is the number and text stays empty, so the bytes
        // FF FF 80 00 give ordinal 0x0080.
        if (first == 0xFFFF) {
            WORD ordinal = 0;
            if (!read(ordinal))
                return false;
            name.ordinal = ordinal;
            return true;
        }
        // Otherwise the WORD was the first code unit of a string, so the cursor steps back over
        // it; a lone zero word yields an empty name.
        m_pos -= sizeof(WORD);
        return read_string(name.text);
    }

    bool read_bytes(std::size_t count, std::vector<BYTE>& out)
    {
        if (m_bytes.size() - m_pos < count)
            return false;
        out.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + count));
        m_pos += count;
        return true;
    }

    /// Items start on DWORD boundaries counted from the start of the template.
    bool align_dword()
    {
        // Rounds up to a multiple of 4: offset 21 becomes 24 and 24 stays 24, failing only if the
        // result passes the end.
        const std::size_t aligned = (m_pos + 3) & ~std::size_t{3};
        if (aligned > m_bytes.size())
            return false;
        m_pos = aligned;
        return true;
    }

private:
    std::span<const BYTE> m_bytes;
    std::size_t m_pos = 0;
};

bool read_item(TemplateCursor& cursor, DialogItemTemplate& item)
{
    WORD extra = 0;
    // Extended order: help id, extended style, style, position, size, a 32-bit id, class, title,
    // then a WORD counting the creation bytes that follow it.
    return cursor.align_dword() && cursor.read(item.help_id) && cursor.read(item.ex_style) &&
           cursor.read(item.style) && cursor.read(item.x) && cursor.read(item.y) && cursor.read(item.cx) &&
           cursor.read(item.cy) && cursor.read(item.id) && cursor.read_name_or_ordinal(item.window_class) &&
           cursor.read_name_or_ordinal(item.title) && cursor.read(extra) &&
           cursor.read_bytes(extra, item.creation_data);
}

bool read_plain_item(TemplateCursor& cursor, DialogItemTemplate& item)
{
    WORD id = 0;
    WORD extra = 0;
    if (!cursor.align_dword() || !cursor.read(item.style) || !cursor.read(item.ex_style) || !cursor.read(item.x) ||
        !cursor.read(item.y) || !cursor.read(item.cx) || !cursor.read(item.cy) || !cursor.read(id) ||
        !cursor.read_name_or_ordinal(item.window_class) || !cursor.read_name_or_ordinal(item.title) ||
        !cursor.read(extra))
        return false;
    // The WORD id widens without sign, so 0xFFFF becomes 65535. A size word below 2 reads no
    // creation data; a size of 6 reads 4 bytes.
    item.id = LONG(id);
    // Here the size word counts itself.
    return extra < sizeof(WORD) || cursor.read_bytes(extra - sizeof(WORD), item.creation_data);
}

} // namespace

std::optional<DialogTemplate> read_plain_dialog_template(std::span<const BYTE> bytes)
{
    TemplateCursor cursor(bytes);
    DialogTemplate dialog;
    WORD count = 0;
    if (!cursor.read(dialog.style) || !cursor.read(dialog.ex_style) || !cursor.read(count) ||
        !cursor.read(dialog.x) || !cursor.read(dialog.y) || !cursor.read(dialog.cx) || !cursor.read(dialog.cy) ||
        !cursor.read_name_or_ordinal(dialog.menu) || !cursor.read_name_or_ordinal(dialog.window_class) ||
        !cursor.read_string(dialog.title))
        return std::nullopt;
    // The plain font block has only a point size and a face, so weight and charset get fixed
    // values.
    if ((dialog.style & DS_SETFONT) != 0) {
        dialog.has_font = true;
        dialog.weight = FW_NORMAL;
        dialog.charset = DEFAULT_CHARSET;
        if (!cursor.read(dialog.point_size) || !cursor.read_string(dialog.face))
            return std::nullopt;
    }
    // All items are default-built first and filled in order; one bad item drops the whole
    // template.
    dialog.items.resize(count);
    for (DialogItemTemplate& item : dialog.items) {
        if (!read_plain_item(cursor, item))
            return std::nullopt;
    }
    return dialog;
}

std::optional<DialogTemplate> read_dialog_template(std::span<const BYTE> bytes)
{
    TemplateCursor cursor(bytes);
    DialogTemplate dialog;
    WORD version = 0;
    WORD signature = 0;
    WORD count = 0;
    // Any other version or signature rejects the blob before the rest is read.
    if (!cursor.read(version) || !cursor.read(signature) || version != 1 || signature != 0xFFFF)
        return std::nullopt;
    if (!cursor.read(dialog.help_id) || !cursor.read(dialog.ex_style) || !cursor.read(dialog.style) ||
        !cursor.read(count) || !cursor.read(dialog.x) || !cursor.read(dialog.y) || !cursor.read(dialog.cx) ||
        !cursor.read(dialog.cy) || !cursor.read_name_or_ordinal(dialog.menu) ||
        !cursor.read_name_or_ordinal(dialog.window_class) || !cursor.read_string(dialog.title))
        return std::nullopt;
    if ((dialog.style & DS_SETFONT) != 0) {
        dialog.has_font = true;
        // The extended font block reads a point size, weight, italic byte and charset byte, then
        // the face.
        if (!cursor.read(dialog.point_size) || !cursor.read(dialog.weight) || !cursor.read(dialog.italic) ||
            !cursor.read(dialog.charset) || !cursor.read_string(dialog.face))
            return std::nullopt;
    }
    dialog.items.resize(count);
    for (DialogItemTemplate& item : dialog.items) {
        if (!read_item(cursor, item))
            return std::nullopt;
    }
    return dialog;
}

} // namespace platform::user
