// The writes of a synced table: rows sent to the drive and, once it accepted them, stored as it
// answered them.

#include "framework/online/x_table.h"

#include "framework/base/uni_array.h"
#include "framework/online/data_store.h"

namespace {

// The stamp every written row carries: the drive replaces it by the time it stored the row.
constexpr const char* kServerNow = "now()";

void StampForServer(XJsonValue& row)
{
    if (row.Has("stamp"))
        row.Get("stamp").SetString(kServerNow);
}

} // namespace

BOOL XTable::MayWrite() const
{
    return !m_bReadOnly && IsOnline();
}

BOOL XTable::SendRow(XJsonValue& row, BOOL bInsert)
{
    if (!MayWrite())
        return FALSE;
    StampForServer(row);
    XJsonValue rows;
    rows.Append(row);
    CloudDriveClient* pClient = GetDriveClient();
    if (!(bInsert ? pClient->InsertItems(m_strName, rows) : pClient->UpdateItems(m_strName, rows)))
        return FALSE;
    if (rows.GetCount() == 0)
        return FALSE;
    const XJsonValue& answered = rows.GetAt(0);
    Upsert(answered);
    const CString strName = row.m_strName;
    row.Assign(answered);
    row.m_strName = strName;
    return TRUE;
}

BOOL XTable::SendRows(XJsonValue& rows, BOOL bInsert)
{
    if (!MayWrite())
        return FALSE;
    for (int i = 0; i < rows.GetCount(); ++i)
        StampForServer(rows.GetAt(i));
    CloudDriveClient* pClient = GetDriveClient();
    if (!(bInsert ? pClient->InsertItems(m_strName, rows) : pClient->UpdateItems(m_strName, rows)))
        return FALSE;
    MergeRows(rows, FALSE);
    return TRUE;
}

BOOL XTable::UpdateRow(XJsonValue& row)
{
    return SendRow(row, FALSE);
}

BOOL XTable::InsertRow(XJsonValue& row)
{
    return SendRow(row, TRUE);
}

BOOL XTable::UpdateRows(XJsonValue& rows)
{
    return SendRows(rows, FALSE);
}

BOOL XTable::InsertRows(XJsonValue& rows)
{
    return SendRows(rows, TRUE);
}

BOOL XTable::UpdateRowChanged(XJsonValue& row)
{
    XJsonValue rows;
    rows.Append(row);
    if (!UpdateRowsChanged(rows))
        return FALSE;
    const CString strName = row.m_strName;
    row.Assign(rows.GetAt(0));
    row.m_strName = strName;
    return TRUE;
}

BOOL XTable::UpdateRowsChanged(XJsonValue& rows)
{
    if (!MayWrite())
        return FALSE;
    XJsonValue outgoing;
    outgoing.MakeContainer(XJsonValue::typeArray);
    {
        // The comparison with the cached rows holds the mutex; the request must not, or a live
        // change would wait for the drive's answer.
        CSingleLock lock(&m_mutex);
        if (!lock.Lock(RowLockTimeoutMs))
            return FALSE;
        for (int i = 0; i < rows.GetCount(); ++i) {
            XJsonValue& copy = outgoing.Append(rows.GetAt(i));
            if (copy.Has("stamp"))
                copy.Get("stamp").SetString(kServerNow);
            else
                copy.SetString("stamp", kServerNow);
            const CString strId = copy.Get("id").GetString();
            if (!m_Rows.Has(strId))
                continue;
            Uni::StringArray unchanged;
            copy.CollectEqualFields(m_Rows.Get(strId), unchanged);
            unchanged.RemoveValue("id");
            unchanged.RemoveValue("stamp");
            copy.RemoveFields(unchanged);
        }
    }
    if (!GetDriveClient()->UpdateItems(m_strName, outgoing))
        return FALSE;
    if (outgoing.GetCount() < rows.GetCount())
        return FALSE;
    for (int i = 0; i < rows.GetCount(); ++i)
        rows.GetAt(i).MergeFields(outgoing.GetAt(i));
    MergeRows(rows, FALSE);
    return TRUE;
}

BOOL XTable::DeleteRow(DWORD dwId)
{
    CMyDWordArray ids;
    ids.Add(dwId);
    return DeleteRows(ids);
}

BOOL XTable::DeleteRows(const CMyDWordArray& ids)
{
    if (!MayWrite())
        return FALSE;
    XJsonValue deleted;
    deleted.MakeContainer(XJsonValue::typeArray);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        deleted.AppendInt(static_cast<int>(ids.GetAt(i)));
    if (!GetDriveClient()->DeleteItems(m_strName, deleted))
        return FALSE;
    // The answer lists the ids the drive had: a row it did not know stays until a refresh.
    RemoveRows(deleted);
    return TRUE;
}

BOOL XTable::DeleteAll()
{
    if (!MayWrite())
        return FALSE;
    if (!GetDriveClient()->DeleteAllItems(m_strName))
        return FALSE;
    ClearRows();
    // An emptied table is a change like any other: its cache is written at exit.
    m_bChanged = TRUE;
    return TRUE;
}
