#include "platform/win32/gdi/blit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/shared_pixels.h"

namespace gdi = platform::gdi;

namespace {

/// Names the pixels of an image surface by their content. Vector targets (PDF pages, print jobs)
/// embed an image once per file for each name, so a picture drawn the same way on many pages, a
/// letterhead logo, is stored once; other pixels give another name.
void name_pixels(cairo_surface_t* image)
{
    constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
    constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    std::uint64_t hash = kFnvOffset;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + std::ptrdiff_t(y) * stride;
        for (int i = 0; i < width * 4; ++i)
            hash = (hash ^ row[i]) * kFnvPrime;
    }
    char name[64];
    const int length = std::snprintf(name, sizeof name, "scrivlo-pixels-%dx%d-%016llx", width, height,
                                     static_cast<unsigned long long>(hash));
    auto* copy = static_cast<unsigned char*>(std::malloc(std::size_t(length)));
    if (!copy)
        return;
    std::memcpy(copy, name, std::size_t(length));
    if (cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_UNIQUE_ID, copy, (unsigned long)length, &std::free, copy)
        != CAIRO_STATUS_SUCCESS)
        std::free(copy);
}

/// Source pixels copied out before the destination changes, so that a DC may blit onto itself.
struct PixelBlock {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> valid;

    bool get(int x, int y, std::uint32_t& pixel) const
    {
        const int dx = x - left;
        const int dy = y - top;
        if (dx < 0 || dy < 0 || dx >= width || dy >= height || !valid[std::size_t(dy) * width + dx])
            return false;
        pixel = pixels[std::size_t(dy) * width + dx];
        return true;
    }
    bool get(POINT at, std::uint32_t& pixel) const { return get(at.x, at.y, pixel); }

    /// The pixels that can be read lie within area(), row(y)[x - area().left] for those that
    /// readable(x, y) lets through.
    RECT area() const { return { left, top, left + width, top + height }; }
    const std::uint32_t* row(int y) const { return pixels.data() + std::size_t(y - top) * width; }
    bool readable(int x, int y) const { return valid[std::size_t(y - top) * width + (x - left)] != 0; }
};

PixelBlock read_block(gdi::DeviceContext& dc, int left, int top, int right, int bottom)
{
    PixelBlock block;
    block.left = left;
    block.top = top;
    block.width = std::max(0, right - left);
    block.height = std::max(0, bottom - top);
    block.pixels.assign(std::size_t(block.width) * block.height, 0);
    block.valid.assign(block.pixels.size(), 0);
    dc.begin_read();
    cairo_surface_t* image = dc.target.image;
    if (!image)
        return block;
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int image_width = cairo_image_surface_get_width(image);
    const int image_height = cairo_image_surface_get_height(image);
    for (int y = top; y < bottom; ++y) {
        const int iy = y + dc.target.origin.y;
        if (iy < 0 || iy >= image_height)
            continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(iy) * stride);
        for (int x = left; x < right; ++x) {
            const int ix = x + dc.target.origin.x;
            if (ix < 0 || ix >= image_width)
                continue;
            const std::size_t at = std::size_t(y - top) * block.width + (x - left);
            block.pixels[at] = row[ix] & 0x00FFFFFF;
            block.valid[at] = 1;
        }
    }
    return block;
}

/// A source area read in place from an image surface: the same pixels read_block would copy out.
/// Only for pixels the drawing cannot change: shared pixels (a DC drawing onto a bitmap that
/// shares them draws onto its own copy) or another surface than the destination's.
struct InPlaceBlock {
    const unsigned char* data = nullptr;
    int stride = 0;
    POINT origin {};
    RECT bounds {}; ///< device pixels that can be read

    bool get(int x, int y, std::uint32_t& pixel) const
    {
        if (x < bounds.left || y < bounds.top || x >= bounds.right || y >= bounds.bottom)
            return false;
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y + origin.y) * stride);
        pixel = row[x + origin.x] & 0x00FFFFFF;
        return true;
    }
    bool get(POINT at, std::uint32_t& pixel) const { return get(at.x, at.y, pixel); }

    /// As PixelBlock's: every pixel within area() is readable; the top byte is not the colour's.
    RECT area() const { return bounds; }
    const std::uint32_t* row(int y) const
    {
        return reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y + origin.y) * stride) + bounds.left
            + origin.x;
    }
    bool readable(int, int) const { return true; }
};

