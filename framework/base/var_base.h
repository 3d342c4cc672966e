#pragma once

#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/mfc/mfc.h"

class CMyStringArray;
class CVarData;
class CVarStream;

/// One file of records in 256-byte blocks (".vdt"). Block 0 is the header (dword 1, the next
/// record id); every other block carries in-use, position, count, object type and record id in
/// its first 8 bytes and 248 payload bytes of one record, whose blocks lie next to each other.
///
/// Other processes read and write the same file at the same time, so every operation opens the
/// file, locks the byte ranges it touches (the header while ids are taken, the blocks otherwise)
/// and closes it again; callers may keep it open across several operations with their own
/// Open/Close pair. The last Close keeps the descriptor, which the next open takes again while
/// the file's name still leads to that file. Within the process one recursive mutex serialises the operations of a store,
/// and file errors are reported only after it has been released, since the report may wait for
/// another thread. Failed writes leave an entry in "<file>-log.txt".
class CVarBase {
public:
    static constexpr int BlockSize = 256;
    static constexpr int HeaderSize = 256;
    /// Offsets of the fields in the first 8 bytes of a data block.
    enum BlockField { blockInUse = 0, blockPosition = 1, blockCount = 2, blockType = 3, blockId = 4 };
    /// The dword at bytes 4..7 of a block: the record id (the next id in the header).
    static DWORD BlockRecordId(const BYTE* pBlock)
    {
        return DWORD(pBlock[4]) | DWORD(pBlock[5]) << 8 | DWORD(pBlock[6]) << 16 | DWORD(pBlock[7]) << 24;
    }
    /// The blocks a record claims: its first block's count, at least 1.
    static int ClaimedBlocks(const BYTE* pFirst) { return pFirst[blockCount] > 1 ? pFirst[blockCount] : 1; }
    /// How many blocks from pFirst on carry one record's consecutive positions: pFirst and the
    /// blocks after it that are in use with its id, type and count, each at the position after
    /// the one before; nAvailable at most, their first 8 bytes nStride bytes apart.
    static int RunBlocks(const BYTE* pFirst, size_t nStride, int nAvailable);
    /// Whether pFirst starts a whole record: in use, at position 0, and followed by all the
    /// blocks it claims (nAvailable are there to look at). A write cut off by a kill can leave a
    /// first block without the rest.
    static BOOL IsWholeRecord(const BYTE* pFirst, size_t nStride, int nAvailable)
    {
        const int nClaimed = ClaimedBlocks(pFirst);
        return pFirst[blockInUse] != 0 && pFirst[blockPosition] == 0 && nClaimed <= nAvailable &&
               RunBlocks(pFirst, nStride, nClaimed) == nClaimed;
    }

    /// The file "daten.vdt", closed, with no index.
    CVarBase();
    /// Closes the file whatever the open count.
    virtual ~CVarBase();
    CVarBase(const CVarBase&) = delete;
    CVarBase& operator=(const CVarBase&) = delete;

    /// Opens the file, or counts one more open; a missing file is created (except in read-only
    /// mode, where it stays missing and Open returns FALSE quietly).
    virtual BOOL Open();
    virtual BOOL IsOpen();
    /// Counts one open less and closes the file at 0 (keeping its descriptor); FALSE when it was
    /// not open.
    virtual BOOL Close();
    /// The path of the file, asked at every open.
    virtual CString GetFileName();
    /// (length + 255) / 256 of the file; 0 when there is none.
    virtual int GetBlockCount();
    /// Closes and deletes the file and forgets the index; TRUE also when there was no file.
    virtual BOOL RemoveFile();

    /// Names the file and forgets the index; for start-up, before other threads use the store.
    void SetFileName(const char* pszFileName);
    /// In read-only mode the file is opened for reading only and never created, a missing file
    /// reads as empty, and every write returns FALSE without touching the file or its log.
    void SetReadOnly(BOOL bReadOnly);
    BOOL IsReadOnly();

    /// Opens like Open but never creates the file: a missing file or folder gives FALSE with no
    /// message, and *pbMissing (when given) tells that case from a failure.
    BOOL OpenExisting(BOOL* pbMissing = nullptr);

