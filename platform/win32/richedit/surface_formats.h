#pragma once

// Conversions between the model's formats and the control's CHARFORMAT and PARAFORMAT structures.

#include "platform/win32/richedit/richedit.h"
#include "platform/win32/richedit/text_formats.h"

namespace platform::richedit {

/// The attributes of a CHARFORMATA or CHARFORMAT2A (told apart by cbSize) and the mask of those
/// it sets; nothing valid (mask 0) for any other cbSize.
struct CharacterFormatChange {
    CharacterFormat format;
    DWORD mask = 0;
};
CharacterFormatChange character_format_from(const CHARFORMATA& surface);
/// Fills a CHARFORMATA or CHARFORMAT2A (by its cbSize) with the format and mask.
void fill_character_format(const CharacterFormat& format, DWORD mask, CHARFORMATA& surface);

struct ParagraphFormatChange {
    ParagraphFormat format;
    DWORD mask = 0;
};
ParagraphFormatChange paragraph_format_from(const PARAFORMAT& surface);
void fill_paragraph_format(const ParagraphFormat& format, DWORD mask, PARAFORMAT& surface);

/// rgxTabs entries: position in the low 24 bits, alignment in bits 24-27, leader in bits 28-31.
LONG tab_entry(const TabStop& tab);
TabStop tab_from_entry(LONG entry);

} // namespace platform::richedit