/// The device area [left, right) x [top, bottom) of an image that holds device pixel (0, 0) at
/// `origin`, `width` x `height` pixels in all.
InPlaceBlock image_block(cairo_surface_t* image, int width, int height, POINT origin, int left, int top, int right,
                         int bottom)
{
    InPlaceBlock block;
    block.data = cairo_image_surface_get_data(image);
    block.stride = cairo_image_surface_get_stride(image);
    block.origin = origin;
    block.bounds = { std::max(left, -origin.x), std::max(top, -origin.y), std::min(right, width - origin.x),
                     std::min(bottom, height - origin.y) };
    return block;
}

InPlaceBlock shared_block(const gdi::SharedPixels& shared, POINT origin, int left, int top, int right, int bottom)
{
    return image_block(shared.surface(), shared.width(), shared.height(), origin, left, top, right, bottom);
}

/// A memory DC's pixels read in place, after what read_block does first: a DIB section's bits
/// brought into its surface and pending drawing flushed.
InPlaceBlock memory_block(gdi::DeviceContext& dc, int left, int top, int right, int bottom)
{
    cairo_surface_t* image = dc.target.image;
    cairo_surface_flush(image);
    return image_block(image, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image),
                       dc.target.origin, left, top, right, bottom);
}

/// Where a destination span [d0, d1) takes its source from [s0, s1); either may run backwards,
/// which mirrors the copy.
struct AxisMap {
    double d0 = 0, d1 = 0, s0 = 0, s1 = 0;

    int first() const { return int(std::min(d0, d1)); }
    int last() const { return int(std::max(d0, d1)); } // exclusive
    /// The source interval that destination pixel `d` covers, ordered low to high.
    std::pair<double, double> source_span(int d) const
    {
        const double u0 = (d - d0) / (d1 - d0);
        const double u1 = (d + 1 - d0) / (d1 - d0);
        const double a = s0 + u0 * (s1 - s0);
        const double b = s0 + u1 * (s1 - s0);
        return { std::min(a, b), std::max(a, b) };
    }
    int nearest(int d) const
    {
        const double u = (d + 0.5 - d0) / (d1 - d0);
        return int(std::floor(s0 + u * (s1 - s0)));
    }
};

bool is_known_rop(DWORD rop)
{
    switch (rop) {
    case SRCCOPY: case SRCAND: case SRCPAINT: case SRCINVERT: case DSTINVERT: case PATCOPY: case BLACKNESS:
    case WHITENESS: return true;
    default: return false;
    }
}

bool rop_needs_source(DWORD rop)
{
    return rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT || rop == SRCINVERT;
}

/// What decides the pixels of a stretched copy, apart from where it lands: the source pixels,
/// the source span within them, the signed destination size, the sampling and the key colour.
/// The source pixels are either a block read out, or shared pixels, which never change and so
/// are told apart by which they are and where the source DC shows them.
struct StretchSource {
    const PixelBlock* block = nullptr;
    POINT s0 {}, s1 {};
    SIZE extent {};
    bool average = false;
    std::optional<std::uint32_t> key;
    std::shared_ptr<gdi::SharedPixels> shared;
    POINT origin {};
};

/// A StretchSource kept with its own copy of the source pixels.
struct StretchKey {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> valid;
    POINT s0 {}, s1 {};
    SIZE extent {};
    bool average = false;
    std::optional<std::uint32_t> key;
    /// Watched, not kept: a copy made from shared pixels that are gone matches nothing.
    std::weak_ptr<gdi::SharedPixels> shared;
    POINT origin {};

    StretchKey() = default;
    explicit StretchKey(const StretchSource& source)
        : s0(source.s0), s1(source.s1), extent(source.extent), average(source.average), key(source.key),
          shared(source.shared), origin(source.origin)
    {
        if (source.block) {
            width = source.block->width;
            height = source.block->height;
            pixels = source.block->pixels;
            valid = source.block->valid;
        }
    }

    /// Compared in place, so that a stretch that matches copies nothing.
    bool matches(const StretchSource& source) const
    {
        if (s0.x != source.s0.x || s0.y != source.s0.y || s1.x != source.s1.x || s1.y != source.s1.y
            || extent.cx != source.extent.cx || extent.cy != source.extent.cy || average != source.average
            || key != source.key)
            return false;
        if (source.shared)
            return shared.lock() == source.shared && origin.x == source.origin.x && origin.y == source.origin.y;
        const PixelBlock& block = *source.block;
        return shared.expired() && width == block.width && height == block.height && pixels == block.pixels
            && valid == block.valid;
    }
};

