/*
 * Converts PNG files into BITMAP and CURSOR resource bytes. read_png decodes any PNG through
 * libpng's simplified API into packed, top-down, straight 8-bit RGBA. bitmap_from_png rejects any
 * pixel that is not fully opaque and writes a 40-byte header followed by bottom-up BGR rows.
 * cursor_from_png reads the file a second time to find the hotspot chunk, then writes
 * premultiplied ARGB. Each failure is thrown as a CompileError at the script location that named
 * the file.
 */
#include "tools/rc/images.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include <png.h>

namespace rc {
namespace {

/// Straight (not premultiplied) 8-bit RGBA, top-down.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

RgbaImage read_png(const std::string& path, const Location& where)
{
    // The simplified API needs a zeroed png_image with its version set before
    // png_image_begin_read_from_file.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw CompileError(where, path + ": " + image.message);
    // Setting the format after the header is read makes libpng convert palette, grey and 16-bit
    // images to 8-bit RGBA during finish_read.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage rgba;
    rgba.width = image.width;
    rgba.height = image.height;
    // For RGBA this is width × height × 4 bytes; for example, a 3×2 image needs 24 bytes.
    rgba.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 tells libpng to pack rows with no gap, which is the layout that both
    // writers index.
    if (!png_image_finish_read(&image, nullptr, rgba.pixels.data(), 0, nullptr)) {
        // The message is copied before png_image_free so that it is still available for the thrown
        // error.
        const std::string message = image.message;
        png_image_free(&image);
        throw CompileError(where, path + ": " + message);
    }
    return rgba;
}

// PNG chunk lengths are big-endian; for example, bytes 00 00 00 0D give 13.
std::uint32_t big_endian(const std::string& bytes, std::size_t pos)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[pos + i]);
    return value;
}

/// The "hotspot" text chunk ("x,y"), read from the chunk list directly; libpng's reader has
/// already checked the file.
std::pair<std::uint32_t, std::uint32_t> hotspot(const std::string& path, const RgbaImage& image,
                                                const Location& where)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The walk starts at 8 to skip the PNG signature. Each chunk is a 4-byte length, a 4-byte
    // type, its data and a 4-byte CRC, which is where the 12 comes from.
    for (std::size_t pos = 8; pos + 12 <= bytes.size();) {
        const std::uint32_t length = big_endian(bytes, pos);
        // No subtraction here can underflow, because the loop guarantees pos + 12 ≤ size. A length
        // that runs past the end of the file stops the walk.
        if (length > bytes.size() - pos - 12)
            break;
        const std::string type = bytes.substr(pos + 4, 4);
        const std::string data = bytes.substr(pos + 8, length);
        pos += 12 + length;
        // A tEXt chunk holds the keyword, a NUL and then the text, so the keyword must be matched
        // together with its NUL.
        if (type != "tEXt" || data.rfind(std::string("hotspot\0", 8), 0) != 0)
            continue;
        const std::string value = data.substr(8);
        unsigned x = 0;
        unsigned y = 0;
        char end = 0;
        // The trailing %c catches extra text: "3,4" gives 2 conversions and is accepted, while
        // "3,4x" gives 3 and is rejected. The hotspot must also satisfy x < width and y < height.
        if (std::sscanf(value.c_str(), "%u,%u%c", &x, &y, &end) != 2 || x >= image.width || y >= image.height)
            throw CompileError(where, path + ": hotspot \"" + value + "\" is not \"x,y\" inside the image");
        return {x, y};
    }
    // Only the first hotspot chunk is used; an image without one gets 0,0.
    return {0, 0};
}

// Values are written little-endian: 0x1234 becomes 34 12.
void put_word(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_dword(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put_word(out, static_cast<std::uint16_t>(value));
    put_word(out, static_cast<std::uint16_t>(value >> 16));
}

std::uint8_t premultiply(std::uint8_t channel, std::uint8_t alpha)
{
    // The product is computed as int, and the +127 rounds to nearest. For example, 255 at alpha
    // 128 gives 32767 / 255 = 128, and alpha 0 zeroes every channel.
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

} // namespace

std::vector<std::uint8_t> bitmap_from_png(const std::string& path, const Location& where)
{
    const RgbaImage image = read_png(path, where);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            // Translucent pixels are rejected because a 24-bit DIB has nowhere to store alpha.
            if (image.pixels[(y * image.width + x) * 4 + 3] != 255)
                throw CompileError(where, path + ": a bitmap must be opaque; pixel (" + std::to_string(x) + ", " +
                                              std::to_string(y) + ") is translucent");
        }
    }
    // Each row is rounded up to a multiple of 4 bytes; for example, width 5 gives 15 bytes, and 18
    // & ~3 = 16.
    const std::uint32_t stride = (image.width * 3 + 3) & ~3u;
    std::vector<std::uint8_t> dib;
    put_dword(dib, 40);                                      // biSize
    put_dword(dib, image.width);                             // biWidth
    put_dword(dib, image.height);                            // biHeight > 0: bottom-up
    put_word(dib, 1);                                        // biPlanes
    put_word(dib, 24);                                       // biBitCount
    put_dword(dib, 0);                                       // biCompression = BI_RGB
    put_dword(dib, stride * image.height);                   // biSizeImage
    put_dword(dib, 0);                                       // biXPelsPerMeter
    put_dword(dib, 0);                                       // biYPelsPerMeter
    put_dword(dib, 0);                                       // biClrUsed
    put_dword(dib, 0);                                       // biClrImportant
    // row-- > 0 visits rows height−1 down to 0, so the bottom image row is written first, as a
    // positive biHeight requires.
    for (std::uint32_t row = image.height; row-- > 0;) {
        const std::uint8_t* source = image.pixels.data() + static_cast<std::size_t>(row) * image.width * 4;
        for (std::uint32_t x = 0; x < image.width; ++x, source += 4) {
            // DIB pixels are stored blue, green, red.
            dib.push_back(source[2]);
            dib.push_back(source[1]);
            dib.push_back(source[0]);
        }
        for (std::uint32_t pad = image.width * 3; pad < stride; ++pad)
            dib.push_back(0);
    }
    return dib;
}

std::vector<std::uint8_t> cursor_from_png(const std::string& path, const Location& where)
{
    const RgbaImage image = read_png(path, where);
    const auto [hot_x, hot_y] = hotspot(path, image, where);
    std::vector<std::uint8_t> out;
    put_dword(out, image.width);
    put_dword(out, image.height);
    put_dword(out, hot_x);
    put_dword(out, hot_y);
    // Pixels are taken in decode order, which is top-down and unpadded.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        const std::uint8_t alpha = image.pixels[i + 3];
        // Written little-endian, each value lands in memory as B, G, R, A.
        const std::uint32_t argb = std::uint32_t{alpha} << 24 |
                                   std::uint32_t{premultiply(image.pixels[i], alpha)} << 16 |
                                   std::uint32_t{premultiply(image.pixels[i + 1], alpha)} << 8 |
                                   premultiply(image.pixels[i + 2], alpha);
        put_dword(out, argb);
    }
    return out;
}

} // namespace rc
