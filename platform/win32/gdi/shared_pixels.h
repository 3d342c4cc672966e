#pragma once

// Pixels of one decoded picture that several 32-bit bottom-up DIB sections show at once. A page
// document is built for every page of a letter and each loads the same letterhead logo, so its
// bitmaps read one copy; the first write access to one of them gives that bitmap its own copy
// (see Bitmap::make_own), and the others keep the picture as it was loaded.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/gdi/gdi_object.h"

namespace platform::gdi {

class SharedPixels {
public:
    /// From opaque 0x00RRGGBB pixels in rows from the top.
    SharedPixels(int width, int height, const std::vector<std::uint32_t>& top_down);
    SharedPixels(const SharedPixels&) = delete;
    SharedPixels& operator=(const SharedPixels&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// The DIB section's bits: B, G, R, 0 per pixel, rows from the bottom.
    const std::vector<BYTE>& dib_bits() const { return m_dib_bits; }
    /// The same pixels as the bitmaps' surfaces hold them.
    cairo_surface_t* surface() const { return m_surface.get(); }
    /// Bytes held, for the callers that bound what they keep.
    std::size_t bytes() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_dib_bits;
    SurfacePtr m_surface;
};

/// A 32-bit bottom-up DIB section showing shared pixels; null when they could not be made.
HBITMAP create_shared_dib_section(std::shared_ptr<SharedPixels> pixels);
/// A DIB section's bits to read, or to write (which first gives a bitmap showing shared pixels
/// its own copy); null for anything but a DIB section.
const BYTE* dib_bits_to_read(HBITMAP bitmap);
BYTE* dib_bits_to_write(HBITMAP bitmap);

} // namespace platform::gdi
