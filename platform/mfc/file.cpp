/*
 * Implements CFile on a Win32 file handle. Open turns the MFC mode, share and create flags into
 * CreateFileA arguments and records the handle and the full path. Every other member calls Win32
 * on m_hFile and turns a failure into a thrown CFileException built from the thread's last error
 * and m_strFileName. Only Open sets m_bCloseOnDelete, so the destructor leaves a handle wrapped by
 * CFile(HANDLE) open. Close and Abort return the object to the closed state, so Open may be called
 * again. GetStatus, SetStatus and Remove are static and work on names, with no open file.
 */
#include "platform/mfc/file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "platform/mfc/exception.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/files.h"
#include "platform/win32/base/locks.h"
#include "platform/win32/base/path.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// An empty stored name is passed as null, so the exception then carries no file name.
[[noreturn]] void throw_last_error(const CString& strFileName)
{
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), strFileName.IsEmpty() ? nullptr : strFileName.GetString());
}

/// Moves the file pointer and returns where it stands then; throws on failure.
ULONGLONG move_file_pointer(HANDLE hFile, LONGLONG lOff, DWORD dwMoveMethod, const CString& strFileName)
{
    // SetFilePointerEx both moves the pointer and reports the new position. Seek passes nFrom
    // straight through because begin, current and end share the values of FILE_BEGIN, FILE_CURRENT
    // and FILE_END.
    LARGE_INTEGER distance;
    distance.QuadPart = lOff;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(hFile, distance, &position, dwMoveMethod))
        throw_last_error(strFileName);
    return static_cast<ULONGLONG>(position.QuadPart);
}

} // namespace

CFile::CFile()
    : m_hFile(INVALID_HANDLE_VALUE)
    , m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(HANDLE hFile)
    : m_hFile(hFile)
    , m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags)
    : CFile()
{
    // Open reports through the local error object, and that object's code and name are then
    // rethrown as a CFileException*.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        CFileException::ThrowOsError(error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    ASSERT(m_hFile == INVALID_HANDLE_VALUE);
    if (pError != nullptr)
        pError->Clear();

    DWORD access = 0;
    // modeRead (0) gives read access and modeWrite (1) gives write access. modeReadWrite, and the
    // unused value 3, fall to read plus write.
    switch (nOpenFlags & (modeRead | modeWrite | modeReadWrite)) {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    default:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    }
    // Append replaces any write right with FILE_APPEND_DATA and keeps read. For example,
    // modeReadWrite|modeAppend gives GENERIC_READ|FILE_APPEND_DATA.
    if (nOpenFlags & modeAppend)
        access = (access & GENERIC_READ) | FILE_APPEND_DATA;

    DWORD share = 0;
    // 0x70 masks the share bits. shareCompat and shareExclusive fall to the default, a share mode
    // of 0.
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        break;
    }
    // modeCreate alone truncates through CREATE_ALWAYS. Adding modeNoTruncate keeps existing
    // contents through OPEN_ALWAYS, and without modeCreate the file must already exist.
    const DWORD disposition =
        (nOpenFlags & modeCreate) ? ((nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS) : OPEN_EXISTING;

    const CString strFullPath(platform::base::full_path(lpszFileName != nullptr ? lpszFileName : ""));
    HANDLE hFile = CreateFileA(lpszFileName, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        if (pError != nullptr) {
            // The error object keeps the name as given, not the full path.
            pError->m_lOsError = static_cast<LONG>(GetLastError());
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = hFile;
    // The handle was opened here, so the destructor must close it.
    m_bCloseOnDelete = TRUE;
    m_strFileName = strFullPath;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    // A zero count returns at once, without calling ReadFile.
    if (nCount == 0)
        return 0;
    DWORD dwRead = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &dwRead, nullptr))
        throw_last_error(m_strFileName);
    return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD dwWritten = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &dwWritten, nullptr))
        throw_last_error(m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    return move_file_pointer(m_hFile, lOff, nFrom, m_strFileName);
}

ULONGLONG CFile::GetPosition() const
{
    return move_file_pointer(m_hFile, 0, FILE_CURRENT, m_strFileName);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size))
        throw_last_error(m_strFileName);
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // Moving the pointer first makes SetEndOfFile cut or extend at dwNewLen, and it leaves the
    // position at the new end.
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        throw_last_error(m_strFileName);
}

