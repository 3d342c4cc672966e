#pragma once

// Text tests measure with the project's font configuration, loaded before any font is realised.

#include <string>

#include "platform/win32/gdi/font_engine.h"

inline const bool project_fonts_loaded = [] {
    platform::gdi::use_font_config_file(SCRIVLO_SOURCE_DIR "/resources/fonts.conf");
    return true;
}();

inline const std::string liberation_folder = "/usr/share/fonts/truetype/liberation2/";
