#pragma once

#include "platform/mfc/mfc.h"

/// A font size divided by the screen's DPI factor (DPI / 96 clamped to 1..1.5), to the nearest
/// integer and at least 8, while the theme's DPI font correction (THEME_METRIC_DPI_FONT_CORRECTION) is on; the
/// size unchanged otherwise. The factor is computed at the first call.
int UnscaleForDpi(int nSize);
