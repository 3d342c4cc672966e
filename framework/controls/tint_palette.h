#pragma once

// A constant palette of 8 hues (white, blue, green, yellow, red, purple, grey, orange) in three
// shades, for list rows and coloured buttons.

#include "platform/mfc/mfc.h"

/// Palette colour nIndex: shade nIndex / 8 of hue nIndex % 8; white outside 0..23.
COLORREF GetPaletteColor(int nIndex);

/// The middle shade of hue nHue; white outside 0..7.
COLORREF GetMidPaletteColor(int nHue);
