#include "framework/base/var_base.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "framework/base/computer_name.h"
#include "framework/base/file_error.h"
#include "framework/base/my_string_array.h"
#include "framework/base/time_stamp.h"
#include "framework/base/var_data.h"
#include "framework/base/var_stream.h"
#include "platform/win32/base/file_time.h"

// Built ahead of every ordinary static object and so destroyed after all of them: records kept in
// statics may still be scanning this store when the program ends.
CVarBase g_DefaultVarBase __attribute__((init_priority(101)));

namespace {

constexpr int kWindowBlocks = 1024;
/// The fields every data block starts with (in use, position, count, type, id).
constexpr size_t kBlockHeadSize = 8;
/// The unit in which the kernel copies a write into the file: a kill can cut a write between two
/// pages, never inside one.
constexpr ULONGLONG kFilePageSize = 4096;
// A block count is one byte.
constexpr int kMaxWriteBlocks = 255;

DWORD GetDword(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

void PutDword(BYTE* p, DWORD dwValue)
{
    p[0] = BYTE(dwValue);
    p[1] = BYTE(dwValue >> 8);
    p[2] = BYTE(dwValue >> 16);
    p[3] = BYTE(dwValue >> 24);
}

/// The key of FindFirstBlock's table for an index entry.
ULONGLONG FirstBlockKey(DWORD dwId, UINT nType)
{
    return ULONGLONG(nType) << 32 | dwId;
}

ULONGLONG BlockOffset(int nBlock)
{
    return ULONGLONG(nBlock) * CVarBase::BlockSize;
}

/// nBlocks zeroed blocks; null when memory runs out.
std::unique_ptr<BYTE[]> NewBlocks(int nBlocks)
{
    return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[size_t(nBlocks) * CVarBase::BlockSize]());
}

/// The Windows code of a file exception, or the thread's last error when it carries none.
LONG ErrorOf(const CFileException* e)
{
    return e->m_lOsError != -1 ? e->m_lOsError : LONG(GetLastError());
}

/// Cuts the record's stored form into blocks and marks each as a live block of the record.
int BuildRecordBlocks(const CVarStream& s, const CVarData& rec, BYTE* pBlocks)
{
    const int nBlocks = s.SplitIntoBlocks(pBlocks);
    for (int i = 0; i < nBlocks; ++i) {
        BYTE* pBlock = pBlocks + BlockOffset(i);
        pBlock[CVarBase::blockInUse] = 1;
        pBlock[CVarBase::blockType] = BYTE(rec.m_nObjectType);
        PutDword(pBlock + CVarBase::blockId, rec.m_dwId);
    }
    return nBlocks;
}

} // namespace

/// Holds the store's mutex for one operation; the outermost one reports a kept file error after
/// letting go of the mutex.
class CVarBase::CEntry {
public:
    explicit CEntry(CVarBase& base, DWORD dwTimeout = INFINITE)
        : m_base(base)
        , m_bEntered(base.m_Mutex.Lock(dwTimeout))
    {
        if (m_bEntered)
            ++m_base.m_nOperationDepth;
    }
    ~CEntry()
    {
        if (m_bEntered)
            m_base.LeaveOperation();
    }
    CEntry(const CEntry&) = delete;
    CEntry& operator=(const CEntry&) = delete;

    BOOL Entered() const { return m_bEntered; }

private:
    CVarBase& m_base;
    BOOL m_bEntered;
};

CVarBase::CVarBase()
    : m_strFileName("daten.vdt")
{
}

CVarBase::~CVarBase()
{
    if (m_nOpenCount > 0 || m_bFileKept)
        m_File.Abort();
    m_nOpenCount = 0;
    m_bFileKept = FALSE;
}

void CVarBase::LeaveOperation()
{
    BOOL bReport = FALSE;
    CString strFile;
    LONG lError = 0;
    if (--m_nOperationDepth == 0 && m_bErrorPending) {
        bReport = TRUE;
        strFile = m_strPendingErrorFile;
        lError = m_lPendingError;
        m_bErrorPending = FALSE;
    }
    m_Mutex.Unlock();
    // The report may wait for the user-interface thread, which may itself wait for this store.
    if (bReport) {
        SetLastError(DWORD(lError));
        ShowFileError(strFile);
    }
}

void CVarBase::NoteFileError(LONG lOsError)
{
    if (m_bErrorPending)
        return;
    m_bErrorPending = TRUE;
    m_lPendingError = lOsError;
    m_strPendingErrorFile = GetFileName();
}

BOOL CVarBase::OpenFile(BOOL bCreate, BOOL* pbMissing)
{
    if (pbMissing != nullptr)
        *pbMissing = FALSE;
    if (m_nOpenCount > 0) {
        ++m_nOpenCount;
        return TRUE;
    }
    const BOOL bReadOnly = m_bReadOnly;
    const CString strFileName = GetFileName();
    if (m_bFileKept) {
        m_bFileKept = FALSE;
        if (strFileName == m_strKeptName && bReadOnly == m_bKeptReadOnly && IsKeptFileNamed(strFileName)) {
            m_nOpenCount = 1;
            return TRUE;
        }
        m_File.Abort();
    }
    const BOOL bMayCreate = bCreate && !bReadOnly;
    UINT nFlags = CFile::shareDenyNone | (bReadOnly ? CFile::modeRead : CFile::modeReadWrite);
    if (bMayCreate)
        nFlags |= CFile::modeCreate | CFile::modeNoTruncate;
    CFileException error;
    if (m_File.Open(strFileName, nFlags, &error)) {
        m_nOpenCount = 1;
        m_strKeptName = strFileName;
        m_bKeptReadOnly = bReadOnly;
        return TRUE;
    }
    if (!bMayCreate && (error.m_lOsError == LONG(ERROR_FILE_NOT_FOUND) || error.m_lOsError == LONG(ERROR_PATH_NOT_FOUND))) {
        if (pbMissing != nullptr)
            *pbMissing = TRUE;
        return FALSE;
    }
    NoteFileError(ErrorOf(&error));
    return FALSE;
}

BOOL CVarBase::Open()
{
    CEntry entry(*this);
    return OpenFile(TRUE, nullptr);
}

BOOL CVarBase::OpenExisting(BOOL* pbMissing)
{
    CEntry entry(*this);
    return OpenFile(FALSE, pbMissing);
}

BOOL CVarBase::IsOpen()
{
    CEntry entry(*this);
    return m_nOpenCount > 0;
}

BOOL CVarBase::Close()
{
    CEntry entry(*this);
    if (m_nOpenCount <= 0)
        return FALSE;
    if (--m_nOpenCount > 0)
        return TRUE;
    // The descriptor is kept for the next open, which takes it while the file's name still
    // leads to it. Writes leave nothing in the process to flush, so keeping it changes nothing
    // for other processes.
    m_bFileKept = TRUE;
    return TRUE;
}

