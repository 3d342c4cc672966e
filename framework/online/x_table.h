#pragma once

// The local copy of one table of the online record store: every row as a JSON object, kept in
// memory and between runs in a cache file "daten/<table>.bson" of the binary JSON form.
//
// The rows are one object whose fields are named by the rows' "id" texts; new rows are appended
// at the end, replaced rows keep their place. Every change of the rows holds the table's mutex,
// waiting at most RowLockTimeoutMs; a change whose lock is not had in time is skipped silently
// (the next refresh brings the row again). Reads take no lock: all of them, and every change, run
// on the user-interface thread, and the mutex only keeps a change from meeting another one.

#include <vector>

#include "framework/base/my_dword_array.h"
#include "framework/base/time_stamp.h"
#include "framework/base/x_json_value.h"
#include "platform/mfc/mfc.h"

/// What the server last reported about a table.
class XTableStatus {
public:
    /// Sets the read flag; "rows", "size" and "next" as integers (a numeric string counts),
    /// "time" through CTimeStamp::ParseIso. A missing member reads as 0 or the empty stamp.
    void Read(const XJsonValue& status);
    /// Zeroes all.
    void Clear();

    BOOL m_bRead = FALSE;
    int m_nRows = 0;          ///< the row count
    CTimeStamp m_Time;        ///< the newest change stamp
    DWORD m_dwSize = 0;       ///< bytes
    int m_nNext = 0;          ///< the next record id
};

/// One synced table: its settings, its rows and its cache file.
class XTable {
public:
    /// A change that waits longer for the mutex is skipped.
    static constexpr DWORD RowLockTimeoutMs = 2000;
    static constexpr int DefaultRefreshInterval = 60000; ///< ms
    /// A table the server reports bigger than this (bytes) is refreshed page by page.
    static constexpr DWORD PagedSize = 100000000;

    XTable();
    XTable(const XTable&) = delete;
    XTable& operator=(const XTable&) = delete;

    /// Status cleared, not loaded, not changed, refresh due at once, the default interval, no
    /// name, schema or server time, page size 0, writable, and no rows.
    void Reset();

    /// Stores a copy of the row under its "id" text: in place of the last row of that name, else
    /// appended. Nothing for a row without fields. Sets m_bChanged.
    void Upsert(const XJsonValue& row);
    /// Stores copies of the rows under their "id" texts. A one-element array goes to Upsert (an
    /// object that has an "id" itself, as a row). Otherwise, into a table with rows and without
    /// bAppendOnly, each row replaces the first present row with the same id (the ids listed
    /// once, before the first row is stored) or is appended; into an empty table, or with
    /// bAppendOnly, every row is appended without a look-up. Sets m_bChanged when a row came.
    void MergeRows(const XJsonValue& rows, BOOL bAppendOnly);
    /// MergeRows of rows that the caller gives up: they are moved into the table instead of
    /// copied (a first sync brings a hundred thousand), with the same result. rows is left
    /// without its elements.
    void MergeTakenRows(XJsonValue& rows, BOOL bAppendOnly);
    /// Removes the rows named by the ids (integers or numeric strings), visiting the rows from the
    /// last and stopping once as many were removed as ids were given. Sets m_bChanged when a row
    /// went.
    void RemoveRows(const XJsonValue& ids);
    /// Removes every row whose "id" is not in the list. Sets m_bChanged when the count changed.
    void KeepOnly(const CMyDWordArray& ids);
    /// Empties the rows; m_bChanged stays as it is.
    void ClearRows();

    /// A copy of the cached row of that id into row: TRUE; FALSE, row unchanged, when the table
    /// holds none. Asks no server.
    BOOL GetCachedRow(DWORD dwId, XJsonValue& row) const;
    /// The row of that id into row. Without bUseCache, while online, the drive is asked even for a
    /// cached row; otherwise the cached row answers, and the drive is asked only for a row the
    /// table does not hold. A row the drive gives is stored. FALSE, row unchanged, when neither
    /// has it, and at once while offline for a row not cached.
    BOOL GetRow(DWORD dwId, XJsonValue& row, BOOL bUseCache);

    // Bringing the rows up to date. Every request goes through the data store's drive client,
    // which shows and retries the errors; while it is offline (or not logged in) they return TRUE
    // without a request. A table that is not loaded is never refreshed: FALSE.

    /// When bForce is set or the refresh is due (IsRefreshDue): the rows changed since the last
    /// server time (or all rows, for a table without rows or server time) are merged, the server
    /// time taken over, and the next refresh set a full interval ahead; when the row count then
    /// differs from the server's, Reconcile. A table of a reported size above PagedSize is read
    /// page by page (RefreshPaged). A failed query keeps the rows and leaves the refresh due.
    BOOL Refresh(BOOL bForce);
    /// The rows as Refresh asks them, m_dwPageSize at a time, merged page by page (appended
    /// without look-ups into a table that was empty). Ends once the reported number of matching
    /// rows was read, or at a page that brings none; when the rows read then differ from the row
    /// count, Reconcile. FALSE at a failed page, the pages before it kept.
    BOOL RefreshPaged();
    /// Asks the ids of all rows and drops the rows the drive no longer has; when the count still
    /// differs, Reload.
    BOOL Reconcile();
    /// Replaces every row by the drive's and takes over the server time; the next refresh stays
    /// where it was.
    BOOL Reload();

