#pragma once

#include "platform/mfc/mfc.h"

class OutlineTable;
class PlaceholderTable;

/// The letter's RTF with its placeholders replaced. A bracket text that names an entry of the
/// table becomes the entry's RTF value; an outline marker "[+++Title]" becomes its title, with
/// every further "+++" as three blanks, and the title is appended to the outline table, not yet
/// placed. Any other bracket text, and a "[" without its "]" or with another "[" before it, stays
/// byte for byte.
CString MergePlaceholders(const char* pRtf, int nLength, const PlaceholderTable& table, OutlineTable& outline);
