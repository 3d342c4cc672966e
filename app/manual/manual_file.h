#pragma once

// Which file of the program's manual a user sees: the manual is a program file, one PDF per
// language in the "manual" folder beside the executable, and German is the one always shipped.

#include "platform/mfc/mfc.h"

/// The manual for the language code (GetLanguageCode: "de", "nl", "com", ...) in a program folder
/// that ends with a separator: "manual/manual_<code>.pdf" when the language is not German and that
/// file exists, else "manual/manual_de.pdf", whether that exists or not.
CString ManualFile(const CString& strProgramFolder, const CString& strLanguageCode);
