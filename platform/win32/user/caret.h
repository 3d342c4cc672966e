#pragma once

// The caret: one per thread, drawn by inverting its rectangle in the window and blinking on a
// system timer.

#include "platform/win32/user/user_types.h"

inline constexpr UINT WM_SYSTIMER = 0x0118;

/// hBitmap NULL gives a solid caret of nWidth x nHeight (0 means the border width and height),
/// (HBITMAP)1 a grey one, any other bitmap a caret of the bitmap's shape and size. The new caret is
/// hidden; it replaces the thread's previous caret.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
/// Counted: each HideCaret needs a ShowCaret. hWnd NULL means the caret's own window.
BOOL HideCaret(HWND hWnd);
BOOL ShowCaret(HWND hWnd);
/// Client coordinates of the caret's window.
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT uMSeconds);
