#pragma once

// Pens, brushes and the calls common to every GDI object.

#include "platform/win32/gdi/gdi_types.h"

HGDIOBJ GetStockObject(int i);
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* plpen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
/// Selects a pen, brush, font or bitmap and returns the previous one; a region becomes the clip
/// region and the result is the region type, as SelectClipRgn returns it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
int GetObjectA(HANDLE h, int c, LPVOID pv);
inline int GetObject(HANDLE h, int c, LPVOID pv) { return GetObjectA(h, c, pv); }
BOOL DeleteObject(HGDIOBJ ho);
