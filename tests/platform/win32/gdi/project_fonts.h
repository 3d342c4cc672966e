#pragma once

// Text tests measure with the tests' font configuration, which the test main names in
// FONTCONFIG_FILE. The gdi tests load their own instead, the tests' plus a fixture family, before
// any font is realised.

#include <string>

#include "platform/win32/gdi/font_engine.h"

inline const std::string project_fonts_file = SCRIVLO_GDI_FONTS_CONF;

inline const bool project_fonts_loaded = [] {
    platform::gdi::use_font_config_file(project_fonts_file);
    return true;
}();

inline const std::string liberation_folder = "/usr/share/fonts/truetype/liberation2/";
