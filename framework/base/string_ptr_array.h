#pragma once

#include "platform/mfc/mfc.h"

/// An owning list of heap CStrings.
class CStringPtrArray : public CPtrArray {
public:
    CStringPtrArray() = default;
    CStringPtrArray(const CStringPtrArray&) = delete;
    CStringPtrArray& operator=(const CStringPtrArray&) = delete;
    ~CStringPtrArray() override;

    /// Appends a copy of the text; returns its index, -1 when memory runs out.
    int Add(const char* pszText);
    /// Deletes every string and empties the array.
    void RemoveAll();

    /// String nIndex, or an empty string for an index outside the array.
    const CString& GetString(INT_PTR nIndex) const;

    // Copying pointers from another array would delete them twice.
    void Copy(const CPtrArray&) = delete;
    INT_PTR Append(const CPtrArray&) = delete;

private:
    CString m_strEmpty;
};
