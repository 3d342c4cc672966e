/*
 * Holds one picture in two forms made together: bottom-up DIB bytes and a cairo RGB24 image
 * surface. create_shared_dib_section makes a DIB section Bitmap that references the surface and
 * keeps the SharedPixels alive, and the dib_bits functions reach a DIB section's bytes through its
 * Bitmap. Each SharedPixels also keeps a short most-recently-used list of stretch results, looked
 * up by span and size.
 */
#include "platform/win32/gdi/shared_pixels.h"

#include <cstring>
#include <utility>

#include "platform/win32/base/errors.h"

namespace platform::gdi {

namespace {

constexpr int k_bytes_per_pixel = 4;
/// Cairo's RGB24 ignores the top byte; the layer's own writers set it, as a bitmap's pixels read
/// back from GDI have it.
constexpr std::uint32_t k_opaque = 0xFF000000;

} // namespace

// top_down must hold width times height pixels. Rows are reversed: with height 3, top row 0 lands
// at offset 2 * row_bytes.
SharedPixels::SharedPixels(int width, int height, const std::vector<std::uint32_t>& top_down)
    : m_width(width), m_height(height)
{
    const std::size_t row_bytes = std::size_t(width) * k_bytes_per_pixel;
    m_dib_bits.resize(row_bytes * std::size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(m_dib_bits.data() + std::size_t(height - 1 - y) * row_bytes,
                    top_down.data() + std::size_t(y) * std::size_t(width), row_bytes);
    // If surface creation fails, the DIB bytes stay filled but create_shared_dib_section sees the
    // failed status and refuses.
    m_surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS)
        return;
    // Flushing before writing straight to the data and marking it dirty afterwards is cairo's rule
    // for direct access.
    cairo_surface_flush(m_surface.get());
    unsigned char* data = cairo_image_surface_get_data(m_surface.get());
    // The stride may exceed width times 4, so rows are addressed by stride.
    const int stride = cairo_image_surface_get_stride(m_surface.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        const std::uint32_t* from = top_down.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = (from[x] & 0x00FFFFFF) | k_opaque;
    }
    cairo_surface_mark_dirty(m_surface.get());
}

std::size_t SharedPixels::bytes() const
{
    // The count covers both copies of the pixels, not the kept stretches.
    return m_dib_bits.size() + std::size_t(cairo_image_surface_get_stride(m_surface.get())) * std::size_t(m_height);
}

StretchResult& SharedPixels::kept_stretch(const StretchSpan& span, int width, int height)
{
    for (auto kept = m_stretches.begin(); kept != m_stretches.end(); ++kept) {
        if (kept->span == span && kept->result.width == width && kept->result.height == height) {
            // splice moves the hit to the front without copying it, so a returned reference
            // remains valid until that entry is evicted.
            m_stretches.splice(m_stretches.begin(), m_stretches, kept);
            return m_stretches.front().result;
        }
    }
    // The least recently used entry, at the back, makes room before the new one is added.
    if (m_stretches.size() >= k_max_kept_stretches)
        m_stretches.pop_back();
    StretchResult result;
    result.width = width;
    result.height = height;
    // A new result starts zeroed with every state Unknown, so the caller fills only the pixels it
    // asks for.
    result.pixels.assign(std::size_t(width) * std::size_t(height), 0);
    result.states.assign(result.pixels.size(), StretchResult::Unknown);
    m_stretches.push_front({span, std::move(result)});
    return m_stretches.front().result;
}

} // namespace platform::gdi

namespace gdi = platform::gdi;

HBITMAP gdi::create_shared_dib_section(std::shared_ptr<SharedPixels> pixels)
{
    // A null pointer or a failed surface reports ERROR_NOT_ENOUGH_MEMORY.
    if (!pixels || cairo_surface_status(pixels->surface()) != CAIRO_STATUS_SUCCESS) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = pixels->width();
    bitmap->height = pixels->height();
    bitmap->bits_pixel = 32;
    bitmap->dib_section = true;
    bitmap->bottom_up = true;
    // The bitmap takes its own cairo reference to the shared surface and holds the SharedPixels
    // through shared.
    bitmap->surface.reset(cairo_surface_reference(pixels->surface()));
    bitmap->shared = std::move(pixels);
    return static_cast<HBITMAP>(register_object(std::move(bitmap)));
}

const BYTE* gdi::dib_bits_to_read(HBITMAP handle)
{
    auto bitmap = lookup<Bitmap>(handle);
    // Any bitmap that is not a DIB section gives null.
    return bitmap && bitmap->dib_section ? bitmap->dib_data() : nullptr;
}

BYTE* gdi::dib_bits_to_write(HBITMAP handle)
{
    auto bitmap = lookup<Bitmap>(handle);
    return bitmap && bitmap->dib_section ? bitmap->dib_data_to_write() : nullptr;
}
