/*
 * Parses and edits dialog templates in both layouts: plain DLGTEMPLATE and the extended form that
 * starts with WORDs 1 and 0xFFFF. shape_of walks a template once with WordReader, checking each
 * read against a limit. It records where the style, count, size, font and items lie and where the
 * last item ends. That shape drives SetTemplate's copy, SetFont's rewrite, the size queries and
 * read_dialog_head. CDialogTemplate owns a GlobalAlloc copy in m_hTemplate, which each change
 * replaces as a whole; the destructor frees it unless Detach has handed it over. Callers that hold
 * only a pointer walk it with no length limit.
 */
#include "platform/mfc/dialog_template.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/mfc/wnd.h"
#include "platform/mfc/win_app.h"
#include "platform/win32/base/codepage.h"
#include "platform/win32/base/crt.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/window_styles.h"

namespace {

// Each header size counts only the fixed fields; the menu, class, title and font follow as
// variable fields.
constexpr std::size_t PLAIN_HEAD = 18;     // style, ex style, item count, x, y, cx, cy
constexpr std::size_t EX_HEAD = 26;        // version, signature, help id, ex style, style, count, rect
constexpr std::size_t PLAIN_ITEM_HEAD = 18; // style, ex style, rect, WORD id
constexpr std::size_t EX_ITEM_HEAD = 24;    // help id, ex style, style, rect, DWORD id

/// Where the parts of a template lie. Offsets count from the template's first byte.
struct TemplateShape {
    bool extended = false;
    std::size_t style_offset = 0;
    std::size_t count_offset = 0;
    std::size_t size_offset = 0; ///< the cx, cy pair
    std::size_t font_offset = 0; ///< where the font fields are or would go: after the title
    std::size_t font_end = 0;    ///< after the face name; equal to font_offset without a font
    std::size_t items_offset = 0;
    // The byte just after the last item. With no items it is font_end, and trailing padding is
    // never included.
    std::size_t total = 0;
    // Taken from DS_SETFONT or DS_SHELLFONT in the style, which decides whether the font fields
    // are present.
    bool has_font = false;
};

/// Reads WORDs from a template of known or unknown length (a template handed over by pointer is
/// trusted, as the dialog functions trust it).
class WordReader {
public:
    // A limit of SIZE_MAX reads with no bound.
    WordReader(const BYTE* bytes, std::size_t limit) : m_bytes(bytes), m_limit(limit) {}

