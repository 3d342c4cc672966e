/*
 * Turns picture bytes from outside into premultiplied ARGB pixels in three stages.
 * sniff_image_format picks the format from the leading magic bytes. image_header_size reads the
 * stated width and height with a small parser for each format. decode_image refuses anything over
 * the pixel cap before handing the bytes to a gdk-pixbuf loader of exactly that format. A
 * size-prepared handler repeats the cap check on the size the loader itself finds, and the pixels
 * are copied out row by row, so nothing from gdk-pixbuf outlives the call.
 */
#include "platform/picture_file/image_decoder.h"

#include <algorithm>
#include <memory>

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace platform::picture_file {

namespace {

// Little-endian unsigned read of count bytes starting at at, built from the last byte backwards:
// bytes 34 12 give 0x1234. The caller must already have checked that at + count is in range.
std::int64_t read_le(std::string_view bytes, std::size_t at, int count)
{
    std::int64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Big-endian counterpart: bytes 12 34 give 0x1234, again with no bounds check of its own.
std::int64_t read_be(std::string_view bytes, std::size_t at, int count)
{
    std::int64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

bool starts_with(std::string_view bytes, std::string_view magic)
{
    // substr clips to the input, so input shorter than the magic simply fails the comparison.
    return bytes.substr(0, magic.size()) == magic;
}

/// The frame size of the first start-of-frame marker (SOF0 to SOF15 without DHT, JPG and DAC).
std::optional<ImageSize> jpeg_size(std::string_view bytes)
{
    // These markers lie in the C0 to CF range but are not frames, so they are skipped like any
    // other segment.
    constexpr unsigned char k_dht = 0xC4;
    constexpr unsigned char k_jpg = 0xC8;
    constexpr unsigned char k_dac = 0xCC;
    // Starts past the SOI marker, which the sniffer already matched; each pass needs the marker
    // and its two length bytes in range.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF)
            return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // TEM and the restart markers carry no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, hence the step of 2 + length
        // below.
        const auto length = static_cast<std::size_t>(read_be(bytes, at + 2, 2));
        if (marker >= 0xC0 && marker <= 0xCF && marker != k_dht && marker != k_jpg && marker != k_dac) {
            if (at + 9 > bytes.size() || length < 7)
                return std::nullopt;
            // The frame header holds length, precision, then height at +5 and width at +7: bytes
            // 00 64 at +5 and 00 C8 at +7 give width 200 and height 100.
            return ImageSize{read_be(bytes, at + 7, 2), read_be(bytes, at + 5, 2)};
        }
        // End of image or start of scan before any frame ends the search, and so does a length
        // under 2, which cannot include its own two bytes.
        if (marker == 0xD9 || marker == 0xDA || length < 2)
            return std::nullopt; // the scan starts without a frame
        at += 2 + length;
    }
    return std::nullopt;
}

/// Width and height of the first image file directory.
std::optional<ImageSize> tiff_size(std::string_view bytes)
{
    // The sniffer admitted only II or MM, so the first byte picks the reader; image_header_size
    // has ensured eight bytes.
    const bool little = bytes[0] == 'I';
    auto read = [&](std::size_t at, int count) {
        return little ? read_le(bytes, at, count) : read_be(bytes, at, count);
    };
    constexpr std::int64_t k_width_tag = 256;
    constexpr std::int64_t k_height_tag = 257;
    constexpr std::int64_t k_short = 3;
    constexpr std::int64_t k_long = 4;
    // The first directory's offset sits at byte 4; the check keeps its two-byte entry count inside
    // the input.
    const auto directory = static_cast<std::size_t>(read(4, 4));
    if (directory > bytes.size() || bytes.size() - directory < 2)
        return std::nullopt;
    const auto entries = static_cast<std::size_t>(read(directory, 2));
    ImageSize size;
    for (std::size_t i = 0; i < entries; ++i) {
        // Entries are 12 bytes (tag, type, count, then the value inline at +8); a truncated
        // directory stops the loop with what was found so far.
        const std::size_t entry = directory + 2 + i * 12;
        if (entry + 12 > bytes.size())
            break;
        const std::int64_t tag = read(entry, 2);
        const std::int64_t type = read(entry + 2, 2);
        // Width and height may be SHORT or LONG; entries of any other type are skipped rather than
        // misread.
        if (type != k_short && type != k_long)
            continue;
        const std::int64_t value = read(entry + 8, type == k_short ? 2 : 4);
        if (tag == k_width_tag)
            size.width = value;
        else if (tag == k_height_tag)
            size.height = value;
    }
    // Both tags are required: a missing one leaves 0, which is reported as no size.
    if (size.width == 0 || size.height == 0)
        return std::nullopt;
    return size;
}

/// The largest entry of an icon directory (a stored 0 means 256).
std::optional<ImageSize> ico_size(std::string_view bytes)
{
    // The count follows the reserved and type fields; 16-byte entries start at byte 6, so two
    // entries need 38 bytes.
    const auto count = static_cast<std::size_t>(read_le(bytes, 4, 2));
    if (count == 0 || bytes.size() < 6 + count * 16)
        return std::nullopt;
    ImageSize size;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + i * 16;
        const std::int64_t width = static_cast<unsigned char>(bytes[entry]);
        const std::int64_t height = static_cast<unsigned char>(bytes[entry + 1]);
        // Width and height are maximised separately, so entries 16x32 and 48x16 give 48x32.
        size.width = std::max(size.width, width ? width : 256);
        size.height = std::max(size.height, height ? height : 256);
    }
    return size;
}

// Names the gdk-pixbuf loader for each format, so only the sniffed type is decoded.
const char* loader_type(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png: return "png";
    case ImageFormat::Jpeg: return "jpeg";
    case ImageFormat::Gif: return "gif";
    case ImageFormat::Bmp: return "bmp";
    case ImageFormat::Tiff: return "tiff";
    case ImageFormat::Ico: return "ico";
    }
    return "";
}

// Deleter that closes the loader before dropping its reference, so every early return in
// decode_image still ends the load.
struct PixbufLoaderUnref {
    void operator()(GdkPixbufLoader* loader) const
    {
        gdk_pixbuf_loader_close(loader, nullptr);
        g_object_unref(loader);
    }
};

// A second guard for sizes the header parse cannot see (an icon entry holding a PNG of its own).
void refuse_large(GdkPixbufLoader* loader, int width, int height, gpointer refused)
{
    // Runs once the loader knows the size; shrinking the target to 1x1 keeps the refused size from
    // being allocated, and the flag makes decode_image discard the result.
    if (!within_pixel_cap(width, height)) {
        *static_cast<bool*>(refused) = true;
        gdk_pixbuf_loader_set_size(loader, 1, 1);
    }
}

} // namespace

