#pragma once

// CFile, the MFC file on a Win32 file handle. Failures throw CFileException*, except Open, which
// reports through its CFileException* argument.

#include "platform/mfc/object.h"
#include "platform/mfc/string.h"
#include "platform/mfc/time.h"
#include "platform/win32/base/types.h"

class CFileException;

/// What CFile::GetStatus tells about a file.
struct CFileStatus {
    CTime m_ctime; ///< the modification time: not every file system keeps a creation time
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0; ///< CFile::Attribute bits; 0 for a plain file
    BYTE m_padding = 0;
    char m_szFullName[MAX_PATH] = {};
};

/// A binary file. The share flags are accepted and not enforced; byte-range locks
/// (LockRange) are what keeps writers apart.
class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)

public:
    enum OpenFlags : UINT {
        modeRead = 0x00000,
        modeWrite = 0x00001,
        modeReadWrite = 0x00002,
        shareCompat = 0x00000,
        shareExclusive = 0x00010,
        shareDenyWrite = 0x00020,
        shareDenyRead = 0x00030,
        shareDenyNone = 0x00040,
        modeNoInherit = 0x00080,
        modeCreate = 0x01000,
        modeNoTruncate = 0x02000,
        typeText = 0x04000,   ///< for CStdioFile
        typeBinary = 0x08000, ///< for CStdioFile
        /// Every write goes to the end of the file, whole, even when another process appends at
        /// the same time: for logs that must stay intact.
        modeAppend = 0x100000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
        /// A FIFO, socket or device (FILE_ATTRIBUTE_DEVICE).
        device = 0x40,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

    static const HANDLE hFileNull;

    CFile();
    /// Wraps an open handle, which the object does not close when it goes.
    explicit CFile(HANDLE hFile);
    /// Opens the file or throws CFileException*.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    operator HANDLE() const { return m_hFile; }

    /// FALSE when the file cannot be opened; pError (may be null) then tells why, and the
    /// thread's last error holds the Windows code.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    /// Reads up to nCount bytes; fewer only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    /// Cuts or extends the file; the position moves to the new end.
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual void Flush();
    virtual void Close();
    /// Closes without throwing, for cleaning up after a failure.
    virtual void Abort();

    /// Throw CFileException* with cause lockViolation when the range is taken, or (for
    /// UnlockRange) was not locked exactly so through this file.
    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);

    /// The full path given to Open; GetFileName is its last component.
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;
    virtual void SetFilePath(LPCSTR lpszNewName);

    /// FALSE when the file does not exist.
    static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);
    /// Sets the modification and access times (those that are not 0).
    static void SetStatus(LPCSTR lpszFileName, const CFileStatus& status);
    static void Remove(LPCSTR lpszFileName);

    HANDLE m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};