    // Testing m_pos <= m_limit first keeps m_limit - m_pos from wrapping around.
    bool fits(std::size_t count) const { return m_pos <= m_limit && m_limit - m_pos >= count; }
    bool skip(std::size_t count)
    {
        if (!fits(count))
            return false;
        m_pos += count;
        return true;
    }
    bool word(WORD& value)
    {
        if (!fits(sizeof value))
            return false;
        std::memcpy(&value, m_bytes + m_pos, sizeof value);
        m_pos += sizeof value;
        return true;
    }
    // Reads up to and including the terminating zero WORD.
    bool string()
    {
        for (WORD unit = 1; unit != 0;) {
            if (!word(unit))
                return false;
        }
        return true;
    }
    /// A name or an ordinal (0xFFFF and a number).
    bool name_or_ordinal()
    {
        // Three layouts: 0 means none (2 bytes); 0xFFFF is followed by one ordinal WORD (4 bytes);
        // anything else is the first unit of a zero-terminated string.
        WORD first = 0;
        if (!word(first))
            return false;
        if (first == 0xFFFF)
            return skip(sizeof(WORD));
        return first == 0 || string();
    }
    bool align_dword()
    {
        // Rounds up to a multiple of 4 counted from the template's start, e.g. 27 becomes 28 and
        // 28 stays 28; it fails when the result passes the limit.
        const std::size_t aligned = (m_pos + 3) & ~std::size_t{3};
        if (aligned > m_limit)
            return false;
        m_pos = aligned;
        return true;
    }
    std::size_t pos() const { return m_pos; }

private:
    const BYTE* m_bytes;
    std::size_t m_limit;
    std::size_t m_pos = 0;
};

template <class T>
T read_at(const BYTE* bytes, std::size_t offset)
{
    T value {};
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

template <class T>
void write_at(BYTE* bytes, std::size_t offset, T value)
{
    std::memcpy(bytes + offset, &value, sizeof value);
}

// Only the first four bytes decide: WORD 1, then WORD 0xFFFF.
bool is_extended(const BYTE* bytes, std::size_t limit)
{
    return limit >= 4 && read_at<WORD>(bytes, 0) == 1 && read_at<WORD>(bytes, 2) == 0xFFFF;
}

std::optional<TemplateShape> shape_of(const BYTE* bytes, std::size_t limit)
{
    TemplateShape shape;
    shape.extended = is_extended(bytes, limit);
    WordReader reader(bytes, limit);
    if (shape.extended) {
        // Extended header offsets: version 0, signature 2, help id 4, ex style 8, style 12, count
        // 16, x 18, y 20, cx 22, cy 24.
        shape.style_offset = 12;
        shape.count_offset = 16;
        shape.size_offset = 22;
        if (!reader.skip(EX_HEAD))
            return std::nullopt;
    } else {
        // Plain header offsets: style 0, ex style 4, count 8, x 10, y 12, cx 14, cy 16.
        shape.style_offset = 0;
        shape.count_offset = 8;
        shape.size_offset = 14;
        if (!reader.skip(PLAIN_HEAD))
            return std::nullopt;
    }
    // Menu, window class, then title.
    if (!reader.name_or_ordinal() || !reader.name_or_ordinal() || !reader.string())
        return std::nullopt;
    shape.font_offset = reader.pos();
    shape.has_font = (read_at<DWORD>(bytes, shape.style_offset) & (DS_SETFONT | DS_SHELLFONT)) != 0;
    if (shape.has_font) {
        // Point size; the extended form adds weight, then italic and character set bytes.
        if (!reader.skip(shape.extended ? 6 : 2) || !reader.string())
            return std::nullopt;
    }
    shape.font_end = reader.pos();
    const WORD count = read_at<WORD>(bytes, shape.count_offset);
    // Items begin at the first DWORD boundary after the font fields, or after the title when there
    // is no font.
    shape.items_offset = (shape.font_end + 3) & ~std::size_t{3};
    std::size_t end = shape.font_end;
    // Each item is aligned to a DWORD; then its fixed head, class, title and creation-data length
    // are read.
    for (WORD i = 0; i < count; ++i) {
        WORD extra = 0;
        if (!reader.align_dword() || !reader.skip(shape.extended ? EX_ITEM_HEAD : PLAIN_ITEM_HEAD) ||
            !reader.name_or_ordinal() || !reader.name_or_ordinal() || !reader.word(extra))
            return std::nullopt;
        // The extended form counts the bytes that follow; the plain form's first creation WORD
        // is the size of the creation data including itself.
        const std::size_t rest = shape.extended ? extra : (extra > sizeof(WORD) ? extra - sizeof(WORD) : 0);
        if (!reader.skip(rest))
            return std::nullopt;
        end = reader.pos();
    }
    shape.total = end;
    return shape;
}

/// The UTF-16 units of a Windows-1252 text, with the terminating NUL.
std::vector<WCHAR> wide_with_nul(LPCSTR text)
{
    std::vector<WCHAR> wide;
    const int length = static_cast<int>(std::strlen(text));
    if (length > 0) {
        // The first call measures and the second converts. The terminator is pushed afterwards, so
        // an empty text gives one zero unit.
        wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0)));
        MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), static_cast<int>(wide.size()));
    }
    wide.push_back(0);
    return wide;
}

// Reads UTF-16 units from offset up to the first zero unit, with no limit, then converts them with
// the ANSI code page. An empty string gives an empty CString.
CString narrow_string_at(const BYTE* bytes, std::size_t offset)
{
    std::u16string wide;
    for (WCHAR unit = read_at<WCHAR>(bytes, offset); unit != 0; unit = read_at<WCHAR>(bytes, offset)) {
        wide += unit;
        offset += sizeof(WCHAR);
    }
    if (wide.empty())
        return CString();
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return CString(text.c_str());
}

