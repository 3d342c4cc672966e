/*
 * Fills and serialises the byte buffer. It appends raw ranges or numbers and converts to Base64
 * through the shared Base64 functions or to uppercase hex. It also moves the bytes to and from
 * files: reads grow the buffer in fixed pieces until a short read, and a failed read leaves it
 * empty.
 */
#include "framework/base/byte_array.h"

#include <new>
#include <string>
#include <string_view>

#include "framework/base/base64.h"

void ByteArray::Append(const BYTE* pData, int nCount)
{
    // A null pointer or a count of zero or less appends nothing.
    if (pData != nullptr && nCount > 0)
        m_Items.insert(m_Items.end(), pData, pData + nCount);
}

void ByteArray::InsertBytes(const BYTE* pFirst, const BYTE* pLast)
{
    if (pFirst != nullptr && pFirst < pLast)
        m_Items.insert(m_Items.end(), pFirst, pLast);
}

void ByteArray::AppendReversed(const BYTE* pData, int nCount)
{
    // Walks from the last byte to the first, so {0x34, 0x12} appends 0x12 then 0x34; a negative
    // count appends nothing.
    for (int i = nCount - 1; pData != nullptr && i >= 0; --i)
        m_Items.push_back(pData[i]);
}

void ByteArray::AppendBigEndian(ULONGLONG value, int nCount)
{
    // Positions from 8 up lie beyond a 64-bit value and become leading zero bytes; value 0x0102
    // with nCount 3 appends 00 01 02.
    for (int i = nCount - 1; i >= 0; --i)
        m_Items.push_back(i < 8 ? static_cast<BYTE>(value >> (8 * i)) : 0);
}

CString ByteArray::EncodeBase64() const
{
    return Base64Encode(m_Items.data(), m_Items.size());
}

BOOL ByteArray::FromBase64(const char* pszText)
{
    return Base64Decode(pszText, m_Items);
}

CString ByteArray::ToHex() const
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(m_Items.size() * 2);
    for (const BYTE byte : m_Items) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return CString(hex);
}

BOOL ByteArray::ReadFromFile(CFile& file)
{
    constexpr UINT nPiece = 60000;
    try {
        file.SeekToBegin();
        RemoveAll();
        for (;;) {
            const size_t nOld = m_Items.size();
            // The buffer grows by a whole piece so the read can go straight into its end, then
            // shrinks to what was read; a read shorter than the piece marks the end of the file.
            m_Items.resize(nOld + nPiece);
            const UINT nRead = file.Read(m_Items.data() + nOld, nPiece);
            m_Items.resize(nOld + nRead);
            if (nRead < nPiece)
                break;
        }
    } catch (CFileException* e) {
        // MFC file exceptions are heap objects that the catcher must Delete.
        e->Delete();
        RemoveAll();
        return FALSE;
    } catch (const std::bad_alloc&) {
        RemoveAll();
        return FALSE;
    }
    return TRUE;
}

BOOL ByteArray::WriteToFile(CFile& file) const
{
    try {
        if (!m_Items.empty())
            file.Write(m_Items.data(), static_cast<UINT>(m_Items.size()));
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL ByteArray::SaveToFile(const char* pszPath) const
{
    // The whole buffer is handed over as one view of its bytes, so the file is replaced in a
    // single call.
    return AfxReplaceFileContents(pszPath, std::string_view(reinterpret_cast<const char*>(m_Items.data()), m_Items.size()));
}
