#pragma once

// Texts with one number each, kept as two lists of equal length (a bookmark title and its page).

#include "framework/base/uni_array.h"
#include "platform/mfc/mfc.h"

class StringIdList {
public:
    void Add(const CString& strText, int nId)
    {
        m_Strings.Add(strText);
        m_Ids.Add(nId);
    }
    int GetCount() const { return m_Strings.GetCount(); }
    void RemoveAll()
    {
        m_Strings.RemoveAll();
        m_Ids.RemoveAll();
    }

    Uni::StringArray m_Strings;
    Uni::ArrayT<int> m_Ids;
};