BOOL CVarBase::IsKeptFileNamed(const CString& strFileName)
{
    // A file replaced under the name (a restore renames another file over it) or removed has no
    // link left, or shows another length or write time than the one the name leads to now.
    BY_HANDLE_FILE_INFORMATION kept{};
    WIN32_FILE_ATTRIBUTE_DATA named{};
    return GetFileInformationByHandle(m_File.m_hFile, &kept) && kept.nNumberOfLinks > 0 &&
           GetFileAttributesExA(strFileName, GetFileExInfoStandard, &named) &&
           kept.nFileSizeHigh == named.nFileSizeHigh && kept.nFileSizeLow == named.nFileSizeLow &&
           kept.ftLastWriteTime.dwLowDateTime == named.ftLastWriteTime.dwLowDateTime &&
           kept.ftLastWriteTime.dwHighDateTime == named.ftLastWriteTime.dwHighDateTime;
}

void CVarBase::DropKeptFile()
{
    if (m_bFileKept)
        m_File.Abort();
    m_bFileKept = FALSE;
}

CString CVarBase::GetFileName()
{
    return m_strFileName;
}

int CVarBase::GetBlockCount()
{
    CEntry entry(*this);
    ULONGLONG nLength = 0;
    if (m_nOpenCount > 0) {
        try {
            nLength = m_File.GetLength();
        } catch (CFileException* e) {
            NoteFileError(ErrorOf(e));
            e->Delete();
            return 0;
        }
    } else {
        CFileStatus status;
        if (!CFile::GetStatus(GetFileName(), status))
            return 0;
        nLength = status.m_size;
    }
    return int((nLength + BlockSize - 1) / BlockSize);
}

BOOL CVarBase::RemoveFile()
{
    CEntry entry(*this);
    if (m_bReadOnly)
        return FALSE;
    if (m_nOpenCount > 0) {
        m_nOpenCount = 1;
        Close();
    }
    DropKeptFile();
    BOOL bRemoved = TRUE;
    const CString strFile = GetFileName();
    try {
        CFile::Remove(strFile);
    } catch (CFileException* e) {
        e->Delete();
        CFileStatus status;
        bRemoved = !CFile::GetStatus(strFile, status);
    }
    m_bIndexValid = FALSE;
    m_Ids.RemoveAll();
    m_Types.RemoveAll();
    ForgetFirstBlocks();
    return bRemoved;
}

void CVarBase::SetFileName(const char* pszFileName)
{
    CEntry entry(*this);
    m_strFileName = pszFileName;
    DropKeptFile();
    m_bIndexValid = FALSE;
    m_Ids.RemoveAll();
    m_Types.RemoveAll();
    ForgetFirstBlocks();
}

void CVarBase::SetReadOnly(BOOL bReadOnly)
{
    m_bReadOnly = bReadOnly;
}

BOOL CVarBase::IsReadOnly()
{
    return m_bReadOnly;
}

BOOL CVarBase::LockRange(ULONGLONG nOffset, ULONGLONG nLength, BOOL bForce)
{
    CEntry entry(*this);
    if (m_nHeaderHolds > 0 && !bForce)
        return TRUE;
    // Every call tries once, so a time-out of 0 takes a free range and only refuses a held one.
    const DWORD dwStart = GetTickCount();
    for (;;) {
        try {
            m_File.LockRange(nOffset, nLength);
            return TRUE;
        } catch (CFileException* e) {
            e->Delete();
        }
        if (GetTickCount() - dwStart >= m_dwLockTimeout)
            return FALSE;
        Sleep(m_dwLockRetry);
    }
}

