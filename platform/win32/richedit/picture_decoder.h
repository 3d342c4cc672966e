#pragma once

#include <optional>

#include "platform/picture_file/image_decoder.h"
#include "platform/win32/richedit/text_formats.h"

namespace platform::richedit {

/// Decoded pixels, row by row from the top, as premultiplied ARGB.
using DecodedPicture = picture_file::DecodedImage;

/// Decodes a picture for drawing: PNG and JPEG through the layer's image decoder,
/// device-independent and device-dependent bitmaps by our own code, and metafiles when they only
/// draw one bitmap. Nothing (draw a box) for anything else, anything that fails to
/// decode and anything over the pixel cap.
std::optional<DecodedPicture> decode_picture(const Picture& picture);

/// A packed DIB: BITMAPINFOHEADER, colour table and rows of 1, 4, 8, 24 or 32 bits per pixel.
std::optional<DecodedPicture> decode_dib(std::string_view dib);

} // namespace platform::richedit