    /// Stores the record as a new one; with bNewId it first takes the header's next id. FALSE,
    /// with nothing written, for a record whose fields do not fit the stream.
    BOOL InsertRecord(CVarData& rec, BOOL bNewId);
    /// Loads the record with that id and the record's object type; of two copies, the one the
    /// repair keeps (see BuildIndex). The index is built again first when the file changed since
    /// it was built.
    BOOL LoadRecord(CVarData& rec, DWORD dwId);
    /// Writes a loaded record back, in place or (when it grew) at a new place; a record whose
    /// in-use flag is FALSE is deleted. FALSE, with nothing written and a "NEWER COPY" log entry,
    /// when the file holds another whole copy of the record than the one loaded: what another
    /// process's move leaves when it dies between writing the new copy and freeing the old one.
    /// A save into the old copy would be thrown away by the repair that keeps the longer copy.
    BOOL SaveRecord(CVarData& rec);
    /// Reads the record whose first block is nBlock; FALSE (and m_bWrongType) when that block
    /// holds another object type or starts no whole record.
    BOOL ReadRecordAt(CVarData& rec, int nBlock);
    /// The header's next id: 1 for a missing or empty file, 0 on failure.
    DWORD GetNextId();
    BOOL SetNextId(DWORD dwId);
    /// Raises the next id above every id the file holds (a recovery tool).
    BOOL RepairNextId();
    /// Frees every stale copy and torn record (see BuildIndex) under the block locks of the
    /// blocks involved, each with a "REPAIR" log entry; TRUE when none is left.
    BOOL RepairDuplicates();

    /// Reads nCount blocks from nFirst, as far as the file reaches (the rest of the buffer is
    /// zero); FALSE when nFirst lies past the end.
    BOOL ReadBlocks(int nFirst, int nCount, BYTE* pBuffer);
    /// Writes nCount blocks at nFirst. With a dwCheckId other than 0 it refuses to overwrite a
    /// block in use by another record id. Fewer than 256 blocks only.
    BOOL WriteBlocks(int nFirst, int nCount, BYTE* pBuffer, DWORD dwCheckId);
    /// The address of block nFirst in the scan window of rec, reloading the window from nFirst
    /// when it does not hold all nCount blocks; null when they pass the scan's end or the read
    /// fails.
    BYTE* GetCachedBlocks(CVarData& rec, int nFirst, int nCount);

    /// Begins a hold of the header block: locks it (for the outermost hold) and copies it into
    /// pHeader. An empty file gets the header {1, 1}, written only when bWillWrite.
    BOOL ReadHeader(BYTE* pHeader, BOOL bWillWrite = FALSE);
    /// Ends a hold, first writing pHeader as the header when bWrite.
    BOOL WriteHeader(const BYTE* pHeader, BOOL bWrite);
    /// Locks a byte range, retrying until the lock time-out. While the header is held, the
    /// header lock covers everything and unforced calls do nothing.
    BOOL LockRange(ULONGLONG nOffset, ULONGLONG nLength, BOOL bForce);
    BOOL UnlockRange(ULONGLONG nOffset, ULONGLONG nLength, BOOL bForce);
    /// A live copy of a record that the file holds a second time, with more blocks, elsewhere:
    /// what a move leaves when its process dies between writing the new copy and freeing the old.
    struct CStaleCopy {
        int nFirst;
        int nCount;
        DWORD dwId;
        UINT nType;
        int nKeptFirst; ///< the copy that stays
        int nKeptCount;
    };

    /// The first block of a record that is not whole, and the blocks of it that are there.
    struct CTornRecord {
        int nFirst;
        int nPresent;
        DWORD dwId;
    };

