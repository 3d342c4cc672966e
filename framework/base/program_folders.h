#pragma once

// The program's folders. Every data file hangs below the base folder, which is the current
// directory at the first request and stays fixed for the run: it must be asked for before anything
// changes the current directory. Program files (libraries, colour profiles, language files) come
// from the executable's folder instead, never from wherever the program was started. Nothing here
// creates a folder or checks that a file exists; these functions only build path texts, joined
// with "/".

#include "platform/mfc/mfc.h"

/// The base folder, ending with a separator. While the current directory cannot be read the
/// result is empty (paths then stay relative) and the next call tries again.
CString GetBaseFolder();
/// The base folder followed by the name.
CString BaseFolderFile(const char* pszName);

/// The folder of the program's executable, ending with a separator; read once.
CString GetProgramFolder();
/// The program folder followed by the name.
CString ProgramFolderFile(const char* pszName);

/// The data folder "daten" followed by the name; an empty name gives the folder with its
/// separator.
CString DataFolderFile(const char* pszName);
/// The picture folder "bilder" followed by the name; an empty name gives the folder with its
/// separator.
CString ImageFolderFile(const char* pszName);
/// The folder "tmp" followed by the name; an empty name gives the folder without a separator.
CString TmpFolderFile(const char* pszName);
/// The PDF output folder "pdf" followed by the name; an empty name gives the folder without a
/// separator.
CString PdfFolderFile(const char* pszName);
