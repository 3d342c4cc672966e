/*
 * Base for records kept either in the local record store or in an online table; which one is asked
 * of the data store at every operation. Online, a record travels as a JSON row whose base columns
 * are "id", "stamp" and "_uuid"; subclasses extend FromJson and ToJson, and MakeTable derives the
 * table's columns from ToJson. Reads walk a cursor over the table's cached rows. Writes go one at
 * a time or through queues that Flush sends as batches, and the copy methods move every record
 * between the two stores. Saves and inserts stamp the record and give it a uuid built from time,
 * computer, process and a counter.
 */
#include "framework/online/var_data3.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

#include "framework/base/computer_name.h"
#include "framework/base/md5.h"
#include "framework/base/var_base.h"
#include "framework/base/var_stream.h"
#include "framework/online/data_store.h"
#include "framework/online/x_table.h"
#include "framework/ui/x_progress.h"
#include "resources/resource.h"

namespace {

// The counter's range: it is seeded within it and wraps back to its start, never to 0.
constexpr DWORD kUuidCounterFirst = 0x100000;
constexpr DWORD kUuidCounterLast = 0xFFFFFF;
// The seed is first + r * 0xE00000 / 0x7FFF for r in 0..0x7FFF, so it lies between 0x100000 and
// 0xF00000, leaving at least 0xFFFFF steps before the wrap.
constexpr ULONGLONG kUuidSeedSpan = 0xE00000;
// The seed formula was made for a generator whose values end at 0x7FFF; taking only those bits
// keeps the seed inside the counter's range whatever the run-time's generator gives.
constexpr int kSeedRandomMask = 0x7FFF;

// 0 means not yet seeded. The counter is shared by every record in the process, and SetUuidCounter
// may set it, 0 included, which forces a new seed.
DWORD g_dwUuidCounter = 0;

// The first three characters of the computer name's MD5, computed once per process.
const CString& ComputerHashPrefix()
{
    static const CString strPrefix = Md5Hex(GetComputerNameString()).Left(3);
    return strPrefix;
}

DWORD AdvanceUuidCounter()
{
    if (g_dwUuidCounter == 0) {
        std::srand(GetTickCount());
        g_dwUuidCounter =
            DWORD(kUuidCounterFirst + ULONGLONG(std::rand() & kSeedRandomMask) * kUuidSeedSpan / kSeedRandomMask);
    }
    // The counter advances before it is returned, so the seed itself is never handed out; at
    // 0xFFFFFF or above it goes back to 0x100000.
    g_dwUuidCounter = g_dwUuidCounter >= kUuidCounterLast ? kUuidCounterFirst : g_dwUuidCounter + 1;
    return g_dwUuidCounter;
}

void AppendBigEndian(CString& strHex, DWORD dwValue, int nBytes)
{
    // Bytes go out most significant first, as two lower-case hex digits each: 0xABCDEF over 3
    // bytes gives "abcdef". Bytes above nBytes are dropped.
    for (int i = nBytes - 1; i >= 0; --i)
        strHex.AppendFormat("%02x", unsigned((dwValue >> (8 * i)) & 0xFF));
}

// A numeric text as atoi reads it: optional blanks, an optional sign, at least one digit.
BOOL IsNumericText(const CString& strText)
{
    const char* p = strText;
    while (*p == ' ')
        ++p;
    if (*p == '-' || *p == '+')
        ++p;
    // "  -7" and "+12" pass; "", "-" and "x1" fail.
    return std::isdigit(static_cast<unsigned char>(*p)) != 0;
}

// Records live in synced tables while the data store is enabled; asked anew at every operation.
BOOL StoreEnabled()
{
    return GetDataStore()->m_bEnabled;
}

DWORD RowId(const XJsonValue& row)
{
    return DWORD(row.Get("id").GetInt()); // a numeric string counts as its number
}

BOOL CopyAborted(const XProgress* pProgress)
{
    // Without a progress window the copy cannot be aborted.
    return pProgress != nullptr && pProgress->IsAborted();
}

} // namespace

