#pragma once

// What the two dialog bases (CNewDialog and the property page base) share while they set up a
// template's items: whether captions are translated, whether the children take the framework
// font, and the redrawing of bitmap statics for screens above 100 DPI.

#include "platform/mfc/mfc.h"

/// The DPI that templates and bitmaps are designed for.
inline constexpr int DIALOG_BASE_DPI = 96;
/// Above this DPI bitmap statics are redrawn at the screen's size.
inline constexpr int DIALOG_BITMAP_RESCALE_DPI = 100;
/// The framework dialog font, in tenths of a point.
inline constexpr int DIALOG_FONT_SIZE = 90;

/// Captions are translated while the UI language is not German and its text table is loaded.
BOOL IsTranslationActive();
/// The UI language is Polish, whose letters need the Central European character set.
BOOL IsPolishUi();
/// Each child takes the framework font itself: before Vista, and in Polish, the template font
/// would not show the UI language's letters.
BOOL ChildrenTakeFrameworkFont();

/// Redraws the bitmap of a bitmap static at nDpi (its height times nDpi / 96, on the key colour)
/// and shows the copy. The static gives up the bitmap it showed, so the caller owns the one it
/// shows now and frees it once the static is gone; null when it showed none.
HBITMAP ScaleBitmapStaticForDpi(CWnd* pStatic, int nDpi);
