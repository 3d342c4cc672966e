#pragma once

// CStdioFile: a CFile that reads and writes lines. Unless opened with typeBinary it translates
// line ends as the MSVC run-time's text mode does: reading turns CR LF into LF and keeps any
// other CR, writing turns LF into CR LF. 0x1A is an ordinary byte.

#include <string>

#include "platform/mfc/file.h"

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)

public:
    CStdioFile() = default;
    /// Opens the file or throws CFileException*.
    CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    /// Writes the text (with translated line ends) and adds nothing.
    virtual void WriteString(LPCSTR lpsz);
    /// Reads a line into lpsz, keeping its LF: at most nMax - 1 bytes, then a NUL. Null at the
    /// end of the file.
    virtual LPSTR ReadString(LPSTR lpsz, UINT nMax);
    /// Reads a line without its LF. FALSE only at the end of the file with nothing read.
    virtual BOOL ReadString(CString& rString);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Close() override;
    void Abort() override;

private:
    /// Up to nMax bytes as the caller sees them, ending after an LF when bStopAtLineFeed.
    size_t ReadTranslated(char* pOut, size_t nMax, bool bStopAtLineFeed);
    /// Refills the read-ahead from the file; false at its end.
    bool FillReadAhead();
    /// Moves the file back over what was read ahead and not handed out, so that the file
    /// position is the caller's again before a seek or a write.
    void DropReadAhead();

    // Reading goes through a buffer, since lines are found byte by byte; the file position runs
    // ahead of the caller's by what the buffer still holds.
    std::string m_readAhead;
    size_t m_nReadPos = 0;
    bool m_bTextMode = true;
};
