#include "platform/win32/richedit/run_font.h"

#include <algorithm>
#include <cstring>

namespace platform::richedit {

namespace {

LOGFONTA log_font(const CharacterFormat& format)
{
    LOGFONTA log {};
    std::strncpy(log.lfFaceName, format.face.c_str(), LF_FACESIZE - 1);
    log.lfPitchAndFamily = format.pitch_and_family;
    log.lfCharSet = format.charset;
    log.lfWeight = format.bold ? FW_BOLD : FW_NORMAL;
    log.lfItalic = format.italic;
    return log;
}

} // namespace

PangoFontDescription* new_run_font(const CharacterFormat& format)
{
    // 1638 pt, the largest size letters are written with, keeps every line's sums within range.
    return platform::gdi::new_document_font(log_font(format), double(std::clamp<LONG>(format.height, 1, 32760)) * PANGO_SCALE);
}

} // namespace platform::richedit
