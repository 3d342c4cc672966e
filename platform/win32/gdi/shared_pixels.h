#pragma once

// Pixels of one decoded picture that several 32-bit bottom-up DIB sections show at once. A page
// document is built for every page of a letter and each loads the same letterhead logo, so its
// bitmaps read one copy; the first write access to one of them gives that bitmap its own copy
// (see Bitmap::make_own), and the others keep the picture as it was loaded.
//
// Shared pixels never change after they are made, so what is computed from them stays true:
// they keep the area averages of their last few stretches, which a letter's pages, its previews
// and the next letter draw again at the same size.

#include <cairo.h>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/gdi/gdi_object.h"

namespace platform::gdi {

/// What decides an area-averaged stretch of shared pixels apart from where it lands: the source
/// span in pixels and the signed destination size.
struct StretchSpan {
    POINT s0 {};
    POINT s1 {};
    SIZE extent {};

    bool operator==(const StretchSpan& other) const
    {
        return s0.x == other.s0.x && s0.y == other.s0.y && s1.x == other.s1.x && s1.y == other.s1.y
            && extent.cx == other.extent.cx && extent.cy == other.extent.cy;
    }
};

/// The destination pixels of one stretch, filled as they are first asked for: a paint that only
/// repairs part of a picture samples only that part.
struct StretchResult {
    enum State : std::uint8_t { Unknown, Missing, Known };

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> states;
};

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

    /// Whether a stretch result of that size is kept; a larger one is sampled afresh each time.
    static bool keeps(int width, int height) { return std::int64_t(width) * height <= k_max_kept_pixels; }

    /// Runs `use` on the kept result of a stretch over `span` (made empty when there is none),
    /// with no other thread using the kept results meanwhile. Only for sizes `keeps` accepts.
    template <class Use>
    void with_stretch(const StretchSpan& span, int width, int height, Use use)
    {
        const std::lock_guard lock(m_stretch_mutex);
        use(kept_stretch(span, width, height));
    }

    static constexpr std::int64_t k_max_kept_pixels = std::int64_t{4} * 1024 * 1024;
    static constexpr std::size_t k_max_kept_stretches = 4;

private:
    StretchResult& kept_stretch(const StretchSpan& span, int width, int height);

    struct KeptStretch {
        StretchSpan span;
        StretchResult result;
    };

    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_dib_bits;
    SurfacePtr m_surface;
    std::mutex m_stretch_mutex;
    std::list<KeptStretch> m_stretches; ///< the most recently used first
};

/// A 32-bit bottom-up DIB section showing shared pixels; null when they could not be made.
HBITMAP create_shared_dib_section(std::shared_ptr<SharedPixels> pixels);
/// A DIB section's bits to read, or to write (which first gives a bitmap showing shared pixels
/// its own copy); null for anything but a DIB section.
const BYTE* dib_bits_to_read(HBITMAP bitmap);
BYTE* dib_bits_to_write(HBITMAP bitmap);

} // namespace platform::gdi
