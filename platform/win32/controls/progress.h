#pragma once

// The "msctls_progress32" class: a flat frame filled in the highlight colour from the left in
// proportion to the position within the range; in blocks unless PBS_SMOOTH. It keeps only
// integers, so its messages work sent or posted, from any thread.

#include "platform/win32/user/messages.h"

// Styles
inline constexpr DWORD PBS_SMOOTH = 0x01;

// Messages
/// lParam: MAKELPARAM(min, max), 16 bits each; returns the previous range the same way.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
/// wParam: the new position, clamped to the range; returns the previous one.
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
/// wParam: added to the position, clamped; returns the previous position.
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
/// wParam: the step of PBM_STEPIT; returns the previous step.
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
/// Advances by the step, starting over at the minimum after passing the maximum; returns the
/// previous position.
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
/// wParam: the minimum, lParam: the maximum, 32 bits each; returns the previous range as
/// PBM_SETRANGE does.
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
/// wParam: TRUE for the minimum, FALSE for the maximum, which is returned; lParam: a PBRANGE to
/// fill with both, or 0.
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

struct PBRANGE {
    int iLow;
    int iHigh;
};
using PPBRANGE = PBRANGE*;

namespace platform::controls {

/// The window procedure of "msctls_progress32".
LRESULT progress_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
