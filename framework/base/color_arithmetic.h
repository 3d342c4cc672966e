#pragma once

// Colour arithmetic of the controls: lightening dark colours and darkening light ones.

#include "platform/mfc/mfc.h"

/// 255 x (0.2126 R + 0.7152 G + 0.0722 B) of the channels taken as value / 255, truncated.
int GetLuminance(COLORREF crColor);
/// nDelta added to each channel, each clamped to 0..255.
COLORREF AddToColor(COLORREF crColor, int nDelta);
/// A dark colour (luminance at most 160) lightened by nDelta, a light one darkened by it.
COLORREF ShadeColor(COLORREF crColor, int nDelta);
