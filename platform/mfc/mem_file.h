#pragma once

// CMemFile: a CFile whose bytes live in memory, for building or parsing data with the same code
// that reads and writes files.

#include "platform/mfc/file.h"

/// The buffer grows in steps of nGrowBytes; a failed allocation throws CMemoryException*.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)

public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    ~CMemFile() override;

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    /// A position before the start throws CFileException* (badSeek); one beyond the end is
    /// allowed, and a write there fills the gap with zero bytes.
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    /// Cuts or extends the data (with zero bytes); the position stays unless it lies beyond
    /// the new end.
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    /// Frees the data; the file is empty afterwards.
    void Close() override;
    void Abort() override;

    /// Hands the data over to the caller, who frees it with free(), and leaves the file empty.
    /// GetLength, called before, tells how many bytes it holds.
    BYTE* Detach();

private:
    /// Makes room for at least nNewSize bytes, in steps of the growth size.
    void Grow(ULONGLONG nNewSize);

    UINT m_nGrowBytes;
    ULONGLONG m_nPosition = 0;
    ULONGLONG m_nFileSize = 0;
    ULONGLONG m_nBufferSize = 0;
    BYTE* m_lpBuffer = nullptr;
};
