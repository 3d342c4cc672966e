#pragma once

// The face a run of text is laid out in, shared by the paragraph layout and the word cache so
// that both measure with the same font.

#include "platform/win32/gdi/document_text.h"
#include "platform/win32/richedit/text_formats.h"

namespace platform::richedit {

/// The run's face at its size, where one layout unit is one twip. The caller frees it. Use under
/// a TextEngineLock.
PangoFontDescription* new_run_font(const CharacterFormat& format);

} // namespace platform::richedit