/// The last copy painted onto a target without readable pixels, with what made it.
struct LastCopy {
    StretchKey key;
    gdi::SurfacePtr surface;
};

/// The same pixels in a surface without alpha. A vector target scans every pixel of a surface
/// with alpha each time it is painted, to find out whether it needs a mask; one painted on every
/// page of a job would be scanned on every page.
gdi::SurfacePtr opaque_copy(cairo_surface_t* image)
{
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    gdi::SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_surface_flush(copy.get());
    const unsigned char* from = cairo_image_surface_get_data(image);
    unsigned char* to = cairo_image_surface_get_data(copy.get());
    const int from_stride = cairo_image_surface_get_stride(image);
    const int to_stride = cairo_image_surface_get_stride(copy.get());
    for (int y = 0; y < height; ++y)
        std::memcpy(to + std::ptrdiff_t(y) * to_stride, from + std::ptrdiff_t(y) * from_stride, std::size_t(width) * 4);
    cairo_surface_mark_dirty(copy.get());
    return copy;
}

// A sampler, `bool sample(int x, int y, std::uint32_t& source)`, gives the source pixel
// (0x00RRGGBB) for a destination pixel; false leaves that pixel alone. Samplers are template
// arguments, called directly: a stretch calls one for every pixel it draws.

/// The sampled pixels of a device area as an image surface named by its content; transparent
/// where the sampler gives none, and without alpha when it gives every pixel.
template <class Sampler>
gdi::SurfacePtr sampled_copy(const RECT& area, const Sampler& sample)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    gdi::SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_surface_flush(copy.get());
    unsigned char* data = cairo_image_surface_get_data(copy.get());
    const int stride = cairo_image_surface_get_stride(copy.get());
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t source = 0;
            const bool found = sample(area.left + x, area.top + y, source);
            row[x] = found ? (source | 0xFF000000) : 0;
            opaque = opaque && found;
        }
    }
    cairo_surface_mark_dirty(copy.get());
    if (opaque && cairo_surface_status(copy.get()) == CAIRO_STATUS_SUCCESS)
        copy = opaque_copy(copy.get());
    // Named after the copy with alpha, whose bytes the one without keeps.
    name_pixels(copy.get());
    return copy;
}

/// Applies a raster operation to the destination pixels of a device area. On a target without
/// readable pixels a stretch whose source matches the last one's paints that copy again, unsampled.
template <class Sampler>
bool compose(gdi::DeviceContext& dest, const RECT& area, const Sampler& sample, DWORD rop,
             const StretchSource* reuse = nullptr)
{
    gdi::RegionPtr region = gdi::rect_region(area.left, area.top, area.right, area.bottom);
    const std::uint32_t pattern = gdi::to_pixel(dest.brush()->log.lbColor);
    const bool hollow_pattern = dest.brush()->log.lbStyle == BS_NULL;
    gdi::DrawScope scope(dest);
    if (!dest.target.image) {
        // Without readable pixels only plain copies and fills are possible.
        if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY) {
            if (rop == PATCOPY && hollow_pattern)
                return true;
            dest.fill_region(region.get(), rop == BLACKNESS ? 0 : (rop == WHITENESS ? 0xFFFFFF : dest.brush()->log.lbColor));
            return true;
        }
        if (rop != SRCCOPY)
            return false;
        // A vector target keeps a reference to what is painted, so a copy reused for the same
        // picture is neither sampled nor copied again.
        static thread_local LastCopy last;
        gdi::SurfacePtr fresh;
        cairo_surface_t* copy = nullptr;
        if (reuse) {
            if (!last.surface || !last.key.matches(*reuse)) {
                last.surface = sampled_copy(area, sample);
                last.key = StretchKey(*reuse);
            }
            copy = last.surface.get();
        } else {
            fresh = sampled_copy(area, sample);
            copy = fresh.get();
        }
        gdi::RegionPtr clip = dest.effective_clip();
        cairo_t* cr = dest.target.cr.get();
        cairo_save(cr);
        gdi::clip_to_region(cr, clip.get());
        cairo_set_source_surface(cr, copy, area.left, area.top);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        return true;
    }
    return dest.change_pixels(region.get(), [&](std::uint32_t& pixel, int x, int y) {
        std::uint32_t source = 0;
        if (rop_needs_source(rop) && !sample(x, y, source))
            return;
        switch (rop) {
        case SRCCOPY: pixel = source; break;
        case SRCAND: pixel &= source; break;
        case SRCPAINT: pixel |= source; break;
        case SRCINVERT: pixel ^= source; break;
        case DSTINVERT: pixel ^= 0xFFFFFF; break;
        case PATCOPY:
            if (!hollow_pattern)
                pixel = pattern;
            break;
        case BLACKNESS: pixel = 0; break;
        case WHITENESS: pixel = 0xFFFFFF; break;
        }
    });
}

