#pragma once

#include "platform/mfc/mfc.h"

/// Fills left..right x top..bottom (right and bottom exclusive) with a vertical gradient: line k of
/// h lines gets crTop + trunc(k x (crBottom - crTop) / h) per channel, and the last line crBottom
/// itself. The lines are drawn into a compatible memory bitmap and copied in one block, so the
/// target never shows a half-drawn gradient. nUnused is kept for the callers' argument lists.
void FillGradientRect(CDC* pDC, COLORREF crTop, COLORREF crBottom, int nUnused, int left, int top, int right,
                      int bottom);
