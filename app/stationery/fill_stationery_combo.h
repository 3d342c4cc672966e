#pragma once

#include "platform/mfc/mfc.h"

/// The item data of a combo entry that stands for no stationery.
inline constexpr DWORD_PTR StationeryComboNone = 255;

/// The item data of a combo entry for a stationery slot.
constexpr DWORD_PTR StationeryComboData(int nSlot)
{
    return DWORD_PTR(nSlot + 1) * 256 + 43;
}

/// Empties the combo box and fills it with the eight stationery names in slot order (an unnamed
/// one as "Briefpapier" with its number counted from 1). With bWithNone the first entry is
/// "Kein Briefpapier", so entry n stands for slot n - 1. Every entry is as high as the combo's
/// selection field.
void FillStationeryCombo(CWnd* pCombo, BOOL bWithNone);