    // Writes. Each returns FALSE at once, without a request, while the drive client is offline
    // (or not logged in), for a read-only table and for the spare table without a name. Written
    // rows carry "now()" as their stamp; the drive's answer gives them their id and stamp, which
    // the rows handed in take over. A refused request leaves the table as it was.

    /// Sends a copy of the row (its "stamp", when it has one, as "now()"); the answered row is
    /// stored and copied back into row.
    BOOL UpdateRow(XJsonValue& row);
    /// InsertRow as UpdateRow.
    BOOL InsertRow(XJsonValue& row);
    /// UpdateRowsChanged of a one-row array; row becomes the answered row.
    BOOL UpdateRowChanged(XJsonValue& row);
    /// Sends the rows (every "stamp" as "now()") and merges them as answered.
    BOOL UpdateRows(XJsonValue& rows);
    BOOL InsertRows(XJsonValue& rows);
    /// Sends each row with only "id", "stamp" ("now()") and the fields that differ from the cached
    /// row of its id; a row the table does not hold goes whole. The comparison holds the mutex (FALSE,
    /// nothing sent, when it is not had in RowLockTimeoutMs), the request does not. On success every
    /// row takes over the fields as answered and the rows are merged.
    BOOL UpdateRowsChanged(XJsonValue& rows);
    BOOL DeleteRow(DWORD dwId);
    /// Deletes the rows of the ids; only the rows whose ids the drive answered are removed. TRUE
    /// without a request for no ids.
    BOOL DeleteRows(const CMyDWordArray& ids);
    /// Deletes every row of the table on the drive, then here (m_bChanged set).
    BOOL DeleteAll();

    /// "daten/<name>.bson".
    CString GetCacheFilePath() const;
    /// Empties the rows and the server time, clears m_bChanged and sets m_bLoaded, then reads the
    /// cache: none, or an empty file, gives an empty table and TRUE; a file that is not one
    /// complete binary JSON object is deleted and logged, and gives an empty table and FALSE.
    /// Otherwise the server time is its "time" and the rows its "items".
    BOOL ReadCacheFile();
    /// Writes {"time", "items"} in the binary form, the whole file at once: TRUE and m_bChanged
    /// cleared; FALSE, with the old file as it was and m_bChanged as it was, when it cannot be
    /// written.
    BOOL WriteCacheFile();

    /// Applies a live change {"class", "op", "items", "ids"}; op without regard to case.
    /// "delete": RemoveRows of "ids", or every row when "ids" is empty (m_bChanged set); "insert"
    /// and "update":
    /// MergeRows of "items". FALSE, changing nothing, for any other op.
    BOOL ApplyChange(const XJsonValue& message);

    /// Whether the automatic refresh is due: m_dwNextRefreshTick is 0 or has been reached. The
    /// tick count wraps after 49.7 days; the difference, taken as signed, survives the wrap.
    BOOL IsRefreshDue() const;
    /// Whether requests for this table may go out: it has a name (the spare table of an unknown
    /// record type asks nothing) and the drive client is logged in and not offline.
    BOOL IsOnline() const;

    BOOL m_bChanged = FALSE;           ///< rows changed since the cache was last written
    BOOL m_bLoaded = FALSE;            ///< the cache was read (also when there was none)
    DWORD m_dwNextRefreshTick = 0;     ///< GetTickCount from which a refresh is due; 0 at once
    XTableStatus m_Status;
    CString m_strName;
    DWORD m_dwPageSize = 0;            ///< rows per page of a query
    BOOL m_bReadOnly = FALSE;          ///< the schema is not announced to the server
    int m_nRefreshInterval = DefaultRefreshInterval; ///< ms between automatic refreshes
    XJsonValue m_Schema;               ///< column name -> type name
    CTimeStamp m_LastServerTime;       ///< "now" of the last query, or the cache's "time"
    XJsonValue m_Rows;                 ///< "id" text -> row

private:
    /// The query of a refresh: "q" for the rows stamped at or after the server time, when the
    /// table has rows and a server time; else none, for all rows.
    XJsonValue RefreshQuery() const;
    /// Whether a write may go out: online, and the table is not read-only.
    BOOL MayWrite() const;
    /// Sends the rows as an insert or an update, then merges them as answered.
    BOOL SendRows(XJsonValue& rows, BOOL bInsert);
    /// Sends a one-row array of the row, then stores the answered row and copies it back.
    BOOL SendRow(XJsonValue& row, BOOL bInsert);

    /// Removes the rows whose flag is set, keeping the order of the others; the count removed.
    int RemoveFlaggedRows(const std::vector<bool>& remove);

    CMutex m_mutex;
};
