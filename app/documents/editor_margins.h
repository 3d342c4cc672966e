#pragma once

// The left and right text edges the editor gives a document of a stationery slot.

/// A slot below 0 gives the "DefRand" margins, a slot 0..7 the first-page margins of its
/// stationery. The right, then the left margin is reduced so that at least
/// EditorMinTextWidthMm of text width remain on the A4 width.
void GetEditorMarginsMm(int nSlot, int& nLeftMm, int& nRightMm);

inline constexpr int EditorMinTextWidthMm = 20;