    /// Reads the id and type of every block into the index. Only whole records count: a block
    /// that belongs to none (what a cut-off write leaves) shows as taken but of type 0, and the
    /// first blocks of torn records are listed in m_TornRecords. Of the copies of one record it
    /// keeps the one with more blocks (the first of equal ones) and lists the others in
    /// m_StaleCopies, whose blocks the index likewise shows as taken but of type 0. A store that
    /// may write frees both (RepairDuplicates).
    BOOL BuildIndex();
    /// BuildIndex when the file changed since the index was built (its block count or last write
    /// time differs), or when a store that may write still lists leftovers to free; otherwise the
    /// index stays as it is. TRUE with a valid index.
    BOOL RefreshIndex();
    /// Where nCount new blocks go: the first free run that the index shows, or the end of the
    /// file; 0 on failure.
    int FindFreeBlocks(int nCount);
    /// Appends the text and a line end to the log.
    void WriteLog(const CString& strText);

    CDWordArray m_Ids;     ///< per block: the record id, 0 for a free block
    CUIntArray m_Types;    ///< per block: the object type, 0 for a free block or a stale copy
    std::vector<CStaleCopy> m_StaleCopies; ///< found by the last index build and not freed
    std::vector<CTornRecord> m_TornRecords; ///< found by the last index build and not freed
    BOOL m_bIndexValid = FALSE;
    BOOL m_bWrongType = FALSE; ///< set by ReadRecordAt for a block of another object type
    CString m_strFileName;
    int m_nOpenCount = 0;
    CFile m_File;
    BOOL m_bStampMode = FALSE; ///< puts the tick count into the first payload dword of writes
    CMutex m_Mutex;            ///< taken by every operation; recursive
    BYTE m_Header[HeaderSize] = {}; ///< the header as the current hold read it
    int m_nHeaderHolds = 0;

    DWORD m_dwLockRetry = 500;     ///< ms between attempts to lock a range
    DWORD m_dwLockTimeout = 5000;  ///< ms after which a range lock gives up
    DWORD m_dwMutexTimeout = 2000; ///< ms a block write waits for the mutex

private:
    class CEntry;

    /// Opens the file (creating it when bCreate and not read-only) or counts one more open.
    BOOL OpenFile(BOOL bCreate, BOOL* pbMissing);
    /// Whether the kept descriptor's file is still the one strFileName names.
    BOOL IsKeptFileNamed(const CString& strFileName);
    /// Closes a kept descriptor.
    void DropKeptFile();
    /// Keeps a file error for the report that follows the release of the mutex.
    void NoteFileError(LONG lOsError);
    /// Run when an operation ends: releases the mutex and, when the outermost operation ends,
    /// reports a file error kept meanwhile.
    void LeaveOperation();
    /// Appends the lines, the time line and an empty line to the log as one entry.
    void WriteLogEntry(CMyStringArray& lines);
    /// Enters id and type for the blocks, when the index is valid.
    void SetIndexEntries(int nFirst, int nCount, DWORD dwId, UINT nType);
    /// SaveRecord for a record that grew to nBlocks, or whose blocks span a page of the file: the
    /// new copy first, then the old one freed.
    BOOL SaveMoved(CVarData& rec, int nBlocks);
    /// BuildIndex's reading, into a cleared index, of a file that is open.
    BOOL ReadIndex();
    /// Fills m_StaleCopies from the records in block order and hides them in the index.
    void FindStaleCopies(const std::vector<CStaleCopy>& records);
    /// Frees the stale copies and torn records under a header hold; those it cannot free stay
    /// listed.
    void RemoveLeftovers();
    BOOL RemoveStaleCopy(const CStaleCopy& copy);
    /// The number of blocks freed, 0 when the record is whole by now or cannot be freed.
    int RemoveTornRecord(const CTornRecord& torn);
    /// Writes a new record's blocks so that its first block reaches the file last: a write cut
    /// off by a kill then leaves no block that starts a record.
    BOOL WriteNewRecord(int nFirst, int nBlocks, BYTE* pBlocks);
    /// WriteBlocks, with the tick count put into the first payload dword only when bStamp.
    BOOL WriteBlockRange(int nFirst, int nCount, BYTE* pBuffer, DWORD dwCheckId, BOOL bStamp);
    /// Whether pBlock starts a live copy of the record with nCount blocks.
    static BOOL IsCopy(const BYTE* pBlock, const CStaleCopy& copy, int nCount);
    /// Writes pHeader as block 0 during a hold, which goes on; a file error ends every hold.
    BOOL WriteHeaderBlock(const BYTE* pHeader);
    /// After a failed write of nLength bytes at nOffset into a file of nOldLength bytes: zeroes
    /// what lies inside the old file and cuts off what lies beyond it, so that no torn record is
    /// left in use.
    void UndoWrite(ULONGLONG nOffset, ULONGLONG nLength, ULONGLONG nOldLength);
    /// Sets the file's length, quietly: it runs after a file error has been noted.
    void CutBack(ULONGLONG nLength);

