#pragma once

// Text tests measure with the project's font configuration, loaded before any font is realised.
// A test binary may name its own configuration (the project's plus fixture faces).

#include <string>

#include "platform/win32/gdi/font_engine.h"

#ifdef SCRIVLO_TEST_FONTS_CONF
inline const std::string project_fonts_file = SCRIVLO_TEST_FONTS_CONF;
#else
inline const std::string project_fonts_file = SCRIVLO_SOURCE_DIR "/resources/fonts.conf";
#endif

inline const bool project_fonts_loaded = [] {
    platform::gdi::use_font_config_file(project_fonts_file);
    return true;
}();

inline const std::string liberation_folder = "/usr/share/fonts/truetype/liberation2/";