VarData3::VarData3(int nRecordType, const char* pszTableName) : m_strTableName(pszTableName)
{
    m_nObjectType = nRecordType;
    // The queues start as empty arrays, and Flush and ClearQueues reset them to that form.
    m_PendingUpdates.MakeContainer(XJsonValue::typeArray);
    m_PendingInserts.MakeContainer(XJsonValue::typeArray);
}

VarData3::~VarData3() = default;

void VarData3::Init()
{
    CVarData::Init();
    m_strUuid.Empty();
    m_Stamp.Clear();
    // -1 marks that no online iteration is running; ReadNextOnline starts one from there.
    m_nCursor = -1;
}

void VarData3::Serialize(CVarStream& s)
{
    CVarData::Serialize(s);
    // The local form has neither stamp nor uuid, so loading from it clears both.
    if (!s.IsStoring()) {
        m_Stamp.Clear();
        m_strUuid.Empty();
    }
}

CVarBase* VarData3::GetStore()
{
    return CVarData::GetStore();
}

CString VarData3::NewUuid()
{
    CTimeStamp now;
    now.SetUtcNow();
    // The UTC fields go through the local-time conversion, as the ids of the sibling programs
    // were made: the value is the Unix time minus the local offset.
    std::tm fields{};
    fields.tm_year = now.m_nYear - 1900;
    fields.tm_mon = now.m_nMonth - 1;
    fields.tm_mday = now.m_nDay;
    fields.tm_hour = now.m_nHour;
    fields.tm_min = now.m_nMinute;
    fields.tm_sec = now.m_nSecond;
    // -1 lets mktime decide whether daylight saving applies to the date.
    fields.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&fields);

    // The id has 24 hex digits in all: 8 for the seconds, 6 for the bytes of the three prefix
    // characters (00 for a missing one), 4 for the low 16 bits of the process id and 6 for the
    // counter.
    CString strHex;
    AppendBigEndian(strHex, DWORD(ULONGLONG(seconds) & 0xFFFFFFFF), 4);
    const CString& strPrefix = ComputerHashPrefix();
    for (int i = 0; i < 3; ++i)
        AppendBigEndian(strHex, static_cast<unsigned char>(strPrefix.GetLength() > i ? strPrefix[i] : 0), 1);
    AppendBigEndian(strHex, GetCurrentProcessId() & 0xFFFF, 2);
    AppendBigEndian(strHex, AdvanceUuidCounter(), 3);
    return strHex;
}

void VarData3::SetUuidCounter(DWORD dwCounter)
{
    g_dwUuidCounter = dwCounter;
}

CString VarData3::GetColumnType(const XJsonValue& field)
{
    switch (field.m_nType) {
    case XJsonValue::typeInt:
        // Names compare without case: an int "ID" becomes an "id" column and a text "Stamp2" a
        // "timestamp", while a text "_uuid" becomes "text".
        return field.m_strName.CompareNoCase("id") == 0 ? "id" : "int";
    case XJsonValue::typeString:
        return field.m_strName.Left(5).CompareNoCase("stamp") == 0 ? "timestamp" : "text";
    case XJsonValue::typeBool:
    case XJsonValue::typeDecimal:
        return "int";
    default:
        return "text";
    }
}

std::unique_ptr<XTable> VarData3::MakeTable()
{
    auto pTable = std::make_unique<XTable>();
    pTable->Reset();
    pTable->m_strName = m_strTableName;
    pTable->m_dwPageSize = m_dwPageSize;
    pTable->m_bReadOnly = m_bReadOnly;
    pTable->m_nRefreshInterval = static_cast<int>(m_dwRefreshInterval);
    // The columns are those of the JSON form, in its order, typed by their names and values.
    XJsonValue row;
    // ToJson of the record's current values decides the columns, so a subclass's extra fields
    // become columns too.
    ToJson(row);
    for (int i = 0; i < row.GetCount(); ++i) {
        const XJsonValue& field = row.GetAt(i);
        pTable->m_Schema.SetString(field.m_strName, GetColumnType(field));
    }
    return pTable;
}

