/*
 * Puts a read-ahead buffer and line-end translation on top of CFile. Every read goes through
 * ReadTranslated, which refills the buffer in 8192-byte chunks with FillReadAhead. In text mode it
 * hands bytes out one at a time, and in binary mode in runs. The file's own position runs ahead of
 * the caller's. So seek, write and set-length first call DropReadAhead to move back over the
 * unread bytes, and GetPosition subtracts them. In text mode, writes turn LF into CR LF before
 * they reach CFile.
 */
#include "platform/mfc/stdio_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/mfc/exception.h"

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

constexpr size_t k_read_ahead = 8192;

} // namespace

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    // Any failure is rethrown from the OS error code and file name that Open put into the local
    // exception.
    if (!Open(lpszFileName, nOpenFlags, &error))
        CFileException::ThrowOsError(error.m_lOsError, error.m_strFileName);
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_readAhead.clear();
    m_nReadPos = 0;
    // Text mode is the default; only typeBinary turns it off. Both type flags are stripped before
    // CFile sees them.
    m_bTextMode = (nOpenFlags & typeBinary) == 0;
    return CFile::Open(lpszFileName, nOpenFlags & ~static_cast<UINT>(typeText | typeBinary), pError);
}

bool CStdioFile::FillReadAhead()
{
    // Whatever was left unread is discarded, so this must only run once the buffer is used up, or
    // while a pending CR waits for its next byte.
    m_readAhead.resize(k_read_ahead);
    m_nReadPos = 0;
    const UINT nGot = CFile::Read(m_readAhead.data(), static_cast<UINT>(m_readAhead.size()));
    m_readAhead.resize(nGot);
    return nGot > 0;
}

void CStdioFile::DropReadAhead()
{
    // Counts raw file bytes, so the seek back lands on the first byte not yet handed out.
    const size_t nUnread = m_readAhead.size() - m_nReadPos;
    m_readAhead.clear();
    m_nReadPos = 0;
    if (nUnread > 0)
        CFile::Seek(-static_cast<LONGLONG>(nUnread), current);
}

size_t CStdioFile::ReadTranslated(char* pOut, size_t nMax, bool bStopAtLineFeed)
{
    size_t nProduced = 0;
    while (nProduced < nMax) {
        if (m_nReadPos == m_readAhead.size() && !FillReadAhead())
            break;
        if (!m_bTextMode) {
            // Whole runs at a time: nothing to translate.
            const std::string_view available = std::string_view(m_readAhead).substr(m_nReadPos);
            size_t nTake = std::min(available.size(), nMax - nProduced);
            if (bStopAtLineFeed) {
                // Only the part that fits in nMax is searched, so a line longer than the room
                // comes back without its LF.
                const size_t nLineFeed = available.substr(0, nTake).find('\n');
                if (nLineFeed != std::string_view::npos)
                    nTake = nLineFeed + 1;
            }
            std::memcpy(pOut + nProduced, available.data(), nTake);
            nProduced += nTake;
            m_nReadPos += nTake;
            if (bStopAtLineFeed && pOut[nProduced - 1] == '\n')
                break;
            continue;
        }
        char c = m_readAhead[m_nReadPos++];
        if (c == '\r') {
            // A CR at the end of the buffer needs the next byte to know what it is.
            const bool bMore = m_nReadPos < m_readAhead.size() || FillReadAhead();
            // After a refill m_nReadPos is 0, so this reads the first new byte. A CR followed by
            // anything else, or ending the file, is kept as a plain CR.
            if (bMore && m_readAhead[m_nReadPos] == '\n') {
                ++m_nReadPos;
                c = '\n';
            }
        }
        pOut[nProduced++] = c;
        if (c == '\n' && bStopAtLineFeed)
            break;
    }
    return nProduced;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    return static_cast<UINT>(ReadTranslated(static_cast<char*>(lpBuf), nCount, false));
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax)
{
    if (lpsz == nullptr || nMax == 0)
        AfxThrowInvalidArgException();
    // One byte is held back for the NUL. With nMax 1 nothing is read and an empty string comes
    // back, never null.
    const size_t nRead = ReadTranslated(lpsz, nMax - 1, true);
    lpsz[nRead] = '\0';
    return nRead == 0 && nMax > 1 ? nullptr : lpsz;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    std::string line;
    char piece[256];
    for (;;) {
        const size_t nRead = ReadTranslated(piece, sizeof piece, true);
        platform::mfc::guard_allocation([&] { line.append(piece, nRead); });
        // A short piece means the end of the file or a line end; a full piece not ending in LF
        // means the line goes on. At the end of the file, nRead is 0 and the short-circuit skips
        // the index.
        if (nRead < sizeof piece || piece[nRead - 1] == '\n')
            break;
    }
    const bool bAnything = !line.empty();
    if (bAnything && line.back() == '\n')
        line.pop_back();
    rString = CString(std::string_view(line));
    return bAnything ? TRUE : FALSE;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    // The write must land at the caller's position, not at the position after the read-ahead.
    DropReadAhead();
    const std::string_view bytes(static_cast<const char*>(lpBuf), nCount);
    if (!m_bTextMode || bytes.find('\n') == std::string_view::npos) {
        CFile::Write(lpBuf, nCount);
        return;
    }
    std::string translated;
    platform::mfc::guard_allocation([&] {
        // The reserve is an estimate; a text of nothing but LFs doubles in size and just grows the
        // string.
        translated.reserve(bytes.size() + bytes.size() / 8);
        for (const char c : bytes) {
            if (c == '\n')
                translated += '\r';
            translated += c;
        }
    });
    // Counts beyond a UINT arrive in more than one write.
    std::string_view rest = translated;
    while (!rest.empty()) {
        // Translation can make the text up to twice nCount, more than a UINT holds, so it is
        // written in parts of at most 2^30 bytes.
        const size_t nPart = std::min<size_t>(rest.size(), 0x40000000);
        CFile::Write(rest.data(), static_cast<UINT>(nPart));
        rest.remove_prefix(nPart);
    }
}

void CStdioFile::WriteString(LPCSTR lpsz)
{
    if (lpsz == nullptr)
        AfxThrowInvalidArgException();
    Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    DropReadAhead();
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const
{
    // A raw byte position: in text mode it can differ from the count of translated bytes handed
    // out.
    return CFile::GetPosition() - (m_readAhead.size() - m_nReadPos);
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    DropReadAhead();
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Close()
{
    // Dropped without seeking back, since the file is going away.
    m_readAhead.clear();
    m_nReadPos = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    m_readAhead.clear();
    m_nReadPos = 0;
    CFile::Abort();
}
