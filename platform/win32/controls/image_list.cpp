/*
 * Keeps image lists as one wide strip of 32-bit pixels, with an optional mask strip of the same
 * layout, behind handles from the process handle table. Each list's images sit side by side in
 * capacity slots of cx columns. Adding cuts a source bitmap into slots, and removing shifts the
 * later slots left. Every change drops the cached GDI bitmaps, which bitmaps() rebuilds on the
 * next draw or info query. Plain drawing blits those bitmaps with a mask-then-OR pair, while
 * blended drawing mixes pixels in memory against a copy of the target area. copy_image gives the
 * drag code a one-image list and a colour its opaque pixels never use.
 */
#include "platform/win32/controls/image_list.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/handle_table.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/system_tables.h"

namespace platform::controls {
namespace {

// Mask values: black is opaque, and anything not black counts as transparent; image slots that are
// unused or transparent hold black.
constexpr std::uint32_t k_black = 0x000000;
constexpr std::uint32_t k_white = 0xFFFFFF;

/// The pixels of a bitmap as 0x00RRGGBB, rows top first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> values;
};

// A 32-bit BI_RGB format whose negative height makes row 0 the top row, matching the layout of
// Pixels.
BITMAPINFO top_down_32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Fills `out` with the bitmap's pixels as 0x00RRGGBB; false for a bitmap GetObjectA cannot
// describe, an empty one, or a partial read.
bool read_pixels(HBITMAP bitmap, Pixels& out)
{
    BITMAP info{};
    if (GetObjectA(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    out.width = info.bmWidth;
    out.height = info.bmHeight;
    out.values.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    BITMAPINFO format = top_down_32(out.width, out.height);
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr)
        return false;
    // The bitmap must not be selected into a DC while GetDIBits reads it; callers deselect it
    // first.
    const int rows = GetDIBits(dc, bitmap, 0, UINT(out.height), out.values.data(), &format, DIB_RGB_COLORS);
    DeleteDC(dc);
    // B, G, R, x in memory is 0x00RRGGBB as a little-endian word; the unused byte is dropped.
    for (std::uint32_t& v : out.values)
        v &= 0xFFFFFF;
    return rows == out.height;
}

/// A bitmap of the given pixels; `bits` 1 for a mask, 32 for colours.
HBITMAP make_bitmap(const std::vector<std::uint32_t>& values, int width, int height, UINT bits)
{
    // SetDIBits converts the 32-bit rows to the bitmap's own depth, so the same pixel vector feeds
    // both the colour strip and the 1-bit mask.
    HBITMAP bitmap = CreateBitmap(width, height, 1, bits, nullptr);
    if (bitmap == nullptr)
        return nullptr;
    const BITMAPINFO format = top_down_32(width, height);
    if (SetDIBits(nullptr, bitmap, 0, UINT(height), values.data(), &format, DIB_RGB_COLORS) != height) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

// COLORREF stores 0x00BBGGRR; this swaps to 0x00RRGGBB, e.g. RGB(255, 0, 0) = 0x0000FF becomes
// 0xFF0000.
std::uint32_t rgb_of(COLORREF colour)
{
    return (std::uint32_t(GetRValue(colour)) << 16) | (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

class ImageList final : public base::HandleObject {
public:
    // Capacity and growth are raised to at least 1, so the strip is never zero wide. Unused slots
    // start black and, in a masked list, fully transparent.
    ImageList(int cx, int cy, bool masked, int initial, int grow)
        : m_cx(cx), m_cy(cy), m_masked(masked), m_capacity(std::max(initial, 1)), m_grow(std::max(grow, 1))
    {
        m_image.assign(std::size_t(strip_width()) * std::size_t(m_cy), k_black);
        if (m_masked)
            m_mask.assign(m_image.size(), k_white);
    }
    ~ImageList() override { drop_bitmaps(); }
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    int cx() const { return m_cx; }
    int cy() const { return m_cy; }
    int count() const { return m_count; }
    COLORREF bk_color() const { return m_bk; }
    void set_bk_color(COLORREF colour) { m_bk = colour; }

    /// Appends the images of `source`; `transparent` tells, per source pixel, whether it is masked.
    template <class IsTransparent>
    int append(const Pixels& source, IsTransparent transparent)
    {
        // Whole images only: a source 50 wide with cx 16 gives 3 images, and its last 2 columns
        // are ignored. Only the top m_cy rows are read, so a taller source is cropped.
        const int added = source.width / m_cx;
        if (added == 0 || source.height < m_cy) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        // Grows the strip before writing, so the indices computed below always fall inside it.
        reserve(m_count + added);
        const int first = m_count;
        const int columns = added * m_cx;
        for (int y = 0; y < m_cy; ++y) {
            for (int x = 0; x < columns; ++x) {
                const std::size_t from = std::size_t(y) * std::size_t(source.width) + std::size_t(x);
                const std::size_t to = std::size_t(y) * std::size_t(strip_width()) + std::size_t(first * m_cx + x);
                // An unmasked list ignores the predicate, so for it AddMasked keeps the
                // key-coloured pixels as they are.
                const bool masked = m_masked && transparent(from);
                // A masked pixel is black in the image, so that OR-ing the image leaves the target.
                m_image[to] = masked ? k_black : source.values[from];
                if (m_masked)
                    m_mask[to] = masked ? k_white : k_black;
            }
        }
        m_count += added;
        // The cached bitmaps no longer match the pixels; bitmaps() rebuilds them on next use.
        drop_bitmaps();
        return first;
    }

    /// Removes image i, the later ones moving down by one; -1 removes every image.
    bool remove(int i)
    {
        // Valid indices are -1 through m_count - 1; anything else leaves the list untouched.
        if (i < -1 || i >= m_count)
            return false;
        // After shifting, only the old last slot is stale. For -1, every used slot from 0 is
        // cleared.
        const int first_cleared = i == -1 ? 0 : m_count - 1;
        for (int y = 0; y < m_cy; ++y) {
            const auto row = std::ptrdiff_t(y) * strip_width();
            if (i != -1) {
                const auto image_row = m_image.begin() + row;
                // Within each row, moves the columns of images i+1 through count-1 left by cx.
                // Example with count 3 and i = 1: image 2's columns land in slot 1, and slot 2 is
                // then cleared.
                std::copy(image_row + (i + 1) * m_cx, image_row + m_count * m_cx, image_row + i * m_cx);
                if (m_masked) {
                    const auto mask_row = m_mask.begin() + row;
                    std::copy(mask_row + (i + 1) * m_cx, mask_row + m_count * m_cx, mask_row + i * m_cx);
                }
            }
            // Cleared slots return to their initial state, black and transparent, so a later
            // append or copy finds nothing left over.
            std::fill(m_image.begin() + row + first_cleared * m_cx, m_image.begin() + row + m_count * m_cx, k_black);
            if (m_masked)
                std::fill(m_mask.begin() + row + first_cleared * m_cx, m_mask.begin() + row + m_count * m_cx, k_white);
        }
        m_count = i == -1 ? 0 : m_count - 1;
        drop_bitmaps();
        return true;
    }

    bool masked() const { return m_masked; }
    /// A list of its own holding image i.
    std::shared_ptr<ImageList> copy(int i) const
    {
        // A fresh list of capacity 1 with the same size and mask mode; only its one slot is
        // filled.
        auto single = std::make_shared<ImageList>(m_cx, m_cy, m_masked, 1, 1);
        Pixels source;
        source.width = m_cx;
        source.height = m_cy;
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                source.values.push_back(pixel(i, x, y));
        // The lambda turns the source index back into x and y within the image, since the source
        // is exactly cx wide; masked pixels are already black, so append keeps them black.
        single->append(source, [&](std::size_t at) { return transparent(i, int(at) % m_cx, int(at) / m_cx); });
        return single;
    }
    /// The colour of a pixel of image i, 0x00RRGGBB, and whether the mask makes it transparent.
    std::uint32_t pixel(int i, int x, int y) const { return m_image[at(i, x, y)]; }
    // An unmasked list reports every pixel as opaque.
    bool transparent(int i, int x, int y) const { return m_masked && m_mask[at(i, x, y)] != k_black; }

    /// The list's bitmaps, made from the pixels when they changed since the last call.
    bool bitmaps(HBITMAP& image, HBITMAP& mask)
    {
        // A null image bitmap means the cache is stale. Both bitmaps are rebuilt together, and a
        // partial failure drops both, so image and mask never come from different states.
        if (m_image_bitmap == nullptr) {
            m_image_bitmap = make_bitmap(m_image, strip_width(), m_cy, 32);
            if (m_masked && m_image_bitmap != nullptr)
                m_mask_bitmap = make_bitmap(m_mask, strip_width(), m_cy, 1);
            if (m_image_bitmap == nullptr || (m_masked && m_mask_bitmap == nullptr)) {
                drop_bitmaps();
                return false;
            }
        }
        // The handles stay owned by the list: callers must not delete them, and the next change or
        // the destructor frees them.
        image = m_image_bitmap;
        mask = m_mask_bitmap;
        return true;
    }

private:
    int strip_width() const { return m_capacity * m_cx; }
    std::size_t at(int i, int x, int y) const
    {
        // Index into the strip. With cx 16 and capacity 4 the strip is 64 wide, so pixel (image 2,
        // x 3, y 1) sits at 1*64 + 35 = 99.
        return std::size_t(y) * std::size_t(strip_width()) + std::size_t(i * m_cx + x);
    }

    void reserve(int needed)
    {
        if (needed <= m_capacity)
            return;
        // Grows by at least m_grow but jumps straight to `needed` when that is more: capacity 4,
        // grow 2 needs 5 → 6, while needing 9 → 9.
        const int capacity = std::max(needed, m_capacity + m_grow);
        std::vector<std::uint32_t> image(std::size_t(capacity) * std::size_t(m_cx) * std::size_t(m_cy), k_black);
        std::vector<std::uint32_t> mask(m_masked ? image.size() : 0, k_white);
        for (int y = 0; y < m_cy; ++y) {
            const auto from = m_image.begin() + std::ptrdiff_t(y) * strip_width();
            // Rows get wider, so each old row is copied to its new row start; new slots keep their
            // black/transparent fill.
            std::copy(from, from + strip_width(), image.begin() + std::ptrdiff_t(y) * capacity * m_cx);
            if (m_masked) {
                const auto mask_from = m_mask.begin() + std::ptrdiff_t(y) * strip_width();
                std::copy(mask_from, mask_from + strip_width(), mask.begin() + std::ptrdiff_t(y) * capacity * m_cx);
            }
        }
        m_image = std::move(image);
        // For an unmasked list this assigns an empty vector, keeping m_mask empty.
        m_mask = std::move(mask);
        m_capacity = capacity;
        drop_bitmaps();
    }

    // The one place the bitmap handles are freed; every pixel change and the destructor go through
    // it.
    void drop_bitmaps()
    {
        if (m_image_bitmap != nullptr)
            DeleteObject(m_image_bitmap);
        if (m_mask_bitmap != nullptr)
            DeleteObject(m_mask_bitmap);
        m_image_bitmap = nullptr;
        m_mask_bitmap = nullptr;
    }

    int m_cx;
    int m_cy;
    bool m_masked;
    // Number of image slots in the strip; always at least m_count.
    int m_capacity;
    int m_grow;
    int m_count = 0;
    // CLR_NONE means no background fill when drawing without ILD_TRANSPARENT.
    COLORREF m_bk = CLR_NONE;
    /// Images side by side, rows top first, 0x00RRGGBB; the mask white where transparent.
    std::vector<std::uint32_t> m_image;
    // Same layout as m_image; empty when the list is unmasked.
    std::vector<std::uint32_t> m_mask;
    // Cached GDI copies of the strips, or null while stale.
    HBITMAP m_image_bitmap = nullptr;
    HBITMAP m_mask_bitmap = nullptr;
};

std::shared_ptr<ImageList> lookup(HIMAGELIST himl)
{
    // Callers test for an empty pointer, which is how an unknown or destroyed handle shows up.
    return base::lookup_handle<ImageList>(reinterpret_cast<HANDLE>(himl));
}

bool valid_depth(UINT depth)
{
    // Callers pass the flags with ILC_MASK cleared, so any other extra bit makes the depth
    // invalid. ILC_COLOR is 0, so a bare ILC_MASK is accepted.
    return depth == ILC_COLOR || depth == ILC_COLOR4 || depth == ILC_COLOR8 || depth == ILC_COLOR16
        || depth == ILC_COLOR24 || depth == ILC_COLOR32 || depth == ILC_COLORDDB;
}

/// Copies `cx` x `cy` of `bitmap` at `(sx, 0)` onto the target with `rop`.
bool blit_from(HDC target, int x, int y, int cx, int cy, HBITMAP bitmap, int sx, DWORD rop)
{
    HDC source = CreateCompatibleDC(nullptr);
    if (source == nullptr)
        return false;
    // The bitmap is selected only for the blit and restored before the DC is deleted, leaving it
    // free for later selection or deletion.
    HGDIOBJ old = SelectObject(source, bitmap);
    // sx picks the image's slot: image i starts at column i * cx of the strip.
    const bool done = old != nullptr && BitBlt(target, x, y, cx, cy, source, sx, 0, rop) != FALSE;
    if (old != nullptr)
        SelectObject(source, old);
    DeleteDC(source);
    return done;
}

bool fill(HDC target, int x, int y, int cx, int cy, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush == nullptr)
        return false;
    HGDIOBJ old = SelectObject(target, brush);
    // PATCOPY paints the selected solid brush over the rectangle.
    const bool done = old != nullptr && PatBlt(target, x, y, cx, cy, PATCOPY) != FALSE;
    if (old != nullptr)
        SelectObject(target, old);
    DeleteObject(brush);
    return done;
}

std::uint32_t mix(std::uint32_t colour, std::uint32_t toward, int quarters)
{
    std::uint32_t mixed = 0;
    for (int shift : {0, 8, 16}) {
        const std::uint32_t a = (colour >> shift) & 0xFF;
        const std::uint32_t b = (toward >> shift) & 0xFF;
        // Per channel, rounded to nearest: 200 toward 0 with one quarter gives (600 + 2) / 4 =
        // 150; with two quarters, (400 + 2) / 4 = 100.
        mixed |= ((a * std::uint32_t(4 - quarters) + b * std::uint32_t(quarters) + 2) / 4) << shift;
    }
    return mixed;
}

/// Draws image i mixed toward `foreground` (CLR_NONE: toward the pixels under it) by `quarters`
/// quarters. Works on a copy of the target area, because the mix of each pixel needs what lies
/// under it.
bool draw_blended(const ImageList& list, int i, HDC target, int x, int y, int cx, int cy, COLORREF background,
                  COLORREF foreground, int quarters)
{
    HDC work = CreateCompatibleDC(nullptr);
    // cx and cy are at most the image size, since ImageList_DrawEx clamps them, so list.pixel and
    // list.transparent stay within image i.
    HBITMAP area = CreateBitmap(cx, cy, 1, 32, nullptr);
    bool done = false;
    if (work != nullptr && area != nullptr) {
        HGDIOBJ old = SelectObject(work, area);
        done = BitBlt(work, 0, 0, cx, cy, target, x, y, SRCCOPY) != FALSE;
        // The area is deselected before read_pixels, which reads it with GetDIBits.
        SelectObject(work, old);
        Pixels under;
        done = done && read_pixels(area, under);
        if (done) {
            for (int row = 0; row < cy; ++row) {
                for (int column = 0; column < cx; ++column) {
                    std::uint32_t& out = under.values[std::size_t(row) * std::size_t(cx) + std::size_t(column)];
                    // Transparent pixels take the fill colour, or keep what was under them when
                    // the fill is CLR_NONE, and are never mixed.
                    if (list.transparent(i, column, row)) {
                        if (background != CLR_NONE)
                            out = rgb_of(background);
                        continue;
                    }
                    // With CLR_NONE the image pixel is mixed toward the target pixel under it.
                    const std::uint32_t toward = foreground == CLR_NONE ? out : rgb_of(foreground);
                    out = mix(list.pixel(i, column, row), toward, quarters);
                }
            }
            const BITMAPINFO format = top_down_32(cx, cy);
            done = SetDIBits(nullptr, area, 0, UINT(cy), under.values.data(), &format, DIB_RGB_COLORS) == cy;
            // The rewritten area is selected again only to blit it back onto the target.
            old = SelectObject(work, area);
            done = done && BitBlt(target, x, y, cx, cy, work, 0, 0, SRCCOPY) != FALSE;
            SelectObject(work, old);
        }
    }
    if (area != nullptr)
        DeleteObject(area);
    if (work != nullptr)
        DeleteDC(work);
    return done;
}

} // namespace

std::optional<ImageCopy> copy_image(HIMAGELIST himl, int i)
{
    auto list = lookup(himl);
    // Only existing images can be copied; bad handles and indices fail with
    // ERROR_INVALID_PARAMETER.
    if (!list || i < 0 || i >= list->count()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    // Only opaque pixels count; transparent ones are keyed away anyway, so their colour may equal
    // the free colour.
    std::unordered_set<std::uint32_t> used;
    for (int y = 0; y < list->cy(); ++y)
        for (int x = 0; x < list->cx(); ++x)
            if (!list->transparent(i, x, y))
                used.insert(list->pixel(i, x, y));
    // Magenta first: artwork seldom holds it; the search ends because an image has finitely many.
    std::uint32_t free_colour = 0xFF00FF;
    while (used.contains(free_colour))
        --free_colour;
    ImageCopy copy;
    // The copy gets its own handle; whoever receives it must destroy it.
    copy.list = reinterpret_cast<HIMAGELIST>(base::register_handle(list->copy(i)));
    // Converts 0x00RRGGBB back to COLORREF byte order.
    copy.free_colour = RGB((free_colour >> 16) & 0xFF, (free_colour >> 8) & 0xFF, free_colour & 0xFF);
    return copy;
}

} // namespace platform::controls

using platform::controls::ImageList;
using platform::controls::lookup;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow)
{
    // cInitial of 0 is allowed, since the constructor raises it to 1; any cGrow is accepted and
    // raised to at least 1.
    if (cx <= 0 || cy <= 0 || cInitial < 0 || !platform::controls::valid_depth(flags & ~ILC_MASK)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageList>(cx, cy, (flags & ILC_MASK) != 0, cInitial, cGrow);
    return reinterpret_cast<HIMAGELIST>(platform::base::register_handle(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    // Whether the handle named a live image list.
    return platform::base::unregister_handle<ImageList>(reinterpret_cast<HANDLE>(himl)) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    auto list = lookup(himl);
    platform::controls::Pixels image;
    platform::controls::Pixels mask;
    if (!list || !platform::controls::read_pixels(hbmImage, image)
        || (hbmMask != nullptr && !platform::controls::read_pixels(hbmMask, mask))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // The mask may be larger but not smaller, so every image pixel has a mask pixel.
    if (hbmMask != nullptr && (mask.width < image.width || mask.height < image.height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return list->append(image, [&](std::size_t at) {
        if (hbmMask == nullptr)
            return false;
        const std::size_t x = at % std::size_t(image.width);
        const std::size_t y = at / std::size_t(image.width);
        // Image and mask widths can differ, so the image index is split into x and y and
        // re-indexed: image width 32, mask width 40, index 35 → (3, 1) → mask index 43.
        return mask.values[y * std::size_t(mask.width) + x] != platform::controls::k_black;
    });
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    auto list = lookup(himl);
    platform::controls::Pixels image;
    if (!list || !platform::controls::read_pixels(hbmImage, image)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const std::uint32_t key = platform::controls::rgb_of(crMask);
    // Only exact matches count; a pixel one step away from the key stays opaque.
    return list->append(image, [&](std::size_t at) { return image.values[at] == key; });
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                      COLORREF rgbFg, UINT fStyle)
{
    auto list = lookup(himl);
    if (!list || i < 0 || i >= list->count() || dx < 0 || dy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A size of 0 means the whole image, and larger sizes are cut to the image, so drawing never
    // reaches the next slot.
    const int cx = dx == 0 ? list->cx() : std::min(dx, list->cx());
    const int cy = dy == 0 ? list->cy() : std::min(dy, list->cy());
    const COLORREF background = rgbBk == CLR_DEFAULT ? list->bk_color() : rgbBk;
    // Blended styles take the per-pixel path and never touch the cached bitmaps; ILD_BLEND50 wins
    // when both bits are set.
    if ((fStyle & (ILD_BLEND25 | ILD_BLEND50)) != 0) {
        const COLORREF foreground = rgbFg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : rgbFg;
        // Under ILD_TRANSPARENT, transparent pixels keep the target even if a background colour is
        // set.
        const COLORREF fill = (fStyle & ILD_TRANSPARENT) != 0 ? CLR_NONE : background;
        const int quarters = (fStyle & ILD_BLEND50) != 0 ? 2 : 1;
        return platform::controls::draw_blended(*list, i, hdcDst, x, y, cx, cy, fill, foreground, quarters) ? TRUE
                                                                                                           : FALSE;
    }
    HBITMAP image = nullptr;
    HBITMAP mask = nullptr;
    if (!list->bitmaps(image, mask))
        return FALSE;
    const int sx = i * list->cx();
    // An unmasked list copies the image rectangle whole, with no background fill.
    if (mask == nullptr)
        return platform::controls::blit_from(hdcDst, x, y, cx, cy, image, sx, SRCCOPY) ? TRUE : FALSE;
    if ((fStyle & ILD_TRANSPARENT) == 0 && background != CLR_NONE
        && !platform::controls::fill(hdcDst, x, y, cx, cy, background))
        return FALSE;
    // Clear the opaque pixels of the target, then OR the image in; its transparent pixels are black.
    const bool drawn = platform::controls::blit_from(hdcDst, x, y, cx, cy, mask, sx, SRCAND)
        && platform::controls::blit_from(hdcDst, x, y, cx, cy, image, sx, SRCPAINT);
    return drawn ? TRUE : FALSE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    auto list = lookup(himl);
    if (!list)
        return CLR_NONE;
    const COLORREF previous = list->bk_color();
    // Other values keep only their low 24 bits, so the high flag byte is dropped.
    list->set_bk_color(clrBk == CLR_NONE ? CLR_NONE : (clrBk & 0xFFFFFF));
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl)
{
    auto list = lookup(himl);
    return list ? list->bk_color() : CLR_NONE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    auto list = lookup(himl);
    return list ? list->count() : 0;
}

BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo)
{
    auto list = lookup(himl);
    if (!list || pImageInfo == nullptr || i < 0 || i >= list->count()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HBITMAP image = nullptr;
    HBITMAP mask = nullptr;
    if (!list->bitmaps(image, mask))
        return FALSE;
    *pImageInfo = IMAGEINFO{};
    pImageInfo->hbmImage = image;
    pImageInfo->hbmMask = mask;
    // The image's slot within the strip bitmaps, which are capacity slots wide, not count.
    pImageInfo->rcImage = RECT{i * list->cx(), 0, (i + 1) * list->cx(), list->cy()};
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    auto list = lookup(himl);
    // An unknown handle fails without setting the last error; a bad index sets
    // ERROR_INVALID_PARAMETER.
    if (!list)
        return FALSE;
    if (!list->remove(i)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    auto list = lookup(himl);
    if (!list || cx == nullptr || cy == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *cx = list->cx();
    *cy = list->cy();
    return TRUE;
}
