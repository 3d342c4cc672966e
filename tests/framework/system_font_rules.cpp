// The tests of the framework's controls and dialogs were written against fontconfig's own rules,
// under which the dialog faces draw in DejaVu Sans, not against the program's, under which they
// draw in Liberation Sans: their ink positions and whole-colour pixel counts hold for DejaVu Sans's
// advances and stems. They measure under those rules still, over the same font folders as every
// test, before any font is realised.
#include "platform/win32/gdi/font_engine.h"

namespace {

const bool system_font_rules_loaded = [] {
    platform::gdi::use_font_config_file(SCRIVLO_TEST_SYSTEM_FONTS_CONF);
    return true;
}();

} // namespace