CString VarData3::GetTableName()
{
    return m_strTableName;
}

BOOL VarData3::FromJson(const XJsonValue& row)
{
    const XJsonValue& id = row.Get("id");
    m_dwId = DWORD(id.GetInt()); // a numeric string counts as its number
    // A row without a usable id gives 0 and marks the record as not in use.
    m_bInUse = m_dwId != 0;
    // The stamp is cleared first, so a row without "stamp" leaves no earlier time behind.
    m_Stamp.Clear();
    const XJsonValue& stamp = row.Get("stamp");
    if (stamp.m_nType != XJsonValue::typeMissing)
        m_Stamp.ParseIsoFixed(stamp.GetString());
    const XJsonValue& uuid = row.Get("_uuid");
    m_strUuid = uuid.m_nType == XJsonValue::typeMissing ? CString() : uuid.GetString();
    return TRUE;
}

BOOL VarData3::ToJson(XJsonValue& row)
{
    row.SetInt("id", int(m_dwId));
    // A stamp with day 0 is sent as the zero timestamp text instead of being formatted.
    row.SetString("stamp", m_Stamp.m_nDay == 0 ? CString("0000-00-00 00:00:00") : m_Stamp.FormatIso());
    row.SetString("_uuid", m_strUuid);
    return TRUE;
}

void* VarData3::RowHook()
{
    return nullptr;
}

BOOL VarData3::CanInsert()
{
    return TRUE;
}

BOOL VarData3::CanSave()
{
    return TRUE;
}

BOOL VarData3::CanDelete()
{
    return TRUE;
}

void VarData3::ShowCopyPosition(XProgress* pProgress, int nNumber)
{
    if (pProgress == nullptr)
        return;
    const HWND hWnd = pProgress->GetProgressWnd();
    // The bar is set directly by message, and nothing is sent once the progress window is gone.
    if (hWnd != nullptr && ::IsWindow(hWnd))
        ::SendDlgItemMessage(hWnd, IDC_PROGRESS_BAR, PBM_SETPOS, WPARAM(nNumber), 0);
}

XTable& VarData3::OnlineTable()
{
    return GetTableArray()->Find(m_strTableName);
}

BOOL VarData3::Load(DWORD dwId)
{
    if (!StoreEnabled())
        return GetStore()->LoadRecord(*this, dwId);
    // Load refreshes the table before looking up the row and passes the live channel's state to
    // GetRow; LoadFromServer below skips the refresh and passes FALSE.
    XTable& table = OnlineTable();
    table.Refresh(FALSE);
    XJsonValue row;
    return table.GetRow(dwId, row, IsLiveChannelUp()) && FromJson(row);
}

BOOL VarData3::LoadFromServer(DWORD dwId)
{
    if (!StoreEnabled())
        return GetStore()->LoadRecord(*this, dwId);
    XJsonValue row;
    return OnlineTable().GetRow(dwId, row, FALSE) && FromJson(row);
}

BOOL VarData3::ReadNextOnline(const std::function<BOOL(const XJsonValue&)>& accept)
{
    XTable& table = OnlineTable();
    // A new iteration refreshes the table once; later calls walk the rows already held.
    if (m_nCursor == -1)
        table.Refresh(FALSE);
    while (++m_nCursor < table.m_Rows.GetCount()) {
        const XJsonValue& row = table.m_Rows.GetAt(m_nCursor);
        if (accept(row))
            return FromJson(row);
    }
    // The end resets the cursor, so the next call starts a new iteration with a fresh refresh.
    m_nCursor = -1;
    return FALSE;
}

BOOL VarData3::ReadNext()
{
    if (!StoreEnabled())
        return CVarData::ReadNext();
    return ReadNextOnline([](const XJsonValue&) { return TRUE; });
}

BOOL VarData3::ReadNextLocal()
{
    return CVarData::ReadNext();
}

