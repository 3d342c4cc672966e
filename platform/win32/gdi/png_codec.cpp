/*
 * Converts between PlainImage pixels and PNG bytes through cairo's stream callbacks. Encoding
 * copies each row into an RGB24 surface and lets cairo append the file to a string. Decoding feeds
 * cairo from a string_view through a moving cursor, then flattens any alpha over white. Both
 * return empty on failure.
 */
#include "platform/win32/gdi/png_codec.h"

#include <algorithm>
#include <cstring>

#include <cairo.h>

#include "platform/win32/gdi/gdi_object.h"

namespace platform::gdi {

namespace {

cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct PngReader {
    std::string_view bytes;
    std::size_t pos = 0;
};

cairo_status_t read_png(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<PngReader*>(closure);
    // Fails when fewer bytes remain than cairo asks for. pos never passes the size, so the
    // subtraction cannot wrap.
    if (reader->bytes.size() - reader->pos < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->pos, length);
    reader->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::string encode_png(const PlainImage& image)
{
    // The pixel count must match exactly; for example, a 3x2 image needs 6 pixels.
    if (image.width <= 0 || image.height <= 0
        || image.pixels.size() != std::size_t(image.width) * std::size_t(image.height))
        return {};
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Rows are copied one at a time, width * 4 bytes each, because the surface stride may be wider
    // than the row. RGB24 ignores each pixel's high byte.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(data + std::size_t(y) * std::size_t(stride), image.pixels.data() + std::size_t(y) * std::size_t(image.width),
            std::size_t(image.width) * 4);
    // Flushing before the writes and marking the surface dirty after them are the steps cairo
    // requires around direct pixel access.
    cairo_surface_mark_dirty(surface.get());
    std::string png;
    if (cairo_surface_write_to_png_stream(surface.get(), append_png, &png) != CAIRO_STATUS_SUCCESS)
        return {};
    return png;
}

std::optional<PlainImage> decode_png(std::string_view png)
{
    PngReader reader { png };
    SurfacePtr surface(cairo_image_surface_create_from_png_stream(read_png, &reader));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    cairo_surface_flush(surface.get());
    PlainImage image;
    image.width = cairo_image_surface_get_width(surface.get());
    image.height = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const bool alpha = cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    image.pixels.reserve(std::size_t(image.width) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t pixel = row[x];
            if (alpha) {
                // Premultiplied colour over white.
                const std::uint32_t rest = 255 - (pixel >> 24);
                const std::uint32_t r = std::min<std::uint32_t>(255, ((pixel >> 16) & 0xFF) + rest);
                const std::uint32_t g = std::min<std::uint32_t>(255, ((pixel >> 8) & 0xFF) + rest);
                const std::uint32_t b = std::min<std::uint32_t>(255, (pixel & 0xFF) + rest);
                pixel = (r << 16) | (g << 8) | b;
            }
            // The high byte is cleared so every pixel reads as 0x00RRGGBB, whatever the surface
            // format.
            image.pixels.push_back(pixel & 0x00FFFFFF);
        }
    }
    return image;
}

} // namespace platform::gdi
