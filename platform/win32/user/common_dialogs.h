#pragma once

// The open and save dialogs. The host shows them (a native file chooser, or the test script) in a
// nested loop of the layer while the owner is disabled. Paths cross the host boundary as UTF-8
// file-system paths; a chosen path that Windows-1252 cannot hold is refused while the dialog is
// still open, so no name ever turns into "?" on its way into the program.
//
// Hook procedures and custom templates belong to dialogs the layer does not draw: OFN_ENABLEHOOK
// and its relatives are accepted and ignored, as is OFN_ALLOWMULTISELECT (one file is chosen).
// The process's current directory is never changed, whatever OFN_NOCHANGEDIR says.

#include <string>
#include <string_view>

#include "platform/win32/base/types.h"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
using LPOPENFILENAMEA = OPENFILENAMEA*;
using OPENFILENAME = OPENFILENAMEA;
using LPOPENFILENAME = OPENFILENAMEA*;

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_SHAREAWARE = 0x00004000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
inline constexpr DWORD OFN_NONETWORKBUTTON = 0x00020000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;
inline constexpr DWORD OFN_DONTADDTORECENT = 0x02000000;
inline constexpr DWORD OFN_FORCESHOWHIDDEN = 0x10000000;

inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
inline constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

/// Lets the user choose an existing file. TRUE with lpstrFile, lpstrFileTitle, nFilterIndex,
/// nFileOffset and nFileExtension filled in; FALSE on cancel (CommDlgExtendedError 0) or failure.
/// When lpstrFile is too small for the path its first two bytes hold the size needed, NUL
/// included, and CommDlgExtendedError gives FNERR_BUFFERTOOSMALL.
BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn);
/// As GetOpenFileNameA, for a file to write.
BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn);
/// The error of the calling thread's last file dialog; 0 after success and after a cancel.
DWORD CommDlgExtendedError();

inline BOOL GetOpenFileName(LPOPENFILENAMEA lpofn) { return GetOpenFileNameA(lpofn); }
inline BOOL GetSaveFileName(LPOPENFILENAMEA lpofn) { return GetSaveFileNameA(lpofn); }

namespace platform::user {

/// The Win32 filter text for an MFC file-dialog filter: the same pairs separated by "|" and ended
/// by "||". Every "|" becomes a NUL, and the result always ends with two NULs, so a filter that
/// lacks its closing "||" still ends properly. The result holds the NULs; pass data() along.
std::string file_filter_from_mfc(std::string_view mfc_filter);

/// Sets what CommDlgExtendedError reports on the calling thread; the other common dialogs of the
/// layer (print, colour) report through it too.
void set_common_dialog_error(DWORD error);

} // namespace platform::user

/// The layer's extension for code that fills an OPENFILENAMEA itself: the Win32 filter for an MFC
/// filter (NULL counts as ""), as CFileDialog builds it. The result holds the NULs; pass data()
/// along.
inline std::string AfxGetWin32FileFilter(LPCSTR lpszFilter)
{
    return platform::user::file_filter_from_mfc(lpszFilter != nullptr ? lpszFilter : "");
}
