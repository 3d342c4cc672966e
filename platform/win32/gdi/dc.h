/*
 * Declares the Win32-style calls that create, delete, save and restore device contexts, report
 * their capabilities, and read or set the attributes drawing uses. Colours, modes, current
 * position, brush origin and the mapping are fields of DcState, which SaveDC keeps and RestoreDC
 * brings back.
 */
#pragma once

// Device contexts: creation, saved states, attributes, mapping and device caps.

#include "platform/win32/gdi/gdi_types.h"

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int nSavedDC);
int GetDeviceCaps(HDC hdc, int index);
DWORD GetObjectType(HGDIOBJ h);

COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt);

// The map mode and the window and viewport origins and extents together form the logical-to-device
// mapping, which is rounded to whole device pixels.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppt);
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* lpsz);
BOOL GetWindowExtEx(HDC hdc, SIZE* lpsz);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt);
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* lpsz);
BOOL GetViewportExtEx(HDC hdc, SIZE* lpsz);
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c);
BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c);
