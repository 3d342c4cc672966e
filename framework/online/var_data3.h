#pragma once

#include <functional>
#include <memory>

#include "framework/base/my_dword_array.h"
#include "framework/base/time_stamp.h"
#include "framework/base/var_data.h"
#include "framework/base/x_json_value.h"
#include "platform/mfc/mfc.h"

class XProgress;
class XTable;
class XTableStatus;

/// The number of group flags a record carries and the JSON arrays exchange.
constexpr int JsonFlagCount = 200;

/// The base of records whose rows live in a local block file or in a synced online table. Every
/// operation asks the data store at each call: while it is enabled the record works on the synced
/// table of its table name, exchanging rows in the JSON form (ToJson/FromJson); otherwise on its
/// local file, as a plain CVarData record would. A record may switch between calls.
///
/// Online, an iteration (ReadNext and its kin) runs over the table's rows as they stand, refreshed
/// only when it starts; the queueing calls collect rows and ids and send them a batch at a time.
class VarData3 : public CVarData {
public:
    /// Default number of queued rows or ids after which a batch is sent.
    static constexpr int DefaultBatchSize = 250;
    static constexpr DWORD DefaultRefreshInterval = 60000; ///< ms
    static constexpr DWORD DefaultPageSize = 1000;         ///< rows per page of a paged query

    VarData3(int nRecordType, const char* pszTableName);
    ~VarData3() override;

    /// CVarData::Init, then "_uuid", the stamp and the online cursor cleared; the queues stay.
    void Init() override;
    /// The local form carries neither the stamp nor "_uuid": loading empties both.
    void Serialize(CVarStream& s) override;
    CVarBase* GetStore() override;

    /// A new text id: 24 lowercase hex digits of the time, the computer, the process and a
    /// process-wide counter.
    virtual CString NewUuid();
    /// The column type of one field of the JSON form: "id", "int", "timestamp" or "text".
    virtual CString GetColumnType(const XJsonValue& field);
    virtual CString GetTableName();
    /// Reads "id", "stamp" and "_uuid"; a missing field reads as 0 or empty. TRUE.
    virtual BOOL FromJson(const XJsonValue& row);
    /// Appends "id", "stamp" and "_uuid" to an empty object. TRUE.
    virtual BOOL ToJson(XJsonValue& row);
    /// Reserved for the online store; answers null.
    virtual void* RowHook();
    virtual BOOL CanInsert();
    virtual BOOL CanSave();
    virtual BOOL CanDelete();
    /// Online the table is refreshed when due and the row read; the cached row answers while the
    /// live channel brings every change, the server otherwise.
    virtual BOOL Load(DWORD dwId);
    /// Online the server's row without a refresh (the cached one while the drive is offline).
    virtual BOOL LoadFromServer(DWORD dwId);
    virtual BOOL ReadNext();
    /// CVarData::ReadNext on the local file.
    virtual BOOL ReadNextLocal();
    /// Reserved for the online store; answers null.
    virtual void* ScanHook();
    /// The next record whose id is in the list; the list is sorted when no scan or iteration runs
    /// yet.
    virtual BOOL ReadNextOf(CMyDWordArray& ids);
    /// The next row that the filter (XJsonValue::MatchesFilter) accepts; the local file applies
    /// no filter.
    virtual BOOL ReadNextMatching(const XJsonValue& filter);
    /// Ends the current iteration, so that the next ReadNext starts anew.
    virtual void EndRead();
    virtual void EndReadLocal();
    /// Makes "_uuid" (when empty) and the stamp and asks CanSave. Online the row is updated (only
    /// its changed fields with m_bSendChangedOnly) and the answer read back; locally it is saved
    /// (id set) or inserted with a fresh id (id 0).
    virtual BOOL Save();
    /// Id 0 and an empty "_uuid", then Insert.
    virtual BOOL InsertNew();
    /// Makes "_uuid" and the stamp, asks CanInsert, inserts (locally a fresh id for id 0; online
    /// the answer is read back) and notes the id in m_InsertedIds.
    virtual BOOL Insert();
    /// Online: queues the row and sends the batch once m_nBatchSize rows wait; FALSE when that
    /// send failed. Locally an insert at once.
    virtual BOOL QueueInsert();
    /// CanDelete; a record with an id is deleted online, or locally marked free and saved; id 0
    /// gives FALSE.
    virtual BOOL Delete();
    /// Online: queues the id and sends the ids once more than m_nBatchSize wait; FALSE when that
    /// send failed. Locally a delete at once.
    virtual BOOL QueueDelete();
    /// As QueueInsert, for updates.
    virtual BOOL QueueSave();
    /// Online: sends the queued deletes, then updates, then inserts; after a failed batch the
    /// later ones are dropped unsent and the result is FALSE. Every queue ends empty. Locally the
    /// queues are emptied: TRUE.
    virtual BOOL Flush();
    /// Drops every queued row and id unsent.
    virtual void ClearQueues();
    virtual BOOL DeleteAll();
    /// Empties the online table; FALSE while the store is not enabled.
    virtual BOOL DeleteAllOnline();
    virtual BOOL RemoveLocalFile();
    /// Online one request for all ids; locally each id is loaded and deleted in order: TRUE.
    virtual BOOL DeleteIds(const CMyDWordArray& ids);
    /// Queues every record of the local file as a new row and sends the rest: FALSE when a batch
    /// failed. With a dialog (run in its worker thread) its status names the table, its bar counts
    /// the records, and its abort drops what is still queued. FALSE while the store is not enabled.
    virtual BOOL CopyLocalToOnline(XProgress* pProgress);
    /// Inserts every row of the freshly refreshed table into the local file, keeping the rows'
    /// ids (a fresh one for id 0); the dialog as above. The file's next id is not raised: a caller
    /// that copies ids calls CVarBase::RepairNextId. FALSE while the store is not enabled.
    virtual BOOL CopyOnlineToLocal(XProgress* pProgress);

