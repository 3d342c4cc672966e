#include "framework/online/x_table.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "framework/base/byte_array.h"
#include "framework/base/program_folders.h"
#include "framework/online/cloud_drive_log.h"
#include "framework/online/data_store.h"

namespace {

/// The row's "id" as a number, as row.Get("id").GetInt() reads it: its last field of that name, 0
/// without one. Merges and reconciles look up every row of a table, and two character tests per
/// field cost far less than Get's general name comparison.
long RowId(const XJsonValue& row)
{
    for (int i = row.GetCount(); i-- > 0;) {
        const XJsonValue& field = row.GetAt(i);
        if (field.m_strName.GetLength() == 2 && field.m_strName[0] == 'i' && field.m_strName[1] == 'd')
            return field.GetInt();
    }
    return 0;
}

/// Where each of the rows stands, by its id, for a merge; empty for a merge that only appends. The
/// present ids are listed once, so rows appended by the merge are not looked up again.
std::unordered_map<long, int> RowPositions(const XJsonValue& rows, BOOL bAppendOnly)
{
    std::unordered_map<long, int> positions;
    if (!bAppendOnly) {
        for (int i = 0; i < rows.GetCount(); ++i)
            positions.emplace(RowId(rows.GetAt(i)), i);
    }
    return positions;
}

/// The children of a table's rows lent to another value, a cache being written, for the scope's
/// length: a table may hold a hundred thousand rows, which a copy would double. They come back
/// however the scope ends.
class LentRows {
public:
    LentRows(XJsonValue& rows, XJsonValue& borrower) : m_rows(rows), m_borrower(borrower)
    {
        std::swap(m_rows.m_pChildren, m_borrower.m_pChildren);
    }
    ~LentRows() { std::swap(m_rows.m_pChildren, m_borrower.m_pChildren); }
    LentRows(const LentRows&) = delete;
    LentRows& operator=(const LentRows&) = delete;

private:
    XJsonValue& m_rows;
    XJsonValue& m_borrower;
};

} // namespace

void XTableStatus::Read(const XJsonValue& status)
{
    m_bRead = TRUE;
    m_nRows = status.Get("rows").GetInt();
    m_dwSize = static_cast<DWORD>(status.Get("size").GetInt());
    m_nNext = status.Get("next").GetInt();
    m_Time.ParseIso(status.Get("time").GetString());
}

void XTableStatus::Clear()
{
    *this = XTableStatus();
}

XTable::XTable()
{
    Reset();
}

void XTable::Reset()
{
    m_Status.Clear();
    m_bLoaded = FALSE;
    m_bChanged = FALSE;
    m_dwNextRefreshTick = 0;
    m_nRefreshInterval = DefaultRefreshInterval;
    m_strName.Empty();
    m_Schema.Clear();
    m_LastServerTime.Clear();
    m_dwPageSize = 0;
    m_bReadOnly = FALSE;
    ClearRows();
}

void XTable::Upsert(const XJsonValue& row)
{
    if (row.GetCount() == 0)
        return;
    CSingleLock lock(&m_mutex);
    if (!lock.Lock(RowLockTimeoutMs))
        return;
    m_bChanged = TRUE;
    const CString strName = row.Get("id").GetString();
    const int nIndex = m_Rows.m_pChildren != nullptr ? m_Rows.m_pChildren->FindName(strName) : -1;
    if (nIndex < 0) {
        m_Rows.Set(strName, row);
        return;
    }
    XJsonValue& slot = m_Rows.GetAt(nIndex);
    slot.Assign(row);
    slot.m_strName = strName;
}

void XTable::MergeRows(const XJsonValue& rows, BOOL bAppendOnly)
{
    const int nCount = rows.GetCount();
    if (nCount == 0)
        return;
    if (nCount == 1) {
        Upsert(rows.Has("id") ? rows : rows.GetAt(0));
        return;
    }
    CSingleLock lock(&m_mutex);
    if (!lock.Lock(RowLockTimeoutMs))
        return;
    m_bChanged = TRUE;
    const std::unordered_map<long, int> positions = RowPositions(m_Rows, bAppendOnly);
    for (int i = 0; i < nCount; ++i) {
        const XJsonValue& row = rows.GetAt(i);
        const CString strName = row.Get("id").GetString();
        const auto found = positions.find(atol(strName));
        if (found == positions.end()) {
            m_Rows.Set(strName, row);
            continue;
        }
        XJsonValue& slot = m_Rows.GetAt(found->second);
        slot.Assign(row);
        slot.m_strName = strName;
    }
}