/// Locks a block for the lifetime of the object.
class LockedBlock {
public:
    // A null block or a failed lock leaves bytes null, and only a successful lock is unlocked.
    explicit LockedBlock(HGLOBAL block) : m_block(block), m_bytes(block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr) {}
    ~LockedBlock()
    {
        if (m_bytes)
            GlobalUnlock(m_block);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    BYTE* bytes() const { return m_bytes; }

private:
    HGLOBAL m_block;
    BYTE* m_bytes;
};

} // namespace

CDialogTemplate::CDialogTemplate(const DLGTEMPLATE* pTemplate)
{
    // GetTemplateSize walks the template unbounded to find its length, and that length then bounds
    // SetTemplate's own walk.
    if (pTemplate)
        SetTemplate(pTemplate, GetTemplateSize(pTemplate));
}

CDialogTemplate::CDialogTemplate(HGLOBAL hGlobal)
{
    LockedBlock block(hGlobal);
    if (block.bytes()) {
        const auto* pTemplate = reinterpret_cast<const DLGTEMPLATE*>(block.bytes());
        SetTemplate(pTemplate, GetTemplateSize(pTemplate));
    }
}

CDialogTemplate::~CDialogTemplate()
{
    if (m_hTemplate)
        GlobalFree(m_hTemplate);
}

// The new block is filled before the old one is freed, so a failed allocation leaves the held
// template unchanged.
BOOL CDialogTemplate::Replace(const void* pBytes, UINT cb)
{
    // A fixed block: its handle is its address, as callers that copy from m_hTemplate expect.
    HGLOBAL hNew = GlobalAlloc(GPTR, cb);
    if (!hNew)
        return FALSE;
    {
        LockedBlock block(hNew);
        std::memcpy(block.bytes(), pBytes, cb);
    }
    if (m_hTemplate)
        GlobalFree(m_hTemplate);
    m_hTemplate = hNew;
    m_dwTemplateSize = cb;
    return TRUE;
}

BOOL CDialogTemplate::SetTemplate(const DLGTEMPLATE* pTemplate, UINT cb)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(pTemplate);
    const std::optional<TemplateShape> shape = pTemplate ? shape_of(bytes, cb) : std::nullopt;
    // Only shape->total bytes are kept, so bytes after the last item are dropped. On any failure
    // the held template is freed and every field reset.
    if (!shape || !Replace(bytes, static_cast<UINT>(shape->total))) {
        if (m_hTemplate)
            GlobalFree(m_hTemplate);
        m_hTemplate = nullptr;
        m_dwTemplateSize = 0;
        m_bSystemFont = FALSE;
        return FALSE;
    }
    // TRUE exactly when the template has no font fields.
    m_bSystemFont = !shape->has_font;
    return TRUE;
}

BOOL CDialogTemplate::Load(LPCSTR lpDialogTemplateID)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hResource = FindResourceA(hInst, lpDialogTemplateID, RT_DIALOG);
    HGLOBAL hData = hResource ? LoadResource(hInst, hResource) : nullptr;
    const void* pData = hData ? LockResource(hData) : nullptr;
    if (!pData)
        return FALSE;
    // The resource's size limits the walk, so a resource that does not parse within it fails.
    return SetTemplate(static_cast<const DLGTEMPLATE*>(pData), SizeofResource(hInst, hResource));
}

