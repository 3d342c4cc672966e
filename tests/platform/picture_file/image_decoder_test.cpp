/*
 * Checks the picture decoder against files that ImageMagick's convert makes: each supported type
 * must be recognised from its bytes alone, measured from its header and decoded into packed pixels
 * whose colour is compared within a tolerance. A second test feeds bytes that are no picture, a
 * PNG header too large to decode and a JPEG without a frame, and expects a refusal in each case.
 * The calls run in a fixed order: sniff_image_format picks the format, and that format is then
 * passed to image_header_size and decode_image.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/picture_file/image_decoder.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace image_decoder_test {
using platform::picture_file::ImageFormat;

namespace {

// Width and height differ, so a decoder that swapped them would fail the size checks.
constexpr int k_width = 3;
constexpr int k_height = 5;

/// A 3 × 5 picture whose pixels are all (200, 40, 10), made by ImageMagick in the file type the
/// extension names.
std::string picture_file(const test_support::TempDir& folder, const std::string& extension)
{
    const std::string path = folder.file("picture." + extension);
    const test_support::ToolResult made = test_support::run_tool(
        {"convert", "-size", std::to_string(k_width) + "x" + std::to_string(k_height), "xc:rgb(200,40,10)", path});
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void; after a failed conversion the file is still read, and the caller's checks
    // fail.
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return test_support::read_file(path);
}

std::string png_header(std::uint32_t width, std::uint32_t height)
{
    // Sixteen bytes: the PNG signature and the start of the IHDR chunk. The explicit length keeps
    // the zero bytes that a C string would stop at.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Each dimension is written big-endian, most significant byte first: 20000 is 0x00004E20 and
    // appends 00 00 4E 20.
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(value >> shift & 0xFF);
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

} // namespace

TEST(ImageDecoderTest, EachFormatIsKnownByItsBytesSizedByItsHeaderAndDecoded)
{
    const test_support::TempDir folder;
    const struct {
        const char* extension;
        ImageFormat format;
    } rows[] = {
        {"png", ImageFormat::Png}, {"jpg", ImageFormat::Jpeg}, {"gif", ImageFormat::Gif},
        {"bmp", ImageFormat::Bmp}, {"tiff", ImageFormat::Tiff}, {"ico", ImageFormat::Ico},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.extension);
        const std::string bytes = picture_file(folder, row.extension);
        ASSERT_EQ(platform::picture_file::sniff_image_format(bytes), row.format);
        const auto size = platform::picture_file::image_header_size(row.format, bytes);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, k_width);
        EXPECT_EQ(size->height, k_height);
        const auto image = platform::picture_file::decode_image(row.format, bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, k_width);
        EXPECT_EQ(image->height, k_height);
        // The picture is one colour, so any of its 15 pixels will do. The shifts below read each
        // pixel with alpha in the top byte, then red, green and blue.
        const std::uint32_t pixel = image->pixels[7];
        EXPECT_EQ(pixel >> 24, 0xFFu);
        // A tolerance of 4 per channel leaves room for lossy coding such as JPEG's.
        EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), 200, 4);
        EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), 40, 4);
        EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 10, 4);
        // The bytes decide, not what the caller thinks they are.
        const ImageFormat other = row.format == ImageFormat::Png ? ImageFormat::Gif : ImageFormat::Png;
        EXPECT_FALSE(platform::picture_file::decode_image(other, bytes));
    }
}

TEST(ImageDecoderTest, RefusesWhatIsNoPictureOrTooLargeBeforeDecoding)
{
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"placeable metafile", std::string("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x10\x00\x10\x00", 14) + std::string(40, '\0')},
        {"enhanced metafile", std::string("\x01\0\0\0\x6c\0\0\0", 8) + std::string(100, '\0')},
        {"text", "just some words"},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Bytes of formats the decoder does not handle, plain text and empty input must all give
        // no format rather than a guess.
        EXPECT_FALSE(platform::picture_file::sniff_image_format(row.bytes));
    }
    // 20000 × 20000 is 400 megapixels: refused by the header alone, so no IDAT is needed.
    EXPECT_FALSE(platform::picture_file::decode_image(ImageFormat::Png, png_header(20000, 20000)));
    // The size query reads only the header, so it still answers for the picture that decode_image
    // refused.
    const auto wide = platform::picture_file::image_header_size(ImageFormat::Png, png_header(20000, 20000));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, 20000);
    // A JPEG whose scan starts before any frame states no size.
    EXPECT_FALSE(platform::picture_file::image_header_size(ImageFormat::Jpeg, std::string("\xFF\xD8\xFF\xDA\0\x08\0\0\0\0\0\0", 12)));
}

} // namespace image_decoder_test
} // namespace
