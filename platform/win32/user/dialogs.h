#pragma once

// The dialog manager: dialogs made from templates (class "#32770"), the default dialog procedure,
// keyboard navigation between controls, dialog items and modal dialog boxes.
//
// Templates come in both documented forms, DLGTEMPLATE and DLGTEMPLATEEX, from resources or from
// memory. Dialog units turn into pixels through the base units of the dialog's font.

#include <optional>

#include "platform/win32/gdi/gdi_types.h"
#include "platform/win32/user/message_box.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/window.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

#pragma pack(push, 2)
/// The fixed head of a plain template; menu, class, title and font follow as variable fields.
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
/// The fixed head of an item of a plain template (DWORD aligned); class, title and creation data
/// follow.
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
using LPDLGTEMPLATEA = DLGTEMPLATE*;
using LPDLGTEMPLATE = DLGTEMPLATE*;
using LPCDLGTEMPLATEA = const DLGTEMPLATE*;
using LPCDLGTEMPLATE = const DLGTEMPLATE*;
using LPDLGITEMTEMPLATEA = DLGITEMTEMPLATE*;
using LPDLGITEMTEMPLATE = DLGITEMTEMPLATE*;

/// Extra window bytes a class for dialogs must reserve.
inline constexpr int DLGWINDOWEXTRA = 30;
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = DWLP_MSGRESULT + int(sizeof(LRESULT));
inline constexpr int DWLP_USER = DWLP_DLGPROC + int(sizeof(DLGPROC));

// WM_GETDLGCODE results
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Dialog messages
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr UINT DM_REPOSITION = WM_USER + 2;
/// High word of a DM_GETDEFID result that carries an id.
inline constexpr WORD DC_HASDEFID = 0x534B;

// ---- creation -----------------------------------------------------------------------------------

/// A modeless dialog from the RT_DIALOG resource lpTemplateName of hInstance (NULL: the program).
/// Null when the template is missing or malformed, an item's class is unknown, an item cannot
/// be created, or WM_INITDIALOG destroyed the dialog.
HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
    LPARAM dwInitParam);
inline HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
    LPARAM dwInitParam)
{
    return CreateDialogParamA(hInstance, lpTemplateName, hWndParent, lpDialogFunc, dwInitParam);
}
inline HWND CreateDialogA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc)
{
    return CreateDialogParamA(hInstance, lpTemplateName, hWndParent, lpDialogFunc, 0);
}
inline HWND CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc)
{
    return CreateDialogParamA(hInstance, lpTemplateName, hWndParent, lpDialogFunc, 0);
}
/// As above from a template in memory: a DLGTEMPLATE or a DLGTEMPLATEEX (told apart by its
/// first two WORDs, 1 and 0xFFFF).
HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc, LPARAM dwInitParam);
inline HWND CreateDialogIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    return CreateDialogIndirectParamA(hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam);
}
inline HWND CreateDialogIndirectA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc)
{
    return CreateDialogIndirectParamA(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0);
}
inline HWND CreateDialogIndirect(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc)
{
    return CreateDialogIndirectParamA(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0);
}

// ---- modal dialog boxes -------------------------------------------------------------------------

/// Runs a modal dialog: the owner's top-level is disabled while it runs (when it was enabled) and
/// enabled again before the dialog is destroyed. Returns the EndDialog result; -1 when the
/// dialog could not be created. A WM_QUIT ends the loop as cancelled (IDCANCEL unless EndDialog
/// gave a result first) and is posted again for the outer loop.
INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
    LPARAM dwInitParam);
inline INT_PTR DialogBoxParam(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
    LPARAM dwInitParam)
{
    return DialogBoxParamA(hInstance, lpTemplateName, hWndParent, lpDialogFunc, dwInitParam);
}
inline INT_PTR DialogBoxA(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc)
{
    return DialogBoxParamA(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0);
}
inline INT_PTR DialogBox(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc)
{
    return DialogBoxParamA(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0);
}
INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc, LPARAM dwInitParam);
inline INT_PTR DialogBoxIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    return DialogBoxIndirectParamA(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam);
}
inline INT_PTR DialogBoxIndirectA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc)
{
    return DialogBoxIndirectParamA(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, 0);
}
inline INT_PTR DialogBoxIndirect(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc)
{
    return DialogBoxIndirectParamA(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, 0);
}
/// Marks a dialog as ended with nResult and hides it; a modal loop then ends and destroys it. A
/// modeless dialog stays until DestroyWindow. FALSE for a window that is no dialog.
BOOL EndDialog(HWND hDlg, INT_PTR nResult);

// ---- default procedure and keyboard -------------------------------------------------------------

/// The window procedure of the dialog class: calls the DLGPROC first and returns DWLP_MSGRESULT
/// when it handled the message, else applies the dialog defaults.
LRESULT DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
inline LRESULT DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) { return DefDlgProcA(hDlg, Msg, wParam, lParam); }
/// Handles the keyboard for the dialog's controls (Tab, arrows, Enter, Esc, mnemonics) and
/// translates and dispatches any other message meant for the dialog or its descendants. FALSE,
/// doing nothing, for a message outside the dialog.
BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg);
inline BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg) { return IsDialogMessageA(hDlg, lpMsg); }
/// The next (or previous) visible enabled WS_TABSTOP control after hCtl, wrapping and descending
/// into WS_EX_CONTROLPARENT children; hCtl null starts at the beginning (or the end).
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
/// The next (or previous) visible enabled control of hCtl's WS_GROUP group, wrapping inside it.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// ---- units --------------------------------------------------------------------------------------

/// The base units of the system font: MAKELONG(horizontal, vertical).
LONG GetDialogBaseUnits();
/// Dialog units to pixels with the dialog's own font: x * cx / 4, y * cy / 8 (MulDiv).
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);

// ---- items --------------------------------------------------------------------------------------

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
inline BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString) { return SetDlgItemTextA(hDlg, nIDDlgItem, lpString); }
UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
inline UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax)
{
    return GetDlgItemTextA(hDlg, nIDDlgItem, lpString, cchMax);
}
BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
/// The item's text as a decimal number (leading and trailing blanks allowed); 0 with
/// *lpTranslated FALSE when it is none or does not fit.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
inline LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return SendDlgItemMessageA(hDlg, nIDDlgItem, Msg, wParam, lParam);
}
/// BM_SETCHECK to the item.
BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
/// BM_GETCHECK of the item.
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
/// Checks nIDCheckButton and clears every other button whose id lies in the range.
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

namespace platform::user {

/// The base units (cx, cy) of a font as dialogs use them: cx = (width of "A".."Z" "a".."z" + 26)
/// / 52, cy = tmHeight. A null font means the system font.
SIZE dialog_base_units(HFONT font);

/// The result EndDialog gave the dialog, or nothing while it has not been ended. For modal loops
/// other than DialogBox's (the MFC pump) to see when to stop.
std::optional<INT_PTR> dialog_end_result(HWND dialog);

} // namespace platform::user