BOOL CDialogTemplate::SetFont(LPCSTR lpFaceName, WORD nFontSize)
{
    LockedBlock block(m_hTemplate);
    const BYTE* old = block.bytes();
    // The held copy is parsed again to find its font fields.
    const std::optional<TemplateShape> shape = old ? shape_of(old, m_dwTemplateSize) : std::nullopt;
    if (!shape)
        return FALSE;

    // The new font fields; an extended template keeps weight, italic and character set.
    std::vector<BYTE> font;
    const auto append = [&font](const void* p, std::size_t n) {
        const auto* b = static_cast<const BYTE*>(p);
        font.insert(font.end(), b, b + n);
    };
    append(&nFontSize, sizeof nFontSize);
    if (shape->extended) {
        if (shape->has_font) {
            // Keeps the 4 bytes after the old point size: the weight WORD, then the italic and
            // character-set bytes.
            append(old + shape->font_offset + 2, 4);
        } else {
            // A template that gains a font gets normal weight, no italic and the default character
            // set.
            const WORD weight = FW_NORMAL;
            const BYTE italic = 0;
            const BYTE charset = DEFAULT_CHARSET;
            append(&weight, sizeof weight);
            append(&italic, sizeof italic);
            append(&charset, sizeof charset);
        }
    }
    // A null face name is written as an empty one: a lone zero unit.
    const std::vector<WCHAR> face = wide_with_nul(lpFaceName ? lpFaceName : "");
    append(face.data(), face.size() * sizeof(WCHAR));

    // Head up to the font, the new font, then the items at the next DWORD boundary: items are
    // aligned relative to the template's start, so the block moves as a whole.
    std::vector<BYTE> bytes(old, old + shape->font_offset);
    bytes.insert(bytes.end(), font.begin(), font.end());
    // Without items, nothing follows the font and no padding is added.
    if (shape->total > shape->items_offset) {
        bytes.resize((bytes.size() + 3) & ~std::size_t{3}, 0);
        bytes.insert(bytes.end(), old + shape->items_offset, old + shape->total);
    }
    // DS_SETFONT must be set so the new font fields are parsed as font; without it they would be
    // read as the start of the items.
    write_at<DWORD>(bytes.data(), shape->style_offset,
                    read_at<DWORD>(bytes.data(), shape->style_offset) | DS_SETFONT);
    if (!Replace(bytes.data(), static_cast<UINT>(bytes.size())))
        return FALSE;
    m_bSystemFont = FALSE;
    return TRUE;
}

// The caller takes the block and must free it; the object is left empty.
HGLOBAL CDialogTemplate::Detach()
{
    HGLOBAL hTemplate = m_hTemplate;
    m_hTemplate = nullptr;
    m_dwTemplateSize = 0;
    m_bSystemFont = FALSE;
    return hTemplate;
}

void CDialogTemplate::GetSizeInDialogUnits(SIZE* pSize) const
{
    LockedBlock block(m_hTemplate);
    *pSize = SIZE {};
    if (!block.bytes())
        return;
    // cx is at offset 22 in the extended header and 14 in the plain one, with cy two bytes later.
    // An empty object gives 0 by 0.
    const std::size_t offset = is_extended(block.bytes(), m_dwTemplateSize) ? 22 : 14;
    pSize->cx = read_at<short>(block.bytes(), offset);
    pSize->cy = read_at<short>(block.bytes(), offset + 2);
}

