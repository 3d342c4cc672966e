/*
 * Sizes pictures for display and builds new 24-bit DIB pictures from raw rows or from a pasted
 * packed DIB. picture_from_packed_dib decodes the paste through decode_dib and re-encodes the
 * pixels as bottom-up BGR rows. It then turns the DIB's pixels-per-metre fields into a goal size
 * in twips and hands everything to make_dib_picture. make_dib_picture checks the sizes and writes
 * a fresh header in front of the rows.
 */
#include "platform/win32/richedit/pictures.h"

#include <algorithm>
#include <string>

#include "platform/win32/richedit/picture_decoder.h"


namespace platform::richedit {

namespace {

// Writes the low `bytes` bytes of the value, least significant first, to match the little-endian
// header layout.
void append_le(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

SIZE picture_display_size(const Picture& picture)
{
    std::int64_t width = picture.goal_width;
    std::int64_t height = picture.goal_height;
    if (width <= 0 || height <= 0) {
        const bool metafile = picture.form == PictureForm::Wmetafile || picture.form == PictureForm::Emf;
        // Metafiles convert hundredths of a millimetre (2540 per inch) to twips, so 2540 gives
        // 1440. Bitmaps use 15 twips per pixel, so 100 pixels give 1500.
        width = metafile ? std::int64_t{picture.width} * 1440 / 2540 : std::int64_t{picture.width} * 15;
        height = metafile ? std::int64_t{picture.height} * 1440 / 2540 : std::int64_t{picture.height} * 15;
    }
    // The scales are percentages: 1500 twips at 50 gives 750. The clamp then keeps each side
    // between 1 and 0x7FFFFF.
    width = width * picture.scale_x / 100;
    height = height * picture.scale_y / 100;
    return SIZE{static_cast<LONG>(std::clamp<std::int64_t>(width, 1, 0x7FFFFF)),
                static_cast<LONG>(std::clamp<std::int64_t>(height, 1, 0x7FFFFF))};
}

std::optional<Picture> make_dib_picture(LONG width, LONG height, std::string_view rows, LONG goal_width,
                                        LONG goal_height)
{
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > k_max_picture_pixels)
        return std::nullopt;
    // Three bytes per pixel, padded to 4: width 5 needs 15 bytes per row, padded to 16. The rows
    // must be exactly stride * height bytes, no more and no less.
    const std::int64_t stride = (std::int64_t{width} * 3 + 3) / 4 * 4;
    if (static_cast<std::int64_t>(rows.size()) != stride * height)
        return std::nullopt;
    Picture picture;
    picture.form = PictureForm::Dib;
    picture.form_words = "\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes" + std::to_string(stride);
    picture.width = width;
    picture.height = height;
    picture.goal_width = goal_width;
    picture.goal_height = goal_height;
    std::string& data = picture.data;
    // The 40-byte header is written in this order: size, width, positive height (bottom-up rows),
    // 1 plane, 24 bits, no compression and the image size. The final 16 zero bytes leave both
    // resolutions and both colour counts at 0.
    append_le(data, 40, 4);
    append_le(data, static_cast<std::uint32_t>(width), 4);
    append_le(data, static_cast<std::uint32_t>(height), 4);
    append_le(data, 1, 2);
    append_le(data, 24, 2);
    append_le(data, 0, 4);
    append_le(data, static_cast<std::uint32_t>(rows.size()), 4);
    data.append(16, '\0');
    data.append(rows);
    return picture;
}

std::optional<Picture> picture_from_packed_dib(std::string_view dib)
{
    const std::optional<DecodedPicture> decoded = decode_dib(dib);
    if (!decoded)
        return std::nullopt;
    // Top-down decoded pixels become BGR triples in bottom-up rows, so y = 0 lands in the last
    // row. The alpha byte is dropped, since decode_dib yields only opaque pixels.
    const std::size_t stride = (static_cast<std::size_t>(decoded->width) * 3 + 3) / 4 * 4;
    std::string rows(stride * static_cast<std::size_t>(decoded->height), '\0');
    for (int y = 0; y < decoded->height; ++y) {
        char* row = rows.data() + static_cast<std::size_t>(decoded->height - 1 - y) * stride;
        for (int x = 0; x < decoded->width; ++x) {
            const std::uint32_t pixel =
                decoded->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(decoded->width) +
                                static_cast<std::size_t>(x)];
            row[x * 3] = static_cast<char>(pixel & 0xFF);
            row[x * 3 + 1] = static_cast<char>((pixel >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<char>((pixel >> 16) & 0xFF);
        }
    }
    // Reads a pixels-per-metre field from the pasted DIB; zero, negative or oversized values count
    // as unstated (0). Offsets 24 and 28 lie inside the 40 bytes that decode_dib already required.
    const auto resolution = [&](std::size_t at) {
        std::int64_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(dib[at + static_cast<std::size_t>(i)]);
        return value > 0 && value < 0x7FFFFFFF ? value : 0;
    };
    // Twips per pixel from pixels per metre: 1440 twips per inch, 0.0254 metres per inch.
    const auto goal = [](std::int64_t pixels, std::int64_t per_metre) {
        // twips = pixels * 1440 / (per_metre * 0.0254), done in integers with rounding: 96 pixels
        // at 3780 per metre give 1382400000 / 960120, about 1440. Without a resolution, 15 twips
        // per pixel are used.
        const std::int64_t divisor = per_metre * 254;
        return static_cast<LONG>(per_metre ? std::min<std::int64_t>((pixels * 14400000 + divisor / 2) / divisor, 0x7FFFFF)
                                           : pixels * 15);
    };
    return make_dib_picture(decoded->width, decoded->height, rows, goal(decoded->width, resolution(24)),
                            goal(decoded->height, resolution(28)));
}

} // namespace platform::richedit
