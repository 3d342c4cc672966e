#include "app/options/backup_restore.h"

#include <climits>
#include <cstring>
#include <vector>

#include "app/documents/text_document.h"
#include "app/options/backup_file.h"
#include "app/options/shell_folders.h"
#include "framework/base/file_dialogs.h"
#include "framework/base/file_error.h"
#include "framework/base/markup_escape.h"
#include "framework/base/program_folders.h"
#include "framework/base/ui_language.h"
#include "framework/base/var_base.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

namespace {

BOOL g_bDataRestored = FALSE;

/// The folder part of a list entry and the kind of folder it stands for.
struct ListPrefix {
    const char* pszPrefix;
    int nKind;
};
const ListPrefix g_aListPrefixes[] = {
    {"daten/", BACKUP_KIND_DATA},
    {"lex/", BACKUP_KIND_LEX},
};

/// The four data files every backup takes first, in this order.
const char* const g_aFixedDataFiles[] = {"documents.vdt", "data.ini", "katalog.txt", "ssce.ini"};

/// Lock range over the whole store and beyond, so that no writer can grow it during the copy.
constexpr ULONGLONG WholeStoreLockLength = ULONGLONG(LLONG_MAX);

/// Temporary names are tried with rising numbers until one is free. A restore numbers its names
/// on from the last one it took, as it keeps every staged and replaced file until the end: names
/// tried from 0 each time would run out after this many files and test every taken name again.
/// The names hold no letter: a name without another spelling is found without reading the whole
/// folder, which for thousands of document bodies would cost more than their bytes.
constexpr int MaxTemporaryNameAttempts = 1000;

const CString& FolderOfKind(const BackupFolders& folders, int nKind)
{
    switch (nKind) {
    case BACKUP_KIND_PICTURES:
        return folders.strPictures;
    case BACKUP_KIND_LEX:
        return folders.strLex;
    default:
        return folders.strData;
    }
}

int BackupVersion()
{
    // Never translated: the number must match what the program's other installations write.
    CString strVersion;
    strVersion.LoadString(IDS_PRODUCT_NUMBER);
    return atoi(strVersion);
}

/// Whether the path names a regular file now (not a folder, FIFO, socket or device); its size
/// in rnSize.
BOOL IsRegularFile(const CString& strPath, ULONGLONG& rnSize)
{
    CFileStatus status;
    if (!CFile::GetStatus(strPath, status) || (status.m_attribute & (CFile::directory | CFile::device)) != 0)
        return FALSE;
    rnSize = status.m_size;
    return TRUE;
}

/// Creates a new empty file named strStem + number + "~", the numbers tried from rnNumber on,
/// and gives its path, rnNumber then past the number taken; empty with the last error set when
/// none can be created.
CString CreateTemporaryFile(const CString& strStem, int& rnNumber)
{
    for (int nAttempt = 0; nAttempt < MaxTemporaryNameAttempts; ++nAttempt) {
        CString strPath;
        strPath.Format("%s%d~", LPCSTR(strStem), rnNumber++);
        HANDLE hFile = CreateFileA(strPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile != INVALID_HANDLE_VALUE) {
            CloseHandle(hFile);
            return strPath;
        }
        const DWORD dwError = GetLastError();
        if (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS)
            return CString();
    }
    SetLastError(ERROR_FILE_EXISTS);
    return CString();
}

/// One file the backup takes.
struct BackupSource {
    int nKind;
    CString strName;
    CString strPath;
};

/// Copies one source into the backup: its length taken from the open handle, exactly that many
/// bytes. The document store is read under a shared lock over all of it, retried as the store's
/// writers retry, so that no record is caught halfway. FALSE after ShowFileError.
BOOL CopySource(CBackupWriter& writer, const BackupSource& source)
{
    const BOOL bStore = source.strName.CompareNoCase("documents.vdt") == 0;
    CVarBase store;
    CFile plain;
    CFile* pFile = &plain;
    if (bStore) {
        store.SetFileName(source.strPath);
        store.SetReadOnly(TRUE);
        if (!store.OpenExisting()) {
            ShowFileError(source.strPath);
            return FALSE;
        }
        if (!store.LockRange(0, WholeStoreLockLength, TRUE)) {
            SetLastError(ERROR_LOCK_VIOLATION);
            ShowFileError(source.strPath);
            return FALSE;
        }
        pFile = &store.m_File;
    } else if (!plain.Open(source.strPath, CFile::modeRead | CFile::shareDenyNone)) {
        ShowFileError(source.strPath);
        return FALSE;
    }
    LARGE_INTEGER size {};
    if (!GetFileSizeEx(HANDLE(*pFile), &size)) {
        ShowFileError(source.strPath);
        return FALSE;
    }
    if (size.QuadPart > INT_MAX) {
        SetLastError(ERROR_INVALID_DATA); // grown past what a header can hold since it was chosen
        ShowFileError(source.strPath);
        return FALSE;
    }
    pFile->SeekToBegin();
    if (!writer.WriteEntry(source.nKind, source.strName, *pFile, DWORD(size.QuadPart))) {
        // The file shrank while it was copied: the entry would not hold what its header says.
        SetLastError(ERROR_HANDLE_EOF);
        ShowFileError(source.strPath);
        return FALSE;
    }
    if (bStore)
        store.UnlockRange(0, WholeStoreLockLength, TRUE);
    return TRUE;
}

/// Copies one entry's bytes from the backup into the new file at strPath.
void CopyEntry(CFile& backup, const BackupEntry& entry, const CString& strPath)
{
    CFile target(strPath, CFile::modeWrite);
    backup.Seek(LONGLONG(entry.nOffset), CFile::begin);
    std::vector<BYTE> chunk(BackupChunkSize);
    DWORD nLeft = entry.nLength;
    while (nLeft > 0) {
        const UINT nWanted = nLeft < BackupChunkSize ? UINT(nLeft) : BackupChunkSize;
        if (backup.Read(chunk.data(), nWanted) != nWanted)
            AfxThrowFileException(CFileException::endOfFile, LONG(ERROR_HANDLE_EOF), backup.GetFilePath());
        target.Write(chunk.data(), nWanted);
        nLeft -= nWanted;
    }
    target.Close();
}

/// A restored file on its way in: where its bytes wait and what it replaces.
struct StagedFile {
    CString strTarget;
    CString strStaged;
    CString strKept; ///< the replaced file's second name; empty when the target was new
    BOOL bReplaced = FALSE;
};

void RemoveFiles(const std::vector<StagedFile>& staged)
{
    for (const StagedFile& file : staged) {
        if (!file.strStaged.IsEmpty() && !file.bReplaced)
            DeleteFileA(file.strStaged);
        if (!file.strKept.IsEmpty())
            DeleteFileA(file.strKept);
    }
}

/// Puts every replaced file back, the last one first, and removes what is left of the restore.
void RollBack(std::vector<StagedFile>& staged)
{
    for (auto it = staged.rbegin(); it != staged.rend(); ++it) {
        if (!it->bReplaced)
            continue;
        if (it->strKept.IsEmpty())
            DeleteFileA(it->strTarget);
        else
            MoveFileExA(it->strKept, it->strTarget, MOVEFILE_REPLACE_EXISTING);
        // Put back, the kept name is gone; not put back, it is the only copy left of the user's
        // file and stays.
        it->strKept.Empty();
        it->bReplaced = FALSE;
        it->strStaged.Empty();
    }
    RemoveFiles(staged);
}

/// Keeps the file at strTarget under a second name beside it, as a hard link or, where the file
/// system has none, as a copy, the numbers of the name tried from rnNumber on. Empty with the last
/// error set when neither works.
CString KeepReplacedFile(const CString& strFolder, const CString& strTarget, int& rnNumber)
{
    for (int nAttempt = 0; nAttempt < MaxTemporaryNameAttempts; ++nAttempt) {
        CString strKept;
        strKept.Format("%s~~%d~", LPCSTR(strFolder), rnNumber++);
        if (CreateHardLinkA(strKept, strTarget, nullptr) || CopyFileA(strTarget, strKept, TRUE))
            return strKept;
        const DWORD dwError = GetLastError();
        if (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS)
            return CString();
    }
    SetLastError(ERROR_FILE_EXISTS);
    return CString();
}

/// Stages every entry beside its target and syncs the folders' file systems. FALSE after
/// ShowFileError, with every staged file removed.
BOOL StageEntries(CFile& backup, const std::vector<BackupEntry>& entries, const BackupFolders& folders,
                  std::vector<StagedFile>& staged)
{
    CStringArray syncFolders;
    int nNumber = 0;
    for (const BackupEntry& entry : entries) {
        const CString& strFolder = FolderOfKind(folders, entry.nKind);
        StagedFile file;
        file.strTarget = strFolder + entry.strName;
        file.strStaged = CreateTemporaryFile(strFolder + "~", nNumber);
        if (file.strStaged.IsEmpty()) {
            ShowFileError(file.strTarget);
            RemoveFiles(staged);
            return FALSE;
        }
        staged.push_back(file);
        try {
            CopyEntry(backup, entry, file.strStaged);
        } catch (CFileException* e) {
            e->Delete();
            ShowFileError(file.strStaged);
            RemoveFiles(staged);
            return FALSE;
        }
        BOOL bListed = FALSE;
        for (INT_PTR i = 0; i < syncFolders.GetSize(); ++i)
            bListed = bListed || syncFolders[i] == strFolder;
        if (!bListed)
            syncFolders.Add(strFolder);
    }
    // One sync per file system instead of one per file: thousands of document bodies would
    // otherwise each wait for the disk.
    for (INT_PTR i = 0; i < syncFolders.GetSize(); ++i) {
        if (!AfxSyncFileSystem(syncFolders[i])) {
            ShowFileError(syncFolders[i]);
            RemoveFiles(staged);
            return FALSE;
        }
    }
    return TRUE;
}

/// Replaces every target by its staged file, keeping each replaced file until all are in place.
/// FALSE after ShowFileError, with every replaced file back.
BOOL ReplaceTargets(const std::vector<BackupEntry>& entries, const BackupFolders& folders,
                    std::vector<StagedFile>& staged)
{
    int nNumber = 0;
    for (size_t i = 0; i < staged.size(); ++i) {
        StagedFile& file = staged[i];
        const DWORD dwAttributes = GetFileAttributesA(file.strTarget);
        if (dwAttributes != INVALID_FILE_ATTRIBUTES) {
            if ((dwAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
                SetLastError(ERROR_ACCESS_DENIED);
                ShowFileError(file.strTarget);
                RollBack(staged);
                return FALSE;
            }
            file.strKept = KeepReplacedFile(FolderOfKind(folders, entries[i].nKind), file.strTarget, nNumber);
            if (file.strKept.IsEmpty()) {
                ShowFileError(file.strTarget);
                RollBack(staged);
                return FALSE;
            }
        }
        if (!MoveFileExA(file.strStaged, file.strTarget, MOVEFILE_REPLACE_EXISTING)) {
            ShowFileError(file.strTarget);
            RollBack(staged);
            return FALSE;
        }
        file.bReplaced = TRUE;
    }
    for (StagedFile& file : staged)
        if (!file.strKept.IsEmpty())
            DeleteFileA(file.strKept);
    return TRUE;
}

} // namespace

BackupFolders ProgramBackupFolders()
{
    BackupFolders folders;
    folders.strData = DataFolderFile("");
    folders.strPictures = ImageFolderFile("");
    folders.strLex = LexFolderFile("");
    return folders;
}

BOOL ListFolderFiles(const char* pszPattern, CStringArray& list)
{
    list.RemoveAll();
    WIN32_FIND_DATAA data {};
    HANDLE hFind = FindFirstFileA(pszPattern, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    do {
        const CString strName = data.cFileName;
        if (strName == "." || strName == ".." || strName.CompareNoCase("thumbs.db") == 0)
            continue;
        if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
            continue;
        list.Add(strName);
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    return TRUE;
}

void ListBackupFiles(const BackupFolders& folders, CStringArray& list)
{
    list.RemoveAll();
    for (const char* pszName : g_aFixedDataFiles)
        list.Add(CString("daten/") + pszName);
    for (const char* pszPattern : {"*.rtf", "papier*.txt"}) {
        CStringArray names;
        ListFolderFiles(folders.strData + pszPattern, names);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            list.Add("daten/" + names[i]);
    }
    list.Add("lex/ovlex.txt");
}

BOOL WriteBackupTo(const char* pszBackupPath, const CStringArray& list, const BackupFolders& folders,
                   CStringArray& leftOut)
{
    leftOut.RemoveAll();
    // The count in every header is the number of files written, so the files are chosen first.
    std::vector<BackupSource> sources;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        for (const ListPrefix& prefix : g_aListPrefixes) {
            const CString& strEntry = list[i];
            const int nPrefix = int(std::strlen(prefix.pszPrefix));
            if (strEntry.Left(nPrefix) != prefix.pszPrefix)
                continue;
            BackupSource source {prefix.nKind, strEntry.Mid(nPrefix), CString()};
            source.strPath = FolderOfKind(folders, prefix.nKind) + source.strName;
            // A cut name would stop matching its record and could overwrite another file. A "?"
            // stands for a character the name's code page lacks: no path reaches that file.
            if (source.strName.GetLength() > BackupMaxNameLength || source.strName.Find('?') >= 0) {
                leftOut.Add(source.strName);
                break;
            }
            ULONGLONG nSize = 0;
            if (!IsRegularFile(source.strPath, nSize))
                break;
            // A length past the header's int32 cannot be written at all.
            if (nSize > ULONGLONG(INT_MAX))
                leftOut.Add(source.strName);
            else
                sources.push_back(source);
            break;
        }
    }

    int nNumber = 0;
    const CString strTemporary = CreateTemporaryFile(CString(pszBackupPath) + ".", nNumber);
    if (strTemporary.IsEmpty()) {
        ShowFileError(pszBackupPath);
        return FALSE;
    }
    BOOL bWritten = FALSE;
    try {
        CFile output(strTemporary, CFile::modeWrite);
        CBackupWriter writer(output, BackupVersion(), int(sources.size()));
        bWritten = TRUE;
        for (const BackupSource& source : sources) {
            if (!CopySource(writer, source)) {
                bWritten = FALSE;
                break;
            }
        }
        if (bWritten)
            output.Flush();
        output.Close();
    } catch (CFileException* e) {
        e->Delete();
        ShowFileError(pszBackupPath);
        bWritten = FALSE;
    }
    if (bWritten && !MoveFileExA(strTemporary, pszBackupPath, MOVEFILE_REPLACE_EXISTING)) {
        ShowFileError(pszBackupPath);
        bWritten = FALSE;
    }
    if (!bWritten)
        DeleteFileA(strTemporary);
    return bWritten;
}

BOOL WriteBackupFile(const CStringArray& list, const char* pszBaseName, CStringArray* pLeftOut)
{
    CString strPath = CString(pszBaseName) + ".bk3";
    CString strFileName;
    if (!SelectSaveFile("Backup-Datei (*.bk3)|*.bk3||", "bk3", strPath, strFileName))
        return FALSE;
    CStringArray leftOut;
    const BOOL bWritten = WriteBackupTo(strPath, list, ProgramBackupFolders(), leftOut);
    if (pLeftOut != nullptr)
        pLeftOut->Copy(leftOut);
    return bWritten;
}

BOOL RestoreBackupFrom(const char* pszBackupPath, const BackupFolders& folders)
{
    CFile backup;
    if (!backup.Open(pszBackupPath, CFile::modeRead | CFile::shareDenyWrite)) {
        ShowFileError(pszBackupPath);
        return FALSE;
    }
    std::vector<BackupEntry> entries;
    std::vector<StagedFile> staged;
    try {
        switch (ScanBackup(backup, BackupVersion(), entries)) {
        case BackupScan::Valid:
            break;
        case BackupScan::WrongVersion:
            UniMessageBoxId(IDS_BACKUP_WRONG_PROGRAM, MB_ICONINFORMATION);
            return FALSE;
        case BackupScan::Damaged:
        case BackupScan::NotOurs:
            UniMessageBoxId(IDS_BACKUP_DAMAGED, MB_ICONINFORMATION);
            return FALSE;
        }
        if (!StageEntries(backup, entries, folders, staged))
            return FALSE;
    } catch (CFileException* e) {
        e->Delete();
        ShowFileError(pszBackupPath);
        RemoveFiles(staged);
        return FALSE;
    }
    backup.Close();
    return ReplaceTargets(entries, folders, staged);
}

BOOL ReadBackupFile()
{
    CString strPath = "*.bk3";
    CString strFileName;
    if (!SelectOpenFile("Sicherungen (*.bk3)|*.bk3||", nullptr, strPath, strFileName))
        return FALSE;
    if (UniMessageBoxId(IDS_RESTORE_QUESTION, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return FALSE;
    return RestoreBackupFrom(strPath, ProgramBackupFolders());
}

void BackupData(CWnd*)
{
    CStringArray list;
    ListBackupFiles(ProgramBackupFolders(), list);
    CStringArray leftOut;
    if (!WriteBackupFile(list, ResourceString(IDS_FRAME_TITLE), &leftOut))
        return;
    UniMessageBoxId(IDS_BACKUP_SAVED, MB_ICONINFORMATION);
    if (leftOut.GetSize() > 0) {
        CString strNames;
        for (INT_PTR i = 0; i < leftOut.GetSize(); ++i)
            strNames += "<br>" + EscapeMarkup(leftOut[i]);
        CString strText;
        FormatResourceString(strText, IDS_BACKUP_NAMES_LEFT_OUT, LPCSTR(strNames));
        UniMessageBox(strText, MB_ICONEXCLAMATION);
    }
}

void RestoreData(CWnd*)
{
    if (!ReadBackupFile())
        return;
    // The document in memory belongs to the replaced data; nothing of it may reach the restored
    // files on the way out.
    GetCurrentDocument()->Clear();
    SetDataRestored(TRUE);
    UniMessageBoxId(IDS_RESTORE_DONE, MB_ICONINFORMATION);
    if (CWnd* pMainWnd = AfxGetMainWnd())
        pMainWnd->PostMessage(WM_COMMAND, ID_APP_EXIT);
}

BOOL IsDataRestored()
{
    return g_bDataRestored;
}

void SetDataRestored(BOOL bRestored)
{
    g_bDataRestored = bRestored;
}