    /// A new synced table for this record type: its name, page size, refresh interval and
    /// read-only flag, and a schema column for every field of the JSON form, typed by
    /// GetColumnType. The data store calls it on each registered prototype when it connects.
    std::unique_ptr<XTable> MakeTable();
    /// The local file's figures: rows, bytes (blocks of CVarBase::BlockSize), the newest valid
    /// stamp and the next id; the read flag set. TRUE.
    BOOL GetLocalStatistics(XTableStatus& status);

    /// For tests: the counter that NewUuid advances (0 lets the next call seed it).
    static void SetUuidCounter(DWORD dwCounter);

    BOOL m_bSendChangedOnly = FALSE;
    XJsonValue m_PendingUpdates;
    XJsonValue m_PendingInserts;
    CMyDWordArray m_InsertedIds; ///< ids inserted through this object; it only grows
    CMyDWordArray m_PendingDeletes;
    CString m_strUuid;
    CTimeStamp m_Stamp; ///< the change time, UTC
    CString m_strTableName;
    DWORD m_dwRefreshInterval = DefaultRefreshInterval;
    DWORD m_dwPageSize = DefaultPageSize;
    int m_nBatchSize = DefaultBatchSize;
    BOOL m_bReadOnly = FALSE; ///< the online table is only read
    int m_nCursor = -1;       ///< the current row of an online iteration, -1 outside one

protected:
    /// Moves the bar of a copy's dialog, while it has a window, to the 1-based number of the
    /// record at hand.
    static void ShowCopyPosition(XProgress* pProgress, int nNumber);

private:
    /// "_uuid" when it is empty and the stamp, as every save and insert gives them.
    void MakeUuidAndStamp();
    /// The data store's table of this record's table name (the spare table when it has none).
    XTable& OnlineTable();
    /// Moves the online iteration to the next row that accept takes and reads it; at the end the
    /// cursor goes back to -1 and the result is FALSE. A new iteration refreshes the table.
    BOOL ReadNextOnline(const std::function<BOOL(const XJsonValue&)>& accept);
    /// Makes "_uuid" and the stamp and appends the row to the queue; Flush once it holds a batch.
    BOOL QueueRow(XJsonValue& pending);
};

/// Appends to the array, in ascending order, the index of every set flag.
void FlagsToJsonArray(XJsonValue& array, const int anFlags[JsonFlagCount]);
/// Clears the flags, then sets every flag whose index (a number, or a numeric string) the
/// array holds; indexes outside the flags are ignored.
void JsonArrayToFlags(const XJsonValue& array, int anFlags[JsonFlagCount]);
