#pragma once

// Data exchange for value lists shown by a drop-down control or by a combo box whose item data
// carries the value above its low byte (the low byte being the item's image).

#include "platform/mfc/mfc.h"

/// The drop-down nIDC by entry value. Loading makes the last entry holding value current (none
/// when no entry does) and repaints, unless that entry is current already; saving gives the
/// current entry's value, 0 without one.
void DDX_DropDownValue(CDataExchange* pDX, int nIDC, int& value);
/// As DDX_DropDownValue for a drop-down; for a combo box by item data / 256: loading selects the
/// first item holding value (or none), saving gives the selected item's, 0 without a selection.
/// A control of neither kind is left alone, and so is value.
void DDX_ComboItemDataHigh(CDataExchange* pDX, int nIDC, int& value);
