#pragma once

// Mouse and keyboard input: the key state as of the message being processed, the host's key state
// now, the translation of key presses into characters, and the mouse message parameters.

#include "platform/win32/user/messages.h"
#include "platform/win32/user/virtual_keys.h"

// wParam of the mouse messages
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

inline constexpr int WHEEL_DELTA = 120;

// WM_MOUSEACTIVATE results
inline constexpr LRESULT MA_ACTIVATE = 1;
inline constexpr LRESULT MA_ACTIVATEANDEAT = 2;
inline constexpr LRESULT MA_NOACTIVATE = 3;
inline constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

/// Signed client (or screen) coordinates of a mouse message's lParam.
inline constexpr int GET_X_LPARAM(LPARAM lParam) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))); }
inline constexpr int GET_Y_LPARAM(LPARAM lParam) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))); }
inline constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM wParam) { return static_cast<SHORT>(HIWORD(wParam)); }
inline constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wParam) { return LOWORD(wParam); }
inline constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
inline constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(MAKELONG(low, high)); }

/// The state of a key as of the input message the thread retrieved last: the high bit when down,
/// the low bit when toggled (Caps, Num and Scroll Lock). Mouse buttons count as keys.
SHORT GetKeyState(int nVirtKey);
/// The host's state of a key now: the high bit when down.
SHORT GetAsyncKeyState(int vKey);

/// Posts WM_CHAR (WM_SYSCHAR for WM_SYSKEYDOWN) for what the key press typed. TRUE when the
/// message is a key press, whether or not it typed anything.
BOOL TranslateMessage(const MSG* lpMsg);

/// Beeps through the host whatever the sound type.
BOOL MessageBeep(UINT uType);