BOOL CVarBase::UnlockRange(ULONGLONG nOffset, ULONGLONG nLength, BOOL bForce)
{
    CEntry entry(*this);
    if (m_nHeaderHolds > 0 && !bForce)
        return TRUE;
    try {
        m_File.UnlockRange(nOffset, nLength);
    } catch (CFileException* e) {
        NoteFileError(ErrorOf(e));
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CVarBase::ReadHeader(BYTE* pHeader, BOOL bWillWrite)
{
    std::memset(pHeader, 0, HeaderSize);
    CEntry entry(*this);
    if (m_nHeaderHolds > 0) {
        ++m_nHeaderHolds;
        std::memcpy(pHeader, m_Header, HeaderSize);
        return TRUE;
    }
    if (m_nOpenCount <= 0 || !LockRange(0, HeaderSize, TRUE))
        return FALSE;
    BYTE header[HeaderSize] = {};
    BOOL bEmpty = FALSE;
    try {
        bEmpty = m_File.GetLength() == 0;
        if (!bEmpty) {
            m_File.Seek(0, CFile::begin);
            m_File.Read(header, HeaderSize);
        } else {
            PutDword(header, 1);
            PutDword(header + 4, 1);
            if (bWillWrite && !m_bReadOnly) {
                m_File.Seek(0, CFile::begin);
                m_File.Write(header, HeaderSize);
            }
        }
    } catch (CFileException* e) {
        NoteFileError(ErrorOf(e));
        e->Delete();
        // Part of a header would read as next id 0.
        if (bEmpty)
            CutBack(0);
        UnlockRange(0, HeaderSize, TRUE);
        return FALSE;
    }
    std::memcpy(m_Header, header, HeaderSize);
    std::memcpy(pHeader, header, HeaderSize);
    m_nHeaderHolds = 1;
    return TRUE;
}

BOOL CVarBase::WriteHeader(const BYTE* pHeader, BOOL bWrite)
{
    CEntry entry(*this);
    if (m_nHeaderHolds <= 0)
        return FALSE;
    const BOOL bWritten = !bWrite || WriteHeaderBlock(pHeader);
    // A failed write has ended every hold already.
    if (m_nHeaderHolds > 0 && --m_nHeaderHolds == 0)
        UnlockRange(0, HeaderSize, TRUE);
    return bWritten;
}

BOOL CVarBase::WriteHeaderBlock(const BYTE* pHeader)
{
    if (m_bReadOnly)
        return FALSE;
    try {
        m_File.Seek(0, CFile::begin);
        m_File.Write(pHeader, HeaderSize);
        std::memmove(m_Header, pHeader, HeaderSize);
    } catch (CFileException* e) {
        NoteFileError(ErrorOf(e));
        e->Delete();
        m_nHeaderHolds = 0;
        UnlockRange(0, HeaderSize, TRUE);
        return FALSE;
    }
    return TRUE;
}

BOOL CVarBase::ReadBlocks(int nFirst, int nCount, BYTE* pBuffer)
{
    if (nCount > 0)
        std::memset(pBuffer, 0, size_t(BlockOffset(nCount)));
    CEntry entry(*this);
    if (!OpenFile(FALSE, nullptr))
        return FALSE;
    const int nTotal = GetBlockCount();
    if (nFirst < 0 || nFirst >= nTotal) {
        Close();
        return FALSE;
    }
    nCount = std::min(nCount, nTotal - nFirst);
    if (nCount <= 0) {
        Close();
        return TRUE;
    }
    const ULONGLONG nOffset = BlockOffset(nFirst);
    const ULONGLONG nLength = BlockOffset(nCount);
    if (!LockRange(nOffset, nLength, FALSE)) {
        Close();
        return FALSE;
    }
    BOOL bRead = TRUE;
    try {
        m_File.Seek(LONGLONG(nOffset), CFile::begin);
        m_File.Read(pBuffer, UINT(nLength));
    } catch (CFileException* e) {
        NoteFileError(ErrorOf(e));
        e->Delete();
        bRead = FALSE;
    }
    UnlockRange(nOffset, nLength, FALSE);
    Close();
    return bRead;
}

BOOL CVarBase::WriteBlocks(int nFirst, int nCount, BYTE* pBuffer, DWORD dwCheckId)
{
    return WriteBlockRange(nFirst, nCount, pBuffer, dwCheckId, m_bStampMode);
}

BOOL CVarBase::WriteBlockRange(int nFirst, int nCount, BYTE* pBuffer, DWORD dwCheckId, BOOL bStamp)
{
    if (m_bReadOnly || nFirst < 0 || nCount <= 0)
        return FALSE;
    const DWORD dwBufferId = BlockRecordId(pBuffer);
    if (nCount > kMaxWriteBlocks) {
        CMyStringArray lines;
        lines.AddFormat("SAVERAW(%lu) - OVERFLOW blockcount: %d", dwBufferId, nCount);
        WriteLogEntry(lines);
        return FALSE;
    }
    CEntry entry(*this, m_dwMutexTimeout);
    if (!entry.Entered()) {
        CMyStringArray lines;
        lines.AddFormat("SAVERAW(%lu) - LOCK MUTEX FAILED", dwBufferId);
        WriteLogEntry(lines);
        return FALSE;
    }
    if (!OpenFile(FALSE, nullptr))
        return FALSE;
    const ULONGLONG nOffset = BlockOffset(nFirst);
    const ULONGLONG nLength = BlockOffset(nCount);
    if (!LockRange(nOffset, nLength, FALSE)) {
        Close();
        return FALSE;
    }
    if (bStamp)
        PutDword(pBuffer + CVarStream::BlockPayloadOffset, GetTickCount());
    BOOL bWritten = FALSE;
    BOOL bOtherRecord = FALSE;
    ULONGLONG nOldLength = 0;
    BOOL bWriting = FALSE;
    try {
        nOldLength = m_File.GetLength();
        if (dwCheckId != 0 && nFirst + nCount <= GetBlockCount()) {
            std::unique_ptr<BYTE[]> current = NewBlocks(nCount);
            if (!current)
                AfxThrowMemoryException();
            m_File.Seek(LONGLONG(nOffset), CFile::begin);
            m_File.Read(current.get(), UINT(nLength));
            for (int i = 0; i < nCount; ++i) {
                const BYTE* pBlock = current.get() + BlockOffset(i);
                const DWORD dwId = BlockRecordId(pBlock);
                if (pBlock[blockInUse] != 0 && dwId != 0 && dwId != dwCheckId)
                    bOtherRecord = TRUE;
            }
        }
        if (!bOtherRecord) {
            m_File.Seek(LONGLONG(nOffset), CFile::begin);
            bWriting = TRUE;
            m_File.Write(pBuffer, UINT(nLength));
            bWritten = TRUE;
        }
    } catch (CFileException* e) {
        NoteFileError(ErrorOf(e));
        e->Delete();
        // Only fresh blocks (an insert, a moved copy) are taken back: zeroing a record saved in
        // place would delete the record the caller still has.
        if (bWriting && dwCheckId == 0)
            UndoWrite(nOffset, nLength, nOldLength);
    } catch (CMemoryException* e) {
        e->Delete();
    }
    UnlockRange(nOffset, nLength, FALSE);
    Close();
    if (bOtherRecord) {
        CMyStringArray lines;
        lines.AddFormat("SAVERAW(%lu) - CHECK BLOCK FOUND DIFFERENT ID", dwBufferId);
        WriteLogEntry(lines);
    }
    return bWritten;
}

void CVarBase::UndoWrite(ULONGLONG nOffset, ULONGLONG nLength, ULONGLONG nOldLength)
{
    // The file error is already noted; a second one changes nothing for the caller.
    if (nOffset < nOldLength) {
        const ULONGLONG nInside = std::min(nLength, nOldLength - nOffset);
        const std::vector<BYTE> zeros(size_t(nInside), 0);
        try {
            m_File.Seek(LONGLONG(nOffset), CFile::begin);
            m_File.Write(zeros.data(), UINT(nInside));
        } catch (CFileException* e) {
            e->Delete();
        }
    }
    if (nOffset + nLength > nOldLength)
        CutBack(nOldLength);
}

void CVarBase::CutBack(ULONGLONG nLength)
{
    try {
        m_File.SetLength(nLength);
    } catch (CFileException* e) {
        e->Delete();
    }
}

BYTE* CVarBase::GetCachedBlocks(CVarData& rec, int nFirst, int nCount)
{
    // The window belongs to the record, which one thread uses: only a reload takes the store's
    // mutex (in ReadBlocks).
    if (rec.m_pScanWindow == nullptr || nFirst < 0 || nFirst + nCount > rec.m_nScanTotal)
        return nullptr;
    if (nFirst < rec.m_nWindowFirst || nFirst + nCount > rec.m_nWindowFirst + rec.m_nWindowCount) {
        rec.m_nWindowFirst = nFirst;
        rec.m_nWindowCount = 0;
        const int nLoad = std::min(rec.m_nScanTotal - nFirst, kWindowBlocks);
        if (!ReadBlocks(nFirst, nLoad, rec.m_pScanWindow))
            return nullptr;
        rec.m_nWindowCount = nLoad;
    }
    return rec.m_pScanWindow + BlockOffset(nFirst - rec.m_nWindowFirst);
}

BOOL CVarBase::BuildIndex()
{
    CEntry entry(*this);
    m_Ids.RemoveAll();
    m_Types.RemoveAll();
    ForgetFirstBlocks();
    m_StaleCopies.clear();
    m_TornRecords.clear();
    m_bIndexValid = FALSE;
    m_nFreeSearchStart = 1;
    if (!OpenFile(FALSE, nullptr))
        return FALSE;
    const BOOL bRead = ReadIndex();
    if (bRead && (!m_StaleCopies.empty() || !m_TornRecords.empty()) && !m_bReadOnly)
        RemoveLeftovers();
    Close();
    return bRead;
}

BOOL CVarBase::RefreshIndex()
{
    CEntry entry(*this);
    if (!OpenFile(FALSE, nullptr))
        return FALSE;
    const BOOL bLeftovers = !m_bReadOnly && (!m_StaleCopies.empty() || !m_TornRecords.empty());
    const BOOL bValid = (IsIndexCurrent() && !bLeftovers) || BuildIndex();
    Close();
    return bValid;
}

BOOL CVarBase::ReadIndex()
{
    BYTE* pWindow = nullptr;
    if (!AllocBlockBuffer(&pWindow))
        return FALSE;
    const std::unique_ptr<BYTE[]> window(pWindow);
    std::vector<CStaleCopy> records; // every whole record the walk meets, in block order
    BOOL bRead = TRUE;
    // Taken before the first block is read: a write that the reading may miss changes the file's
    // stamp after this.
    m_IndexStamp = ReadFileStamp();
    try {
        const int nTotal = GetBlockCount();
        m_Ids.SetSize(nTotal, kWindowBlocks);
        m_Types.SetSize(nTotal, kWindowBlocks);
        DWORD* pIds = m_Ids.GetData();
        UINT* pTypes = m_Types.GetData();
        // The first bytes of every block, so that a record reaching into the next window can be
        // checked whole.
        std::vector<BYTE> heads(size_t(nTotal) * kBlockHeadSize);
        for (int nFirst = 0; bRead && nFirst < nTotal; nFirst += kWindowBlocks) {
            const int nCount = std::min(kWindowBlocks, nTotal - nFirst);
            bRead = ReadBlocks(nFirst, nCount, pWindow);
            for (int i = 0; bRead && i < nCount; ++i) {
                const BYTE* pBlock = pWindow + BlockOffset(i);
                const BOOL bInUse = pBlock[blockInUse] != 0;
                pIds[nFirst + i] = bInUse ? BlockRecordId(pBlock) : 0;
                pTypes[nFirst + i] = bInUse ? pBlock[blockType] : 0;
                std::memcpy(&heads[size_t(nFirst + i) * kBlockHeadSize], pBlock, kBlockHeadSize);
            }
        }
        // Records are found as a scan walks: a whole record is passed over by its count; any other
        // block in use belongs to no record, stays taken and matches no type.
        for (int nBlock = 1; bRead && nBlock < nTotal;) {
            const BYTE* pHead = &heads[size_t(nBlock) * kBlockHeadSize];
            if (pHead[blockInUse] == 0) {
                ++nBlock;
                continue;
            }
            const int nClaimed = ClaimedBlocks(pHead);
            if (IsWholeRecord(pHead, kBlockHeadSize, nTotal - nBlock)) {
                records.push_back({nBlock, pHead[blockCount], BlockRecordId(pHead), pHead[blockType], 0, 0});
                nBlock += nClaimed;
                continue;
            }
            // Passed over with the blocks that continue it, as a scan does.
            const int nRun = RunBlocks(pHead, kBlockHeadSize, std::min(nClaimed, nTotal - nBlock));
            if (pHead[blockPosition] == 0)
                m_TornRecords.push_back({nBlock, nRun, BlockRecordId(pHead)});
            for (int b = nBlock; b < nBlock + nRun; ++b)
                pTypes[b] = 0;
            nBlock += nRun;
        }
        if (bRead)
            FindStaleCopies(records);
    } catch (CMemoryException* e) {
        e->Delete();
        bRead = FALSE;
    } catch (std::bad_alloc&) {
        bRead = FALSE;
    }
    m_bIndexValid = bRead;
    return bRead;
}

int CVarBase::RunBlocks(const BYTE* pFirst, size_t nStride, int nAvailable)
{
    int nRun = 1;
    for (const BYTE* pBlock = pFirst + nStride; nRun < nAvailable; ++nRun, pBlock += nStride) {
        const BYTE* pBefore = pBlock - nStride;
        if (pBlock[blockInUse] == 0 || pBlock[blockPosition] != pBefore[blockPosition] + 1 ||
            pBlock[blockCount] != pFirst[blockCount] || pBlock[blockType] != pFirst[blockType] ||
            BlockRecordId(pBlock) != BlockRecordId(pFirst))
            break;
    }
    return nRun;
}

void CVarBase::FindStaleCopies(const std::vector<CStaleCopy>& records)
{
    // A move writes the longer copy before it frees the old one, so of the copies of one record
    // the one with more blocks is the newer; between equals the first in the file stays.
    std::unordered_map<ULONGLONG, size_t> newest;
    for (size_t i = 0; i < records.size(); ++i) {
        const ULONGLONG nKey = ULONGLONG(records[i].nType) << 32 | records[i].dwId;
        const auto [it, bFirst] = newest.emplace(nKey, i);
        if (!bFirst && records[i].nCount > records[it->second].nCount)
            it->second = i;
    }
    if (newest.size() == records.size())
        return;
    DWORD* pIds = m_Ids.GetData();
    UINT* pTypes = m_Types.GetData();
    const int nTotal = int(m_Ids.GetSize());
    for (size_t i = 0; i < records.size(); ++i) {
        const CStaleCopy& record = records[i];
        const CStaleCopy& kept = records[newest[ULONGLONG(record.nType) << 32 | record.dwId]];
        if (&kept == &record)
            continue;
        m_StaleCopies.push_back({record.nFirst, record.nCount, record.dwId, record.nType, kept.nFirst, kept.nCount});
        // The blocks stay taken for the free-space search but no longer match the record's type.
        for (int b = record.nFirst; b < std::min(record.nFirst + std::max(record.nCount, 1), nTotal); ++b) {
            if (pIds[b] == record.dwId)
                pTypes[b] = 0;
        }
    }
}

BOOL CVarBase::RepairDuplicates()
{
    CEntry entry(*this);
    if (m_bReadOnly || !OpenFile(FALSE, nullptr))
        return FALSE;
    BOOL bRepaired = BuildIndex() && m_StaleCopies.empty() && m_TornRecords.empty();
    Close();
    return bRepaired;
}

void CVarBase::RemoveLeftovers()
{
    BYTE header[HeaderSize];
    // The header hold keeps inserts, and so the new copies of moves, out while copies are compared
    // and torn records are looked at again.
    if (!ReadHeader(header, FALSE))
        return;
    const BOOL bCurrent = IsIndexCurrent();
    std::vector<CStaleCopy> left;
    for (const CStaleCopy& copy : m_StaleCopies) {
        if (RemoveStaleCopy(copy))
            SetIndexEntries(copy.nFirst, std::max(copy.nCount, 1), 0, 0);
        else
            left.push_back(copy);
    }
    m_StaleCopies = left;
    std::vector<CTornRecord> torn;
    for (const CTornRecord& record : m_TornRecords) {
        if (const int nFreed = RemoveTornRecord(record))
            SetIndexEntries(record.nFirst, nFreed, 0, 0);
        else
            torn.push_back(record);
    }
    m_TornRecords = torn;
    if (bCurrent)
        RenewIndexStamp();
    WriteHeader(header, FALSE);
}

int CVarBase::RemoveTornRecord(const CTornRecord& torn)
{
    // Another process may have saved the record in place since the index saw it (the index reads
    // the file window by window): it is looked at again, under the lock of every block it may
    // claim, and freed only when it is still not whole.
    const ULONGLONG nOffset = BlockOffset(torn.nFirst);
    const ULONGLONG nLength = BlockOffset(kMaxWriteBlocks);
    if (!LockRange(nOffset, nLength, TRUE))
        return 0;
    int nFreed = 0;
    std::unique_ptr<BYTE[]> blocks = NewBlocks(kMaxWriteBlocks);
    std::unique_ptr<BYTE[]> zeros = NewBlocks(kMaxWriteBlocks);
    if (blocks && zeros && ReadBlocks(torn.nFirst, kMaxWriteBlocks, blocks.get())) {
        const BYTE* pFirst = blocks.get();
        const int nClaimed = ClaimedBlocks(pFirst);
        const int nRun = RunBlocks(pFirst, BlockSize, nClaimed);
        if (pFirst[blockInUse] != 0 && pFirst[blockPosition] == 0 && BlockRecordId(pFirst) == torn.dwId && nRun < nClaimed &&
            WriteBlockRange(torn.nFirst, nRun, zeros.get(), torn.dwId, FALSE)) {
            nFreed = nRun;
            CMyStringArray lines;
            lines.AddFormat("REPAIR(%lu) - REMOVED TORN RECORD AT %d (BLOCKCOUNT %d, %d PRESENT)", torn.dwId, torn.nFirst, nClaimed, nRun);
            WriteLogEntry(lines);
        }
    }
    if (nFreed == 0)
        m_bIndexValid = FALSE;
    UnlockRange(nOffset, nLength, TRUE);
    return nFreed;
}

BOOL CVarBase::RemoveStaleCopy(const CStaleCopy& copy)
{
    const int nBlocks = std::max(copy.nCount, 1);
    const ULONGLONG nKeptOffset = BlockOffset(copy.nKeptFirst);
    const ULONGLONG nKeptLength = BlockOffset(std::max(copy.nKeptCount, 1));
    const ULONGLONG nOffset = BlockOffset(copy.nFirst);
    const ULONGLONG nLength = BlockOffset(nBlocks);
    if (!LockRange(nKeptOffset, nKeptLength, TRUE))
        return FALSE;
    BOOL bRemoved = FALSE;
    if (LockRange(nOffset, nLength, TRUE)) {
        // Both copies must still be what the index saw; another process may have changed either.
        // The kept copy is read whole: only a whole copy may replace another.
        std::unique_ptr<BYTE[]> kept = NewBlocks(std::max(copy.nKeptCount, 1));
        BYTE stale[BlockSize];
        const BOOL bSame = kept && ReadBlocks(copy.nKeptFirst, std::max(copy.nKeptCount, 1), kept.get()) &&
                           ReadBlocks(copy.nFirst, 1, stale) && IsCopy(kept.get(), copy, copy.nKeptCount) &&
                           IsWholeRecord(kept.get(), BlockSize, std::max(copy.nKeptCount, 1)) && IsCopy(stale, copy, copy.nCount);
        std::unique_ptr<BYTE[]> zeros = NewBlocks(nBlocks);
        if (bSame && zeros && WriteBlocks(copy.nFirst, nBlocks, zeros.get(), copy.dwId)) {
            bRemoved = TRUE;
            CMyStringArray lines;
            lines.AddFormat("REPAIR(%lu) - REMOVED COPY AT %d (BLOCKCOUNT %d), KEPT %d (BLOCKCOUNT %d)", copy.dwId, copy.nFirst,
                            copy.nCount, copy.nKeptFirst, copy.nKeptCount);
            WriteLogEntry(lines);
        }
        if (!bSame)
            m_bIndexValid = FALSE;
        UnlockRange(nOffset, nLength, TRUE);
    }
    UnlockRange(nKeptOffset, nKeptLength, TRUE);
    return bRemoved;
}

BOOL CVarBase::IsCopy(const BYTE* pBlock, const CStaleCopy& copy, int nCount)
{
    return pBlock[blockInUse] != 0 && pBlock[blockPosition] == 0 && BlockRecordId(pBlock) == copy.dwId &&
           pBlock[blockType] == copy.nType && pBlock[blockCount] == nCount;
}

int CVarBase::FindFreeBlocks(int nCount)
{
    CEntry entry(*this);
    if (!m_bIndexValid)
        BuildIndex();
    const int nFallback = GetBlockCount();
    if (!m_bIndexValid)
        return nFallback;
    // The search never looks at the last nCount blocks, so a free run that reaches into them is
    // not found and the record goes to the end.
    const int nLimit = std::min(nFallback, int(m_Ids.GetSize()));
    const DWORD* pIds = m_Ids.GetData();
    int nStart = std::max(m_nFreeSearchStart, 1);
    while (nStart + nCount < nLimit && pIds[nStart] != 0)
        ++nStart;
    m_nFreeSearchStart = nStart;
    int nRunFirst = 0;
    int nRun = 0;
    for (int i = nStart; i + nCount < nLimit && nRun < nCount; ++i) {
        if (pIds[i] != 0) {
            nRun = 0;
        } else if (nRun++ == 0) {
            nRunFirst = i;
        }
    }
    if (nRun < nCount)
        return nFallback;
    // Another process may have used the run since the index was built.
    std::unique_ptr<BYTE[]> blocks = NewBlocks(nCount);
    if (!blocks)
        return 0;
    BOOL bFree = ReadBlocks(nRunFirst, nCount, blocks.get());
    for (int i = 0; bFree && i < nCount; ++i)
        bFree = blocks[size_t(BlockOffset(i)) + blockInUse] == 0;
    if (!bFree) {
        m_bIndexValid = FALSE;
        return nFallback;
    }
    return nRunFirst;
}

void CVarBase::SetIndexEntries(int nFirst, int nCount, DWORD dwId, UINT nType)
{
    if (!m_bIndexValid)
        return;
    if (dwId == 0 && nCount > 0)
        m_nFreeSearchStart = std::min(m_nFreeSearchStart, nFirst);
    const int nOldSize = int(m_Ids.GetSize());
    const ULONGLONG nKey = FirstBlockKey(dwId, nType);
    try {
        for (int i = nFirst; i < nFirst + nCount; ++i) {
            // A block that was the first of its entry leaves the table's answer for that entry
            // unknown: the next one may lie anywhere behind it.
            if (m_bFirstBlocksKnown && i < nOldSize) {
                const ULONGLONG nOldKey = FirstBlockKey(m_Ids[i], m_Types[i]);
                const auto it = m_FirstBlocks.find(nOldKey);
                if (nOldKey != nKey && it != m_FirstBlocks.end() && it->second == i)
                    ForgetFirstBlocks();
            }
            m_Ids.SetAtGrow(i, dwId);
            m_Types.SetAtGrow(i, nType);
        }
    } catch (CMemoryException* e) {
        e->Delete();
        m_bIndexValid = FALSE;
        ForgetFirstBlocks();
        return;
    }
    if (!m_bFirstBlocksKnown)
        return;
    try {
        // Blocks the index grew by in front of the range are free.
        if (nFirst > nOldSize)
            NoteFirstBlock(FirstBlockKey(0, 0), std::max(nOldSize, 1));
        if (nCount > 0 && nFirst + nCount > 1)
            NoteFirstBlock(nKey, std::max(nFirst, 1));
    } catch (std::bad_alloc&) {
        ForgetFirstBlocks();
    }
}

void CVarBase::NoteFirstBlock(ULONGLONG nKey, int nBlock)
{
    const auto [it, bNew] = m_FirstBlocks.emplace(nKey, nBlock);
    if (!bNew && it->second > nBlock)
        it->second = nBlock;
}

void CVarBase::ForgetFirstBlocks()
{
    m_FirstBlocks.clear();
    m_bFirstBlocksKnown = FALSE;
}

int CVarBase::FindFirstBlock(DWORD dwId, UINT nType)
{
    const int nSize = int(m_Ids.GetSize());
    const DWORD* pIds = m_Ids.GetData();
    const UINT* pTypes = m_Types.GetData();
    if (!m_bFirstBlocksKnown) {
        try {
            // Only where an entry differs from the one before can it appear first.
            for (int i = 1; i < nSize; ++i) {
                if (i == 1 || pIds[i] != pIds[i - 1] || pTypes[i] != pTypes[i - 1])
                    m_FirstBlocks.emplace(FirstBlockKey(pIds[i], pTypes[i]), i);
            }
            m_bFirstBlocksKnown = TRUE;
        } catch (std::bad_alloc&) {
            m_FirstBlocks.clear();
        }
    }
    if (m_bFirstBlocksKnown) {
        const auto it = m_FirstBlocks.find(FirstBlockKey(dwId, nType));
        return it != m_FirstBlocks.end() ? it->second : 0;
    }
    for (int i = 1; i < nSize; ++i) {
        if (pIds[i] == dwId && pTypes[i] == nType)
            return i;
    }
    return 0;
}

BOOL CVarBase::InsertRecord(CVarData& rec, BOOL bNewId)
{
    CEntry entry(*this);
    if (m_bReadOnly || !OpenFile(TRUE, nullptr))
        return FALSE;
    BYTE header[HeaderSize];
    if (!ReadHeader(header, TRUE)) {
        Close();
        return FALSE;
    }
    if (bNewId)
        rec.m_dwId = GetDword(header + 4);
    BOOL bStored = FALSE;
    CVarStream s(TRUE);
    rec.Serialize(s);
    std::unique_ptr<BYTE[]> blocks;
    if (s.Overflowed()) {
        CMyStringArray lines;
        lines.AddFormat("SAVE(%lu) - RECORD TOO LARGE", rec.m_dwId);
        WriteLogEntry(lines);
    } else {
        blocks = NewBlocks(s.GetBlockCount());
    }
    BOOL bHeld = TRUE;
    if (blocks && bNewId) {
        // The raised counter is on disk before any block: an insert that dies or fails after this
        // point wastes its id instead of leaving a live record under the next insert's id.
        PutDword(header + 4, rec.m_dwId + 1);
        bHeld = WriteHeaderBlock(header);
    }
    if (blocks && bHeld) {
        const int nBlocks = BuildRecordBlocks(s, rec, blocks.get());
        const int nFirst = FindFreeBlocks(nBlocks);
        const BOOL bCurrent = IsIndexCurrent();
        if (nFirst > 0 && WriteNewRecord(nFirst, nBlocks, blocks.get())) {
            bStored = TRUE;
            rec.m_nBlockCount = nBlocks;
            rec.m_nFirstBlock = nFirst;
            rec.m_bInUse = TRUE;
            rec.m_nStamp = m_bStampMode ? int(GetDword(blocks.get() + CVarStream::BlockPayloadOffset)) : 0;
            SetIndexEntries(nFirst, nBlocks, rec.m_dwId, UINT(rec.m_nObjectType));
            if (bCurrent)
                RenewIndexStamp();
        }
    }
    WriteHeader(header, FALSE);
    Close();
    return bStored;
}

BOOL CVarBase::WriteNewRecord(int nFirst, int nBlocks, BYTE* pBlocks)
{
    if (m_bStampMode)
        PutDword(pBlocks + CVarStream::BlockPayloadOffset, GetTickCount());
    if (nBlocks > 1 && !WriteBlockRange(nFirst + 1, nBlocks - 1, pBlocks + BlockSize, 0, FALSE))
        return FALSE;
    if (WriteBlockRange(nFirst, 1, pBlocks, 0, FALSE))
        return TRUE;
    // Without its first block the rest belongs to no record; it is freed again so that it does
    // not stay taken.
    if (nBlocks > 1) {
        if (std::unique_ptr<BYTE[]> zeros = NewBlocks(nBlocks - 1))
            WriteBlockRange(nFirst + 1, nBlocks - 1, zeros.get(), BlockRecordId(pBlocks), FALSE);
    }
    return FALSE;
}

BOOL CVarBase::ReadRecordAt(CVarData& rec, int nBlock)
{
    return ReadRecordGuessing(rec, nBlock, 1);
}

BOOL CVarBase::ReadRecordGuessing(CVarData& rec, int nBlock, int nGuess)
{
    CEntry entry(*this);
    m_bWrongType = FALSE;
    if (!OpenFile(FALSE, nullptr))
        return FALSE;
    int nRead = std::max(nGuess, 1);
    std::unique_ptr<BYTE[]> blocks = NewBlocks(nRead);
    BOOL bRead = blocks && ReadBlocks(nBlock, nRead, blocks.get());
    const int nCount = bRead ? blocks[blockCount] : 0;
    // The record is taken from one read, under one lock, so that a save of another process
    // shows whole or not at all.
    if (bRead && nCount > nRead) {
        nRead = nCount;
        const BYTE byType = blocks[blockType];
        blocks = NewBlocks(nRead);
        bRead = blocks && ReadBlocks(nBlock, nRead, blocks.get());
        if (bRead && (blocks[blockCount] != nCount || blocks[blockType] != byType)) {
            m_bWrongType = TRUE;
            bRead = FALSE;
        }
    }
    const BYTE* pFirst = blocks.get();
    if (bRead && pFirst[blockType] != rec.m_nObjectType) {
        m_bWrongType = TRUE;
        bRead = FALSE;
    }
    // A torn record is no record: its id may be found again, whole, elsewhere.
    if (bRead && !IsWholeRecord(pFirst, BlockSize, std::max(nCount, 1))) {
        m_bWrongType = TRUE;
        bRead = FALSE;
    }
    Close();
    if (!bRead)
        return FALSE;
    const auto deliver = [&](CVarStream& s) {
        s.JoinBlocks(pFirst, nCount);
        rec.m_nBlockCount = nCount;
        rec.m_dwId = BlockRecordId(pFirst);
        rec.m_nFirstBlock = nBlock;
        rec.m_bInUse = pFirst[blockInUse];
        rec.Serialize(s);
    };
    // One stream serves the loads, so that its buffer is zeroed once rather than per load; a
    // load from inside a record's Serialize takes a stream of its own.
    if (!m_pLoadStream && !m_bLoadStreamBusy)
        m_pLoadStream.reset(new (std::nothrow) CVarStream(FALSE));
    if (!m_pLoadStream || m_bLoadStreamBusy) {
        CVarStream s(FALSE);
        deliver(s);
        return TRUE;
    }
    m_bLoadStreamBusy = TRUE;
    deliver(*m_pLoadStream);
    m_bLoadStreamBusy = FALSE;
    return TRUE;
}

BOOL CVarBase::LoadRecord(CVarData& rec, DWORD dwId)
{
    CEntry entry(*this);
    if (!OpenFile(FALSE, nullptr))
        return FALSE;
    BOOL bLoaded = FALSE;
    // Another process's move may have left a second copy since the index was built, which the
    // load must take rather than the one the index knows.
    if (m_bIndexValid && !IsIndexCurrent())
        m_bIndexValid = FALSE;
    // A record that is not where the index says may have been written by another process since
    // the index was built: a second pass rebuilds it.
    for (int nPass = 0; nPass < 2; ++nPass) {
        if (!m_bIndexValid && !BuildIndex())
            break;
        const int nFound = FindFirstBlock(dwId, UINT(rec.m_nObjectType));
        if (nFound > 0) {
            // The blocks the index shows for the record, read at once: mostly all it has.
            const int nSize = int(m_Ids.GetSize());
            const DWORD* pIds = m_Ids.GetData();
            int nRun = 1;
            while (nRun < kMaxWriteBlocks && nFound + nRun < nSize && pIds[nFound + nRun] == dwId)
                ++nRun;
            if (ReadRecordGuessing(rec, nFound, nRun)) {
                // Another process may have put a record of the same type where the index
                // points: that is a stale index too.
                bLoaded = rec.m_dwId == dwId;
                if (bLoaded)
                    break;
            } else if (!m_bWrongType) {
                break;
            }
        }
        m_bIndexValid = FALSE;
    }
    Close();
    return bLoaded;
}

BOOL CVarBase::SaveRecord(CVarData& rec)
{
    CEntry entry(*this);
    if (m_bReadOnly)
        return FALSE;
    CVarStream s(TRUE);
    rec.Serialize(s);
    if (s.Overflowed()) {
        CMyStringArray lines;
        lines.AddFormat("SAVE(%lu) - RECORD TOO LARGE", rec.m_dwId);
        WriteLogEntry(lines);
        return FALSE;
    }
    if (!OpenFile(FALSE, nullptr))
        return FALSE;
    // The header hold keeps other processes' inserts, and so the new copies of their moves, out
    // from the look for another copy until the save is written.
    BYTE header[HeaderSize];
    BOOL bSaved = FALSE;
    if (ReadHeader(header, FALSE)) {
        BOOL bCurrent = IsIndexCurrent();
        if (!bCurrent) {
            BuildIndex();
            // A repair during the build changed the file, after which only a build of its own
            // makes the index current again.
            bCurrent = IsIndexCurrent();
        }
        if (m_bIndexValid) {
            bSaved = SaveHeld(rec, s);
            if (bSaved && bCurrent)
                RenewIndexStamp();
        }
        WriteHeader(header, FALSE);
    } else {
        CMyStringArray lines;
        lines.AddFormat("SAVE(%lu) - LOCK HEADER FAILED", rec.m_dwId);
        WriteLogEntry(lines);
    }
    Close();
    return bSaved;
}

BOOL CVarBase::SaveHeld(CVarData& rec, CVarStream& s)
{
    if (const int nOther = FindOtherCopy(rec)) {
        CMyStringArray lines;
        lines.AddFormat("SAVE(%lu) - NEWER COPY AT %d", rec.m_dwId, nOther);
        lines.AddFormat("Loaded copy at %d (BLOCKCOUNT %d)", rec.m_nFirstBlock, rec.m_nBlockCount);
        WriteLogEntry(lines);
        return FALSE;
    }
    BYTE test[BlockSize];
    const BOOL bTestRead = ReadBlocks(rec.m_nFirstBlock, 1, test);
    const DWORD dwTestId = BlockRecordId(test);
    if (!bTestRead || dwTestId != rec.m_dwId || test[blockCount] != rec.m_nBlockCount ||
        test[blockType] != rec.m_nObjectType) {
        CMyStringArray lines;
        lines.AddFormat("SAVE(%lu) - TEST BLOCK FAILED", rec.m_dwId);
        lines.AddFormat("Block Id: %lu / Test Id: %lu", rec.m_dwId, dwTestId);
        lines.AddFormat("Blockcount: %d / Testcount: %d", rec.m_nBlockCount, int(test[blockCount]));
        lines.AddFormat("Block Object: %d / Test Object: %d", rec.m_nObjectType, int(test[blockType]));
        WriteLogEntry(lines);
        m_bIndexValid = FALSE;
        return FALSE;
    }

    const int nBlocks = s.GetBlockCount();
    const int nOld = rec.m_nBlockCount;
    // A write that spans a page of the file can be cut between pages by a kill, which in place
    // would leave neither the old record nor the new one; such a record is saved as a move,
    // which keeps the old copy until the new one is whole.
    const BOOL bSpansPages = BlockOffset(rec.m_nFirstBlock) / kFilePageSize !=
                             (BlockOffset(rec.m_nFirstBlock + std::max(nOld, 1)) - 1) / kFilePageSize;
    if (nBlocks > nOld || (rec.m_bInUse && bSpansPages))
        return SaveMoved(rec, nBlocks);
    std::unique_ptr<BYTE[]> blocks = NewBlocks(nOld);
    if (!blocks)
        return FALSE;
    // The blocks the record no longer needs are written as zeros and so become free.
    if (rec.m_bInUse)
        BuildRecordBlocks(s, rec, blocks.get());
    const BOOL bSaved = WriteLockedBlocks(rec.m_nFirstBlock, nOld, blocks.get(), rec.m_dwId);
    rec.m_nStamp = m_bStampMode ? int(GetDword(blocks.get() + CVarStream::BlockPayloadOffset)) : 0;
    if (!bSaved) {
        m_bIndexValid = FALSE;
    } else if (rec.m_bInUse) {
        SetIndexEntries(rec.m_nFirstBlock, nBlocks, rec.m_dwId, UINT(rec.m_nObjectType));
        SetIndexEntries(rec.m_nFirstBlock + nBlocks, nOld - nBlocks, 0, 0);
        rec.m_nBlockCount = nBlocks;
    } else {
        SetIndexEntries(rec.m_nFirstBlock, nOld, 0, 0);
    }
    return bSaved;
}

BOOL CVarBase::WriteLockedBlocks(int nFirst, int nCount, BYTE* pBuffer, DWORD dwCheckId)
{
    const ULONGLONG nOffset = BlockOffset(nFirst);
    const ULONGLONG nLength = BlockOffset(nCount);
    if (!LockRange(nOffset, nLength, TRUE))
        return FALSE;
    const BOOL bWritten = WriteBlocks(nFirst, nCount, pBuffer, dwCheckId);
    UnlockRange(nOffset, nLength, TRUE);
    return bWritten;
}

CVarBase::CFileStamp CVarBase::ReadFileStamp()
{
    CFileStamp stamp;
    FILETIME ftWritten{};
    if (m_nOpenCount > 0 && GetFileTime(m_File.m_hFile, nullptr, nullptr, &ftWritten)) {
        stamp.nBlocks = GetBlockCount();
        stamp.ftWritten = ftWritten;
    }
    return stamp;
}

BOOL CVarBase::IsIndexCurrent()
{
    if (!m_bIndexValid || m_IndexStamp.nBlocks < 0)
        return FALSE;
    return ReadFileStamp() == m_IndexStamp;
}

void CVarBase::RenewIndexStamp()
{
    if (m_bIndexValid)
        m_IndexStamp = ReadFileStamp();
}

int CVarBase::FindOtherCopy(const CVarData& rec)
{
    const DWORD dwId = rec.m_dwId;
    const UINT nType = UINT(rec.m_nObjectType);
    // Copies the repair could not free yet: the record's own may be either of the two.
    for (const CStaleCopy& copy : m_StaleCopies) {
        if (copy.dwId == dwId && copy.nType == nType)
            return copy.nKeptFirst != rec.m_nFirstBlock ? copy.nKeptFirst : copy.nFirst;
    }
    const int nFirst = rec.m_nFirstBlock;
    const int nSize = int(m_Ids.GetSize());
    const DWORD* pIds = m_Ids.GetData();
    const UINT* pTypes = m_Types.GetData();
    if (nFirst > 0 && nFirst < nSize && pIds[nFirst] == dwId && pTypes[nFirst] == nType)
        return 0;
    // The index no longer lists the record's own copy: another copy won, or the record is gone.
    for (int i = 1; i < nSize; ++i) {
        if (pIds[i] == dwId && pTypes[i] == nType)
            return i;
    }
    return 0;
}

BOOL CVarBase::SaveMoved(CVarData& rec, int nBlocks)
{
    const int nOldFirst = rec.m_nFirstBlock;
    const int nOldCount = rec.m_nBlockCount;
    // A live block whose count byte is 0 still occupies its one block.
    const int nOldBlocks = std::max(nOldCount, 1);
    std::unique_ptr<BYTE[]> zeros = NewBlocks(std::max(nOldBlocks, nBlocks));
    if (!zeros)
        return FALSE;

    if (rec.m_bInUse) {
        // The new copy is written before the old one is freed: a failure in between leaves a
        // duplicate for a moment rather than no copy at all.
        if (!InsertRecord(rec, FALSE)) {
            CMyStringArray lines;
            lines.AddFormat("SAVE(%lu) - INSERT NEW DATA FAILED", rec.m_dwId);
            lines.AddFormat("Block Id: %lu", rec.m_dwId);
            lines.AddFormat("Blockcount: %d", nOldCount);
            lines.AddFormat("Block Object: %d", rec.m_nObjectType);
            WriteLogEntry(lines);
            rec.m_nFirstBlock = nOldFirst;
            rec.m_nBlockCount = nOldCount;
            return FALSE;
        }
    }
    const int nNewFirst = rec.m_nFirstBlock;
    if (WriteLockedBlocks(nOldFirst, nOldBlocks, zeros.get(), rec.m_dwId)) {
        SetIndexEntries(nOldFirst, nOldBlocks, 0, 0);
        return TRUE;
    }
    m_bIndexValid = FALSE;
    if (!rec.m_bInUse)
        return FALSE;
    // Another process that met both copies has freed the old one already, and its blocks may
    // hold a new record by now: the move is done.
    BYTE old[BlockSize];
    const CStaleCopy copy{nOldFirst, nOldCount, rec.m_dwId, UINT(rec.m_nObjectType), nNewFirst, nBlocks};
    if (ReadBlocks(nOldFirst, 1, old) && !IsCopy(old, copy, nOldCount))
        return TRUE;

    CMyStringArray lines;
    lines.AddFormat("SAVE(%lu) - REMOVE OLD DATA FAILED", rec.m_dwId);
    lines.AddFormat("Block Id: %lu", rec.m_dwId);
    lines.AddFormat("Blockcount: %d", nOldCount);
    const BOOL bFreed = WriteLockedBlocks(nNewFirst, nBlocks, zeros.get(), rec.m_dwId);
    lines.AddFormat("RESTORE(%lu) - %s", rec.m_dwId, bFreed ? "DATA SUCCESSFULLY RESTORED" : "RESTORE DATA FAILED");
    WriteLogEntry(lines);
    rec.m_nFirstBlock = nOldFirst;
    rec.m_nBlockCount = nOldCount;
    return FALSE;
}

DWORD CVarBase::GetNextId()
{
    CEntry entry(*this);
    BOOL bMissing = FALSE;
    if (!OpenFile(FALSE, &bMissing))
        return bMissing ? 1 : 0;
    DWORD dwNext = 0;
    BYTE header[HeaderSize];
    if (ReadHeader(header, FALSE)) {
        dwNext = GetDword(header + 4);
        WriteHeader(header, FALSE);
    }
    Close();
    return dwNext;
}

BOOL CVarBase::SetNextId(DWORD dwId)
{
    CEntry entry(*this);
    if (m_bReadOnly || !OpenFile(TRUE, nullptr))
        return FALSE;
    BYTE header[HeaderSize];
    BOOL bSet = FALSE;
    if (ReadHeader(header, TRUE)) {
        PutDword(header + 4, dwId);
        bSet = WriteHeader(header, TRUE);
    }
    Close();
    return bSet;
}

BOOL CVarBase::RepairNextId()
{
    CEntry entry(*this);
    if (m_bReadOnly || !OpenFile(TRUE, nullptr))
        return FALSE;
    BYTE header[HeaderSize];
    BOOL bRepaired = FALSE;
    if (ReadHeader(header, TRUE)) {
        if (BuildIndex()) {
            // Block 0 stands for the current next id, so the counter never goes down.
            DWORD dwLargest = 0;
            for (INT_PTR i = 0; i < m_Ids.GetSize(); ++i)
                dwLargest = std::max(dwLargest, m_Ids[i]);
            PutDword(header + 4, dwLargest + 1);
            bRepaired = WriteHeader(header, TRUE);
        } else {
            WriteHeader(header, FALSE);
        }
    }
    Close();
    return bRepaired;
}

void CVarBase::WriteLog(const CString& strText)
{
    if (m_bReadOnly)
        return;
    // Text mode writes the CR LF line ends of the other programs that share the log; appending
    // keeps entries from several processes whole.
    CStdioFile file;
    if (!file.Open(GetFileName() + "-log.txt", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite |
                                                   CFile::shareDenyWrite | CFile::modeAppend | CFile::typeText))
        return;
    try {
        const CString strEntry = strText + "\n";
        file.Write(strEntry.GetString(), UINT(strEntry.GetLength()));
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
    }
}

void CVarBase::WriteLogEntry(CMyStringArray& lines)
{
    CTimeStamp now;
    now.SetNow();
    lines.AddFormat("%s %s", now.FormatIso(), GetComputerNameString());
    lines.Add("");
    WriteLog(lines.Join("\n", TRUE));
}
