#pragma once

#include <memory>

#include "framework/base/my_dword_array.h"
#include "framework/base/time_stamp.h"
#include "framework/base/var_data.h"
#include "framework/base/x_json_value.h"
#include "platform/mfc/mfc.h"

class XProgress;
class XTable;

/// The number of group flags a record carries and the JSON arrays exchange.
constexpr int JsonFlagCount = 200;

/// The base of records whose rows live in a local block file or in a synced online table. Until
/// the online record store exists every operation works on the local file, as a plain CVarData
/// record would; the JSON form (ToJson/FromJson) is what the online table will exchange.
///
/// The virtual operations keep a fixed order: the online store adds its branches inside them and
/// no subclass has to change.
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
    virtual BOOL Load(DWORD dwId);
    virtual BOOL LoadFromServer(DWORD dwId);
    virtual BOOL ReadNext();
    /// CVarData::ReadNext on the local file.
    virtual BOOL ReadNextLocal();
    /// Reserved for the online store; answers null.
    virtual void* ScanHook();
    /// The next record whose id is in the list; the list is sorted when no scan runs yet.
    virtual BOOL ReadNextOf(CMyDWordArray& ids);
    /// The next record; the local file applies no filter.
    virtual BOOL ReadNextMatching(const XJsonValue& filter);
    /// Ends the current iteration, so that the next ReadNext starts anew.
    virtual void EndRead();
    virtual void EndReadLocal();
    /// Makes "_uuid" (when empty) and the stamp, asks CanSave, then saves (id set) or inserts
    /// with a fresh id (id 0).
    virtual BOOL Save();
    /// Id 0 and an empty "_uuid", then Insert.
    virtual BOOL InsertNew();
    /// Makes "_uuid" and the stamp, asks CanInsert, inserts (a fresh id for id 0) and notes the
    /// id in m_InsertedIds.
    virtual BOOL Insert();
    virtual BOOL QueueInsert();
    /// CanDelete; a record with an id is marked free and saved; id 0 gives FALSE.
    virtual BOOL Delete();
    virtual BOOL QueueDelete();
    virtual BOOL QueueSave();
    virtual BOOL Flush();
    /// Drops every queued row and id unsent.
    virtual void ClearQueues();
    virtual BOOL DeleteAll();
    /// FALSE: there is no online table to empty.
    virtual BOOL DeleteAllOnline();
    virtual BOOL RemoveLocalFile();
    /// Loads and deletes each id in order; TRUE.
    virtual BOOL DeleteIds(const CMyDWordArray& ids);
    /// FALSE while the online store is not enabled, which is always the case so far.
    virtual BOOL CopyLocalToOnline(XProgress* pProgress);
    virtual BOOL CopyOnlineToLocal(XProgress* pProgress);

    /// A new synced table for this record type: its name, page size, refresh interval and
    /// read-only flag, and a schema column for every field of the JSON form, typed by
    /// GetColumnType. The data store calls it on each registered prototype when it connects.
    std::unique_ptr<XTable> MakeTable();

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

private:
    /// "_uuid" when it is empty and the stamp, as every save and insert gives them.
    void MakeUuidAndStamp();
};

/// Appends to the array, in ascending order, the index of every set flag.
void FlagsToJsonArray(XJsonValue& array, const int anFlags[JsonFlagCount]);
/// Clears the flags, then sets every flag whose index (a number, or a numeric string) the
/// array holds; indexes outside the flags are ignored.
void JsonArrayToFlags(const XJsonValue& array, int anFlags[JsonFlagCount]);
