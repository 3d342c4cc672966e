/*
 * Keeps a file's bytes in one buffer that grows with realloc. m_nFileSize counts the valid bytes
 * and m_nBufferSize the allocated ones, and after a Seek m_nPosition may sit past the end. Write
 * and SetLength call Grow before touching memory and zero any gap between the old end and the new
 * bytes. Close and Detach both reset all three sizes, but Detach does not free the buffer.
 */
#include "platform/mfc/mem_file.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/mfc/exception.h"
#include "platform/win32/base/errors.h"

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes)
{
}

CMemFile::~CMemFile()
{
    std::free(m_lpBuffer);
}

void CMemFile::Grow(ULONGLONG nNewSize)
{
    if (nNewSize <= m_nBufferSize)
        return;
    // Without a growth size the buffer cannot grow, as in MFC. A size that no allocation can
    // satisfy fails here rather than in the allocator.
    if (m_nGrowBytes == 0 || nNewSize > static_cast<ULONGLONG>(PTRDIFF_MAX) - m_nGrowBytes)
        AfxThrowMemoryException();
    // Rounds up to a multiple of the growth size. With a growth size of 1024 and nNewSize 1500,
    // (1500 + 1023) / 1024 = 2, giving 2048 bytes. The check above keeps this sum from
    // overflowing.
    const ULONGLONG nRounded = (nNewSize + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes;
    auto* lpNew = static_cast<BYTE*>(std::realloc(m_lpBuffer, static_cast<size_t>(nRounded)));
    if (lpNew == nullptr)
        AfxThrowMemoryException();
    m_lpBuffer = lpNew;
    m_nBufferSize = nRounded;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // A position past the end, left there by Seek, reads nothing.
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    const ULONGLONG nAvailable = m_nFileSize - m_nPosition;
    const UINT nRead = nAvailable < nCount ? static_cast<UINT>(nAvailable) : nCount;
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    // Seek caps the position at LLONG_MAX, so this sum cannot wrap; a huge end fails in Grow
    // instead.
    const ULONGLONG nEnd = m_nPosition + nCount;
    Grow(nEnd);
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<size_t>(m_nPosition - m_nFileSize));
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = nEnd;
    if (nEnd > m_nFileSize)
        m_nFileSize = nEnd;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG nBase = 0;
    switch (nFrom) {
    case begin:
        nBase = 0;
        break;
    case current:
        nBase = static_cast<LONGLONG>(m_nPosition);
        break;
    case end:
        nBase = static_cast<LONGLONG>(m_nFileSize);
        break;
    default:
        AfxThrowInvalidArgException();
    }
    // Rejects results below zero or above LLONG_MAX, and checks both without overflowing the
    // addition.
    if (lOff < -nBase || lOff > LLONG_MAX - nBase)
        AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(ERROR_NEGATIVE_SEEK));
    m_nPosition = static_cast<ULONGLONG>(nBase + lOff);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    Grow(dwNewLen);
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<size_t>(dwNewLen - m_nFileSize));
    if (m_nPosition > dwNewLen)
        m_nPosition = dwNewLen;
    m_nFileSize = dwNewLen;
}

void CMemFile::Close()
{
    std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
}

void CMemFile::Abort()
{
    Close();
}

BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    return lpBuffer;
}
