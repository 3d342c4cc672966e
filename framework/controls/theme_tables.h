#pragma once

// The theme: three process-wide tables of style switches, resource ids and colours that every
// window, dialog and control of the framework reads. The application overwrites entries during
// start-up and when it applies a colour scheme, before the windows that read them exist; most
// controls copy what they need when they are constructed. Only the user-interface thread touches
// the tables, so they have no lock.

#include "platform/mfc/mfc.h"

/// Style switches (signed values); writers assign entries directly.
extern int ThemeMetrics[16];
/// Resource ids of image strips, bitmaps and cursors; entries 11 and 14 are command ids. 0 means
/// none.
extern UINT ThemeResourceIds[22];
/// Colours (COLORREF, 0x00BBGGRR).
extern COLORREF ThemeColors[80];

/// Entry nIndex of ThemeColors; white for an index outside the table.
COLORREF GetThemeColor(int nIndex);
/// Entry nIndex of ThemeResourceIds; 0 for an index outside the table.
UINT GetThemeResourceId(int nIndex);
/// Entry nIndex of ThemeMetrics; 0 for an index outside the table.
int GetThemeMetric(int nIndex);
