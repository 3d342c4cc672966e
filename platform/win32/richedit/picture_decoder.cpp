/*
 * Turns a rich-edit Picture into top-down ARGB pixels. PNG and JPEG go to the picture-file
 * decoder, while bitmaps and metafiles are parsed here. decode_picture dispatches on the form. A
 * metafile is scanned record by record for exactly one embedded bitmap, and that bitmap goes to
 * decode_dib as a packed DIB. Both DIBs and device bitmaps end in decode_rows, which converts rows
 * of 1 to 32 bits per pixel through an optional palette. All integers are read little-endian, and
 * the bitmap paths refuse anything over k_max_picture_pixels.
 */
#include "platform/win32/richedit/picture_decoder.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/picture_file/image_decoder.h"
#include "platform/win32/richedit/pictures.h"

namespace platform::richedit {

namespace {

// Builds the value from the highest byte down, so bytes 01 02 03 04 give 0x04030201. There is no
// bounds check: callers must ensure at + 4 <= size.
std::uint32_t read_u32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Little-endian 16-bit read: bytes 0x34 0x12 give 0x1234. It needs at + 2 <= size.
std::uint16_t read_u16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Packs 0-255 channels with alpha 255, so (255, 0, 0) gives 0xFFFF0000. Opaque pixels are
// premultiplied as they stand.
std::uint32_t opaque(unsigned red, unsigned green, unsigned blue)
{
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

bool within_cap(std::int64_t width, std::int64_t height)
{
    // The product is formed in 64 bits, so large sizes cannot wrap before the comparison. Zero or
    // negative sizes fail.
    return width > 0 && height > 0 && width * height <= k_max_picture_pixels;
}

/// Rows of a bitmap without header: `bits` per pixel, `stride` bytes per row, rows stored from the
/// bottom unless `top_down`. Palette entries are BGRX quads.
std::optional<DecodedPicture> decode_rows(std::string_view rows, int width, int height, int bits,
                                          std::size_t stride, bool top_down, std::string_view palette)
{
    // rows.size() / stride counts only whole rows, so data with fewer than `height` full rows is
    // refused before any read.
    if (!within_cap(width, height) || stride == 0 || rows.size() / stride < static_cast<std::size_t>(height))
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return std::nullopt;
    // Each row must hold width * bits bits. For example, width 10 at 4 bits needs 40 bits, so the
    // stride must be at least 5 bytes.
    if (stride * 8 < static_cast<std::size_t>(width) * static_cast<std::size_t>(bits))
        return std::nullopt;
    DecodedPicture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    const std::size_t palette_size = palette.size() / 4;
    for (int y = 0; y < height; ++y) {
        // Bottom-up storage is flipped so output row 0 is the top: with height 3, output row 0
        // reads source row 2.
        const std::size_t source_row = static_cast<std::size_t>(top_down ? y : height - 1 - y);
        const auto* row = reinterpret_cast<const unsigned char*>(rows.data()) + source_row * stride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour = 0;
            if (bits >= 24) {
                // At 32 bits the fourth byte of each pixel is skipped, so it never reaches the
                // output alpha.
                const unsigned char* pixel = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(bits / 8);
                colour = opaque(pixel[2], pixel[1], pixel[0]);
            } else {
                const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
                const unsigned byte = row[bit / 8];
                // Packed pixels sit most significant bit first. At 4 bits, pixel 3 starts at bit
                // 12 (byte 1) and shifts by 8-4-4 = 0 to take the low nibble; pixel 2 shifts by 4
                // to take the high one.
                const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index < palette_size) {
                    const auto* entry = reinterpret_cast<const unsigned char*>(palette.data()) + index * 4;
                    colour = opaque(entry[2], entry[1], entry[0]);
                } else {
                    // An index past the palette gives black for 0 and white for any other value,
                    // so a short or absent palette still draws.
                    colour = index ? opaque(255, 255, 255) : opaque(0, 0, 0);
                }
            }
            picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = colour;
        }
    }
    return picture;
}

// Finds the first `\word` in the control words and reads the decimal digits right after it. No
// digits give 0, and reading stops once the value reaches 2^30.
std::optional<std::int64_t> form_parameter(const std::string& words, std::string_view word)
{
    const std::string key = "\\" + std::string(word);
    const std::size_t at = words.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = at + key.size(); i < words.size() && words[i] >= '0' && words[i] <= '9' && value < (1 << 30); ++i)
        value = value * 10 + (words[i] - '0');
    return value;
}

