/*
 * Reads and writes a backup as a run of entries, each a fixed-size header followed by one file's
 * content. The header holds the format version, a zero-padded name, the content length, the
 * backup's entry count and a kind, all integers as 32-bit little-endian. ScanBackup walks the
 * headers, skipping contents, checks each against the version, a matching count, a known kind and
 * the names that kind allows, and returns offsets for a later restore; CBackupWriter::WriteEntry
 * appends one header and copies the content in chunks.
 */
#include "app/options/backup_file.h"

#include <climits>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr UINT VersionOffset = 0;
constexpr UINT NameOffset = 4;
constexpr UINT LengthOffset = NameOffset + BackupNameBytes;
constexpr UINT CountOffset = LengthOffset + 4;
constexpr UINT KindOffset = CountOffset + 4;

// Little-endian whatever the machine: 0x01020304 is stored as 04 03 02 01, and a negative value
// goes out as its two's-complement bits.
void PutInt32(BYTE* pBytes, int nValue)
{
    const auto nBits = static_cast<DWORD>(nValue);
    for (int i = 0; i < 4; ++i)
        pBytes[i] = BYTE(nBits >> (8 * i));
}

int GetInt32(const BYTE* pBytes)
{
    DWORD nBits = 0;
    for (int i = 0; i < 4; ++i)
        nBits |= DWORD(pBytes[i]) << (8 * i);
    return static_cast<int>(nBits);
}

BOOL EndsWithNoCase(const CString& strName, const char* pszEnd)
{
    const int nEnd = int(std::strlen(pszEnd));
    return strName.GetLength() >= nEnd && strName.Right(nEnd).CompareNoCase(pszEnd) == 0;
}

BOOL StartsWithNoCase(const CString& strName, const char* pszStart)
{
    const int nStart = int(std::strlen(pszStart));
    return strName.GetLength() >= nStart && strName.Left(nStart).CompareNoCase(pszStart) == 0;
}

BOOL IsPlainName(const CString& strName)
{
    // Only a single name inside one folder passes: not empty, "." or "..", and without separators,
    // a drive colon or control characters.
    if (strName.IsEmpty() || strName == "." || strName == "..")
        return FALSE;
    for (int i = 0; i < strName.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(strName[i]);
        if (c < 0x20 || c == '/' || c == '\\' || c == ':')
            return FALSE;
    }
    return TRUE;
}

BOOL IsKnownDataFile(const CString& strName)
{
    static const char* const aFixedNames[] = {"documents.vdt", "data.ini", "katalog.txt", "ssce.ini"};
    for (const char* pszName : aFixedNames)
        if (strName.CompareNoCase(pszName) == 0)
            return TRUE;
    if (EndsWithNoCase(strName, ".rtf"))
        return TRUE;
    // Stationery files such as "papier.txt" or "papier3.txt", in any case.
    return StartsWithNoCase(strName, "papier") && EndsWithNoCase(strName, ".txt")
        && strName.GetLength() >= int(std::strlen("papier.txt"));
}

/// Reads exactly nCount bytes; FALSE when the backup ends sooner.
BOOL ReadExactly(CFile& file, BYTE* pBuffer, UINT nCount)
{
    return file.Read(pBuffer, nCount) == nCount;
}

} // namespace

BOOL IsBackupFileName(int nKind, const CString& strName)
{
    if (!IsPlainName(strName))
        return FALSE;
    switch (nKind) {
    case BACKUP_KIND_DATA:
        return IsKnownDataFile(strName);
    case BACKUP_KIND_LEX:
        return strName.CompareNoCase("ovlex.txt") == 0;
    case BACKUP_KIND_PICTURES:
        return TRUE;
    default:
        return FALSE;
    }
}

