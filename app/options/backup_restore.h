#pragma once

// Backing the program's data up into one ".bk3" file and restoring it. A backup is written beside
// its target and renamed into place only when complete. A restore reads the whole backup first
// and changes all of the data or none of it: every file is staged beside its target, the staged
// files are put on the disk, and only then are the targets replaced, each old file kept until
// the last replacement succeeded, so that a failure puts every replaced file back.

#include "platform/mfc/mfc.h"

class CWnd;

/// Where the files of a backup live, each folder with its trailing separator.
struct BackupFolders {
    CString strData;     ///< "daten"
    CString strPictures; ///< "bilder"
    CString strLex;      ///< "lex"
};

/// The program's own folders below the base folder.
BackupFolders ProgramBackupFolders();

/// Empties the list and fills it with the names (without folder) of the files of a folder that
/// match a "*"/"?" pattern without regard to case, in the order of their names; folders,
/// "thumbs.db" (in any case) and FIFOs, sockets and devices are left out. FALSE when nothing
/// matches.
BOOL ListFolderFiles(const char* pszPattern, CStringArray& list);

/// The files a backup takes, as "daten/<name>" and "lex/<name>": the four fixed data files, the
/// document bodies ("*.rtf"), the stationery ("papier*.txt") and the user dictionary.
void ListBackupFiles(const BackupFolders& folders, CStringArray& list);

/// Writes the files of the list that exist as regular files into a backup at pszBackupPath,
/// through a temporary file beside it that replaces it only when complete. A name a header cannot
/// hold (over BackupMaxNameLength bytes, or with "?" for a character the name's code page lacks)
/// is left out and added to leftOut. FALSE after ShowFileError when anything fails; the
/// temporary file is then gone and an older backup at that path is kept.
BOOL WriteBackupTo(const char* pszBackupPath, const CStringArray& list, const BackupFolders& folders,
                   CStringArray& leftOut);

/// Lets the user choose the backup file, strBaseName + ".bk3" proposed, and writes it with
/// WriteBackupTo from the program's folders. FALSE on cancel or failure; pLeftOut (may be null)
/// receives the names that were left out.
BOOL WriteBackupFile(const CStringArray& list, const char* pszBaseName, CStringArray* pLeftOut = nullptr);

/// Restores a backup into the folders: checks it whole (message IDS_BACKUP_WRONG_PROGRAM for
/// another program's or version's backup, IDS_BACKUP_DAMAGED for anything else that is not a
/// complete backup of this program), stages, syncs and replaces as described above. FALSE after
/// the message or ShowFileError, with every folder as it was; TRUE when every file of the backup
/// is in place.
BOOL RestoreBackupFrom(const char* pszBackupPath, const BackupFolders& folders);

/// Lets the user choose a backup, asks before anything is overwritten and restores it into the
/// program's folders. FALSE on cancel or failure.
BOOL ReadBackupFile();

/// Command 32953 of the options page: backs the data up and says so.
void BackupData(CWnd* pParent);
/// Command 32957 of the options page: restores a backup, says so and ends the program by posting
/// ID_APP_EXIT to the main window.
void RestoreData(CWnd* pParent);

/// TRUE once a restore replaced the data: what the program still holds in memory belongs to the
/// replaced data, so the main window's exit writes none of it back. Tests give it back with
/// SetDataRestored(FALSE).
BOOL IsDataRestored();
void SetDataRestored(BOOL bRestored);
