#pragma once

#include <utility>
#include <vector>

#include "platform/mfc/mfc.h"

class CVarBase;
class CVarStream;

/// Allocates a zeroed buffer of 1024 blocks (262144 bytes), the window in which scans and the
/// index read a block file; FALSE when memory runs out. The buffer is freed with delete[].
BOOL AllocBlockBuffer(BYTE** ppBuffer);

/// The base of every record kept in a block file (CVarBase). It carries what the store needs to
/// place and find the record, and the state of a sequential scan through ReadNext, which a caller
/// may suspend and continue at any time. A record is used on one thread at a time.
class CVarData {
public:
    CVarData() = default;
    /// Ends a running scan and gives back a header hold the record still has, to the store it
    /// was taken on.
    virtual ~CVarData();
    // A copy would share the scan window and close the store twice.
    CVarData(const CVarData&) = delete;
    CVarData& operator=(const CVarData&) = delete;

    /// Ends a running scan, gives back a header hold, and clears the id, the block fields, the
    /// stamp and the flags; the object type stays. Subclasses call it and then reset their own
    /// fields.
    virtual void Init();
    /// Passes the fields through the stream in a fixed order that serves both directions. The
    /// base handles the 4-byte change stamp, only while the store is in stamp mode.
    virtual void Serialize(CVarStream& s);
    /// The store that holds records of this class: the default store here.
    virtual CVarBase* GetStore();

    /// Loads the next live record of this object type (TRUE), or ends the scan (FALSE). The first
    /// call starts at block 1 and builds the store's index (again only when the file changed
    /// since it was built), whose stale copies the scan passes over, so that each record comes
    /// once; a caller ends a scan early by setting m_nScanPos to m_nScanTotal.
    BOOL ReadNext();
    /// TRUE when the last scan ended through an error (no window, a file that exists but does not
    /// open, a failed read or lock) rather than at the end of the file; until the next scan.
    BOOL ScanFailed() const { return m_bScanFailed; }
    /// Opens the record's store and begins a header hold on it, which the record keeps until
    /// ReleaseStore, Init or its destructor; FALSE, holding nothing, when either fails.
    BOOL HoldStore();
    /// Gives back the header hold and the open count that the hold flag stands for.
    void ReleaseStore();

    BYTE* m_pScanWindow = nullptr; ///< 1024 blocks owned while a scan runs
    int m_nScanTotal = 0;          ///< the store's block count when the scan began; 0: no scan
    int m_nWindowFirst = 0;        ///< the first block the window holds
    int m_nWindowCount = 0;        ///< how many blocks the window holds
    int m_nScanPos = 0;            ///< the next block the scan looks at
    int m_nObjectType = 0;         ///< 1..255, set by the subclass; Init keeps it
    int m_nFirstBlock = 0;
    int m_nStamp = 0; ///< the change stamp of stamp mode
    int m_nBlockCount = 0;
    BOOL m_bInUse = FALSE;       ///< a record saved with FALSE is deleted
    BOOL m_bHoldsStore = FALSE;  ///< holds one header hold and one open count (HoldStore)
    DWORD m_dwId = 0;            ///< 0 for a record never stored

private:
    /// Closes the store once for the scan, frees the window and clears the scan state.
    void EndScan();
    /// Ends the scan as failed; returns FALSE for the caller to pass on.
    BOOL FailScan();

    CVarBase* m_pScanStore = nullptr; ///< the store the running scan keeps open
    /// The stream every record of the running scan is read through: its buffer is made once per
    /// scan instead of once per record.
    CVarStream* m_pScanStream = nullptr;
    /// First block and id of each stale copy the store's index showed when the scan began.
    std::vector<std::pair<int, DWORD>> m_StaleCopies;
    /// The store HoldStore took the hold on: in the destructor GetStore no longer reaches a
    /// subclass's store.
    CVarBase* m_pHoldStore = nullptr;
    BOOL m_bScanFailed = FALSE;
};

/// Copies a record of the same class through its stored form. Fields that the record's Serialize
/// does not pass (id, block fields) are not copied.
void CopyVarData(CVarData& dst, const CVarData& src);