void CDialogTemplate::GetSizeInPixels(SIZE* pSize) const
{
    GetSizeInDialogUnits(pSize);
    LockedBlock block(m_hTemplate);
    // The head is parsed again, unbounded, to read the font.
    const auto head = block.bytes()
        ? platform::mfc::read_dialog_head(reinterpret_cast<const DLGTEMPLATE*>(block.bytes()))
        : std::nullopt;
    if (!head)
        return;
    HFONT hFont = nullptr;
    if (head->has_font) {
        LOGFONTA lf {};
        HDC hScreen = GetDC(nullptr);
        // A negative height selects the character height: 8 points at 96 dpi gives -MulDiv(8, 96,
        // 72) = -11.
        lf.lfHeight = -MulDiv(head->point_size, GetDeviceCaps(hScreen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, hScreen);
        lf.lfWeight = head->weight;
        lf.lfItalic = head->italic;
        lf.lfCharSet = head->charset;
        std::strncpy(lf.lfFaceName, head->face, LF_FACESIZE - 1);
        hFont = CreateFontIndirectA(&lf);
    }
    // A template without a font passes a null font.
    const SIZE units = platform::user::dialog_base_units(hFont);
    if (hFont)
        DeleteObject(hFont);
    // A dialog unit is a quarter of the base width and an eighth of the base height. With base
    // units 7 by 14, 100 by 50 units become MulDiv(100, 7, 4) = 175 by MulDiv(50, 14, 8) = 88
    // pixels.
    pSize->cx = MulDiv(pSize->cx, units.cx, 4);
    pSize->cy = MulDiv(pSize->cy, units.cy, 8);
}

BOOL CDialogTemplate::WriteTo(LPVOID pBuffer, DWORD nCapacity) const
{
    LockedBlock block(m_hTemplate);
    // The buffer must hold the whole stored size; an empty object or a null buffer gives FALSE.
    if (!block.bytes() || !pBuffer || nCapacity < m_dwTemplateSize)
        return FALSE;
    std::memcpy(pBuffer, block.bytes(), m_dwTemplateSize);
    return TRUE;
}

BOOL CDialogTemplate::GetFont(const DLGTEMPLATE* pTemplate, CString& strFaceName, WORD& nFontSize)
{
    const auto head = platform::mfc::read_dialog_head(pTemplate);
    if (!head || !head->has_font) {
        // A template without font fields, or one that cannot be parsed, reports "System" with size
        // 0 and returns FALSE.
        strFaceName = "System";
        nFontSize = 0;
        return FALSE;
    }
    nFontSize = head->point_size;
    strFaceName = head->face;
    return TRUE;
}

UINT CDialogTemplate::GetTemplateSize(const DLGTEMPLATE* pTemplate)
{
    // Walked with no length limit; 0 means the template does not parse.
    const std::optional<TemplateShape> shape =
        pTemplate ? shape_of(reinterpret_cast<const BYTE*>(pTemplate), SIZE_MAX) : std::nullopt;
    return shape ? static_cast<UINT>(shape->total) : 0;
}

BOOL CDialogTemplate::IsDialogEx(const DLGTEMPLATE* pTemplate)
{
    // A limit of 4 lets is_extended read only the signature.
    return pTemplate && is_extended(reinterpret_cast<const BYTE*>(pTemplate), 4);
}

namespace platform::mfc {

std::optional<DialogTemplateHead> read_dialog_head(const DLGTEMPLATE* pTemplate)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(pTemplate);
    const std::optional<TemplateShape> shape = pTemplate ? shape_of(bytes, SIZE_MAX) : std::nullopt;
    if (!shape)
        return std::nullopt;
    DialogTemplateHead head;
    head.extended = shape->extended;
    head.style = read_at<DWORD>(bytes, shape->style_offset);
    // The ex style is at offset 8 in the extended header and 4 in the plain one; x and y are the
    // two shorts just before cx.
    head.ex_style = read_at<DWORD>(bytes, shape->extended ? 8 : 4);
    head.x = read_at<short>(bytes, shape->size_offset - 4);
    head.y = read_at<short>(bytes, shape->size_offset - 2);
    head.cx = read_at<short>(bytes, shape->size_offset);
    head.cy = read_at<short>(bytes, shape->size_offset + 2);
    // The title is the last variable field before the font; find its start by walking the
    // menu and class fields again.
    WordReader reader(bytes, SIZE_MAX);
    // The results are not checked, because shape_of has already walked these fields successfully.
    reader.skip(shape->extended ? EX_HEAD : PLAIN_HEAD);
    reader.name_or_ordinal();
    reader.name_or_ordinal();
    head.caption = narrow_string_at(bytes, reader.pos());
    head.has_font = shape->has_font;
    if (shape->has_font) {
        head.point_size = read_at<WORD>(bytes, shape->font_offset);
        std::size_t face_offset = shape->font_offset + 2;
        if (shape->extended) {
            head.weight = read_at<WORD>(bytes, shape->font_offset + 2);
            // The italic and character-set values are single bytes after the weight WORD, and the
            // face name starts 4 bytes after the point size's end.
            head.italic = bytes[shape->font_offset + 4];
            head.charset = bytes[shape->font_offset + 5];
            face_offset += 4;
        }
        head.face = narrow_string_at(bytes, face_offset);
    }
    return head;
}

void set_dialog_template_style(DLGTEMPLATE* pTemplate, DWORD style)
{
    auto* bytes = reinterpret_cast<BYTE*>(pTemplate);
    // Writes only the style DWORD, at offset 12 in the extended layout or 0 in the plain one; the
    // template must be writable.
    write_at<DWORD>(bytes, is_extended(bytes, 4) ? 12 : 0, style);
}

} // namespace platform::mfc
