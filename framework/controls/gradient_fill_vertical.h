#pragma once

#include "platform/mfc/mfc.h"

/// Fills left..right x top..bottom with a two-vertex vertical gradient from crTop at the top edge
/// to crBottom at the bottom edge. A crBottom of exactly 1 is no colour: the fill then runs from
/// crTop lightened by 10 % (each channel x 1.1, truncated, at most 255) down to crTop itself.
void GradientFillVertical(CDC* pDC, COLORREF crTop, COLORREF crBottom, int left, int top, int right, int bottom);
