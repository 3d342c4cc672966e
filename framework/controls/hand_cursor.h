#pragma once

#include "platform/mfc/mfc.h"

/// The pointing-hand cursor: the system's IDC_HAND, or the program's own hand cursor (the theme's
/// THEME_RES_HAND_CURSOR) where the system has none. Null only when both are missing.
HCURSOR LoadHandCursor();
