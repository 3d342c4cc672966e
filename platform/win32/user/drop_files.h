#pragma once

// File lists as the clipboard's CF_HDROP format hands them over: a DROPFILES header followed by
// the paths, each ended by a NUL, the list ended by a second NUL.

#include <string>
#include <vector>

#include "platform/win32/base/types.h"

using HDROP = struct HDROP__*;

struct DROPFILES {
    DWORD pFiles; ///< offset of the first path from the start of the structure
    POINT pt;
    BOOL fNC;
    BOOL fWide; ///< TRUE: the paths are UTF-16
};
using LPDROPFILES = DROPFILES*;

/// With iFile 0xFFFFFFFF the number of files; otherwise copies path iFile (ANSI) into lpszFile
/// (truncated to cch - 1 characters and ended by a NUL) and returns its length, or, with a NULL
/// buffer, the length it needs without the NUL. 0 for a bad handle or index.
UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
inline UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    return DragQueryFileA(hDrop, iFile, lpszFile, cch);
}
/// Frees a drop handle that a WM_DROPFILES message handed over (never one from the clipboard).
void DragFinish(HDROP hDrop);

namespace platform::user {

/// A movable global block in the CF_HDROP layout holding ANSI paths; NULL when out of memory.
HGLOBAL make_drop_files(const std::vector<std::string>& ansi_paths);
/// The ANSI paths of a CF_HDROP block (wide paths converted); empty for a malformed block.
std::vector<std::string> drop_files_paths(HGLOBAL block);

} // namespace platform::user
