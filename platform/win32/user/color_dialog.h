#pragma once

// The colour dialog, shown by the host (a native colour chooser, or the test script) in a nested
// loop of the layer while the owner is disabled.

#include "platform/win32/base/types.h"

using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors; ///< 16 colours, in and out
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
using LPCHOOSECOLORA = CHOOSECOLORA*;
using CHOOSECOLOR = CHOOSECOLORA;
using LPCHOOSECOLOR = CHOOSECOLORA*;

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
inline constexpr DWORD CC_SHOWHELP = 0x00000008;
inline constexpr DWORD CC_ENABLEHOOK = 0x00000010;
inline constexpr DWORD CC_ENABLETEMPLATE = 0x00000020;
inline constexpr DWORD CC_ENABLETEMPLATEHANDLE = 0x00000040;
inline constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
inline constexpr DWORD CC_ANYCOLOR = 0x00000100;

/// Lets the user choose a colour, starting from rgbResult with CC_RGBINIT (else black) and with
/// the editor open for CC_FULLOPEN. TRUE with rgbResult and the custom colours set; FALSE on
/// cancel with nothing changed, or for a bad structure (CommDlgExtendedError CDERR_STRUCTSIZE or
/// CDERR_INITIALIZATION without custom colours).
BOOL ChooseColorA(LPCHOOSECOLORA lpcc);
inline BOOL ChooseColor(LPCHOOSECOLORA lpcc) { return ChooseColorA(lpcc); }
