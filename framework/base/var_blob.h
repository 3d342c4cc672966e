#pragma once

#include "platform/mfc/mfc.h"

/// A run of bytes inside a stored record. The used length never exceeds the capacity; the data
/// is null while the capacity is 0. Records exchanged as text rows carry it as Base64.
class CVarBlob {
public:
    CVarBlob() = default;
    CVarBlob(const CVarBlob& other);
    CVarBlob& operator=(const CVarBlob& other);
    ~CVarBlob();

    /// Replaces the buffer by a zeroed one of n bytes that keeps the first old bytes, cutting
    /// the used length to n. When memory runs out (or n is negative) the blob is left empty with
    /// capacity 0 and FALSE is returned.
    BOOL SetSize(int n);

    /// Base64 of the used bytes with "=" padding and a CR LF after every full 76-character line;
    /// empty for an empty blob.
    CString ToBase64() const;
    /// Decodes Base64 (line breaks and other characters outside the alphabet are ignored) into
    /// the blob; an empty or null text empties it. FALSE when memory runs out, and when the text
    /// is not Base64, which leaves the bytes zeroed and the used length as it was.
    BOOL FromBase64(const char* pszText);

    BYTE* m_pData = nullptr;
    int m_nUsed = 0;
    int m_nCapacity = 0;
};
