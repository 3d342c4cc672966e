#include "platform/win32/controls/image_list.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/handle_table.h"
#include "platform/win32/gdi/gdi.h"

namespace platform::controls {
namespace {

constexpr std::uint32_t k_black = 0x000000;
constexpr std::uint32_t k_white = 0xFFFFFF;

/// The pixels of a bitmap as 0x00RRGGBB, rows top first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> values;
};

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

std::uint32_t rgb_of(COLORREF colour)
{
    return (std::uint32_t(GetRValue(colour)) << 16) | (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

class ImageList final : public base::HandleObject {
public:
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
        const int added = source.width / m_cx;
        if (added == 0 || source.height < m_cy) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        reserve(m_count + added);
        const int first = m_count;
        const int columns = added * m_cx;
        for (int y = 0; y < m_cy; ++y) {
            for (int x = 0; x < columns; ++x) {
                const std::size_t from = std::size_t(y) * std::size_t(source.width) + std::size_t(x);
                const std::size_t to = std::size_t(y) * std::size_t(strip_width()) + std::size_t(first * m_cx + x);
                const bool masked = m_masked && transparent(from);
                // A masked pixel is black in the image, so that OR-ing the image leaves the target.
                m_image[to] = masked ? k_black : source.values[from];
                if (m_masked)
                    m_mask[to] = masked ? k_white : k_black;
            }
        }
        m_count += added;
        drop_bitmaps();
        return first;
    }

    /// The list's bitmaps, made from the pixels when they changed since the last call.
    bool bitmaps(HBITMAP& image, HBITMAP& mask)
    {
        if (m_image_bitmap == nullptr) {
            m_image_bitmap = make_bitmap(m_image, strip_width(), m_cy, 32);
            if (m_masked && m_image_bitmap != nullptr)
                m_mask_bitmap = make_bitmap(m_mask, strip_width(), m_cy, 1);
            if (m_image_bitmap == nullptr || (m_masked && m_mask_bitmap == nullptr)) {
                drop_bitmaps();
                return false;
            }
        }
        image = m_image_bitmap;
        mask = m_mask_bitmap;
        return true;
    }

private:
    int strip_width() const { return m_capacity * m_cx; }

    void reserve(int needed)
    {
        if (needed <= m_capacity)
            return;
        const int capacity = std::max(needed, m_capacity + m_grow);
        std::vector<std::uint32_t> image(std::size_t(capacity) * std::size_t(m_cx) * std::size_t(m_cy), k_black);
        std::vector<std::uint32_t> mask(m_masked ? image.size() : 0, k_white);
        for (int y = 0; y < m_cy; ++y) {
            const auto from = m_image.begin() + std::ptrdiff_t(y) * strip_width();
            std::copy(from, from + strip_width(), image.begin() + std::ptrdiff_t(y) * capacity * m_cx);
            if (m_masked) {
                const auto mask_from = m_mask.begin() + std::ptrdiff_t(y) * strip_width();
                std::copy(mask_from, mask_from + strip_width(), mask.begin() + std::ptrdiff_t(y) * capacity * m_cx);
            }
        }
        m_image = std::move(image);
        m_mask = std::move(mask);
        m_capacity = capacity;
        drop_bitmaps();
    }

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
    int m_capacity;
    int m_grow;
    int m_count = 0;
    COLORREF m_bk = CLR_NONE;
    /// Images side by side, rows top first, 0x00RRGGBB; the mask white where transparent.
    std::vector<std::uint32_t> m_image;
    std::vector<std::uint32_t> m_mask;
    HBITMAP m_image_bitmap = nullptr;
    HBITMAP m_mask_bitmap = nullptr;
};

std::shared_ptr<ImageList> lookup(HIMAGELIST himl)
{
    return base::lookup_handle<ImageList>(reinterpret_cast<HANDLE>(himl));
}

bool valid_depth(UINT depth)
{
    return depth == ILC_COLOR || depth == ILC_COLOR4 || depth == ILC_COLOR8 || depth == ILC_COLOR16
        || depth == ILC_COLOR24 || depth == ILC_COLOR32 || depth == ILC_COLORDDB;
}

/// Copies `cx` x `cy` of `bitmap` at `(sx, 0)` onto the target with `rop`.
bool blit_from(HDC target, int x, int y, int cx, int cy, HBITMAP bitmap, int sx, DWORD rop)
{
    HDC source = CreateCompatibleDC(nullptr);
    if (source == nullptr)
        return false;
    HGDIOBJ old = SelectObject(source, bitmap);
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
    const bool done = old != nullptr && PatBlt(target, x, y, cx, cy, PATCOPY) != FALSE;
    if (old != nullptr)
        SelectObject(target, old);
    DeleteObject(brush);
    return done;
}

} // namespace
} // namespace platform::controls

using platform::controls::ImageList;
using platform::controls::lookup;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow)
{
    if (cx <= 0 || cy <= 0 || cInitial < 0 || !platform::controls::valid_depth(flags & ~ILC_MASK)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageList>(cx, cy, (flags & ILC_MASK) != 0, cInitial, cGrow);
    return reinterpret_cast<HIMAGELIST>(platform::base::register_handle(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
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
    if (hbmMask != nullptr && (mask.width < image.width || mask.height < image.height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return list->append(image, [&](std::size_t at) {
        if (hbmMask == nullptr)
            return false;
        const std::size_t x = at % std::size_t(image.width);
        const std::size_t y = at / std::size_t(image.width);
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
    return list->append(image, [&](std::size_t at) { return image.values[at] == key; });
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk, COLORREF,
                      UINT fStyle)
{
    auto list = lookup(himl);
    if (!list || i < 0 || i >= list->count() || dx < 0 || dy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HBITMAP image = nullptr;
    HBITMAP mask = nullptr;
    if (!list->bitmaps(image, mask))
        return FALSE;
    const int cx = dx == 0 ? list->cx() : std::min(dx, list->cx());
    const int cy = dy == 0 ? list->cy() : std::min(dy, list->cy());
    const int sx = i * list->cx();
    const COLORREF background = rgbBk == CLR_DEFAULT ? list->bk_color() : rgbBk;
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
    pImageInfo->rcImage = RECT{i * list->cx(), 0, (i + 1) * list->cx(), list->cy()};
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