void CFile::Flush()
{
    // Flushing a closed file does nothing and throws nothing.
    if (m_hFile == INVALID_HANDLE_VALUE)
        return;
    if (!FlushFileBuffers(m_hFile))
        throw_last_error(m_strFileName);
}

void CFile::Close()
{
    // The object is reset before any throw, so it stays closed and reusable even when CloseHandle
    // fails. The name is kept in a copy so the exception can still carry it.
    BOOL bClosed = TRUE;
    if (m_hFile != INVALID_HANDLE_VALUE)
        bClosed = CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    const CString strFileName = m_strFileName;
    m_strFileName.Empty();
    if (!bClosed)
        throw_last_error(strFileName);
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        // Closing is all that can be done; a failure has no one left to tell.
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    // Each 64-bit value is split into low and high DWORDs. For example, a position of 0x100000002
    // gives a low part of 2 and a high part of 1.
    if (!LockFile(m_hFile, DWORD(dwPos), DWORD(dwPos >> 32), DWORD(dwCount), DWORD(dwCount >> 32)))
        throw_last_error(m_strFileName);
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (!UnlockFile(m_hFile, DWORD(dwPos), DWORD(dwPos >> 32), DWORD(dwCount), DWORD(dwCount >> 32)))
        throw_last_error(m_strFileName);
}

CString CFile::GetFileName() const
{
    const char* pszPath = m_strFileName.GetString();
    const char* pszName = pszPath;
    // The name starts after the last backslash, slash or colon. For example, "C:\dir\a.txt" gives
    // "a.txt", and a path with none of these is returned whole.
    for (const char* p = pszPath; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':')
            pszName = p + 1;
    }
    return CString(pszName);
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

void CFile::SetFilePath(LPCSTR lpszNewName)
{
    m_strFileName = lpszNewName;
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    // The status is reset first, so a FALSE result leaves only default values.
    rStatus = CFileStatus();
    const std::string full = platform::base::full_path(lpszFileName != nullptr ? lpszFileName : "");
    // The full path and its terminator must fit in m_szFullName (MAX_PATH bytes); a longer path
    // returns FALSE.
    if (full.empty() || full.size() >= sizeof rStatus.m_szFullName)
        return FALSE;
    std::optional<platform::base::FileDetails> details =
        platform::base::file_details(lpszFileName != nullptr ? lpszFileName : "");
    if (!details)
        return FALSE;
    std::memcpy(rStatus.m_szFullName, full.c_str(), full.size() + 1);
    rStatus.m_mtime = CTime(details->write_time);
    rStatus.m_ctime = rStatus.m_mtime;
    rStatus.m_atime = CTime(details->access_time);
    rStatus.m_size = details->size;
    // The FILE_ATTRIBUTE_NORMAL bit is cleared, so a plain file reports 0.
    rStatus.m_attribute = static_cast<BYTE>(details->attributes & ~FILE_ATTRIBUTE_NORMAL);
    return TRUE;
}

void CFile::SetStatus(LPCSTR lpszFileName, const CFileStatus& status)
{
    std::optional<std::string> path =
        platform::base::resolve_path(lpszFileName != nullptr ? lpszFileName : "", platform::base::PathUse::Existing);
    // The thread's last error is read as it stands once resolve_path has failed.
    if (!path)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
    auto time_or_omit = [](const CTime& time) {
        // A zero time becomes UTIME_OMIT, which leaves that time on the file unchanged.
        return time.GetTime() == 0 ? timespec{0, UTIME_OMIT} : timespec{time.GetTime(), 0};
    };
    // utimensat takes the access time first and the modification time second; status.m_ctime is
    // not used.
    const timespec times[2] = {time_or_omit(status.m_atime), time_or_omit(status.m_mtime)};
    if (utimensat(AT_FDCWD, path->c_str(), times, 0) != 0)
        CFileException::ThrowErrno(errno, lpszFileName);
}

void CFile::Remove(LPCSTR lpszFileName)
{
    if (!DeleteFileA(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}
