#pragma once

// The backup file ".bk3", which Windows installations of the program read and write as well: the
// saved files one after the other, each behind a fixed header, with no header or trailer of the
// whole file. This part knows the bytes only; which files go in and where they come back to is
// backup_restore.h's. A restore trusts nothing of a backup before ScanBackup has read it whole.

#include <vector>

#include "platform/mfc/mfc.h"

/// The header before each file's bytes, little-endian: int32 version, 80 bytes of zero-terminated
/// name, int32 length, int32 count of entries, int32 kind of folder.
inline constexpr UINT BackupHeaderSize = 96;
inline constexpr UINT BackupNameBytes = 80;
/// The longest name a header holds: one byte of the 80 is its terminating zero.
inline constexpr int BackupMaxNameLength = int(BackupNameBytes) - 1;
/// File bytes are copied in pieces of this size, in and out.
inline constexpr UINT BackupChunkSize = 30000;

/// The folder an entry belongs to.
enum BackupKind {
    BACKUP_KIND_DATA = 0,     ///< "daten"
    BACKUP_KIND_PICTURES = 1, ///< "bilder"
    BACKUP_KIND_LEX = 3,      ///< "lex", the user dictionary
};

/// One entry as ScanBackup found it: where its bytes lie in the backup.
struct BackupEntry {
    int nKind = BACKUP_KIND_DATA;
    CString strName;
    ULONGLONG nOffset = 0;
    DWORD nLength = 0;
};

/// What ScanBackup made of a backup.
enum class BackupScan {
    Valid,
    /// An entry of another program, or of another version of this one.
    WrongVersion,
    /// Cut short, a length past the end, a header that does not read as one, or a count that
    /// differs between entries.
    Damaged,
    /// Well-formed, but naming a file that no backup of this program holds: a name with a folder
    /// part, another kind of file, or one name twice.
    NotOurs,
};

/// Whether a backup of this program holds a file of that name in that kind of folder: a plain
/// name (not empty, ".", ".." and without "/", "\", ":" or a control byte) and, for the data
/// folder, one of its own files ("documents.vdt", "data.ini", "katalog.txt", "ssce.ini", "*.rtf",
/// "papier*.txt"), for "lex" only "ovlex.txt", all without regard to case; any plain name of the
/// picture folder.
BOOL IsBackupFileName(int nKind, const CString& strName);

/// Reads the whole backup from its start and lists its entries. Valid when every header is
/// complete and carries nVersion, a kind above, a zero within its name bytes, a name
/// IsBackupFileName takes, a length no greater than the bytes left and the same count of at
/// least 1; the backup ends after that many entries (later bytes are ignored) or exactly after an
/// earlier entry, as a backup of files that were missing at the time does. Nothing but the
/// stream is touched; a read error throws the stream's CFileException*. `entries` holds the
/// entries only when the result is Valid.
BackupScan ScanBackup(CFile& backup, int nVersion, std::vector<BackupEntry>& entries);

/// Writes entries into an open backup, all with the same version and count.
class CBackupWriter {
public:
    CBackupWriter(CFile& output, int nVersion, int nCount) : m_Output(output), m_nVersion(nVersion), m_nCount(nCount) {}

    /// Writes the header and exactly nLength bytes read from the source's position. FALSE when the
    /// source ends sooner (it shrank since its length was taken); a failed read or write throws
    /// the file's CFileException*. The name must fit (BackupMaxNameLength).
    BOOL WriteEntry(int nKind, const CString& strName, CFile& source, DWORD nLength);

private:
    CFile& m_Output;
    int m_nVersion;
    int m_nCount;
};
