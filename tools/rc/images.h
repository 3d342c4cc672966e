#pragma once

// BITMAP, CURSOR and ICON resources from PNG files.
//
// A bitmap becomes a packed DIB: BITMAPINFOHEADER, 24 bits per pixel, rows bottom-up, each padded
// to 4 bytes. It must be fully opaque: transparency in bitmaps is a key colour, RGB(128, 0, 128),
// which is kept as it is.
//
// A cursor or icon becomes the layer's own layout: width, height, hotspot x and hotspot y as
// little-endian DWORDs, then the rows top-down as 32-bit little-endian premultiplied ARGB values
// (the layout image surfaces use). The hotspot comes from a PNG text chunk "hotspot" = "x,y" and
// is 0,0 without one.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/diagnostics.h"

namespace rc {

std::vector<std::uint8_t> bitmap_from_png(const std::string& path, const Location& where);
std::vector<std::uint8_t> cursor_from_png(const std::string& path, const Location& where);

} // namespace rc