/// Where nearest sampling takes a destination pixel's source pixel from. Where the destination
/// spans as many pixels as the source along both axes, in the same direction or mirrored on both,
/// that is the pixel at a fixed offset: what AxisMap::nearest gives, without its arithmetic.
class NearestPixels {
public:
    NearestPixels(const AxisMap& x, const AxisMap& y)
        : m_x(x), m_y(y), m_one_to_one(x.d1 - x.d0 == x.s1 - x.s0 && y.d1 - y.d0 == y.s1 - y.s0),
          m_shift { int(x.s0 - x.d0), int(y.s0 - y.d0) }
    {
    }

    POINT at(int x, int y) const
    {
        if (m_one_to_one)
            return { x + m_shift.x, y + m_shift.y };
        return { m_x.nearest(x), m_y.nearest(y) };
    }
    /// Whether every source pixel is at one offset from its destination pixel, and that offset.
    bool one_to_one() const { return m_one_to_one; }
    POINT shift() const { return m_shift; }

private:
    AxisMap m_x;
    AxisMap m_y;
    bool m_one_to_one;
    POINT m_shift;
};

RECT area_of(const AxisMap& x, const AxisMap& y)
{
    return { x.first(), y.first(), x.last(), y.last() };
}

/// A SRCCOPY at the source's size from pixels read in place, a row span at a time: the pixels that
/// compose gives with the nearest-pixel sampler, whose source pixel is at a fixed offset. A pixel
/// without a source or of the key colour keeps its colour; every pixel of the area turns opaque.
bool copy_one_to_one(gdi::DeviceContext& dest, const RECT& area, const InPlaceBlock& block, POINT shift,
                     std::optional<std::uint32_t> key)
{
    gdi::RegionPtr region = gdi::rect_region(area.left, area.top, area.right, area.bottom);
    gdi::DrawScope scope(dest);
    return dest.change_rows(region.get(), [&](std::uint32_t* pixels, int left, int right, int y) {
        const int source_y = y + shift.y;
        // The destination pixels whose source lies within the block.
        const int from = std::clamp<int>(block.bounds.left - shift.x, left, right);
        const int to = std::clamp<int>(block.bounds.right - shift.x, from, right);
        const bool row_has_source = source_y >= block.bounds.top && source_y < block.bounds.bottom;
        const auto opaque = [&](int begin, int end) {
            for (int x = begin; x < end; ++x)
                pixels[x - left] |= 0xFF000000;
        };
        // Around the source's pixels the row only turns opaque; within them, a copy without a key
        // is one loop without tests, which the compiler can widen.
        opaque(left, row_has_source ? from : right);
        if (!row_has_source)
            return;
        const auto* source = reinterpret_cast<const std::uint32_t*>(
            block.data + std::ptrdiff_t(source_y + block.origin.y) * block.stride);
        const int offset = shift.x + block.origin.x;
        if (key) {
            for (int x = from; x < to; ++x) {
                const std::uint32_t pixel = source[x + offset] & 0x00FFFFFF;
                std::uint32_t& stored = pixels[x - left];
                stored = (pixel != *key ? pixel : stored) | 0xFF000000;
            }
        } else {
            for (int x = from; x < to; ++x)
                pixels[x - left] = source[x + offset] | 0xFF000000;
        }
        opaque(to, right);
    });
}

/// A source pixel along one axis under a destination pixel, and how much of it that pixel covers.
struct Tap {
    int at = 0;
    double weight = 0;
};

/// The source pixels under an averaging stretch's destination columns and rows with their
/// weights, each worked out once instead of once for every pixel of its column or row; empty when
/// the stretch does not average. Only pixels within `readable`, the source block's area(), are
/// taken: those outside it add nothing to an average.
class SourceSpans {
public:
    SourceSpans(const AxisMap& x, const AxisMap& y, bool average, const RECT& readable)
        : m_area(area_of(x, y))
    {
        if (!average)
            return;
        m_columns.add(x, m_area.left, m_area.right, readable.left, readable.right);
        m_rows.add(y, m_area.top, m_area.bottom, readable.top, readable.bottom);
    }

