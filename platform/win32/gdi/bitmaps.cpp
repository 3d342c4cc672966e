/*
 * Each bitmap keeps its pixels in a cairo RGB24 surface, and its 1, 24 or 32 bits per pixel only
 * govern how bytes are packed when callers read or write them. unpack_row and pack_row convert
 * single rows, while copy_rows_in and copy_rows_out choose rows, flip bottom-up order and skip
 * rows outside the bitmap. A DIB section also keeps a byte buffer handed to the caller: pull_dib
 * copies the buffer into the surface and push_dib copies the surface back. A bitmap that points at
 * shared pixels calls make_own to take its own surface and buffer before writing. The Win32-style
 * functions check arguments, build through new_bitmap and register a handle.
 */
#include "platform/win32/gdi/bitmaps.h"

#include <cstring>

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/shared_pixels.h"

namespace platform::gdi {

int ddb_stride(int width, int bits_pixel)
{
    // Rows padded to 16 bits: 10 pixels at 1 bpp give (10+15)/16×2 = 2 bytes.
    return ((width * bits_pixel + 15) / 16) * 2;
}

int dib_stride(int width, int bits_pixel)
{
    // Rows padded to 32 bits: 10 pixels at 24 bpp are 240 bits, giving (240+31)/32×4 = 32 bytes.
    return ((width * bits_pixel + 31) / 32) * 4;
}

int Bitmap::dib_stride() const
{
    return platform::gdi::dib_stride(width, bits_pixel);
}

namespace {

std::uint32_t* surface_row(cairo_surface_t* surface, int y)
{
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Uses the surface's own stride, which can exceed width × 4.
    return reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface));
}

// One row of 0x00RRGGBB pixels from bytes of the given depth (B, G, R order; bit set = white).
void unpack_row(const BYTE* in, int bits_pixel, std::uint32_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        switch (bits_pixel) {
        // Bit 7 is the leftmost pixel of each byte; x = 9 tests in[1] & 0x40.
        case 1: out[x] = (in[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0; break;
        case 24: out[x] = in[3 * x] | (in[3 * x + 1] << 8) | (in[3 * x + 2] << 16); break;
        // Any depth other than 1 or 24 is read as four bytes per pixel, with the fourth ignored.
        default: out[x] = in[4 * x] | (in[4 * x + 1] << 8) | (in[4 * x + 2] << 16); break;
        }
        out[x] |= 0xFF000000;
    }
}

void pack_row(const std::uint32_t* in, int width, int bits_pixel, BYTE* out)
{
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = in[x];
        switch (bits_pixel) {
        case 1:
            // Only exact white sets a bit; other bits of the byte are kept, so the output must
            // start cleared, as copy_rows_out does.
            if ((p & 0xFFFFFF) == 0xFFFFFF)
                out[x / 8] |= BYTE(0x80 >> (x % 8));
            else
                out[x / 8] &= BYTE(~(0x80 >> (x % 8)));
            break;
        case 24:
            out[3 * x] = BYTE(p);
            out[3 * x + 1] = BYTE(p >> 8);
            out[3 * x + 2] = BYTE(p >> 16);
            break;
        default:
            out[4 * x] = BYTE(p);
            out[4 * x + 1] = BYTE(p >> 8);
            out[4 * x + 2] = BYTE(p >> 16);
            // The fourth byte of each 32-bit pixel is always written as zero.
            out[4 * x + 3] = 0;
            break;
        }
    }
}

} // namespace

std::shared_ptr<Bitmap> new_bitmap(int width, int height, int bits_pixel)
{
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bits_pixel = bits_pixel;
    // Cairo reports failure, for example on a too-large size, through the surface status rather
    // than a null pointer.
    bitmap->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(bitmap->surface.get()) != CAIRO_STATUS_SUCCESS) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Cairo clears new surfaces to transparent black; GDI has no alpha, so make them opaque.
    cairo_t* cr = cairo_create(bitmap->surface.get());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return bitmap;
}

const BYTE* Bitmap::dib_data() const
{
    // A bitmap that still shares reads the shared buffer until make_own replaces it.
    return shared ? shared->dib_bits().data() : dib_bits.data();
}

BYTE* Bitmap::dib_data_to_write()
{
    // Taking its own copy first keeps writes from reaching pixels that other bitmaps share.
    make_own();
    return dib_bits.data();
}