bool within_pixel_cap(std::int64_t width, std::int64_t height)
{
    // Non-positive sides are refused; bounding width first keeps width * height within int64 for
    // any height of at most 32 bits, the widest the headers store.
    return width > 0 && height > 0 && width <= k_max_image_pixels && width * height <= k_max_image_pixels;
}

std::optional<ImageFormat> sniff_image_format(std::string_view bytes)
{
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n"))
        return ImageFormat::Png;
    if (starts_with(bytes, "\xFF\xD8\xFF"))
        return ImageFormat::Jpeg;
    if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a"))
        return ImageFormat::Gif;
    // Requires enough bytes for the size fields at 18 to 25 that image_header_size reads.
    if (starts_with(bytes, "BM") && bytes.size() >= 26)
        return ImageFormat::Bmp;
    if (starts_with(bytes, std::string_view("II*\0", 4)) || starts_with(bytes, std::string_view("MM\0*", 4)))
        return ImageFormat::Tiff;
    // Reserved 0 and type 1; six bytes make the entry count readable.
    if (starts_with(bytes, std::string_view("\0\0\1\0", 4)) && bytes.size() >= 6)
        return ImageFormat::Ico;
    return std::nullopt;
}

std::optional<ImageSize> image_header_size(ImageFormat format, std::string_view bytes)
{
    switch (format) {
    case ImageFormat::Png:
        // The first chunk must be IHDR, with width at 16 and height at 20.
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR")
            return std::nullopt;
        return ImageSize{read_be(bytes, 16, 4), read_be(bytes, 20, 4)};
    case ImageFormat::Jpeg:
        return jpeg_size(bytes);
    case ImageFormat::Gif:
        if (bytes.size() < 10)
            return std::nullopt;
        return ImageSize{read_le(bytes, 6, 2), read_le(bytes, 8, 2)};
    case ImageFormat::Bmp: {
        constexpr std::int64_t k_core_header = 12;
        if (bytes.size() < 26)
            return std::nullopt;
        // A 12-byte core header stores 16-bit sizes; the larger headers store signed 32-bit ones.
        if (read_le(bytes, 14, 4) == k_core_header)
            return ImageSize{read_le(bytes, 18, 2), read_le(bytes, 20, 2)};
        // A negative height marks rows stored top down; only its magnitude is the size, so -100
        // gives 100.
        const auto height = static_cast<std::int32_t>(read_le(bytes, 22, 4));
        return ImageSize{static_cast<std::int32_t>(read_le(bytes, 18, 4)),
                         height < 0 ? -std::int64_t{height} : std::int64_t{height}};
    }
    case ImageFormat::Tiff:
        return bytes.size() < 8 ? std::nullopt : tiff_size(bytes);
    case ImageFormat::Ico:
        return bytes.size() < 6 ? std::nullopt : ico_size(bytes);
    }
    return std::nullopt;
}

std::optional<DecodedImage> decode_image(ImageFormat format, std::string_view bytes)
{
    const std::optional<ImageSize> size = image_header_size(format, bytes);
    // The stated size is checked before the loader exists, so nothing of an oversized header's
    // size is allocated.
    if (!size || !within_pixel_cap(size->width, size->height))
        return std::nullopt;
    std::unique_ptr<GdkPixbufLoader, PixbufLoaderUnref> loader(gdk_pixbuf_loader_new_with_type(loader_type(format), nullptr));
    if (!loader)
        return std::nullopt;
    bool refused = false;
    // The handler writes through &refused, which outlives every emission from the write and close
    // below.
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(refuse_large), &refused);
    // The whole input goes in one write; a decode error, a failed close or a refusal each yields
    // no picture.
    if (!gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr) ||
        !gdk_pixbuf_loader_close(loader.get(), nullptr) || refused)
        return std::nullopt;
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    // The conversion below reads one byte a sample, so only 8-bit samples are accepted.
    if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
        return std::nullopt;
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    // The decoded size is checked again because it may differ from the header, and the channels
    // must cover the bytes read per pixel.
    if (!within_pixel_cap(width, height) || channels < (alpha ? 4 : 3))
        return std::nullopt;
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    DecodedImage image{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are stride bytes apart, which may exceed width * channels because of padding.
            const guchar* pixel = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                                  static_cast<std::size_t>(x) * static_cast<std::size_t>(channels);
            const unsigned a = alpha ? pixel[3] : 255;
            // Colour is premultiplied with integer division: red 200 at alpha 128 becomes 200 *
            // 128 / 255 = 100.
            image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                (a << 24) | ((pixel[0] * a / 255) << 16) | ((pixel[1] * a / 255) << 8) | (pixel[2] * a / 255);
        }
    }
    return image;
}

} // namespace platform::picture_file