/// The one bitmap a WMF draws (META_STRETCHDIB, META_DIBSTRETCHBLT, META_DIBBITBLT), if it
/// draws exactly one.
std::optional<std::string_view> wmf_bitmap(std::string_view data)
{
    std::size_t at = 0;
    // Data that starts with this 32-bit value carries a 22-byte prefix, which is skipped before
    // the standard header.
    if (data.size() >= 22 && read_u32(data, 0) == 0x9AC6CDD7u)
        at = 22;
    if (data.size() < at + 18)
        return std::nullopt;
    // The 16-bit field at offset 2 of the header is taken as the header's length in 16-bit words,
    // so 9 moves the cursor 18 bytes to the first record.
    at += static_cast<std::size_t>(read_u16(data, at + 2)) * 2;
    std::optional<std::string_view> found;
    int bitmaps = 0;
    while (at + 6 <= data.size()) {
        const std::size_t size = static_cast<std::size_t>(read_u32(data, at)) * 2;
        const std::uint16_t function = read_u16(data, at + 4);
        // Record sizes are counted in 16-bit words. A size under 6 bytes, a record running past
        // the data, or function 0 ends the walk and keeps what was found so far.
        if (size < 6 || at + size > data.size() || function == 0)
            break;
        std::size_t dib_offset = 0;
        // The DIB begins at a fixed offset inside each of the three bitmap records. All other
        // records are skipped by their size.
        if (function == 0x0F43)
            dib_offset = 28;
        else if (function == 0x0B41)
            dib_offset = 26;
        else if (function == 0x0940)
            dib_offset = 22;
        // size > dib_offset + 40 guarantees that a full 40-byte header follows. The view runs to
        // the record's end.
        if (dib_offset != 0 && size > dib_offset + 40) {
            ++bitmaps;
            found = data.substr(at + dib_offset, size - dib_offset);
        }
        at += size;
    }
    // Zero bitmaps, or two or more, both give nothing.
    return bitmaps == 1 ? found : std::nullopt;
}

/// The one bitmap an EMF draws (EMR_STRETCHDIBITS), as a packed DIB.
std::optional<std::string> emf_bitmap(std::string_view data)
{
    std::size_t at = 0;
    std::optional<std::string> found;
    int bitmaps = 0;
    while (at + 8 <= data.size()) {
        const std::uint32_t type = read_u32(data, at);
        const std::size_t size = read_u32(data, at + 4);
        // A record is a 32-bit type followed by a 32-bit byte size that must be a multiple of 4.
        // Any bad size stops the scan.
        if (size < 8 || size % 4 != 0 || at + size > data.size())
            break;
        if (type == 81 && size >= 80) {
            const std::string_view record = data.substr(at, size);
            // The four fields at offsets 48-60 place the header and the bits relative to the
            // record's start.
            const std::size_t header_offset = read_u32(record, 48);
            const std::size_t header_size = read_u32(record, 52);
            const std::size_t bits_offset = read_u32(record, 56);
            const std::size_t bits_size = read_u32(record, 60);
            // Each range is checked by subtraction, so offset plus size cannot overflow. Ranges
            // outside the record do not count as bitmaps.
            if (header_offset <= size && header_size <= size - header_offset && bits_offset <= size &&
                bits_size <= size - bits_offset) {
                ++bitmaps;
                // Header and bits are joined so that decode_dib sees one contiguous packed DIB
                // even when the record separates them.
                found = std::string(record.substr(header_offset, header_size)) +
                        std::string(record.substr(bits_offset, bits_size));
            }
        }
        // A record of type 14 stops the walk, but only after it has passed the size checks.
        if (type == 14)
            break;
        at += size;
    }
    return bitmaps == 1 ? found : std::nullopt;
}

} // namespace

