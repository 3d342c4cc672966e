#pragma once

// Moving several windows as one step: the positions are collected and applied together when the
// step ends, so a layout pass never shows a half-moved state.

#include "platform/win32/user/window.h"

using HDWP = struct HDWP__*;

/// A collection for about nNumWindows positions (it grows when more come).
HDWP BeginDeferWindowPos(int nNumWindows);
/// Adds one SetWindowPos call; a later call for the same window replaces it. Returns the
/// collection, or NULL (the collection freed) when hWnd is not a window.
HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
/// Applies the collected positions in the order they came and frees the collection.
BOOL EndDeferWindowPos(HDWP hWinPosInfo);