void XTable::MergeTakenRows(XJsonValue& rows, BOOL bAppendOnly)
{
    const int nCount = rows.GetCount();
    // One row goes through Upsert, as MergeRows has it.
    if (nCount <= 1) {
        MergeRows(rows, bAppendOnly);
        return;
    }
    CSingleLock lock(&m_mutex);
    if (!lock.Lock(RowLockTimeoutMs))
        return;
    m_bChanged = TRUE;
    const std::unordered_map<long, int> positions = RowPositions(m_Rows, bAppendOnly);
    // As a first Set would, the rows become an object.
    if (m_Rows.m_nType != XJsonValue::typeObject || m_Rows.m_pChildren == nullptr)
        m_Rows.MakeContainer(XJsonValue::typeObject);
    for (std::unique_ptr<XJsonValue>& pRow : *rows.m_pChildren) {
        const CString strName = pRow->Get("id").GetString();
        const auto found = positions.find(atol(strName));
        if (found == positions.end()) {
            pRow->m_strName = strName;
            m_Rows.m_pChildren->Add(pRow.release());
            continue;
        }
        XJsonValue& slot = m_Rows.GetAt(found->second);
        slot.Assign(*pRow);
        slot.m_strName = strName;
    }
    rows.m_pChildren->clear();
}

void XTable::RemoveRows(const XJsonValue& ids)
{
    const int nIds = ids.GetCount();
    if (nIds == 0)
        return;
    std::vector<long> sorted;
    for (int i = 0; i < nIds; ++i)
        sorted.push_back(ids.GetAt(i).GetInt());
    std::sort(sorted.begin(), sorted.end());
    CSingleLock lock(&m_mutex);
    if (!lock.Lock(RowLockTimeoutMs))
        return;
    std::vector<bool> remove(static_cast<size_t>(m_Rows.GetCount()));
    int nFound = 0;
    for (int i = m_Rows.GetCount() - 1; i >= 0 && nFound < nIds; --i) {
        if (std::binary_search(sorted.begin(), sorted.end(), atol(m_Rows.GetAt(i).m_strName))) {
            remove[static_cast<size_t>(i)] = true;
            ++nFound;
        }
    }
    if (RemoveFlaggedRows(remove) > 0)
        m_bChanged = TRUE;
}

void XTable::KeepOnly(const CMyDWordArray& ids)
{
    std::vector<DWORD> sorted;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        sorted.push_back(ids.GetAt(i));
    std::sort(sorted.begin(), sorted.end());
    CSingleLock lock(&m_mutex);
    if (!lock.Lock(RowLockTimeoutMs))
        return;
    std::vector<bool> remove(static_cast<size_t>(m_Rows.GetCount()));
    for (int i = 0; i < m_Rows.GetCount(); ++i) {
        const DWORD dwId = static_cast<DWORD>(RowId(m_Rows.GetAt(i)));
        remove[static_cast<size_t>(i)] = !std::binary_search(sorted.begin(), sorted.end(), dwId);
    }
    if (RemoveFlaggedRows(remove) > 0)
        m_bChanged = TRUE;
}

void XTable::ClearRows()
{
    CSingleLock lock(&m_mutex);
    if (lock.Lock(RowLockTimeoutMs))
        m_Rows.Clear();
}

int XTable::RemoveFlaggedRows(const std::vector<bool>& remove)
{
    if (m_Rows.m_pChildren == nullptr)
        return 0;
    XJsonArray& children = *m_Rows.m_pChildren;
    // One pass that keeps the order: a table of many rows loses many of them at once when the
    // server no longer lists them.
    size_t nKept = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        if (remove[i])
            continue;
        if (nKept != i)
            children[nKept] = std::move(children[i]);
        ++nKept;
    }
    const int nRemoved = static_cast<int>(children.size() - nKept);
    children.erase(children.begin() + static_cast<ptrdiff_t>(nKept), children.end());
    return nRemoved;
}

