/*
 * Checks the picture decoder on hand-built inputs: packed DIBs at each depth it accepts, PNG and
 * JPEG bytes produced by oracle scripts, and WMF and EMF data holding one stretched DIB. Each
 * input goes through decode_dib or decode_picture. The result is a pixel vector of 0xAARRGGBB
 * values, top row first. Refused input must give an empty optional. Other tests check the twip
 * arithmetic of picture_display_size, and the goal size and RTF form words that
 * picture_from_packed_dib sets for a pasted bitmap. The last test requires every picture in the
 * RTF corpus to decode at the width and height the RTF reader stored for it.
 */
#include <gtest/gtest.h>

#include "platform/win32/richedit/picture_decoder.h"
#include "platform/win32/richedit/pictures.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"
#include "tests/support/oracle.h"

namespace {
namespace picture_decoder_test {
using namespace platform::richedit;
using namespace richedit_test;

namespace {

// Appends the value little-endian, low byte first, as DIB, WMF and EMF fields are stored; 40
// becomes 0x28 0 0 0.
void put_u32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void put_u16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// Builds a 40-byte BITMAPINFOHEADER: size 40, width, height (negative for top-down rows), one
// plane and the bit depth. Then come BI_RGB compression and zero image size, the horizontal and
// vertical pixels per metre at offsets 24 and 28 (left zero), and the colour count, which says how
// many palette entries follow.
std::string dib_header(std::int32_t width, std::int32_t height, int bits, std::uint32_t colours = 0)
{
    std::string header;
    put_u32(header, 40);
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    put_u16(header, 1);
    put_u16(header, static_cast<std::uint16_t>(bits));
    put_u32(header, 0);
    put_u32(header, 0);
    put_u32(header, 0);
    put_u32(header, 0);
    put_u32(header, colours);
    put_u32(header, 0);
    return header;
}

// Turns hex output, two digits per byte, back into bytes; a last lone character, such as a
// trailing newline, is left out because the loop needs a full pair.
std::string unhex(std::string_view hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Pixels as the decoder reports them: alpha in the top byte, then red, green and blue.
constexpr std::uint32_t k_red = 0xFFFF0000, k_green = 0xFF00FF00, k_blue = 0xFF0000FF, k_white = 0xFFFFFFFF,
                        k_black = 0xFF000000;

/// A 2 x 2 picture, top row red green, bottom row blue white, as a 24-bit bottom-up DIB.
const std::string k_two_by_two = dib_header(2, 2, 24) + std::string("\xff\0\0\xff\xff\xff\0\0", 8) +
                                 std::string("\0\0\xff\0\xff\0\0\0", 8);

} // namespace

TEST(PictureDecoderTest, DecodesDibs)
{
    // A colour table of four 4-byte entries, matching the colour count 4 passed to dib_header; the
    // 1-bit case takes only the first two, with count 2.
    const std::string palette("\0\0\0\0\xff\xff\xff\0\0\0\xff\0\xff\0\0\0", 16);
    struct Case {
        const char* name;
        std::string dib;
        std::vector<std::uint32_t> expected;
    };
    // A 24-bit row of two pixels takes 6 bytes and is padded to 8, the 4-byte row alignment of
    // DIBs. Bottom-up data stores the bottom row first, so the top-down case gives the same pixels
    // from swapped rows and a height of -2. The 32-bit case expects alpha 0xFF over bytes read
    // blue first. Paletted rows hold indices, high bits first: the 4-bit bytes 0x21 0x30 give
    // indices 2, 1, 3, and the 1-bit bytes 0xA0 0x80 give 1,0,1,0,0,0,0,0,1 for nine pixels.
    const Case cases[] = {
        {"24 bits bottom-up", k_two_by_two, {k_red, k_green, k_blue, k_white}},
        {"24 bits top-down",
         dib_header(2, -2, 24) + std::string("\0\0\xff\0\xff\0\0\0", 8) + std::string("\xff\0\0\xff\xff\xff\0\0", 8),
         {k_red, k_green, k_blue, k_white}},
        {"32 bits", dib_header(1, 1, 32) + std::string("\x01\x02\x03\0", 4), {0xFF030201}},
        {"8 bits with palette", dib_header(3, 1, 8, 4) + palette + std::string("\x02\x03\x01\0", 4),
         {k_red, k_blue, k_white}},
        {"4 bits", dib_header(3, 1, 4, 4) + palette + std::string("\x21\x30\0\0", 4), {k_red, k_white, k_blue}},
        {"1 bit", dib_header(9, 1, 1, 2) + palette.substr(0, 8) + std::string("\xA0\x80\0\0", 4),
         {k_white, k_black, k_white, k_black, k_black, k_black, k_black, k_black, k_white}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DecodedPicture> decoded = decode_dib(c.dib);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixels, c.expected);
    }
    // One byte short of the last row: the whole picture is refused, not decoded in part.
    EXPECT_FALSE(decode_dib(k_two_by_two.substr(0, k_two_by_two.size() - 1)));
    // A 20000 x 20000 header with no pixel bytes behind it is refused.
    EXPECT_FALSE(decode_dib(dib_header(20000, 20000, 24)));
    // At 16 bits a 2 x 2 picture needs two 4-byte rows, 8 bytes, so the 16 given are enough and
    // only the depth sets this case apart from the accepted ones.
    EXPECT_FALSE(decode_dib(dib_header(2, 2, 16) + std::string(16, '\0')));
}

TEST(PictureDecoderTest, DecodesPngAndJpegThroughTheirLoaders)
{
    Picture png;
    png.form = PictureForm::Png;
    // The arguments read as width, height and one RRGGBBAA value per pixel, which the expected
    // pixels bear out: 00ff00ff comes back as opaque green.
    png.data = unhex(test_support::oracle_output("make_png.py", {"2", "1", "ff000080", "00ff00ff"}));
    const std::optional<DecodedPicture> decoded = decode_picture(png);
    ASSERT_TRUE(decoded);
    // Half-transparent red comes back with alpha 0x80 and red scaled by it, 0xFF to 0x80, so the
    // pixels are premultiplied.
    EXPECT_EQ(decoded->pixels, (std::vector<std::uint32_t>{0x80800000, k_green}));

    Picture wrong_type = png;
    wrong_type.form = PictureForm::Jpeg;
    EXPECT_FALSE(decode_picture(wrong_type)) << "no sniffing: PNG bytes under \\jpegblip do not decode";

    Picture huge = png;
    huge.data = unhex(test_support::oracle_output("make_png.py", {"1", "1", "000000ff"}));
    // Bytes 16 to 23 are the width and height of the IHDR chunk, big-endian after the 8-byte
    // signature and the chunk's length and type; 0x4E20 is 20000, so a 1 x 1 picture now claims
    // 20000 x 20000.
    huge.data.replace(16, 8, std::string("\0\0\x4e\x20\0\0\x4e\x20", 8));
    EXPECT_FALSE(decode_picture(huge));
    // Cut in half, the PNG stream ends early and the decode fails.
    png.data.resize(png.data.size() / 2);
    EXPECT_FALSE(decode_picture(png));
}

TEST(PictureDecoderTest, ShowsTheOneBitmapOfAMetafile)
{
    std::string wmf;
    // An 18-byte WMF header: memory type 1, a header of 9 words, version 0x0300, then file size,
    // object count and largest record, left zero and still accepted.
    put_u16(wmf, 1);
    put_u16(wmf, 9);
    put_u16(wmf, 0x0300);
    put_u32(wmf, 0);
    put_u16(wmf, 0);
    put_u32(wmf, 0);
    put_u16(wmf, 0);
    std::string stretch;
    // A META_STRETCHDIB record (0x0F43). Its size counts 16-bit words: 28 bytes of size, function
    // and 22 parameter bytes, plus the 56-byte DIB, so (28 + 56) / 2 = 42.
    put_u32(stretch, static_cast<std::uint32_t>((28 + k_two_by_two.size()) / 2));
    put_u16(stretch, 0x0F43);
    stretch += std::string(22, '\0') + k_two_by_two;
    std::string end;
    // The closing record: three words with function 0.
    put_u32(end, 3);
    put_u16(end, 0);
    Picture metafile;
    metafile.form = PictureForm::Wmetafile;
    metafile.data = wmf + stretch + end;
    const std::optional<DecodedPicture> decoded = decode_picture(metafile);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, (std::vector<std::uint32_t>{k_red, k_green, k_blue, k_white}));
    metafile.data = wmf + stretch + stretch + end;
    EXPECT_FALSE(decode_picture(metafile)) << "two bitmaps show as a box";