// Reads a header of at least 40 bytes: width at offset 4, height at 8, bit count at 14,
// compression at 16, colours used at 32. Only uncompressed data is accepted. A negative height
// means top-down rows; INT32_MIN is refused because it cannot be negated.
std::optional<DecodedPicture> decode_dib(std::string_view dib)
{
    if (dib.size() < 40)
        return std::nullopt;
    const std::uint32_t header_size = read_u32(dib, 0);
    const auto width = static_cast<std::int32_t>(read_u32(dib, 4));
    const auto height = static_cast<std::int32_t>(read_u32(dib, 8));
    const int bits = read_u16(dib, 14);
    const std::uint32_t compression = read_u32(dib, 16);
    const std::uint32_t colours_used = read_u32(dib, 32);
    if (header_size < 40 || header_size > dib.size() || compression != 0 || height == INT32_MIN)
        return std::nullopt;
    // colours_used wins when nonzero; otherwise 1, 4 and 8 bits get 2^bits entries. At 8 bits with
    // colours_used 0 that is 256 entries, or 1024 bytes.
    const std::int64_t palette_entries = bits <= 8 ? (colours_used ? colours_used : (1u << bits)) : 0;
    const std::int64_t palette_bytes = palette_entries * 4;
    // The palette starts wherever the header ends (header_size may exceed 40), and the rows follow
    // it.
    if (palette_entries > 256 || header_size + palette_bytes > static_cast<std::int64_t>(dib.size()))
        return std::nullopt;
    // Rows are padded to 32-bit boundaries: width 10 at 24 bits is 240 bits, and (240 + 31) / 32 *
    // 4 gives 32 bytes.
    const std::size_t stride = static_cast<std::size_t>((std::int64_t{width} * bits + 31) / 32 * 4);
    return decode_rows(dib.substr(header_size + static_cast<std::size_t>(palette_bytes)), width,
                       height < 0 ? -height : height, bits, stride, height < 0,
                       dib.substr(header_size, static_cast<std::size_t>(palette_bytes)));
}

std::optional<DecodedPicture> decode_picture(const Picture& picture)
{
    switch (picture.form) {
    case PictureForm::Png:
        return picture_file::decode_image(picture_file::ImageFormat::Png, picture.data);
    case PictureForm::Jpeg:
        return picture_file::decode_image(picture_file::ImageFormat::Jpeg, picture.data);
    case PictureForm::Dib:
        return decode_dib(picture.data);
    case PictureForm::Wbitmap: {
        // Device bitmaps give their layout in control words. Bits per pixel defaults to 1, and a
        // missing row width gives stride 0, which decode_rows refuses.
        const std::int64_t bits = form_parameter(picture.form_words, "wbmbitspixel").value_or(1);
        const std::int64_t stride = form_parameter(picture.form_words, "wbmwidthbytes").value_or(0);
        // A device bitmap's rows run from the top; a monochrome one has 0 black and 1 white.
        return decode_rows(picture.data, picture.width, picture.height, static_cast<int>(bits),
                           static_cast<std::size_t>(stride), true, std::string_view("\0\0\0\0\xff\xff\xff\0", 8));
    }
    case PictureForm::Wmetafile:
        if (const std::optional<std::string_view> dib = wmf_bitmap(picture.data))
            return decode_dib(*dib);
        return std::nullopt;
    case PictureForm::Emf:
        // An EMF bitmap is assembled into a new string, while a WMF bitmap is a view into
        // picture.data.
        if (const std::optional<std::string> dib = emf_bitmap(picture.data))
            return decode_dib(*dib);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace platform::richedit
