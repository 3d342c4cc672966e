#pragma once

// Picture files to pixels, for every picture the layer draws: files on pages and pictures in rich
// text. The type comes from the bytes, and the pixel size from the header before anything of the
// size is allocated, because the bytes come from outside.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::picture_file {

/// Pictures larger than this are refused before decoding.
inline constexpr std::int64_t k_max_image_pixels = 100'000'000;

/// Whether a picture of this size may be decoded.
bool within_pixel_cap(std::int64_t width, std::int64_t height);

/// Decoded pixels, row by row from the top, as premultiplied ARGB in native 32-bit words (the
/// layout of a Cairo ARGB32 image).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

enum class ImageFormat { Png, Jpeg, Gif, Bmp, Tiff, Ico };

/// The format the bytes start with; nothing for any other bytes (metafiles included).
std::optional<ImageFormat> sniff_image_format(std::string_view bytes);

struct ImageSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

/// The pixel size the header of `bytes` states for `format`; nothing when it cannot be read.
std::optional<ImageSize> image_header_size(ImageFormat format, std::string_view bytes);

/// The pixels of a file of `format` through the gdk-pixbuf loader of exactly that type. Nothing
/// when the header states no size, a size over the cap, or the bytes do not decode.
std::optional<DecodedImage> decode_image(ImageFormat format, std::string_view bytes);

} // namespace platform::picture_file
