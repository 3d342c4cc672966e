#pragma once

// Resource ids, read by the resource compiler and by C++: one definition for both.

// Strings
#define IDS_TIME_OF_DAY 29020
#define IDS_FILE_ERROR_HTML 29022

// Bitmaps: the named icon set in 32-px cells, coloured on the key colour (light) and white on
// black (dark), cell for cell
#define IDB_ICONS_DARK_1 24671
#define IDB_ICONS_LIGHT_1 24676
#define IDB_ICONS_DARK_2 24692
#define IDB_ICONS_LIGHT_2 24693
#define IDB_ICONS_DARK_3 24721
#define IDB_ICONS_LIGHT_3 24722
