#pragma once

#include "platform/mfc/mfc.h"

/// The text of an option of invoicing versions 10 and 11 (the version g_ContactTyp names); empty
/// when the option is unset or the sibling's options cannot be read.
CString GetB10OptionText(const char* pszKey);
