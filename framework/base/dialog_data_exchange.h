#pragma once

// Data exchange for the dialogs' own kinds of fields: an edit showing a number followed by its
// unit ("12 mm").

#include "platform/mfc/mfc.h"

/// Loading shows "value unit"; saving reads the number at the start of the edit's text (at most
/// 99 characters are read) and ignores the unit after it; a text without a leading number saves 0.
void DDX_NumberUnit(CDataExchange* pDX, int nIDC, int& value, LPCSTR lpszUnit);
/// As DDX_NumberUnit for a LONG.
void DDX_LongUnit(CDataExchange* pDX, int nIDC, LONG& value, LPCSTR lpszUnit);
