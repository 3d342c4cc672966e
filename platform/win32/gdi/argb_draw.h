#pragma once

// Drawing pixels that carry their own coverage (icons and image cursors) onto a DC. Bitmaps of
// this layer keep no alpha, so such pixels cannot travel through a bitmap and a blit.

#include <cstdint>

#include "platform/win32/gdi/gdi_types.h"

namespace platform::gdi {

/// Premultiplied ARGB rows, top first, `width` x `height` of them.
struct ArgbPixels {
    const std::uint32_t* argb = nullptr;
    int width = 0;
    int height = 0;
};

enum class ArgbDraw {
    Blend,  ///< composited over what the DC shows, by each pixel's alpha
    Colour, ///< the colour alone, fully opaque
    Mask,   ///< black where a pixel is at least half opaque, the rest untouched
};

/// Draws the pixels stretched (nearest sample) over the logical rectangle `x, y, cx, cy`, through
/// the DC's mapping and clip. False with ERROR_INVALID_HANDLE when `hdc` is no DC.
bool draw_argb(HDC hdc, int x, int y, int cx, int cy, const ArgbPixels& pixels, ArgbDraw how);

} // namespace platform::gdi