    /// What the open file looked like: its block count and its last write time. Every write of
    /// any process changes the time, so an index built under a stamp that the file still shows
    /// has seen every record there is.
    struct CFileStamp {
        int nBlocks = -1; ///< -1: unknown, equal to no file
        FILETIME ftWritten = {};
        bool operator==(const CFileStamp& other) const
        {
            return nBlocks == other.nBlocks && ftWritten.dwLowDateTime == other.ftWritten.dwLowDateTime &&
                   ftWritten.dwHighDateTime == other.ftWritten.dwHighDateTime;
        }
    };
    /// The stamp of the open file; an unknown one when it cannot be read.
    CFileStamp ReadFileStamp();
    /// Whether the index is valid and the file still shows the stamp it was built under.
    BOOL IsIndexCurrent();
    /// Takes the file's stamp as the index's, after this process's own writes during a header
    /// hold that began with the index current: the hold kept every insert of other processes,
    /// and so every new copy of a record, out in between.
    void RenewIndexStamp();
    /// The first block of another whole copy of the record than its own (rec's first block), as
    /// the index shows it; 0 when there is none.
    int FindOtherCopy(const CVarData& rec);
    /// WriteBlocks under the lock of the blocks themselves also during a header hold: for
    /// blocks that other processes may be reading, which take only the block locks.
    BOOL WriteLockedBlocks(int nFirst, int nCount, BYTE* pBuffer, DWORD dwCheckId);
    /// SaveRecord's part that writes, during a header hold and with the index current.
    BOOL SaveHeld(CVarData& rec, CVarStream& s);
    /// The first block from 1 on whose index entry has the id and type; 0 when there is none.
    int FindFirstBlock(DWORD dwId, UINT nType);
    /// Forgets the first blocks FindFirstBlock knows; the next call reads the index again.
    void ForgetFirstBlocks();
    /// Enters nBlock as the first block of the entry when it lies before the one known.
    void NoteFirstBlock(ULONGLONG nKey, int nBlock);
    /// ReadRecordAt reading nGuess blocks at once (the blocks the index shows for the record),
    /// and again only when the record's first block claims more.
    BOOL ReadRecordGuessing(CVarData& rec, int nBlock, int nGuess);

    std::atomic<BOOL> m_bReadOnly{FALSE}; ///< read without the mutex, which a write may not get
    /// Every index entry from block 1 up to here is in use, so the free-space search may start
    /// here and still find the run it would find from block 1.
    int m_nFreeSearchStart = 1;
    int m_nOperationDepth = 0; ///< nesting of operations on the thread that holds the mutex
    BOOL m_bErrorPending = FALSE;
    LONG m_lPendingError = 0;
    CString m_strPendingErrorFile;
    CFileStamp m_IndexStamp; ///< the file's stamp when the valid index began to be read
    /// Per id and type (type << 32 | id), the first block from 1 on with that index entry: a load
    /// would otherwise look through the whole index. Complete when m_bFirstBlocksKnown.
    std::unordered_map<ULONGLONG, int> m_FirstBlocks;
    BOOL m_bFirstBlocksKnown = FALSE;
    std::unique_ptr<CVarStream> m_pLoadStream; ///< made by the first load
    BOOL m_bLoadStreamBusy = FALSE;            ///< a load is passing m_pLoadStream to a record
    /// At an open count of 0: m_File is still open, on m_strKeptName in m_bKeptReadOnly's mode.
    BOOL m_bFileKept = FALSE;
    CString m_strKeptName;
    BOOL m_bKeptReadOnly = FALSE;
};

/// The program's document store. It is built before, and destroyed after, every ordinary static
/// object, so that records kept in statics can still end their scans at exit.
extern CVarBase g_DefaultVarBase;
