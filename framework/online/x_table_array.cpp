/*
 * Looks up, loads, saves and live-updates the owned synced tables. LoadAll reads every cache
 * first. Only when the drive is online does it post the writable tables' schemas, as one object
 * keyed by table name, and read each table's status back from that same object after the post.
 * SaveAll and ApplyLiveMessage hand each table to XTable's own methods.
 */
#include "framework/online/x_table_array.h"

#include "framework/online/data_store.h"

int XTableArray::IndexOf(const CString& strName) const
{
    // Searching from the end means that with two tables of one name, the later one added wins.
    for (int i = static_cast<int>(size()) - 1; i >= 0; --i) {
        if ((*this)[static_cast<size_t>(i)]->m_strName == strName)
            return i;
    }
    return -1;
}

XTable& XTableArray::Find(const CString& strName)
{
    return *At(IndexOf(strName));
}

void XTableArray::Clear()
{
    clear();
}

BOOL XTableArray::LoadAll()
{
    XJsonValue descriptions;
    descriptions.MakeContainer(XJsonValue::typeObject);
    for (const std::unique_ptr<XTable>& pTable : *this) {
        if (!pTable->m_bReadOnly)
            descriptions.Set(pTable->m_strName, pTable->m_Schema);
        pTable->ReadCacheFile();
    }
    if (!IsDriveOnline())
        return TRUE;
    if (descriptions.GetCount() > 0 && !GetDriveClient()->PostTables(descriptions))
        return FALSE;
    for (const std::unique_ptr<XTable>& pTable : *this) {
        XTable& table = *pTable;
        table.m_Status.Clear();
        // Read-only tables were never posted, so they have no entry, skip here and keep the status
        // just cleared.
        const XJsonValue& status = descriptions.Get(table.m_strName).Get("status");
        if (status.m_nType == XJsonValue::typeMissing)
            continue;
        table.m_Status.Read(status);
        // A cache that holds as many rows as the server and is at least as new as its newest
        // change needs no refresh before the interval has passed.
        const BOOL bCurrent = table.m_Rows.GetCount() == table.m_Status.m_nRows
            && (table.m_Status.m_nRows == 0
                || (table.m_Status.m_Time.m_nDay != 0 && table.m_LastServerTime >= table.m_Status.m_Time));
        if (bCurrent)
            table.m_dwNextRefreshTick = GetTickCount() + static_cast<DWORD>(table.m_nRefreshInterval);
    }
    return TRUE;
}

BOOL XTableArray::SaveAll()
{
    BOOL bAllWritten = TRUE;
    for (const std::unique_ptr<XTable>& pTable : *this) {
        // A table never loaded is skipped even if flagged changed, so an unread cache is not
        // overwritten.
        if (pTable->m_bLoaded && pTable->m_bChanged && !pTable->WriteCacheFile())
            bAllWritten = FALSE;
    }
    return bAllWritten;
}

BOOL XTableArray::ApplyLiveMessage(const XJsonValue& message)
{
    const CString strClass = message.Get("class").GetString();
    const int nIndex = strClass.IsEmpty() ? -1 : IndexOf(strClass);
    if (nIndex < 0)
        return FALSE;
    return At(nIndex)->ApplyChange(message);
}
