#pragma once

// The item data of the rubric combo boxes and rows: the slot in the high part and the symbol's
// image in the low byte, which the owner-drawn combo box draws. Slot 200 is no rubric: the extra
// first item that some combos add ("Alle Rubriken", "Keine Rubrik", "Neue Rubrik erstellen...")
// and the "Alle Dokumente" row.

#include "platform/mfc/mfc.h"

/// The number of rubric slots, 0..RubricSlotCount-1.
inline constexpr int RubricSlotCount = 200;
/// The slot that names no rubric: every document, no rubric, or a rubric to be created.
inline constexpr int RubricSlotExtra = RubricSlotCount;
/// TRUE for a rubric slot 0..RubricSlotCount-1.
inline constexpr bool IsRubricSlot(int nIndex)
{
    return nIndex >= 0 && nIndex < RubricSlotCount;
}
/// The cells of the program's icon strips (16 and 32 px), where rubric symbols are drawn from.
inline constexpr int RubricSymbolCells = 64;
/// The low byte that draws no image.
inline constexpr DWORD_PTR RubricNoImage = 0xFF;

/// The symbol's image cell, or -1 for a symbol that no strip cell shows.
inline constexpr int RubricSymbolImage(int nSymbol)
{
    return nSymbol >= 0 && nSymbol < RubricSymbolCells ? nSymbol : -1;
}

/// Item data of a slot with its symbol; a symbol outside the strip gets RubricNoImage, so that
/// 300 does not show as image 44.
inline constexpr DWORD_PTR RubricItemData(int nSlot, int nSymbol)
{
    const int nImage = RubricSymbolImage(nSymbol);
    return (nImage >= 0 ? DWORD_PTR(nImage) : RubricNoImage) | DWORD_PTR(nSlot) << 8;
}

/// The extra item: slot 200 without an image (51455).
inline constexpr DWORD_PTR RUBRIC_ITEM_EXTRA = RubricItemData(RubricSlotExtra, -1);

/// The slot of an item's data.
inline constexpr int RubricSlotOfItem(DWORD_PTR dwData)
{
    return int(dwData >> 8);
}