void* VarData3::ScanHook()
{
    return nullptr;
}

BOOL VarData3::ReadNextOf(CMyDWordArray& ids)
{
    if (StoreEnabled()) {
        // FindSorted needs sorted ids, so the caller's array is sorted in place when an iteration
        // starts: at cursor -1 online, or at scan total 0 locally.
        if (m_nCursor == -1)
            ids.Sort();
        return ReadNextOnline([&ids](const XJsonValue& row) { return ids.FindSorted(RowId(row)) >= 0; });
    }
    if (m_nScanTotal == 0)
        ids.Sort();
    // Locally every record is read, and only those whose id is in ids are returned.
    while (CVarData::ReadNext()) {
        if (ids.FindSorted(m_dwId) >= 0)
            return TRUE;
    }
    return FALSE;
}

BOOL VarData3::ReadNextMatching(const XJsonValue& filter)
{
    if (!StoreEnabled())
        return ReadNext();
    return ReadNextOnline([&filter](const XJsonValue& row) { return filter.MatchesFilter(row); });
}

void VarData3::EndRead()
{
    if (!StoreEnabled()) {
        EndReadLocal();
        return;
    }
    // The next ReadNext finds the cursor past the rows and ends the iteration.
    if (m_nCursor >= 0)
        m_nCursor = OnlineTable().m_Rows.GetCount();
}

void VarData3::EndReadLocal()
{
    if (m_nScanTotal == 0)
        return;
    // A scan at its end closes itself on the next step, which finds nothing more.
    m_nScanPos = m_nScanTotal;
    CVarData::ReadNext();
}

void VarData3::MakeUuidAndStamp()
{
    // The uuid is made once and kept by later saves. The stamp is set to the current UTC time on
    // every call, before CanSave or CanInsert decide.
    if (m_strUuid.IsEmpty())
        m_strUuid = NewUuid();
    m_Stamp.SetUtcNow();
}

BOOL VarData3::Save()
{
    MakeUuidAndStamp();
    if (!CanSave())
        return FALSE;
    if (StoreEnabled()) {
        XJsonValue row;
        ToJson(row);
        XTable& table = OnlineTable();
        // After success the row is read back through FromJson, so the record takes the row's id,
        // stamp and uuid as they stand after the call.
        if (!(m_bSendChangedOnly ? table.UpdateRowChanged(row) : table.UpdateRow(row)))
            return FALSE;
        FromJson(row);
        return TRUE;
    }
    // Locally a record with an id is rewritten; one without an id is inserted with the flag TRUE,
    // as Insert passes it for id 0.
    if (m_dwId != 0)
        return GetStore()->SaveRecord(*this);
    return GetStore()->InsertRecord(*this, TRUE);
}

BOOL VarData3::InsertNew()
{
    // Clearing id and uuid makes Insert treat the record as new: it gets a fresh uuid, and locally
    // an insert flagged for a missing id.
    m_dwId = 0;
    m_strUuid.Empty();
    return Insert();
}

BOOL VarData3::Insert()
{
    MakeUuidAndStamp();
    if (!CanInsert())
        return FALSE;
    if (StoreEnabled()) {
        XJsonValue row;
        ToJson(row);
        if (!OnlineTable().InsertRow(row))
            return FALSE;
        FromJson(row);
    } else if (!GetStore()->InsertRecord(*this, m_dwId == 0)) {
        return FALSE;
    }
    // Both stores record the id here; online it is the id read back from the row.
    m_InsertedIds.Add(m_dwId);
    return TRUE;
}

BOOL VarData3::QueueRow(XJsonValue& pending)
{
    MakeUuidAndStamp();
    XJsonValue row;
    ToJson(row);
    pending.Append(row);
    // A batch that could not be sent is reported here: the caller would not hear of it again.
    return pending.GetCount() >= m_nBatchSize ? Flush() : TRUE;
}