    /// For a destination pixel within the stretch's area.
    std::span<const Tap> column(int x) const { return m_columns.of(x - m_area.left); }
    std::span<const Tap> row(int y) const { return m_rows.of(y - m_area.top); }

private:
    /// The taps of consecutive destination pixels along one axis, one after the other.
    class AxisTaps {
    public:
        void add(const AxisMap& axis, int from, int to, long low, long high)
        {
            for (int d = from; d < to; ++d) {
                m_starts.push_back(m_taps.size());
                const auto [first, last] = axis.source_span(d);
                for (int s = int(std::floor(first)); s < int(std::ceil(last)); ++s) {
                    // A source pixel the destination pixel only touches adds nothing.
                    const double weight = std::min<double>(s + 1, last) - std::max<double>(s, first);
                    if (weight > 0 && s >= low && s < high)
                        m_taps.push_back({ s, weight });
                }
            }
            m_starts.push_back(m_taps.size());
        }
        std::span<const Tap> of(int index) const
        {
            const std::size_t begin = m_starts[std::size_t(index)];
            return { m_taps.data() + begin, m_starts[std::size_t(index) + 1] - begin };
        }

    private:
        std::vector<std::size_t> m_starts;
        std::vector<Tap> m_taps;
    };

    RECT m_area;
    AxisTaps m_columns;
    AxisTaps m_rows;
};

/// std::lround of a value from 0 up, without the library call: the value less its whole part is
/// exact, and a half rounds up.
long round_from_zero_up(double value)
{
    const long whole = long(value);
    return value - double(whole) >= 0.5 ? whole + 1 : whole;
}

/// The average of the source pixels under a destination pixel, weighted by how much of each the
/// pixel covers; the taps are SourceSpans' for the block. A source area of one colour gives
/// exactly that colour.
template <class Block>
bool area_average(const Block& block, std::span<const Tap> xs, std::span<const Tap> ys, std::uint32_t& result)
{
    const RECT area = block.area();
    // Most of an icon strip or a picture's border is one colour: such an area is that colour, and
    // is told by comparing its pixels before any weighing, which stops at the first that differs.
    bool found = false;
    bool uniform = true;
    std::uint32_t first = 0;
    for (std::size_t j = 0; j < ys.size() && uniform; ++j) {
        const std::uint32_t* row = block.row(ys[j].at);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (!block.readable(xs[i].at, ys[j].at))
                continue;
            const std::uint32_t pixel = row[xs[i].at - area.left] & 0x00FFFFFF;
            if (!found) {
                found = true;
                first = pixel;
            } else if (pixel != first) {
                uniform = false;
                break;
            }
        }
    }
    if (!found)
        return false;
    if (uniform) {
        result = first;
        return true;
    }
    // Red, green, blue and the weight, each summed in the same order, pixel by pixel.
    double sums[4] = {};
    for (const Tap& ty : ys) {
        const std::uint32_t* row = block.row(ty.at);
        for (const Tap& tx : xs) {
            if (!block.readable(tx.at, ty.at))
                continue;
            const std::uint32_t pixel = row[tx.at - area.left];
            const double w = tx.weight * ty.weight;
            sums[0] += w * double((pixel >> 16) & 0xFF);
            sums[1] += w * double((pixel >> 8) & 0xFF);
            sums[2] += w * double(pixel & 0xFF);
            sums[3] += w;
        }
    }
    const auto channel = [&](double sum) { return std::uint32_t(std::min(round_from_zero_up(sum / sums[3]), 255L)); };
    result = (channel(sums[0]) << 16) | (channel(sums[1]) << 8) | channel(sums[2]);
    return true;
}

enum class Sampling { Nearest, AreaAverage };