BackupScan ScanBackup(CFile& backup, int nVersion, std::vector<BackupEntry>& entries)
{
    entries.clear();
    std::vector<BackupEntry> found;
    std::set<std::string> seen;
    const ULONGLONG nSize = backup.GetLength();
    ULONGLONG nPosition = backup.Seek(0, CFile::begin);
    int nCount = 0;
    // The loop ends after the count's worth of entries, or at a clean end of file once one entry
    // is read; an empty file comes out Damaged.
    for (;;) {
        if (nPosition == nSize && !found.empty())
            break; // a clean end before the count: the files missing at backup time
        BYTE header[BackupHeaderSize];
        if (nSize - nPosition < BackupHeaderSize || !ReadExactly(backup, header, BackupHeaderSize))
            return BackupScan::Damaged;
        nPosition += BackupHeaderSize;
        if (GetInt32(header + VersionOffset) != nVersion)
            return BackupScan::WrongVersion;
        const int nEntryCount = GetInt32(header + CountOffset);
        // Each header repeats the entry count; the first sets it and every later one must match.
        if (nEntryCount < 1 || (nCount != 0 && nEntryCount != nCount))
            return BackupScan::Damaged;
        nCount = nEntryCount;
        const int nKind = GetInt32(header + KindOffset);
        if (nKind != BACKUP_KIND_DATA && nKind != BACKUP_KIND_PICTURES && nKind != BACKUP_KIND_LEX)
            return BackupScan::Damaged;
        const auto* pName = reinterpret_cast<const char*>(header + NameOffset);
        // The name field must hold its terminating zero, so the longest name is one byte shorter
        // than the field.
        const void* pEnd = std::memchr(pName, '\0', BackupNameBytes);
        if (pEnd == nullptr)
            return BackupScan::Damaged;
        const int nLength = GetInt32(header + LengthOffset);
        if (nLength < 0 || ULONGLONG(nLength) > nSize - nPosition)
            return BackupScan::Damaged;

        BackupEntry entry;
        entry.nKind = nKind;
        entry.strName = CString(pName, int(static_cast<const char*>(pEnd) - pName));
        entry.nOffset = nPosition;
        entry.nLength = DWORD(nLength);
        // A well-formed entry with a name its kind may not hold is reported as NotOurs, not
        // Damaged.
        if (!IsBackupFileName(nKind, entry.strName))
            return BackupScan::NotOurs;
        // Two entries for one file would leave it to the order of the replacing which one wins.
        // The names seen so far are kept by kind and in lower case, so that a backup of
        // thousands of bodies is not compared pair by pair.
        CString strFolded = entry.strName;
        strFolded.MakeLower();
        // Keys such as "<kind>:papier.txt": one name under two kinds passes, one name twice within
        // a kind, in any case, does not.
        if (!seen.insert(std::to_string(nKind) + ":" + LPCSTR(strFolded)).second)
            return BackupScan::NotOurs;
        found.push_back(entry);
        nPosition = backup.Seek(LONGLONG(nLength), CFile::current);
        if (int(found.size()) == nCount)
            break;
    }
    // entries stays empty on each failure and is filled only by a complete scan.
    entries = std::move(found);
    return BackupScan::Valid;
}

BOOL CBackupWriter::WriteEntry(int nKind, const CString& strName, CFile& source, DWORD nLength)
{
    ASSERT(strName.GetLength() <= BackupMaxNameLength && nLength <= DWORD(INT_MAX));
    // Zero-filled, so the bytes after the name are zero, which is what ScanBackup looks for as the
    // name's end.
    BYTE header[BackupHeaderSize] = {};
    PutInt32(header + VersionOffset, m_nVersion);
    std::memcpy(header + NameOffset, LPCSTR(strName), size_t(strName.GetLength()));
    PutInt32(header + LengthOffset, int(nLength));
    PutInt32(header + CountOffset, m_nCount);
    PutInt32(header + KindOffset, nKind);
    m_Output.Write(header, BackupHeaderSize);

    std::vector<BYTE> chunk(BackupChunkSize);
    DWORD nLeft = nLength;
    while (nLeft > 0) {
        const UINT nWanted = nLeft < BackupChunkSize ? UINT(nLeft) : BackupChunkSize;
        const UINT nRead = source.Read(chunk.data(), nWanted);
        // A source shorter than nLength ends the entry with FALSE after its header and part of its
        // content are written.
        if (nRead != nWanted)
            return FALSE;
        m_Output.Write(chunk.data(), nRead);
        nLeft -= nRead;
    }
    return TRUE;
}
