/*
 * Adds value types over the Win32 SIZE, POINT and RECT structures. Construction, comparison and
 * arithmetic run in place on the inherited fields. The rectangle members mostly forward to the
 * Win32 rectangle functions with this as the target, and the rest edit the four edges directly.
 * Points and sizes combine: a size moves a point or rectangle, and two points subtract to a size.
 * Because none of the classes adds data, the layout checks at the end let a rectangle hand out its
 * corners as points that alias its own fields.
 */
#pragma once

// CSize, CPoint and CRect: the Win32 structures with arithmetic. They add no data, so a CRect
// passes wherever a RECT* is expected.

#include <cstddef>

#include "platform/win32/base/rect.h"
#include "platform/win32/base/types.h"

class CPoint;
class CRect;

/// A width and height, or a distance.
class CSize : public SIZE {
public:
    CSize() : SIZE { 0, 0 } {}
    CSize(int initCX, int initCY) : SIZE { initCX, initCY } {}
    CSize(SIZE initSize) : SIZE(initSize) {}
    // Explicit, so a POINT never becomes a CSize through an implicit conversion while overloads
    // are chosen.
    explicit CSize(POINT initPt) : SIZE { initPt.x, initPt.y } {}

    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    // Each compound operator changes both fields with a comma expression and returns nothing, so
    // these calls cannot be chained.
    void operator+=(SIZE size) { cx += size.cx, cy += size.cy; }
    void operator-=(SIZE size) { cx -= size.cx, cy -= size.cy; }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

/// A point, which moves by a CSize.
class CPoint : public POINT {
public:
    CPoint() : POINT { 0, 0 } {}
    CPoint(int initX, int initY) : POINT { initX, initY } {}
    CPoint(POINT initPt) : POINT(initPt) {}
    // Explicit for the same reason as the CSize constructor from POINT: a size turns into a point
    // only when asked.
    explicit CPoint(SIZE initSize) : POINT { initSize.cx, initSize.cy } {}

    void Offset(int xOffset, int yOffset) { x += xOffset, y += yOffset; }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    void SetPoint(int X, int Y) { x = X, y = Y; }

    bool operator==(POINT point) const { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const { return !(*this == point); }
    void operator+=(SIZE size) { Offset(size); }
    // Subtracting is an Offset by the negated amounts, e.g. (5,5) -= (2,3) gives (3,2).
    void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) { Offset(point); }
    void operator-=(POINT point) { Offset(-point.x, -point.y); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    /// The distance between two points.
    CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

/// A rectangle holding its left and top edges, not its right and bottom ones.
class CRect : public RECT {
public:
    CRect() : RECT { 0, 0, 0, 0 } {}
    CRect(int l, int t, int r, int b) : RECT { l, t, r, b } {}
    CRect(const RECT& srcRect) : RECT(srcRect) {}
    CRect(LPCRECT lpSrcRect) : RECT(*lpSrcRect) {}
    // The size is added to the corner, e.g. point (10,20) with size (30,40) gives {10,20,40,60}.
    CRect(POINT point, SIZE size) : RECT { point.x, point.y, point.x + size.cx, point.y + size.cy } {}
    CRect(POINT topLeft, POINT bottomRight) : RECT { topLeft.x, topLeft.y, bottomRight.x, bottomRight.y } {}

    // Width and Height are plain differences, so they are negative on a rectangle that is not
    // normalized, e.g. left 50 and right 10 give -40.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    /// The corners as points stored in the rectangle itself, so that they can be changed in place.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    // This relies on right and bottom following left and top in memory, which the static_asserts
    // after the class check.
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division truncates toward zero, e.g. left 0 and right 5 give x 2, and left -5 and
    // right 0 give x -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // These conversions let a CRect go straight to any Win32 function that takes an LPRECT or
    // LPCRECT.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // This differs from IsRectEmpty: {5,5,5,5} is empty, because it has zero width, but it is not
    // null, because only four zeros make it null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
    BOOL EqualRect(LPCRECT lpRect) const { return ::EqualRect(this, lpRect); }

    void SetRect(int x1, int y1, int x2, int y2) { ::SetRect(this, x1, y1, x2, y2); }
    void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT lpSrcRect) { ::CopyRect(this, lpSrcRect); }

    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // right moves before left is overwritten, so the width is kept, e.g. {10,_,30,_} with
    // MoveToX(50) gives right 70 and left 50.
    void MoveToX(int x) { right += x - left, left = x; }
    void MoveToY(int y) { bottom += y - top, top = y; }
    void MoveToXY(int x, int y) { MoveToX(x), MoveToY(y); }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }

    void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // Each side moves outward by its own amount, e.g. {10,10,20,20} inflated by (1,2,3,4) gives
    // {9,8,23,24}.
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    // The RECT supplies four amounts, one per side, and is not treated as a rectangle.
    void InflateRect(LPCRECT lpRect) { InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // Each Deflate form is the matching Inflate with every amount negated.
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(LPCRECT lpRect) { DeflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }

    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::IntersectRect(this, lpRect1, lpRect2); }
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }
    /// Swaps edges so that the rectangle has a non-negative width and height.
    void NormalizeRect();

    // EqualRect compares all four edges.
    bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
    // Exact for two CRects, so C++20's reversed candidates do not tie with the RECT form.
    bool operator==(const CRect& rect) const { return *this == static_cast<const RECT&>(rect); }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    void operator+=(POINT point) { OffsetRect(point); }
    void operator+=(SIZE size) { OffsetRect(size); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    // this is both the destination and a source, and the Win32 call allows that aliasing.
    void operator&=(const RECT& rect) { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) { ::UnionRect(this, this, &rect); }
    CRect operator+(POINT point) const { CRect rect(*this); rect += point; return rect; }
    CRect operator-(POINT point) const { CRect rect(*this); rect -= point; return rect; }
    CRect operator+(SIZE size) const { CRect rect(*this); rect += size; return rect; }
    CRect operator-(SIZE size) const { CRect rect(*this); rect -= size; return rect; }
    // When the two rectangles do not overlap, the result is the empty rectangle that IntersectRect
    // writes.
    CRect operator&(const RECT& rect2) const { CRect rect; ::IntersectRect(&rect, this, &rect2); return rect; }
    CRect operator|(const RECT& rect2) const { CRect rect; ::UnionRect(&rect, this, &rect2); return rect; }
};

// TopLeft and BottomRight view two LONGs of the RECT as a CPoint.
static_assert(sizeof(CPoint) == 2 * sizeof(LONG) && sizeof(CRect) == 4 * sizeof(LONG));
// This check pairs with the size check above: right sits two LONGs in, where BottomRight starts
// its view.
static_assert(offsetof(RECT, right) == 2 * sizeof(LONG));

// Each axis is swapped on its own, e.g. {30,40,10,20} becomes {10,20,30,40}.
inline void CRect::NormalizeRect()
{
    if (left > right) {
        const LONG swap = left;
        left = right;
        right = swap;
    }
    if (top > bottom) {
        const LONG swap = top;
        top = bottom;
        bottom = swap;
    }
}
