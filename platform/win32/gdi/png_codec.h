#pragma once

// PNG files to and from plain pixels, for the clipboard's pictures.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

/// Pixels as 0x00RRGGBB, rows top first.
struct PlainImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

/// A PNG file of an image; empty when it cannot be made.
std::string encode_png(const PlainImage& image);
/// The pixels of a PNG file with transparent parts shown over white; nullopt for a bad file.
std::optional<PlainImage> decode_png(std::string_view png);

} // namespace platform::gdi