/// A stretch from a bitmap that shows shared pixels onto a target with readable pixels: the
/// source is read in place, and area averages are kept with the pixels, so that drawing the same
/// picture at the same size again, from any bitmap that shares it, samples nothing.
bool stretch_shared(gdi::DeviceContext& dest, const gdi::DeviceContext& source, gdi::SharedPixels& shared,
                    const AxisMap& mx, const AxisMap& my, POINT s0, POINT s1, POINT d0, POINT d1, bool average,
                    DWORD rop, std::optional<std::uint32_t> key)
{
    const InPlaceBlock block = shared_block(shared, source.target.origin, std::min(s0.x, s1.x), std::min(s0.y, s1.y),
                                            std::max(s0.x, s1.x), std::max(s0.y, s1.y));
    const RECT area = area_of(mx, my);
    const NearestPixels nearest(mx, my);
    const SourceSpans spans(mx, my, average, block.area());
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (!average || !gdi::SharedPixels::keeps(width, height)) {
        return compose(dest, area, [&](int x, int y, std::uint32_t& pixel) {
            const bool found = average ? area_average(block, spans.column(x), spans.row(y), pixel)
                                       : block.get(nearest.at(x, y), pixel);
            return found && (!key || pixel != *key);
        }, rop);
    }
    // The samples depend on a destination pixel's offset within the area only, so a result kept
    // for the same span and size serves wherever the picture lands.
    bool done = false;
    shared.with_stretch({ s0, s1, { d1.x - d0.x, d1.y - d0.y } }, width, height, [&](gdi::StretchResult& kept) {
        done = compose(dest, area, [&](int x, int y, std::uint32_t& pixel) {
            const std::size_t at = std::size_t(y - area.top) * std::size_t(width) + std::size_t(x - area.left);
            if (kept.states[at] == gdi::StretchResult::Unknown) {
                std::uint32_t averaged = 0;
                const bool found = area_average(block, spans.column(x), spans.row(y), averaged);
                kept.pixels[at] = averaged;
                kept.states[at] = found ? gdi::StretchResult::Known : gdi::StretchResult::Missing;
            }
            pixel = kept.pixels[at];
            return kept.states[at] == gdi::StretchResult::Known && (!key || pixel != *key);
        }, rop);
    });
    return done;
}

/// The stretched copy behind StretchBlt, BitBlt and StretchDIBits; `key` leaves pixels out.
bool stretch(gdi::DeviceContext& dest, int xd, int yd, int wd, int hd, gdi::DeviceContext* source, const PixelBlock* dib,
             int xs, int ys, int ws, int hs, DWORD rop, Sampling sampling, std::optional<std::uint32_t> key)
{
    if (!is_known_rop(rop)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const POINT d0 = dest.to_device({ xd, yd });
    const POINT d1 = dest.to_device({ xd + wd, yd + hd });
    if (d0.x == d1.x || d0.y == d1.y)
        return true;
    if (!rop_needs_source(rop))
        return compose(dest, { std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x), std::max(d0.y, d1.y) },
                       [](int, int, std::uint32_t&) { return false; }, rop);
    POINT s0 { xs, ys }, s1 { xs + ws, ys + hs };
    if (source) {
        s0 = source->to_device(s0);
        s1 = source->to_device(s1);
    }
    if (s0.x == s1.x || s0.y == s1.y)
        return true;
    const AxisMap mx { double(d0.x), double(d1.x), double(s0.x), double(s1.x) };
    const AxisMap my { double(d0.y), double(d1.y), double(s0.y), double(s1.y) };
    const NearestPixels nearest(mx, my);
    const bool same_size = std::abs(d1.x - d0.x) == std::abs(s1.x - s0.x) && std::abs(d1.y - d0.y) == std::abs(s1.y - s0.y);
    const bool average = sampling == Sampling::AreaAverage && !same_size;
    gdi::Bitmap* source_bitmap = source && source->kind == gdi::DcKind::Memory ? source->bitmap() : nullptr;
    if (source_bitmap && source_bitmap->shared && dest.target.image)
        return stretch_shared(dest, *source, *source_bitmap->shared, mx, my, s0, s1, d0, d1, average, rop, key);
    if (source_bitmap && source_bitmap->shared && rop == SRCCOPY) {
        // A letterhead's logo goes to every page of a print job or PDF at the same size: the
        // shared pixels name the source, so a page that paints the kept copy again reads none.
        const InPlaceBlock block = shared_block(*source_bitmap->shared, source->target.origin, std::min(s0.x, s1.x),
                                                std::min(s0.y, s1.y), std::max(s0.x, s1.x), std::max(s0.y, s1.y));
        const SourceSpans spans(mx, my, average, block.area());
        const StretchSource reuse { nullptr, s0, s1, { d1.x - d0.x, d1.y - d0.y }, average, key,
                                    source_bitmap->shared, source->target.origin };
        return compose(dest, area_of(mx, my), [&](int x, int y, std::uint32_t& pixel) {
            const bool found = average ? area_average(block, spans.column(x), spans.row(y), pixel)
                                       : block.get(nearest.at(x, y), pixel);
            return found && (!key || pixel != *key);
        }, rop, &reuse);
    }
    // Another bitmap than the one drawn onto is read where it lies; onto itself, the source is
    // copied out first, since the drawing would change what is still to be read.
    if (source && source->kind == gdi::DcKind::Memory && dest.target.image) {
        source->begin_read();
        if (source->target.image && source->target.image != dest.target.image) {
            const InPlaceBlock block = memory_block(*source, std::min(s0.x, s1.x), std::min(s0.y, s1.y),
                                                    std::max(s0.x, s1.x), std::max(s0.y, s1.y));
            if (rop == SRCCOPY && !average && nearest.one_to_one())
                return copy_one_to_one(dest, area_of(mx, my), block, nearest.shift(), key);
            const SourceSpans spans(mx, my, average, block.area());
            return compose(dest, area_of(mx, my), [&](int x, int y, std::uint32_t& pixel) {
                const bool found = average ? area_average(block, spans.column(x), spans.row(y), pixel)
                                           : block.get(nearest.at(x, y), pixel);
                return found && (!key || pixel != *key);
            }, rop);
        }
    }
    PixelBlock fetched;
    if (source)
        fetched = read_block(*source, std::min(s0.x, s1.x), std::min(s0.y, s1.y), std::max(s0.x, s1.x),
                             std::max(s0.y, s1.y));
    const PixelBlock& block = source ? fetched : *dib;
    const SourceSpans spans(mx, my, average, block.area());
    // A letterhead's logo goes to every page of a print job or PDF at the same size.
    std::optional<StretchSource> reuse;
    if (!dest.target.image && rop == SRCCOPY) {
        reuse = StretchSource { &block, { s0.x - block.left, s0.y - block.top }, { s1.x - block.left, s1.y - block.top },
                                { d1.x - d0.x, d1.y - d0.y }, average, key, nullptr, {} };
    }
    return compose(dest, area_of(mx, my), [&](int x, int y, std::uint32_t& pixel) {
        const bool found = average ? area_average(block, spans.column(x), spans.row(y), pixel)
                                   : block.get(nearest.at(x, y), pixel);
        return found && (!key || pixel != *key);
    }, rop, reuse ? &*reuse : nullptr);
}

