#pragma once

// The plain message box. The host shows it (a native dialog, or the test script answers) in a
// nested loop of the layer while the owner's top-level window is disabled.

#include <string>
#include <vector>

#include "platform/win32/base/types.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;

inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
/// The caller's own icon; a plain box has none to show, so it shows no icon.
inline constexpr UINT MB_USERICON = 0x00000080;

inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFBUTTON4 = 0x00000300;

inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_HELP = 0x00004000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;
inline constexpr UINT MB_RIGHT = 0x00080000;

inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
inline constexpr UINT MB_MODEMASK = 0x00003000;
inline constexpr UINT MB_MISCMASK = 0x0000C000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

inline constexpr DWORD ERROR_INVALID_MSGBOX_STYLE = 1158;

/// Shows lpText under lpCaption ("Fehler" when NULL) with the buttons, icon and default button of
/// uType, and returns the ID* value of the button pressed. A button set other than the seven
/// MB_OK..MB_CANCELTRYCONTINUE fails with 0 and ERROR_INVALID_MSGBOX_STYLE. An answer that is not
/// one of the box's buttons (the box closed by the desktop) counts as Cancel where the box has one,
/// as OK for a box with OK alone, and as the default button otherwise. Asked for on another thread,
/// the box is shown by the user-interface thread while the caller waits; 0 when none runs.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
inline int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    return MessageBoxA(hWnd, lpText, lpCaption, uType);
}

namespace platform::user {

/// The ID* values of a button set in the order shown; empty for an unknown set.
std::vector<int> message_box_buttons(UINT type);

/// The answer MessageBoxA returns for what the host reported.
int message_box_result(UINT type, int host_answer);

/// Shows a message box with UTF-8 texts for the layer's own questions; the owner's top-level is
/// disabled meanwhile. Returns the normalized answer. Called on another thread than the
/// user-interface thread, the box is shown there and the caller waits for it; 0 when no
/// user-interface thread runs.
int show_message_box(HWND owner, const std::string& text, const std::string& caption, UINT type);

} // namespace platform::user
