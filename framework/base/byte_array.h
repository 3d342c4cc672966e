#pragma once

#include <concepts>

#include "platform/mfc/mfc.h"

#include "framework/base/uni_array.h"

/// A growable byte buffer with Base64 and hex text forms and whole-file reading and writing.
class ByteArray : public Uni::ArrayT<unsigned char> {
public:
    /// Appends nCount bytes.
    void Append(const BYTE* pData, int nCount);
    /// Appends the bytes of the range [pFirst, pLast).
    void InsertBytes(const BYTE* pFirst, const BYTE* pLast);
    /// Appends nCount bytes last byte first: a little-endian number in big-endian order.
    void AppendReversed(const BYTE* pData, int nCount);
    /// Appends the nCount low bytes of the value, most significant first.
    template <std::integral T>
    void AppendReversed(T value, int nCount)
    {
        AppendBigEndian(static_cast<ULONGLONG>(value), nCount);
    }

    /// Standard Base64 with padding on one line; empty for no bytes.
    CString EncodeBase64() const;
    CString ToBase64() const { return EncodeBase64(); }
    /// Replaces the bytes by those decoded from standard or URL-safe Base64 (see Base64Decode).
    BOOL FromBase64(const char* pszText);
    /// Two uppercase hex digits per byte.
    CString ToHex() const;

    /// Replaces the bytes by the whole content of the open file. FALSE, with no bytes, when the
    /// file cannot be read.
    BOOL ReadFromFile(CFile& file);
    /// Writes all bytes at the file's position; FALSE when the file cannot be written.
    BOOL WriteToFile(CFile& file) const;
    /// Replaces the file by all bytes at once (AfxReplaceFileContents); FALSE, with the old file
    /// unchanged, when it cannot be written.
    BOOL SaveToFile(const char* pszPath) const;

private:
    void AppendBigEndian(ULONGLONG value, int nCount);
};
