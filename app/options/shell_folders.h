#pragma once

// Folders named beside the data folder: the spelling dictionaries below the base
// folder, and the folder of the sibling document-filing program Kistrel.

#include "platform/mfc/mfc.h"

/// The file in the folder "lex" below the base folder.
CString LexFolderFile(const char* pszName);

/// Kistrel's folder with a trailing separator, followed by the name when one is given; empty
/// while no folder is known. The folder is looked up once and kept; bRefresh looks it up again
/// (after the user changed where it is). It only names a folder and checks nothing on the disk.
CString GetKistrelProgramFolder(const char* pszName, BOOL bRefresh);
