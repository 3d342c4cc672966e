#pragma once

// Resource ids, read by the resource compiler and by C++: one definition for both.

// Strings
#define IDS_TIME_OF_DAY 29020
#define IDS_FILE_ERROR_HTML 29022
