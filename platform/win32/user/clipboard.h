#pragma once

// The clipboard. The desktop's clipboard holds the data in its own forms (UTF-8 text, RTF, PNG,
// file lists); the layer shows them as the standard formats and keeps what the program set until
// another program takes the clipboard. Text and bitmaps are offered in every related format: a
// CF_TEXT block reads as CF_UNICODETEXT and back, a CF_DIB as CF_BITMAP and back. A file list
// from the desktop reads as CF_HDROP only, although file managers offer its paths as text too.
// A desktop picture of more than 100 million pixels is not offered as a bitmap.
//
// Data handed to SetClipboardData belongs to the clipboard from then on: global blocks are freed
// and bitmaps deleted when the clipboard is emptied. Delayed rendering (a NULL handle) is not
// offered.

#include "platform/win32/base/types.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_SYLK = 4;
inline constexpr UINT CF_DIF = 5;
inline constexpr UINT CF_TIFF = 6;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_PALETTE = 9;
inline constexpr UINT CF_PENDATA = 10;
inline constexpr UINT CF_RIFF = 11;
inline constexpr UINT CF_WAVE = 12;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_ENHMETAFILE = 14;
inline constexpr UINT CF_HDROP = 15;
inline constexpr UINT CF_LOCALE = 16;
inline constexpr UINT CF_DIBV5 = 17;

inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

/// Opens the clipboard for the calling thread on behalf of hWndNewOwner (may be NULL). FALSE
/// with ERROR_ACCESS_DENIED while another thread or window has it open.
BOOL OpenClipboard(HWND hWndNewOwner);
/// Closes it; what was set since EmptyClipboard goes to the desktop's clipboard now.
BOOL CloseClipboard();
/// Frees the contents and makes the window that opened the clipboard its owner.
BOOL EmptyClipboard();
/// Puts a global block (a bitmap for CF_BITMAP) on the open clipboard and returns it; NULL on
/// failure (clipboard not open: ERROR_CLIPBOARD_NOT_OPEN).
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
/// The data of a format on the open clipboard, converted from a related format where needed;
/// the clipboard keeps owning it. NULL when the format is not there.
HANDLE GetClipboardData(UINT uFormat);
/// Whether the clipboard holds the format or one it can be converted from; needs no open.
BOOL IsClipboardFormatAvailable(UINT format);
/// The format after `format` (0 starts) on the open clipboard, converted ones included; 0 at the
/// end (last error NO_ERROR) or when the clipboard is not open.
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
/// A format number (0xC000..0xFFFF) for a name, the same for names that differ in case only.
UINT RegisterClipboardFormatA(LPCSTR lpszFormat);
/// The name of a registered format; 0 for standard formats and unknown numbers.
int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

inline UINT RegisterClipboardFormat(LPCSTR lpszFormat) { return RegisterClipboardFormatA(lpszFormat); }
inline int GetClipboardFormatName(UINT format, LPSTR lpszFormatName, int cchMaxCount)
{
    return GetClipboardFormatNameA(format, lpszFormatName, cchMaxCount);
}