BOOL VarData3::QueueInsert()
{
    // Without the store nothing is queued: the record is inserted at once, and a nonzero id is
    // kept.
    if (!StoreEnabled())
        return m_dwId != 0 ? Insert() : InsertNew();
    return CanInsert() && QueueRow(m_PendingInserts);
}

BOOL VarData3::Delete()
{
    if (!CanDelete() || m_dwId == 0)
        return FALSE;
    if (StoreEnabled())
        return OnlineTable().DeleteRow(m_dwId);
    // Locally the record is only marked as unused and saved, so it stays in the file.
    m_bInUse = FALSE;
    return GetStore()->SaveRecord(*this);
}

BOOL VarData3::QueueDelete()
{
    if (!StoreEnabled())
        return Delete();
    if (!CanDelete() || m_dwId == 0)
        return FALSE;
    m_PendingDeletes.Add(m_dwId);
    // Deletes flush once the queue exceeds m_nBatchSize, while rows queued by QueueRow flush on
    // reaching it; with a batch size of 100 that is the 101st delete and the 100th row.
    return m_PendingDeletes.GetSize() > m_nBatchSize ? Flush() : TRUE;
}

BOOL VarData3::QueueSave()
{
    if (!StoreEnabled())
        return CanSave() && Save();
    return CanSave() && QueueRow(m_PendingUpdates);
}

BOOL VarData3::Flush()
{
    if (!StoreEnabled()) {
        // Without the store there is nothing to send, and queued entries are dropped.
        ClearQueues();
        return TRUE;
    }
    XTable& table = OnlineTable();
    BOOL bResult = TRUE;
    // Batches go in the order deletes, updates, inserts, and each queue is emptied whether or not
    // its batch was sent.
    if (m_PendingDeletes.GetSize() > 0) {
        bResult = table.DeleteRows(m_PendingDeletes);
        m_PendingDeletes.RemoveAll();
    }
    // After a failed batch the later ones are dropped unsent, so that nothing is written on top
    // of a state the caller does not know.
    if (m_PendingUpdates.GetCount() > 0) {
        if (bResult)
            bResult = m_bSendChangedOnly ? table.UpdateRowsChanged(m_PendingUpdates) : table.UpdateRows(m_PendingUpdates);
        m_PendingUpdates.MakeContainer(XJsonValue::typeArray);
    }
    if (m_PendingInserts.GetCount() > 0) {
        if (bResult) {
            bResult = table.InsertRows(m_PendingInserts);
            if (bResult) {
                // Inserted ids come from the rows as they were queued, and are recorded only after
                // the whole batch succeeded.
                for (int i = 0; i < m_PendingInserts.GetCount(); ++i)
                    m_InsertedIds.Add(RowId(m_PendingInserts.GetAt(i)));
            }
        }
        m_PendingInserts.MakeContainer(XJsonValue::typeArray);
    }
    return bResult;
}

void VarData3::ClearQueues()
{
    m_PendingInserts.MakeContainer(XJsonValue::typeArray);
    m_PendingUpdates.MakeContainer(XJsonValue::typeArray);
    m_PendingDeletes.RemoveAll();
}

BOOL VarData3::DeleteAll()
{
    if (StoreEnabled())
        return DeleteAllOnline();
    // Locally the whole record file is removed.
    return GetStore()->RemoveFile();
}

BOOL VarData3::DeleteAllOnline()
{
    // The store is asked again, so the call gives FALSE while the store is off, even when called
    // directly.
    return StoreEnabled() && OnlineTable().DeleteAll();
}

BOOL VarData3::RemoveLocalFile()
{
    return GetStore()->RemoveFile();
}

BOOL VarData3::DeleteIds(const CMyDWordArray& ids)
{
    if (StoreEnabled())
        return OnlineTable().DeleteRows(ids);
    // Locally each id is loaded and deleted one by one; ids that do not load are skipped, and the
    // result is TRUE.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (Load(ids.GetAt(i)))
            Delete();
    }
    return TRUE;
}

