/*
 * Loads RT_BITMAP resources as GDI bitmaps. find_bitmap checks the stored header against the
 * resource size and finds the pixel rows, and make_ddb copies those rows into a 32-bpp bitmap
 * through SetDIBits. LoadImageA can then stretch that bitmap and turn it into a DIB section,
 * deleting each replaced intermediate bitmap. Icon and cursor requests go to load_icon_image
 * instead. Any failed step leaves nothing allocated and returns null.
 */
#include "platform/win32/user/image_resources.h"

#include <cstring>
#include <optional>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/icons.h"
#include "platform/win32/user/resources.h"

namespace {

/// A stored bitmap: its header, copied out because resource bytes carry no alignment promise,
/// and its rows as the compiler packed them.
struct PackedDib {
    BITMAPINFO info;
    const BYTE* bits;
};

std::optional<PackedDib> find_bitmap(HINSTANCE instance, LPCSTR name)
{
    HRSRC resource = FindResourceA(instance, name, RT_BITMAP);
    if (resource == nullptr)
        return std::nullopt;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    const DWORD size = SizeofResource(instance, resource);
    // Zeroed so that every part of BITMAPINFO beyond the copied header is zero.
    PackedDib dib{};
    if (data == nullptr || size < sizeof(BITMAPINFOHEADER)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return std::nullopt;
    }
    std::memcpy(&dib.info.bmiHeader, data, sizeof(BITMAPINFOHEADER));
    const BITMAPINFOHEADER& h = dib.info.bmiHeader;
    // A negative biHeight marks top-down rows; the row count is its absolute value.
    const long long rows = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    // Row length rounds the bits per row up to 32 bits: width 10 at 24 bpp is 240 bits, stored as
    // 32 bytes.
    const long long stride = ((static_cast<long long>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    // Computed in long long so the product cannot overflow. It rejects a header shorter than
    // BITMAPINFOHEADER, a zero or negative width, zero rows, and a resource too short for the
    // header plus all rows.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || rows == 0 || h.biSize + stride * rows > size) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return std::nullopt;
    }
    // The rows are taken to start right after the biSize header bytes.
    dib.bits = data + h.biSize;
    return dib;
}

LONG height_of(const PackedDib& dib)
{
    return dib.info.bmiHeader.biHeight < 0 ? -dib.info.bmiHeader.biHeight : dib.info.bmiHeader.biHeight;
}

/// The stored pixels in a 32-bpp device-dependent bitmap.
HBITMAP make_ddb(const PackedDib& dib)
{
    const LONG height = height_of(dib);
    HBITMAP bitmap = CreateBitmap(dib.info.bmiHeader.biWidth, height, 1, 32, nullptr);
    if (bitmap == nullptr)
        return nullptr;
    // SetDIBits returns the scan lines it copied; any shortfall deletes the bitmap and returns
    // null.
    if (SetDIBits(nullptr, bitmap, 0, UINT(height), dib.bits, &dib.info, DIB_RGB_COLORS) != height) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

/// A copy of `source` at cx x cy, sampled nearest.
HBITMAP stretched(HBITMAP source, int cx, int cy)
{
    // The source's own extents are read back. COLORONCOLOR drops rows and columns instead of
    // blending them, which gives the nearest sampling.
    BITMAP info{};
    GetObjectA(source, sizeof info, &info);
    HBITMAP result = CreateBitmap(cx, cy, 1, 32, nullptr);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    bool copied = false;
    if (result != nullptr && from != nullptr && to != nullptr) {
        HGDIOBJ old_from = SelectObject(from, source);
        HGDIOBJ old_to = SelectObject(to, result);
        SetStretchBltMode(to, COLORONCOLOR);
        copied = StretchBlt(to, 0, 0, cx, cy, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY) != FALSE;
        SelectObject(from, old_from);
        SelectObject(to, old_to);
    }
    if (from != nullptr)
        DeleteDC(from);
    if (to != nullptr)
        DeleteDC(to);
    // Both DCs are gone by now whatever happened; only a failed copy also discards the result.
    if (!copied && result != nullptr) {
        DeleteObject(result);
        result = nullptr;
    }
    return result;
}

/// A 32-bpp bottom-up DIB section holding the pixels of `source`.
HBITMAP make_dib_section(HBITMAP source)
{
    BITMAP info{};
    GetObjectA(source, sizeof info, &info);
    // A positive height makes the section bottom-up.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = info.bmWidth;
    format.bmiHeader.biHeight = info.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    // Fills the section's memory in its own format; a missing DC counts as zero rows copied.
    const int rows = dc != nullptr ? GetDIBits(dc, source, 0, UINT(info.bmHeight), bits, &format, DIB_RGB_COLORS) : 0;
    if (dc != nullptr)
        DeleteDC(dc);
    if (rows != info.bmHeight) {
        DeleteObject(section);
        return nullptr;
    }
    return section;
}

} // namespace

// The bitmap at its stored size, always as a 32-bpp device-dependent bitmap.
HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    const std::optional<PackedDib> dib = find_bitmap(hInstance, lpBitmapName);
    return dib ? make_ddb(*dib) : nullptr;
}

HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    // Icons and cursors are handed over only without LR_LOADFROMFILE and LR_MONOCHROME. With
    // either flag, or with any type other than a bitmap, the call fails with ERROR_NOT_SUPPORTED.
    if ((type == IMAGE_ICON || type == IMAGE_CURSOR) && (fuLoad & (LR_LOADFROMFILE | LR_MONOCHROME)) == 0)
        return platform::user::load_icon_image(hInst, name, type, cx, cy, fuLoad);
    if (type != IMAGE_BITMAP || (fuLoad & (LR_LOADFROMFILE | LR_MONOCHROME)) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::optional<PackedDib> dib = find_bitmap(hInst, name);
    if (!dib)
        return nullptr;
    HBITMAP bitmap = make_ddb(*dib);
    if (bitmap == nullptr)
        return nullptr;
    // A zero extent keeps the stored one, so asking for just a width keeps the height.
    const int width = cx != 0 ? cx : dib->info.bmiHeader.biWidth;
    const int height = cy != 0 ? cy : height_of(*dib);
    // Stretches only when a size changes; the unscaled bitmap is deleted whether or not stretching
    // succeeds.
    if (width != dib->info.bmiHeader.biWidth || height != height_of(*dib)) {
        HBITMAP resized = stretched(bitmap, width, height);
        DeleteObject(bitmap);
        if (resized == nullptr)
            return nullptr;
        bitmap = resized;
    }
    // The DIB section replaces the bitmap, which is deleted either way, so a failed conversion
    // returns null.
    if ((fuLoad & LR_CREATEDIBSECTION) != 0) {
        HBITMAP section = make_dib_section(bitmap);
        DeleteObject(bitmap);
        bitmap = section;
    }
    return bitmap;
}