void Bitmap::make_own()
{
    if (!shared)
        return;
    SurfacePtr own(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    // A flush is needed before direct access to the data, and mark_dirty afterwards so cairo sees
    // the change.
    cairo_surface_flush(own.get());
    const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(own.get())) * std::size_t(height);
    // If the surface failed to allocate, its data is null and the copy is skipped.
    if (unsigned char* data = cairo_image_surface_get_data(own.get()))
        std::memcpy(data, cairo_image_surface_get_data(shared->surface()), bytes);
    cairo_surface_mark_dirty(own.get());
    surface = std::move(own);
    dib_bits = shared->dib_bits();
    // After this reset, dib_data and pull_dib use the bitmap's own buffer.
    shared.reset();
}

void Bitmap::pull_dib()
{
    // Shared pixels are the same in both layouts and never change.
    if (shared)
        return;
    cairo_surface_flush(surface.get());
    for (int y = 0; y < height; ++y) {
        // In bottom-up order, surface row 0 comes from the buffer's last row; with height 4, y = 0
        // reads row 3.
        const int row = bottom_up ? height - 1 - y : y;
        unpack_row(dib_bits.data() + std::size_t(row) * dib_stride(), bits_pixel, surface_row(surface.get(), y), width);
    }
    cairo_surface_mark_dirty(surface.get());
}

void Bitmap::push_dib()
{
    make_own();
    cairo_surface_flush(surface.get());
    for (int y = 0; y < height; ++y) {
        const int row = bottom_up ? height - 1 - y : y;
        pack_row(surface_row(surface.get(), y), width, bits_pixel, dib_bits.data() + std::size_t(row) * dib_stride());
    }
}

void copy_rows_in(Bitmap& bitmap, const BYTE* bits, int stride, int bits_pixel, int first_row, int rows, bool bottom_up)
{
    // The rows are written into the bitmap's own surface, never into shared pixels.
    bitmap.make_own();
    if (bitmap.dib_section)
        bitmap.pull_dib();
    cairo_surface_flush(bitmap.surface.get());
    for (int i = 0; i < rows; ++i) {
        // first_row counts in the caller's row order: with height 10, bottom-up, first_row 2 and i
        // = 0, the row is y = 7; rows outside the bitmap are skipped.
        const int y = bottom_up ? bitmap.height - 1 - (first_row + i) : first_row + i;
        if (y < 0 || y >= bitmap.height)
            continue;
        unpack_row(bits + std::size_t(i) * stride, bits_pixel, surface_row(bitmap.surface.get(), y), bitmap.width);
    }
    cairo_surface_mark_dirty(bitmap.surface.get());
    if (bitmap.dib_section)
        bitmap.push_dib();
}

void copy_rows_out(Bitmap& bitmap, BYTE* bits, int stride, int bits_pixel, int first_row, int rows, bool bottom_up)
{
    if (bitmap.dib_section)
        bitmap.pull_dib();
    cairo_surface_flush(bitmap.surface.get());
    for (int i = 0; i < rows; ++i) {
        const int y = bottom_up ? bitmap.height - 1 - (first_row + i) : first_row + i;
        if (y < 0 || y >= bitmap.height)
            continue;
        // Clearing the whole row zeroes the padding and gives pack_row's 1-bpp bit updates a clean
        // start.
        std::memset(bits + std::size_t(i) * stride, 0, std::size_t(stride));
        pack_row(surface_row(bitmap.surface.get(), y), bitmap.width, bits_pixel, bits + std::size_t(i) * stride);
    }
}

} // namespace platform::gdi

namespace gdi = platform::gdi;