    // An EMR_STRETCHDIBITS record (type 81) standing alone. It has 8 bytes of type and size and 40
    // zero bytes for bounds and coordinates. The header offset is 80 with 40 bytes, and the bits
    // offset is 120 with 16 bytes. Sixteen more zero bytes bring the DIB to offset 80.
    std::string record;
    put_u32(record, 81);
    put_u32(record, static_cast<std::uint32_t>(80 + k_two_by_two.size()));
    record += std::string(40, '\0');
    put_u32(record, 80);
    put_u32(record, 40);
    put_u32(record, 120);
    put_u32(record, static_cast<std::uint32_t>(k_two_by_two.size() - 40));
    record += std::string(16, '\0') + k_two_by_two;
    Picture emf;
    emf.form = PictureForm::Emf;
    emf.data = record;
    const std::optional<DecodedPicture> from_emf = decode_picture(emf);
    ASSERT_TRUE(from_emf);
    // The same DIB reached through EMF decodes to the same pixels as through WMF.
    EXPECT_EQ(from_emf->pixels, decoded->pixels);
    // 100 bytes end inside the DIB header at offset 80, so the record's offsets point past the
    // data.
    emf.data.resize(100);
    EXPECT_FALSE(decode_picture(emf));
}

TEST(PictureDecoderTest, ShowsPicturesAtGoalOrNaturalSizeScaled)
{
    struct Case {
        PictureForm form;
        LONG width, height, goal_width, goal_height, scale_x, scale_y;
        LONG expected_width, expected_height;
    };
    // Natural sizes are pixels at 15 twips each, so 100 x 50 gives 1500 x 750. A goal size takes
    // the place of the natural one, and the percent scales apply on top: 3000 at 50% is 1500 and
    // 1000 at 200% is 2000. A metafile's size counts 2540 units per 1440 twips, and a picture with
    // no size still shows as 1 x 1.
    const Case cases[] = {
        {PictureForm::Dib, 100, 50, 0, 0, 100, 100, 1500, 750},
        {PictureForm::Png, 100, 50, 3000, 1000, 50, 200, 1500, 2000},
        {PictureForm::Wmetafile, 2540, 1270, 0, 0, 100, 100, 1440, 720},
        {PictureForm::Jpeg, 0, 0, 0, 0, 100, 100, 1, 1},
    };
    for (const Case& c : cases) {
        Picture picture;
        picture.form = c.form;
        picture.width = c.width;
        picture.height = c.height;
        picture.goal_width = c.goal_width;
        picture.goal_height = c.goal_height;
        picture.scale_x = c.scale_x;
        picture.scale_y = c.scale_y;
        const SIZE size = picture_display_size(picture);
        EXPECT_EQ(size.cx, c.expected_width);
        EXPECT_EQ(size.cy, c.expected_height);
    }
}

TEST(PictureDecoderTest, PastesBitmapsAtTheirResolution)
{
    struct Case {
        std::uint32_t pixels_per_metre;
        LONG goal;
    };
    // Pixels per metre set the goal in twips for the 2-pixel sides. With 0 it falls back to 15
    // twips per pixel. 3780, about 96 per inch, gives 2 x 15 = 30, and 7559, about twice as dense,
    // gives 15.
    for (const Case c : {Case{0, 30}, Case{3780, 30}, Case{7559, 15}}) {
        SCOPED_TRACE(c.pixels_per_metre);
        std::string dib = k_two_by_two;
        // Offsets 24 and 28 are the header's horizontal and vertical pixels per metre, written in
        // host byte order.
        dib.replace(24, 4, std::string(reinterpret_cast<const char*>(&c.pixels_per_metre), 4));
        dib.replace(28, 4, std::string(reinterpret_cast<const char*>(&c.pixels_per_metre), 4));
        const std::optional<Picture> picture = picture_from_packed_dib(dib);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->goal_width, c.goal);
        EXPECT_EQ(picture->goal_height, c.goal);
        // The pixel bytes after the 40-byte header pass through unchanged.
        EXPECT_EQ(picture->data.substr(40), k_two_by_two.substr(40));
        // The RTF words for the bitmap: 24 bits, one plane, and 8 bytes per row, 2 pixels of 3
        // bytes padded to 4-byte alignment.
        EXPECT_EQ(picture->form_words, "\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes8");
    }
    const std::string paletted = dib_header(3, 1, 8, 4) + std::string("\0\0\0\0\xff\xff\xff\0\0\0\xff\0\xff\0\0\0", 16) +
                                 std::string("\x02\x03\x01\0", 4);
    const std::optional<Picture> converted = picture_from_packed_dib(paletted);
    ASSERT_TRUE(converted);
    // Whatever form the paletted 8-bit input is stored in, it decodes to the palette's colours.
    EXPECT_EQ(decode_picture(*converted)->pixels, (std::vector<std::uint32_t>{k_red, k_blue, k_white}));
    // Seven bytes cannot hold a 40-byte header.
    EXPECT_FALSE(picture_from_packed_dib("garbage"));
}

TEST(PictureDecoderTest, DecodesEveryCorpusPictureAtItsSize)
{
    int pictures = 0;
    for (const std::string& name : corpus_files()) {
        const DocumentContent content = read_rtf(read_fixture(name), CharacterFormat{});
        for (const Paragraph& paragraph : content.paragraphs) {
            for (const auto& run : paragraph.runs) {
                // Only runs carrying an object read as a picture are checked; objects with a kept
                // group are skipped.
                if (!run.object || !run.object->kept_group.empty())
                    continue;
                const Picture& picture = run.object->picture;
                SCOPED_TRACE(name + " " + picture.form_words);
                const std::optional<DecodedPicture> decoded = decode_picture(picture);
                ASSERT_TRUE(decoded);
                ++pictures;
                // JPEG sizes are checked against the jpeg_size.py oracle, fed the bytes as
                // lowercase hex; other forms must decode at the width and height the reader
                // stored.
                if (picture.form == PictureForm::Jpeg) {
                    std::string hex;
                    for (const char c : picture.data)
                        hex += "0123456789abcdef"[(static_cast<unsigned char>(c) >> 4)],
                            hex += "0123456789abcdef"[static_cast<unsigned char>(c) & 15];
                    EXPECT_EQ(test_support::oracle_output("jpeg_size.py", {}, hex),
                              std::to_string(decoded->width) + " " + std::to_string(decoded->height) + "\n");
                } else {
                    EXPECT_EQ(decoded->width, picture.width);
                    EXPECT_EQ(decoded->height, picture.height);
                }
            }
        }
    }
    // Without this a corpus in which no picture was found would pass the loop vacuously.
    EXPECT_GT(pictures, 10);
}

} // namespace picture_decoder_test
} // namespace