BOOL XTable::GetCachedRow(DWORD dwId, XJsonValue& row) const
{
    CString strName;
    strName.Format("%u", dwId);
    if (!m_Rows.Has(strName))
        return FALSE;
    row.Assign(m_Rows.Get(strName));
    return TRUE;
}

BOOL XTable::GetRow(DWORD dwId, XJsonValue& row, BOOL bUseCache)
{
    const BOOL bOnline = IsOnline();
    if ((bUseCache || !bOnline) && GetCachedRow(dwId, row))
        return TRUE;
    if (!bOnline)
        return FALSE;
    XJsonValue answer;
    if (!GetDriveClient()->GetItem(m_strName, dwId, answer))
        return FALSE;
    Upsert(answer);
    row.Assign(answer);
    return TRUE;
}

XJsonValue XTable::RefreshQuery() const
{
    XJsonValue query;
    query.MakeContainer(XJsonValue::typeObject);
    // Day 0 is the empty stamp: a table that never heard from the server asks for every row.
    if (m_LastServerTime.m_nDay != 0 && m_Rows.GetCount() > 0) {
        XJsonValue since;
        since.SetString("gte", m_LastServerTime.FormatIso());
        XJsonValue filter;
        filter.Set("stamp", since);
        query.Set("q", filter);
    }
    return query;
}

BOOL XTable::Refresh(BOOL bForce)
{
    if (!m_bLoaded)
        return FALSE;
    if (!IsOnline())
        return TRUE;
    if (!bForce && !IsRefreshDue())
        return TRUE;
    if (m_Status.m_dwSize > PagedSize)
        return RefreshPaged();
    XJsonValue result = RefreshQuery();
    if (!GetDriveClient()->QueryItems(m_strName, result, static_cast<int>(m_dwPageSize), ""))
        return FALSE;
    m_LastServerTime.ParseIso(result.Get("now").GetString());
    MergeTakenRows(result.Get("items"), FALSE);
    // Rows deleted on the server while this table did not listen show only in the count.
    if (m_Rows.GetCount() != result.Get("rows").GetInt())
        Reconcile();
    m_dwNextRefreshTick = GetTickCount() + static_cast<DWORD>(m_nRefreshInterval);
    return TRUE;
}

BOOL XTable::RefreshPaged()
{
    const XJsonValue query = RefreshQuery();
    const BOOL bAppendOnly = m_Rows.GetCount() == 0;
    int nRead = 0;
    for (;;) {
        XJsonValue page(query);
        const int nFound = GetDriveClient()->QueryItemsPage(m_strName, page, nRead, static_cast<int>(m_dwPageSize));
        if (nFound < 0)
            return FALSE;
        m_LastServerTime.ParseIso(page.Get("now").GetString());
        XJsonValue& items = page.Get("items");
        const int nItems = items.GetCount();
        MergeTakenRows(items, bAppendOnly);
        nRead += nItems;
        // A page without rows ends the refresh too: a server table that shrinks while it is read
        // must not keep the loop asking for rows that no longer come.
        if (nRead >= nFound || nFound <= 0 || nItems == 0)
            break;
    }
    if (nRead != m_Rows.GetCount())
        Reconcile();
    m_dwNextRefreshTick = GetTickCount() + static_cast<DWORD>(m_nRefreshInterval);
    return TRUE;
}

BOOL XTable::Reconcile()
{
    if (!m_bLoaded)
        return FALSE;
    if (!IsOnline())
        return TRUE;
    XJsonValue result;
    result.MakeContainer(XJsonValue::typeObject);
    if (!GetDriveClient()->QueryItems(m_strName, result, 0, "id"))
        return FALSE;
    const XJsonValue& items = result.Get("items");
    CMyDWordArray ids;
    for (int i = 0; i < items.GetCount(); ++i)
        ids.Add(static_cast<DWORD>(items.GetAt(i).Get("id").GetInt()));
    KeepOnly(ids);
    if (m_Rows.GetCount() == static_cast<int>(ids.GetSize()))
        return TRUE;
    return Reload();
}

