/*
 * Tests CImage loading and drawing, using real files that ImageMagick's convert writes into a
 * temporary directory. It covers several formats and checks that each loads as a 2 x 2, 32-bpp
 * top-down image with a negative pitch. Transparent pixels are flattened onto white, and files
 * that are not small regular pictures are refused. Loading checks whether a file has changed, and
 * each loaded CImage keeps its own pixels when another image of the same file is changed through
 * its bits or through a DC. pixel_at reads the BGRA bytes directly.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/mfc/image.h"
#include "tests/platform/mfc/memory_canvas.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace image_test {
namespace {

/// Runs ImageMagick's convert; the last argument is the file it writes.
void convert(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{"convert"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const test_support::ToolResult made = test_support::run_tool(argv);
    // Shows convert's error output when it fails, so that a missing or broken tool does not look
    // like a CImage fault.
    ASSERT_EQ(made.exit_status, 0) << made.err;
}

/// A 2 × 2 picture: red, green / blue, yellow.
void four_colours(const std::string& path)
{
    // Two +append groups build the rows, and -append stacks them. lime is pure green (0, 255, 0).
    convert({"(", "xc:red", "xc:lime", "+append", ")", "(", "xc:blue", "xc:yellow", "+append", ")", "-append", path});
}

COLORREF pixel_at(const CImage& image, int x, int y)
{
    // A negative pitch still works here: GetBits points at the top row and each further row lies
    // pitch bytes away, so y = 1 with pitch -8 is 8 bytes before row 0.
    const auto* row = static_cast<const unsigned char*>(image.GetBits()) + static_cast<std::ptrdiff_t>(y) * image.GetPitch();
    const unsigned char* pixel = row + x * 4;
    // The bytes are stored blue, green, red, and the fourth byte is skipped.
    return RGB(pixel[2], pixel[1], pixel[0]);
}

// This compares channel by channel within a tolerance, for lossy JPEG and for rounding in blending
// or halftone averaging.
void expect_near(COLORREF actual, COLORREF expected, int tolerance)
{
    EXPECT_NEAR(GetRValue(actual), GetRValue(expected), tolerance) << std::hex << actual;
    EXPECT_NEAR(GetGValue(actual), GetGValue(expected), tolerance) << std::hex << actual;
    EXPECT_NEAR(GetBValue(actual), GetBValue(expected), tolerance) << std::hex << actual;
}

// Indexed [y][x], so the first row is red and green and the second is blue and yellow.
constexpr COLORREF k_quadrants[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 0)}};

} // namespace

TEST(ImageTest, LoadsEachTypeTopRowFirstAndStretchesItIntoQuadrants)
{
    const test_support::TempDir folder;
    // A GIF named .jpg is read as what its bytes are.
    for (const char* name : {"q.png", "q.gif", "q.bmp", "q.tiff", "q.ico", "gif.jpg"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(name);
        // The gif: prefix makes convert write GIF bytes whatever the file's extension is.
        four_colours(std::string(name) == "gif.jpg" ? "gif:" + path : path);
        CImage image;
        ASSERT_EQ(image.Load(path.c_str()), S_OK);
        ASSERT_FALSE(image.IsNull());
        EXPECT_EQ(image.GetWidth(), 2);
        EXPECT_EQ(image.GetHeight(), 2);
        EXPECT_EQ(image.GetBPP(), 32);
        // Two pixels of 4 bytes each with a negative sign, so the image's rows are stored
        // bottom-up in memory.
        EXPECT_EQ(image.GetPitch(), -8);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(pixel_at(image, x, y), k_quadrants[y][x]) << x << "," << y;
        MemoryCanvas canvas(40, 40);
        // The 2 x 2 image is stretched into a 20 x 20 square, so each source pixel covers 10 x 10.
        // x = 0 probes column 14, inside 10 to 19, and x = 1 probes column 24, inside 20 to 29;
        // rows work the same way.
        EXPECT_TRUE(image.StretchBlt(canvas.dc().GetSafeHdc(), CRect(10, 10, 30, 30)));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(canvas.dc().GetPixel(14 + 10 * x, 14 + 10 * y), k_quadrants[y][x]) << x << "," << y;
        EXPECT_EQ(canvas.dc().GetPixel(5, 5), RGB(255, 255, 255));
        image.Destroy();
        EXPECT_TRUE(image.IsNull());
        // After Destroy no bits remain, so pixel_at must not be used on the image.
        EXPECT_EQ(image.GetBits(), nullptr);
    }
}

TEST(ImageTest, JpegAndTransparentPixelsOverWhite)
{
    const test_support::TempDir folder;
    const std::string jpeg = folder.file("flat.jpg");
    convert({"-size", "16x16", "xc:rgb(30,90,200)", jpeg});
    CImage photo;
    ASSERT_EQ(photo.Load(jpeg.c_str()), S_OK);
    // A tolerance of 4 allows for JPEG compression.
    expect_near(pixel_at(photo, 8, 8), RGB(30, 90, 200), 4);

    // Clear, half-covered red and opaque blue.
    const std::string png = folder.file("alpha.png");
    convert({"xc:rgba(0,0,0,0)", "xc:rgba(255,0,0,0.5)", "xc:blue", "+append", png});
    CImage logo;
    ASSERT_EQ(logo.Load(png.c_str()), S_OK);
    EXPECT_EQ(pixel_at(logo, 0, 0), RGB(255, 255, 255));
    // Alpha is flattened onto white at load: half of red (255, 0, 0) and half of white (255, 255,
    // 255) gives (255, 128, 128). The fully clear pixel becomes white.
    expect_near(pixel_at(logo, 1, 0), RGB(255, 128, 128), 2);
    EXPECT_EQ(pixel_at(logo, 2, 0), RGB(0, 0, 255));
    MemoryCanvas canvas(3, 1);
    canvas.dc().FillSolidRect(0, 0, 3, 1, RGB(0, 0, 0));
    EXPECT_TRUE(logo.Draw(canvas.dc().GetSafeHdc(), CRect(0, 0, 3, 1)));
    // Drawing onto black still shows white at the clear pixel, because the image already holds
    // flattened, opaque pixels.
    EXPECT_EQ(canvas.dc().GetPixel(0, 0), RGB(255, 255, 255));
}

TEST(ImageTest, RefusesWhatIsNoSmallRegularPictureFile)
{
    const test_support::TempDir folder;
    const std::string fifo = folder.file("pipe.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Over 64 MiB, though it starts like a PNG: sparse, so the test writes no 65 MiB.
    const std::string png_start("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x02\x08\x06\0\0\0", 29);
    const std::string huge = folder.write("huge.png", png_start);
    // truncate extends the file to 65 MiB with a hole, so the size check sees more than 64 MiB.
    ASSERT_EQ(truncate(huge.c_str(), off_t{65} * 1024 * 1024), 0);
    // 20000 × 20000 in the header; the rest would decode a picture of zeros.
    const std::string claim = folder.write("claim.png", "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x02\0\0\0", 21));
    const std::string wmf = folder.write("logo.wmf", std::string("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x10\x00\x10\x00", 14) + std::string(60, '\0'));
    const std::string text = folder.write("note.png", "not a picture");
    // A FIFO, a character device, a file that is too big, a header that claims too many pixels,
    // the .wmf file, plain text, a missing file and a directory must all give E_FAIL.
    for (const std::string& path : {fifo, std::string("/dev/zero"), huge, claim, wmf, text, folder.file("missing.png"), folder.path()}) {
        SCOPED_TRACE(path);
        CImage image;
        EXPECT_EQ(image.Load(path.c_str()), E_FAIL);
        EXPECT_TRUE(image.IsNull());
        EXPECT_EQ(image.GetWidth(), 0);
        MemoryCanvas canvas(4, 4);
        // A failed load leaves the image empty, so drawing it fails too.
        EXPECT_FALSE(image.StretchBlt(canvas.dc().GetSafeHdc(), CRect(0, 0, 4, 4)));
    }
}

TEST(ImageTest, AChangedFileIsDecodedAgain)
{
    const test_support::TempDir folder;
    const std::string path = folder.file("logo.bmp");
    convert({"xc:red", path});
    CImage first;
    ASSERT_EQ(first.Load(path.c_str()), S_OK);
    EXPECT_EQ(pixel_at(first, 0, 0), RGB(255, 0, 0));
    // The same size in bytes; only the pixels and the modification time differ.
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // A 1 x 1 red BMP and a 1 x 1 blue BMP have the same size, so only the contents and the time
    // tell the two files apart.
    convert({"xc:blue", path});
    // A coarse file-system clock could give the rewrite the old time; the cache must not care.
    const timespec times[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec + 10, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    CImage second;
    ASSERT_EQ(second.Load(path.c_str()), S_OK);
    EXPECT_EQ(pixel_at(second, 0, 0), RGB(0, 0, 255));
    // The first image keeps the red pixels it decoded, although the file on disk is now blue.
    EXPECT_EQ(pixel_at(first, 0, 0), RGB(255, 0, 0));
}

TEST(ImageTest, ImagesOfOneFileKeepTheirPixelsWhenAnotherIsChanged)
{
    const test_support::TempDir folder;
    const std::string path = folder.file("quadrants.png");
    four_colours(path);
    CImage written;
    CImage drawn;
    CImage kept;
    for (CImage* image : {&written, &drawn, &kept})
        ASSERT_EQ(image->Load(path.c_str()), S_OK);
    // Averaged to one pixel, as a page shows a logo much smaller than it is.
    auto shrunk = [](const CImage& image) {
        MemoryCanvas canvas(1, 1);
        canvas.dc().SetStretchBltMode(HALFTONE);
        EXPECT_TRUE(image.StretchBlt(canvas.dc().GetSafeHdc(), CRect(0, 0, 1, 1)));
        return canvas.dc().GetPixel(0, 0);
    };
    const COLORREF average = shrunk(kept);
    // HALFTONE averages the four quadrants: red (255 + 0 + 0 + 255) / 4 is about 128, green (0 +
    // 255 + 0 + 255) / 4 is about 128, and blue (0 + 0 + 255 + 0) / 4 is about 64.
    expect_near(average, RGB(128, 128, 64), 1);

    // Written through its bits: the top-left pixel becomes black.
    auto* top_left = static_cast<unsigned char*>(written.GetBits());
    // GetBits points at the top row, so bytes 0 to 2 are the blue, green and red of pixel (0, 0).
    top_left[0] = top_left[1] = top_left[2] = 0;
    // Drawn on through a DC: all white.
    const HDC dc = CreateCompatibleDC(nullptr);
    // The HBITMAP conversion gives the image's own bitmap, so filling it through the DC changes
    // the pixels of drawn.
    const HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(drawn));
    const RECT all{0, 0, 2, 2};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, old);
    DeleteDC(dc);

    EXPECT_EQ(pixel_at(written, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(pixel_at(written, 1, 0), k_quadrants[0][1]);
    EXPECT_EQ(pixel_at(drawn, 0, 0), RGB(255, 255, 255));
    CImage later;
    // A load after the changes must still see the file's pixels, so no change to written or drawn
    // may reach the other images.
    ASSERT_EQ(later.Load(path.c_str()), S_OK);
    for (const CImage* image : {&kept, &later})
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(pixel_at(*image, x, y), k_quadrants[y][x]) << x << "," << y;
    // The same stretch again: the changed images give their new pixels, the others the old.
    expect_near(shrunk(written), RGB(64, 128, 64), 1);
    EXPECT_EQ(shrunk(drawn), RGB(255, 255, 255));
    EXPECT_EQ(shrunk(kept), average);
    EXPECT_EQ(shrunk(later), average);
}

} // namespace image_test
} // namespace