namespace {

HBITMAP register_bitmap(std::shared_ptr<gdi::Bitmap> bitmap)
{
    // The registry takes the shared_ptr and hands back a handle.
    return static_cast<HBITMAP>(gdi::register_object(std::move(bitmap)));
}

bool valid_dib_header(const BITMAPINFO* bmi)
{
    if (!bmi)
        return false;
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    // Width must be positive; height may be negative, and its sign only selects row order.
    return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biWidth > 0 && h.biHeight != 0
        && (h.biBitCount == 24 || h.biBitCount == 32) && h.biCompression == BI_RGB;
}

} // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    if (!gdi::lookup_dc(hdc))
        return nullptr;
    if (cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty request gives a 1x1 bitmap, as on Windows.
    auto bitmap = cx == 0 || cy == 0 ? gdi::new_bitmap(1, 1, 1) : gdi::new_bitmap(cx, cy, 32);
    return bitmap ? register_bitmap(std::move(bitmap)) : nullptr;
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    if (nWidth <= 0 || nHeight <= 0 || nPlanes != 1 || (nBitCount != 1 && nBitCount != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = gdi::new_bitmap(nWidth, nHeight, int(nBitCount));
    if (!bitmap)
        return nullptr;
    if (lpBits)
        gdi::copy_rows_in(*bitmap, static_cast<const BYTE*>(lpBits), gdi::ddb_stride(nWidth, int(nBitCount)),
                          int(nBitCount), 0, nHeight, false);
    return register_bitmap(std::move(bitmap));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD)
{
    // Cleared first, so every failure leaves the caller's pointer null.
    if (ppvBits)
        *ppvBits = nullptr;
    if (!valid_dib_header(pbmi) || usage != DIB_RGB_COLORS || hSection) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& h = pbmi->bmiHeader;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    auto bitmap = gdi::new_bitmap(h.biWidth, height, h.biBitCount);
    if (!bitmap)
        return nullptr;
    bitmap->dib_section = true;
    bitmap->bottom_up = h.biHeight > 0;
    // The buffer starts at zero, which matches the black that new_bitmap paints.
    bitmap->dib_bits.assign(std::size_t(bitmap->dib_stride()) * height, 0);
    if (ppvBits)
        *ppvBits = bitmap->dib_bits.data();
    return register_bitmap(std::move(bitmap));
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage)
{
    auto bitmap = gdi::lookup<gdi::Bitmap>(hbm);
    if (!gdi::lookup_dc(hdc) || !bitmap || !lpbmi || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    if (!lpvBits) {
        // Only the format is asked for: describe the bitmap as a 32-bit bottom-up DIB.
        if (h.biBitCount == 0) {
            h.biWidth = bitmap->width;
            h.biHeight = bitmap->height;
            h.biPlanes = 1;
            h.biBitCount = 32;
            h.biCompression = BI_RGB;
        }
        h.biSizeImage = DWORD(gdi::dib_stride(h.biWidth, h.biBitCount) * (h.biHeight < 0 ? -h.biHeight : h.biHeight));
        // Returns the bitmap's height, not a number of lines copied.
        return bitmap->height;
    }
    if (!valid_dib_header(lpbmi) || h.biWidth != bitmap->width)
        return 0;
    // Lines are clamped to the bitmap: height 100, start 90 and cLines 20 give 10, and a start at
    // or past the height gives 0.
    const int lines = int(std::min<UINT>(cLines, start < UINT(bitmap->height) ? UINT(bitmap->height) - start : 0));
    gdi::copy_rows_out(*bitmap, static_cast<BYTE*>(lpvBits), gdi::dib_stride(h.biWidth, h.biBitCount), h.biBitCount,
                       int(start), lines, h.biHeight > 0);
    return lines;
}

int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi, UINT ColorUse)
{
    auto bitmap = gdi::lookup<gdi::Bitmap>(hbm);
    if (!bitmap)
        return 0;
    // The DIB width must equal the bitmap's width exactly.
    if (!valid_dib_header(lpbmi) || !lpBits || ColorUse != DIB_RGB_COLORS || lpbmi->bmiHeader.biWidth != bitmap->width) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    const int lines = int(std::min<UINT>(cLines, start < UINT(bitmap->height) ? UINT(bitmap->height) - start : 0));
    gdi::copy_rows_in(*bitmap, static_cast<const BYTE*>(lpBits), gdi::dib_stride(h.biWidth, h.biBitCount),
                      h.biBitCount, int(start), lines, h.biHeight > 0);
    return lines;
}

namespace {

int reported_stride(const gdi::Bitmap& bitmap)
{
    // DIB sections report 32-bit-padded rows and other bitmaps report 16-bit-padded rows.
    return bitmap.dib_section ? bitmap.dib_stride() : gdi::ddb_stride(bitmap.width, bitmap.bits_pixel);
}

} // namespace

LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits)
{
    auto bitmap = gdi::lookup<gdi::Bitmap>(hbit);
    if (!bitmap)
        return 0;
    const int stride = reported_stride(*bitmap);
    // A null buffer asks for the total size in bytes.
    if (!lpvBits)
        return stride * bitmap->height;
    // Only whole rows that fit are copied: stride 40 and cb 100 give 2 rows and a return of 80.
    const int rows = std::min<LONG>(bitmap->height, cb / stride);
    gdi::copy_rows_out(*bitmap, static_cast<BYTE*>(lpvBits), stride, bitmap->bits_pixel, 0, rows, false);
    return rows * stride;
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits)
{
    auto bitmap = gdi::lookup<gdi::Bitmap>(hbm);
    if (!bitmap || !pvBits)
        return 0;
    const int stride = reported_stride(*bitmap);
    // The byte count is cut down to whole rows, the same way GetBitmapBits does it.
    const int rows = std::min<LONG>(bitmap->height, LONG(cb / DWORD(stride)));
    gdi::copy_rows_in(*bitmap, static_cast<const BYTE*>(pvBits), stride, bitmap->bits_pixel, 0, rows, false);
    return rows * stride;
}
