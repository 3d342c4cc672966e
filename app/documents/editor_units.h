#pragma once

// The editor's units. Paragraph indents and tab stops live in the RTF in twips; the ruler, the
// paragraph dialog and the stationery work in whole millimetres across an A4 width.

/// The width the ruler spans and the largest margin or tab a user can set, in millimetres.
inline constexpr int EditorPageWidthMm = 210;

/// Millimetres to twips, clamped to 0..EditorPageWidthMm first: the dialogs accept any integer,
/// and a large one would overflow the conversion.
int MmToTwips(int nMm);
/// Twips to whole millimetres.
int TwipsToMm(int nTwips);
/// An odd number of millimetres becomes the next even one, the ruler's step.
int EvenMm(int nMm);
