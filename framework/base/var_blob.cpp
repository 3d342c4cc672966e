/*
 * Gives CVarBlob its copy, resize and Base64 forms. SetSize is the only place the buffer is
 * replaced, and copy assignment and FromBase64 grow through it, so a failed allocation on either
 * path leaves the blob empty with capacity 0.
 */
#include "framework/base/var_blob.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "framework/base/base64.h"

namespace {

// Line length of the Base64 text form; every full line ends in CR LF.
constexpr int kBase64LineLength = 76;

} // namespace

CVarBlob::CVarBlob(const CVarBlob& other)
{
    *this = other;
}

CVarBlob& CVarBlob::operator=(const CVarBlob& other)
{
    // The whole capacity is copied, not only the used bytes, so the copy's spare bytes match the
    // source.
    if (this != &other && SetSize(other.m_nCapacity)) {
        if (other.m_nCapacity > 0)
            std::memcpy(m_pData, other.m_pData, size_t(other.m_nCapacity));
        m_nUsed = other.m_nUsed;
    }
    return *this;
}

CVarBlob::~CVarBlob()
{
    delete[] m_pData;
}

BOOL CVarBlob::SetSize(int n)
{
    BYTE* pData = nullptr;
    if (n > 0)
        pData = new (std::nothrow) BYTE[size_t(n)]();
    if (n < 0 || (n > 0 && pData == nullptr)) {
        delete[] m_pData;
        m_pData = nullptr;
        m_nUsed = 0;
        m_nCapacity = 0;
        return FALSE;
    }
    // Growing 4 to 10 keeps 4 bytes and leaves 6 zeroed; shrinking 10 to 4 keeps 4 and cuts
    // m_nUsed to 4.
    if (const int nKept = std::min(n, m_nCapacity); nKept > 0)
        std::memcpy(pData, m_pData, size_t(nKept));
    delete[] m_pData;
    m_pData = pData;
    m_nUsed = std::min(m_nUsed, n);
    m_nCapacity = n;
    return TRUE;
}

CString CVarBlob::ToBase64() const
{
    const CString strLine = Base64Encode(m_pData, size_t(std::max(m_nUsed, 0)));
    CString strText;
    for (int i = 0; i < strLine.GetLength(); i += kBase64LineLength) {
        strText += strLine.Mid(i, kBase64LineLength);
        // With 80 characters: 76 plus CR LF, then 4 without one; exactly 76 still ends in CR LF.
        if (i + kBase64LineLength <= strLine.GetLength())
            strText += "\r\n";
    }
    return strText;
}

BOOL CVarBlob::FromBase64(const char* pszText)
{
    // Zeroing first means bytes past the decoded length never keep old data.
    if (m_nCapacity > 0)
        std::memset(m_pData, 0, size_t(m_nCapacity));
    if (pszText == nullptr || *pszText == '\0') {
        m_nUsed = 0;
        return TRUE;
    }
    const size_t nTextLength = std::strlen(pszText);
    // The decoded bytes are always fewer than the text's characters.
    if (nTextLength >= size_t(m_nCapacity) && !SetSize(int(std::min<size_t>(nTextLength + 1, 0x7FFFFFFF))))
        return FALSE;
    std::vector<BYTE> bytes;
    if (!Base64Decode(pszText, bytes))
        return FALSE;
    if (!bytes.empty())
        std::memcpy(m_pData, bytes.data(), bytes.size());
    m_nUsed = int(bytes.size());
    return TRUE;
}
