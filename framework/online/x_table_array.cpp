#include "framework/online/x_table_array.h"

int XTableArray::IndexOf(const CString& strName) const
{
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
    for (const std::unique_ptr<XTable>& pTable : *this)
        pTable->ReadCacheFile();
    return TRUE;
}

BOOL XTableArray::SaveAll()
{
    BOOL bAllWritten = TRUE;
    for (const std::unique_ptr<XTable>& pTable : *this) {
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