BOOL XTable::Reload()
{
    if (!m_bLoaded)
        return FALSE;
    if (!IsOnline())
        return TRUE;
    XJsonValue result;
    result.MakeContainer(XJsonValue::typeObject);
    if (!GetDriveClient()->QueryItems(m_strName, result, static_cast<int>(m_dwPageSize), ""))
        return FALSE;
    m_LastServerTime.ParseIso(result.Get("now").GetString());
    ClearRows();
    MergeTakenRows(result.Get("items"), FALSE);
    return TRUE;
}

CString XTable::GetCacheFilePath() const
{
    return DataFolderFile(m_strName + ".bson");
}

BOOL XTable::ReadCacheFile()
{
    ClearRows();
    m_bChanged = FALSE;
    m_bLoaded = TRUE;
    m_LastServerTime.Clear();
    const CString strPath = GetCacheFilePath();
    ByteArray bytes;
    {
        CFile file;
        if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone) || !bytes.ReadFromFile(file))
            return TRUE;
    }
    if (bytes.IsEmpty())
        return TRUE;
    XJsonValue cache;
    const BYTE* pCursor = bytes.GetData();
    const BYTE* pEnd = pCursor + bytes.GetCount();
    // Anything but one whole object with its rows is a broken write or a foreign file: the next
    // refresh fills the table from the server instead.
    if (!cache.ReadBinary(pCursor, pEnd) || pCursor != pEnd || cache.m_nType != XJsonValue::typeObject
        || cache.Get("items").m_nType != XJsonValue::typeObject) {
        ::DeleteFile(strPath);
        CloudDriveLog("-- " + m_strName + ".bson deleted / invalid json format");
        return FALSE;
    }
    m_LastServerTime.ParseIso(cache.Get("time").GetString());
    CSingleLock lock(&m_mutex);
    if (!lock.Lock(RowLockTimeoutMs))
        return TRUE;
    // The rows are taken over, not copied: a cache may hold a hundred thousand of them.
    XJsonValue& items = cache.Get("items");
    std::swap(m_Rows.m_pChildren, items.m_pChildren);
    m_Rows.m_nType = XJsonValue::typeObject;
    return TRUE;
}

BOOL XTable::WriteCacheFile()
{
    XJsonValue cache;
    cache.SetString("time", m_LastServerTime.FormatIso());
    XJsonValue& items = cache.Set("items", XJsonValue());
    items.MakeContainer(XJsonValue::typeObject);
    ByteArray bytes;
    if (m_Rows.m_nType == XJsonValue::typeObject) {
        const LentRows lent(m_Rows, items);
        cache.WriteBinary(bytes);
    } else {
        cache.WriteBinary(bytes);
    }
    if (!bytes.SaveToFile(GetCacheFilePath()))
        return FALSE;
    m_bChanged = FALSE;
    return TRUE;
}

BOOL XTable::ApplyChange(const XJsonValue& message)
{
    CString strOp = message.Get("op").GetString();
    strOp.MakeLower();
    if (strOp == "delete") {
        const XJsonValue& ids = message.Get("ids");
        if (ids.GetCount() > 0) {
            RemoveRows(ids);
        } else {
            ClearRows();
            // An emptied table is a change like any other: its cache is written at exit.
            m_bChanged = TRUE;
        }
        return TRUE;
    }
    if (strOp == "insert" || strOp == "update") {
        MergeRows(message.Get("items"), FALSE);
        return TRUE;
    }
    return FALSE;
}

BOOL XTable::IsRefreshDue() const
{
    return m_dwNextRefreshTick == 0 || static_cast<LONG>(GetTickCount() - m_dwNextRefreshTick) >= 0;
}

BOOL XTable::IsOnline() const
{
    return !m_strName.IsEmpty() && IsDriveOnline();
}
