#pragma once

// Data exchange for the dialogs' own kinds of fields: an edit showing a number followed by its
// unit ("12 mm"), and combo boxes whose items stand for values, either as item data or as the
// number an item's text reads.

#include "platform/mfc/mfc.h"

/// Loading shows "value unit"; saving reads the number at the start of the edit's text (at most
/// 99 characters are read) and ignores the unit after it; a text without a leading number saves 0.
void DDX_NumberUnit(CDataExchange* pDX, int nIDC, int& value, LPCSTR lpszUnit);
/// As DDX_NumberUnit for a LONG.
void DDX_LongUnit(CDataExchange* pDX, int nIDC, LONG& value, LPCSTR lpszUnit);

/// Index of the first item whose item data (divided by 256, unsigned, when bHigh is set) equals
/// value; -1 when none does or the box is missing or empty.
int FindComboItemByData(CComboBox* pCombo, int value, BOOL bHigh);
/// As above for a combo box that may have no CComboBox object.
int FindComboItemByData(HWND hWndCombo, int value, BOOL bHigh);
/// Index of the first item whose text starts with the number value; -1 when none does.
int FindComboItemByNumber(CComboBox* pCombo, int value);

/// The combo box IDC_RUBRIC_COMBO by item data: loading selects the first item holding value (none
/// selected when no item does), saving gives the selected item's data, or -1 without a selection.
void DDX_ComboItemData(CDataExchange* pDX, int& value);
/// The combo box IDC_FONT_SIZE_COMBO by the numbers its items show: loading selects the first item
/// reading value (or none), saving reads the selected item's number and keeps value without a
/// selection.
void DDX_ComboNumber(CDataExchange* pDX, int& value);
