#pragma once

// Rectangle arithmetic. A rectangle holds its left and top edges but not its right and bottom
// ones, so one whose right <= left or bottom <= top is empty.

#include "platform/win32/base/types.h"

/// Whether pt lies in the rectangle; left and top are inside, right and bottom outside.
BOOL PtInRect(const RECT* lprc, POINT pt);
BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL SetRectEmpty(LPRECT lprc);
BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
BOOL IsRectEmpty(const RECT* lprc);
BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
BOOL OffsetRect(LPRECT lprc, int dx, int dy);
BOOL InflateRect(LPRECT lprc, int dx, int dy);
/// The common part of two rectangles; an empty result is set to all zeros and gives FALSE.
BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
/// The smallest rectangle holding both; an empty source is left out. Both empty: all zeros, FALSE.
BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
