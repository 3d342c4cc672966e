#pragma once

// The font families a user can pick, for the lists of the settings and the stationery texts.

#include "platform/mfc/mfc.h"

/// Appends the face name of every font family of the screen, one entry per family in the order
/// of enumeration. FALSE only when the enumeration reports failure.
BOOL GetFontFamilyNames(CStringArray* pNames);