Sampling sampling_of(const gdi::DeviceContext& dc)
{
    return dc.state.stretch_mode == HALFTONE ? Sampling::AreaAverage : Sampling::Nearest;
}

/// The source DC when the operation reads one; false when it does and the handle is no DC.
bool lookup_source(DWORD rop, HDC hdcSrc, std::shared_ptr<gdi::DeviceContext>& source)
{
    if (!rop_needs_source(rop))
        return true;
    source = gdi::lookup_dc(hdcSrc);
    return source != nullptr;
}

} // namespace

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    auto dest = gdi::lookup_dc(hdc);
    if (!dest)
        return FALSE;
    std::shared_ptr<gdi::DeviceContext> source;
    if (!lookup_source(rop, hdcSrc, source))
        return FALSE;
    // A plain copy: a mapping mode that scales makes it stretch by nearest pixels.
    return stretch(*dest, x, y, cx, cy, source.get(), nullptr, x1, y1, cx, cy, rop, Sampling::Nearest, std::nullopt)
        ? TRUE
        : FALSE;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    auto dest = gdi::lookup_dc(hdc);
    if (!dest)
        return FALSE;
    if (rop != PATCOPY && rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return stretch(*dest, x, y, w, h, nullptr, nullptr, 0, 0, 0, 0, rop, Sampling::Nearest, std::nullopt) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop)
{
    auto dest = gdi::lookup_dc(hdcDest);
    if (!dest)
        return FALSE;
    std::shared_ptr<gdi::DeviceContext> source;
    if (!lookup_source(rop, hdcSrc, source))
        return FALSE;
    return stretch(*dest, xDest, yDest, wDest, hDest, source.get(), nullptr, xSrc, ySrc, wSrc, hSrc, rop,
                   sampling_of(*dest), std::nullopt)
        ? TRUE
        : FALSE;
}

int SetStretchBltMode(HDC hdc, int mode)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return 0;
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int old = dc->state.stretch_mode;
    dc->state.stretch_mode = mode;
    return old;
}

int GetStretchBltMode(HDC hdc)
{
    auto dc = gdi::lookup_dc(hdc);
    return dc ? dc->state.stretch_mode : 0;
}

BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc, int xoriginSrc,
                    int yoriginSrc, int wSrc, int hSrc, UINT crTransparent)
{
    auto dest = gdi::lookup_dc(hdcDest);
    auto source = gdi::lookup_dc(hdcSrc);
    if (!dest || !source)
        return FALSE;
    if (wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return stretch(*dest, xoriginDest, yoriginDest, wDest, hDest, source.get(), nullptr, xoriginSrc, yoriginSrc, wSrc,
                   hSrc, SRCCOPY, Sampling::Nearest, gdi::to_pixel(crTransparent & 0xFFFFFF))
        ? TRUE
        : FALSE;
}

namespace {

// One 8-bit channel of a vertex colour, and the rounded linear blend of two of them at step i
// of n; the first step gives a, the last gives b exactly.
long channel8(COLOR16 value)
{
    return long(value >> 8);
}

std::uint32_t blend(long a, long b, long i, long n)
{
    if (n <= 1)
        return std::uint32_t(a);
    const long scaled = a * (n - 1) + (b - a) * i;
    return std::uint32_t((2 * scaled + (n - 1)) / (2 * (n - 1)));
}

} // namespace

BOOL GradientFill(HDC hdc, TRIVERTEX* pVertex, ULONG nVertex, void* pMesh, ULONG nMesh, ULONG ulMode)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return FALSE;
    if (!pVertex || !pMesh || (ulMode != GRADIENT_FILL_RECT_H && ulMode != GRADIENT_FILL_RECT_V)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
    gdi::DrawScope scope(*dc);
    for (ULONG m = 0; m < nMesh; ++m) {
        if (rects[m].UpperLeft >= nVertex || rects[m].LowerRight >= nVertex) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const TRIVERTEX& a = pVertex[rects[m].UpperLeft];
        const TRIVERTEX& b = pVertex[rects[m].LowerRight];
        const RECT r = dc->to_device_rect({ a.x, a.y, b.x, b.y });
        // Vertices may come in either order; the colour follows its vertex.
        const POINT da = dc->to_device({ a.x, a.y });
        const bool vertical = ulMode == GRADIENT_FILL_RECT_V;
        const bool a_first = vertical ? da.y == r.top : da.x == r.left;
        const TRIVERTEX& from = a_first ? a : b;
        const TRIVERTEX& to = a_first ? b : a;
        const long steps = vertical ? r.bottom - r.top : r.right - r.left;
        for (long i = 0; i < steps; ++i) {
            const std::uint32_t red = blend(channel8(from.Red), channel8(to.Red), i, steps);
            const std::uint32_t green = blend(channel8(from.Green), channel8(to.Green), i, steps);
            const std::uint32_t blue = blend(channel8(from.Blue), channel8(to.Blue), i, steps);
            const COLORREF color = RGB(BYTE(red), BYTE(green), BYTE(blue));
            gdi::RegionPtr line = vertical ? gdi::rect_region(r.left, r.top + i, r.right, r.top + i + 1)
                                           : gdi::rect_region(r.left + i, r.top, r.left + i + 1, r.bottom);
            dc->fill_region(line.get(), color);
        }
    }
    return TRUE;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return 0;
    if (!lpBits || !lpbmi || iUsage != DIB_RGB_COLORS || lpbmi->bmiHeader.biWidth <= 0 || lpbmi->bmiHeader.biHeight == 0
        || (lpbmi->bmiHeader.biBitCount != 24 && lpbmi->bmiHeader.biBitCount != 32)
        || lpbmi->bmiHeader.biCompression != BI_RGB) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    auto bitmap = gdi::new_bitmap(h.biWidth, height, h.biBitCount);
    if (!bitmap)
        return 0;
    gdi::copy_rows_in(*bitmap, static_cast<const BYTE*>(lpBits), gdi::dib_stride(h.biWidth, h.biBitCount), h.biBitCount,
                      0, height, h.biHeight > 0);
    PixelBlock block;
    block.width = h.biWidth;
    block.height = height;
    block.pixels.resize(std::size_t(h.biWidth) * height);
    block.valid.assign(block.pixels.size(), 1);
    cairo_surface_flush(bitmap->surface.get());
    const unsigned char* data = cairo_image_surface_get_data(bitmap->surface.get());
    const int stride = cairo_image_surface_get_stride(bitmap->surface.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < h.biWidth; ++x)
            block.pixels[std::size_t(y) * h.biWidth + x]
                = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x] & 0x00FFFFFF;
    // A bottom-up DIB counts its source rows from the bottom.
    const int top = h.biHeight > 0 ? height - ySrc - SrcHeight : ySrc;
    if (!stretch(*dc, xDest, yDest, DestWidth, DestHeight, nullptr, &block, xSrc, top, SrcWidth, SrcHeight, rop,
                 sampling_of(*dc), std::nullopt))
        return 0;
    return SrcHeight < 0 ? -SrcHeight : SrcHeight;
}
