/*
 * Declares the handle aliases, callback signatures, USER error codes and special HWND values that
 * the layer's window functions share.
 */
#pragma once

// Handle types, callbacks and error codes shared by the window functions of the layer.

#include "platform/win32/base/errors.h"
#include "platform/win32/base/types.h"
#include "platform/win32/gdi/gdi_types.h"

using HICON = struct HICON__*;
using HCURSOR = HICON;
using HMENU = struct HMENU__*;

using PDWORD_PTR = DWORD_PTR*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;
inline constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;
inline constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
inline constexpr DWORD ERROR_INVALID_GW_COMMAND = 1443;

namespace platform::user {
// Turns an integer into an HWND, for the special values below that are not real window handles.
inline HWND hwnd_constant(LONG_PTR value) { return reinterpret_cast<HWND>(value); }
} // namespace platform::user

inline const HWND HWND_DESKTOP = nullptr;
// HWND_TOP has the same null value as HWND_DESKTOP; what a null argument means depends on the
// function that takes it.
inline const HWND HWND_TOP = platform::user::hwnd_constant(0);
inline const HWND HWND_BOTTOM = platform::user::hwnd_constant(1);
// The negative values and HWND_BROADCAST keep their bit patterns through LONG_PTR, so they can
// only be told apart from real handles by comparing for equality.
inline const HWND HWND_TOPMOST = platform::user::hwnd_constant(-1);
inline const HWND HWND_NOTOPMOST = platform::user::hwnd_constant(-2);
inline const HWND HWND_MESSAGE = platform::user::hwnd_constant(-3);
inline const HWND HWND_BROADCAST = platform::user::hwnd_constant(0xFFFF);