BOOL VarData3::CopyLocalToOnline(XProgress* pProgress)
{
    if (!StoreEnabled())
        return FALSE;
    XTableStatus local;
    // A full local scan counts the rows for the progress range before the copying scan starts.
    GetLocalStatistics(local);
    if (pProgress != nullptr) {
        pProgress->SetStatusText(GetTableName());
        pProgress->SetRange(local.m_nRows);
    }
    BOOL bResult = TRUE;
    // Numbers count from 1 for the progress bar. A failed queue marks the result, but the copy
    // goes on.
    for (int nNumber = 1; ReadNextLocal(); ++nNumber) {
        if (CopyAborted(pProgress)) {
            // On abort the local scan is closed and unsent rows are discarded, so the final Flush
            // sends nothing.
            EndReadLocal();
            ClearQueues();
            break;
        }
        ShowCopyPosition(pProgress, nNumber);
        if (!QueueInsert())
            bResult = FALSE;
    }
    // Flush runs first, so the last partial batch is sent even after an earlier failure.
    return Flush() && bResult;
}

BOOL VarData3::CopyOnlineToLocal(XProgress* pProgress)
{
    if (!StoreEnabled())
        return FALSE;
    XTable& table = OnlineTable();
    // The row count is taken once after the refresh. Each row reaches the local store through
    // FromJson and InsertRecord, and the method returns TRUE whether or not it was aborted.
    table.Refresh(TRUE);
    const int nRows = table.m_Rows.GetCount();
    if (pProgress != nullptr) {
        pProgress->SetStatusText(GetTableName());
        pProgress->SetRange(nRows);
    }
    for (int i = 0; i < nRows && !CopyAborted(pProgress); ++i) {
        ShowCopyPosition(pProgress, i + 1);
        FromJson(table.m_Rows.GetAt(i));
        GetStore()->InsertRecord(*this, m_dwId == 0);
    }
    return TRUE;
}

BOOL VarData3::GetLocalStatistics(XTableStatus& status)
{
    status.Clear();
    status.m_bRead = TRUE;
    // The size adds the block count times CVarBase::BlockSize for each record. The time is the
    // latest stamp met, with the first record's stamp taken as it is.
    status.m_nNext = int(GetStore()->GetNextId());
    while (ReadNextLocal()) {
        ++status.m_nRows;
        status.m_dwSize += DWORD(m_nBlockCount) * CVarBase::BlockSize;
        if (status.m_Time.m_nDay == 0 || m_Stamp > status.m_Time)
            status.m_Time = m_Stamp;
    }
    // A latest time that is not valid is reported as cleared.
    if (!status.m_Time.IsValid())
        status.m_Time.Clear();
    return TRUE;
}

void FlagsToJsonArray(XJsonValue& array, const int anFlags[JsonFlagCount])
{
    // Only a value that is not an array is turned into one; an existing array keeps its elements
    // and gets the indices appended.
    if (array.m_nType != XJsonValue::typeArray)
        array.MakeContainer(XJsonValue::typeArray);
    for (int i = 0; i < JsonFlagCount; ++i) {
        // Flags {0, 1, 0, 5} append the indices 1 and 3.
        if (anFlags[i] != 0)
            array.AppendInt(i);
    }
}

void JsonArrayToFlags(const XJsonValue& array, int anFlags[JsonFlagCount])
{
    // [1, "3", "x", -2] sets flags 1 and 3 when JsonFlagCount is above 3; "x" is not numeric and
    // -2 is out of range.
    std::fill(anFlags, anFlags + JsonFlagCount, 0);
    for (int i = 0; i < array.GetCount(); ++i) {
        const XJsonValue& element = array.GetAt(i);
        int nIndex = -1;
        if (element.m_nType == XJsonValue::typeInt)
            nIndex = element.m_nNumber;
        else if (element.m_nType == XJsonValue::typeString && IsNumericText(element.m_strText))
            nIndex = atoi(element.m_strText);
        if (nIndex >= 0 && nIndex < JsonFlagCount)
            anFlags[nIndex] = 1;
    }
}
