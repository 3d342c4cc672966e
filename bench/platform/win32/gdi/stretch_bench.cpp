// The halftone stretch of the bars' icon strips: the program's three composite strips of 32-pixel
// icons side by side, averaged down to the bars' cell heights of 16 and 20 pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/gdi/gdi.h"
#include "platform/win32/gdi/png_codec.h"

namespace {

// The strips are joined in this order, left to right.
const char* const k_strips[] = {
    SCRIVLO_SOURCE_DIR "/resources/images/icons_light_1.png",
    SCRIVLO_SOURCE_DIR "/resources/images/icons_light_2.png",
    SCRIVLO_SOURCE_DIR "/resources/images/icons_light_3.png",
};

platform::gdi::PlainImage load_png(const char* path)
{
    // A file that is missing or unreadable yields an empty string, which decode_png rejects, so
    // the benchmark throws instead of measuring a blank strip.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    auto image = platform::gdi::decode_png(bytes);
    if (!image)
        throw std::runtime_error(std::string("cannot read ") + path);
    return *image;
}

/// A memory DC over a bitmap of its own.
class Canvas {
public:
    Canvas(int width, int height)
        : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(CreateCompatibleBitmap(m_dc, width, height))
    {
        // The old bitmap is kept because a bitmap cannot be deleted while it is selected into a
        // DC.
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Canvas()
    {
        // The original object goes back in first, so the bitmap is no longer selected when it is
        // deleted.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old = nullptr;
};

/// The strips joined left to right into one bitmap, as the bars load them.
class JoinedStrip {
public:
    JoinedStrip()
    {
        std::vector<platform::gdi::PlainImage> parts;
        for (const char* path : k_strips) {
            parts.push_back(load_png(path));
            width += parts.back().width;
        }
        // The first strip's height is taken for all of them.
        height = parts.front().height;
        canvas = std::make_unique<Canvas>(width, height);
        int left = 0;
        for (const auto& part : parts) {
            BITMAPINFO info {};
            info.bmiHeader.biSize = sizeof info.bmiHeader;
            info.bmiHeader.biWidth = part.width;
            // A negative height makes the DIB top-down, so pixel row 0 lands at y 0.
            info.bmiHeader.biHeight = -part.height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            // Each part is copied one to one, at the x where the previous parts end.
            StretchDIBits(canvas->dc(), left, 0, part.width, part.height, 0, 0, part.width, part.height,
                          part.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
            left += part.width;
        }
    }

    int width = 0;
    int height = 0;
    std::unique_ptr<Canvas> canvas;
};

void BM_HalftoneIconStrip(benchmark::State& state)
{
    // The static strip is built once, on the first call, and both cell sizes share it, so loading
    // and joining are never timed.
    static const JoinedStrip strip;
    const int cell = int(state.range(0));
    // The width keeps the aspect ratio with integer division. For example, a 960x32 strip at cell
    // 16 becomes 480 pixels wide.
    const int width = strip.width * cell / strip.height;
    Canvas target(width, cell);
    // HALFTONE averages the source pixels instead of dropping rows and columns.
    SetStretchBltMode(target.dc(), HALFTONE);
    for (auto _ : state)
        benchmark::DoNotOptimize(StretchBlt(target.dc(), 0, 0, width, cell, strip.canvas->dc(), 0, 0, strip.width,
                                            strip.height, SRCCOPY));
    state.SetLabel(std::to_string(strip.width) + "x" + std::to_string(strip.height) + " to " + std::to_string(width)
                   + "x" + std::to_string(cell));
}
// One run for each cell height the bars use.
BENCHMARK(BM_HalftoneIconStrip)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
