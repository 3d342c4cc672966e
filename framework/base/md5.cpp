/*
 * Feeds bytes into the platform MD5 state and, once finished, keeps the 16-byte digest for hex
 * output. After the first Finish, both Update and Finish do nothing.
 */
#include "framework/base/md5.h"

#include <algorithm>

Md5Digest::Md5Digest(const CString& strText)
{
    Update(strText.GetString(), static_cast<size_t>(strText.GetLength()));
    Finish();
}

void Md5Digest::Update(const void* pData, size_t nLength)
{
    if (!m_bFinished && nLength > 0)
        m_State.update(pData, nLength);
}

void Md5Digest::Finish()
{
    if (m_bFinished)
        return;
    const auto digest = m_State.finish();
    std::copy(digest.begin(), digest.end(), m_Digest);
    m_bFinished = TRUE;
}

CString Md5Digest::GetHex() const
{
    CString strHex;
    if (!m_bFinished)
        return strHex;
    // Two lowercase hex digits per byte give the 32-character result.
    for (const BYTE byte : m_Digest)
        strHex.AppendFormat("%02x", byte);
    return strHex;
}

CString Md5Hex(const CString& strText)
{
    return Md5Digest(strText).GetHex();
}
