#pragma once

// The objects behind GDI handles. Every bitmap keeps its pixels in a Cairo image surface of
// format RGB24 (B, G, R, x in memory order), whatever depth it reports; alpha is never used.

#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/base/handle_table.h"
#include "platform/win32/gdi/gdi_types.h"

namespace platform::gdi {

/// Owns one reference to a Cairo object.
struct SurfaceUnref {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextUnref {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct RegionUnref {
    void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceUnref>;
using ContextPtr = std::unique_ptr<cairo_t, ContextUnref>;
using RegionPtr = std::unique_ptr<cairo_region_t, RegionUnref>;

RegionPtr copy_region(const cairo_region_t* region);

/// Any object a HGDIOBJ can name. Stock objects are never deleted; `selections` counts the DCs
/// (and saved DC states) that hold the object, so that DeleteObject can refuse.
class GdiObject : public platform::base::HandleObject {
public:
    virtual UINT type() const = 0;
    bool stock = false;
    std::atomic<int> selections = 0;
    HGDIOBJ handle = nullptr; ///< set once when the object is registered
};

class Pen final : public GdiObject {
public:
    UINT type() const override { return OBJ_PEN; }
    LOGPEN log {};
};

class Brush final : public GdiObject {
public:
    UINT type() const override { return OBJ_BRUSH; }
    LOGBRUSH log {};
};

class SharedPixels;

class Bitmap final : public GdiObject {
public:
    UINT type() const override { return OBJ_BITMAP; }
    SurfacePtr surface;
    int width = 0;
    int height = 0;
    int bits_pixel = 32; ///< what GetObject reports: 1 or 32, or 24 for a DIB section
    bool dib_section = false;
    bool bottom_up = false; ///< DIB sections only: the row order of the caller's bits
    /// A DIB section's bits in its own layout; rows are converted to and from the surface when
    /// GDI draws or the caller may read them. Empty while the bitmap shows shared pixels.
    std::vector<BYTE> dib_bits;
    /// Set while the bitmap shows pixels it shares with others (its surface is theirs too); they
    /// never change, so nothing needs converting.
    std::shared_ptr<SharedPixels> shared;
    int dib_stride() const;
    /// The DIB section's bits to read.
    const BYTE* dib_data() const;
    /// The DIB section's bits to write: the bitmap's own, copied first from shared pixels.
    BYTE* dib_data_to_write();
    /// Gives a bitmap showing shared pixels its own copy of them, bits and surface, before any
    /// write access; the others keep theirs unchanged.
    void make_own();
    /// Copies the DIB section's bits into the surface before GDI reads or draws it.
    void pull_dib();
    /// Copies the surface back into the DIB section's bits after GDI drew on it.
    void push_dib();
};

/// Bytes per row of a device-dependent bitmap: rows are padded to 16 bits.
int ddb_stride(int width, int bits_pixel);
/// Bytes per row of a DIB: rows are padded to 32 bits.
int dib_stride(int width, int bits_pixel);

/// A new bitmap, black, reporting the given depth; null when its pixels cannot be had.
std::shared_ptr<Bitmap> new_bitmap(int width, int height, int bits_pixel);
/// Writes or reads `rows` rows of bits of the given depth and stride, starting at `first_row`
/// counted from the top, or from the bottom when `bottom_up`.
void copy_rows_in(Bitmap& bitmap, const BYTE* bits, int stride, int bits_pixel, int first_row, int rows,
                  bool bottom_up);
void copy_rows_out(Bitmap& bitmap, BYTE* bits, int stride, int bits_pixel, int first_row, int rows, bool bottom_up);

class Region final : public GdiObject {
public:
    UINT type() const override { return OBJ_REGION; }
    RegionPtr region { cairo_region_create() };
};

/// The object behind a GDI handle when it is a T; null with ERROR_INVALID_HANDLE otherwise.
template <class T>
std::shared_ptr<T> lookup(HGDIOBJ handle)
{
    return platform::base::lookup_handle<T>(handle);
}

HGDIOBJ register_object(std::shared_ptr<GdiObject> object);

/// The stock objects, created once, in GetStockObject numbering.
std::shared_ptr<GdiObject> stock_object(int index);
HGDIOBJ stock_handle(int index);
/// The 1x1 monochrome bitmap a new memory DC holds.
std::shared_ptr<GdiObject> default_bitmap();

/// Pixels in Cairo's RGB24 layout are 0x00RRGGBB, COLORREF is 0x00BBGGRR.
inline COLORREF to_colorref(std::uint32_t pixel)
{
    return RGB(BYTE(pixel >> 16), BYTE(pixel >> 8), BYTE(pixel));
}
inline std::uint32_t to_pixel(COLORREF color)
{
    return (std::uint32_t(GetRValue(color)) << 16) | (std::uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

/// A solid colour as Cairo takes it.
void set_source_color(cairo_t* cr, COLORREF color);

} // namespace platform::gdi
