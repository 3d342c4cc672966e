#pragma once

#include <optional>
#include <string_view>

#include "platform/picture_file/image_decoder.h"
#include "platform/win32/richedit/text_formats.h"

namespace platform::richedit {

/// Pictures larger than this are refused before decoding and never built from pasted bitmaps.
inline constexpr std::int64_t k_max_picture_pixels = picture_file::k_max_image_pixels;

/// The size a picture shows at, in twips: its goal size, or for a bitmap without one 15 twips per
/// pixel (96 dpi) and for a metafile its \picw/\pich in hundredths of a millimetre; then scaled.
SIZE picture_display_size(const Picture& picture);

/// A new picture in the form Windows rich-edit controls read: \dibitmap0 with a BITMAPINFOHEADER
/// and 24-bit rows. `rows` are bottom-up BGR rows, each padded to a multiple of 4 bytes (what
/// GetDIBits gives). The goal size is in twips. Nothing when the sizes do not fit the rows.
std::optional<Picture> make_dib_picture(LONG width, LONG height, std::string_view rows, LONG goal_width,
                                        LONG goal_height);

/// A pasted bitmap (a packed DIB as CF_DIB holds it) as a new picture at its own resolution, or
/// 96 dpi when it states none. Nothing when it cannot be decoded or is over the pixel cap.
std::optional<Picture> picture_from_packed_dib(std::string_view dib);

} // namespace platform::richedit
