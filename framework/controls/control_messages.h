#pragma once

// Private messages that the framework's controls send to the window they stand on.

#include "platform/mfc/mfc.h"

/// Sent (never posted) to the parent before a control whose background is the transparent
/// sentinel RGB(1, 1, 1) draws: wParam 0, lParam a RECT* with the control's client rectangle in
/// the parent's client coordinates, valid only during the call. The parent paints its background
/// there so that the control can draw on top of it. Lists use the same number for a message they
/// post only to themselves.
inline constexpr UINT UM_PAINTPARENTBG = WM_USER + 104;

/// The background colour that stands for "transparent: the parent paints it".
inline constexpr COLORREF TRANSPARENT_BACKGROUND = RGB(1, 1, 1);

/// Asks a control whether it is the framework's check box: CNewCheckBox answers 1, every other
/// control 0 through its default handling.
inline constexpr UINT UM_ISNEWCHECKBOX = WM_USER + 106;
