#pragma once

// Sizes are designed for 96 DPI. They grow with the screen's DPI (LOGPIXELSX) only when the
// factor exceeds 1.25, at most to twice their size; font sizes can shrink by the factor so that
// text that the desktop already enlarges does not grow twice.

#include "platform/mfc/mfc.h"

/// The screen's horizontal DPI.
int GetScreenDpi();

/// The scaling factor of sizes for a DPI: DPI / 96 clamped to 1..2.
double SizeScaleFactor(int nDpi);
/// The factor that font sizes are divided by for a DPI: DPI / 96 clamped to 1..1.5.
double FontUnscaleFactor(int nDpi);

/// Each value times the factor (truncated) when the factor exceeds 1.25 and the result is larger
/// than the value; 0 and negative values stay.
SIZE ScaleSizeByFactor(int cx, int cy, double dFactor);
/// A size divided by the factor, taken to the nearest integer, and at least nMinimum.
int UnscaleByFactor(int nSize, double dFactor, int nMinimum);

/// ScaleSizeByFactor with the screen's factor, computed at the first call.
SIZE ScaleSizeForDpi(int cx, int cy);
/// The first value of ScaleSizeForDpi(n, 0).
int ScaleForDpi(int n);
/// A font size divided by the screen's factor, at least nMinimum; the factor is computed at the
/// first call.
int UnscaleForDpiMin(int nSize, int nMinimum);

/// The dialog base units of the dialog font at 9 points: at 96 DPI its average character width
/// and height (each at least 1), above 96 DPI DPI x 6 / 96 and DPI x 15 / 96. Computed at the
/// first call.
SIZE GetFontBaseUnits();
/// Converts a rectangle from dialog units to pixels with the base units: x by cx / 4, y by cy / 8.
void MapDialogUnits(RECT& rect);
