#pragma once

// Turns the tokens of a script into binary resources in the layouts the layer reads: DLGTEMPLATEEX
// for DIALOG and DIALOGEX, MENU and MENUEX templates, ACCEL arrays, strings as Windows-1252 bytes
// under their own id, and images as images.h describes.

#include <cstdint>
#include <vector>

#include "tools/rc/source.h"

namespace rc {

inline constexpr std::uint16_t k_type_cursor = 1;
inline constexpr std::uint16_t k_type_bitmap = 2;
inline constexpr std::uint16_t k_type_icon = 3;
inline constexpr std::uint16_t k_type_menu = 4;
inline constexpr std::uint16_t k_type_dialog = 5;
inline constexpr std::uint16_t k_type_string = 6;
inline constexpr std::uint16_t k_type_accelerator = 9;

struct Resource {
    std::uint16_t type = 0;
    std::uint16_t id = 0;
    std::vector<std::uint8_t> data;
    Location where;
};

/// The resources of a script sorted by (type, id); a duplicate (type, id) is an error.
std::vector<Resource> compile(Source& source);

} // namespace rc
