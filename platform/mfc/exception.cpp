/*
 * Implements the MFC exception classes and the helpers that throw them as heap pointers. File
 * errors take one path: ThrowErrno turns an errno value into a Windows code, ThrowOsError maps
 * that code to a cause through k_code_causes, and AfxThrowFileException allocates the exception,
 * leaves the code as the thread's last error and throws. Each GetErrorMessage override that has
 * text gets it from copy_system_message, using either the stored code or a fixed one. A caught
 * exception is freed through Delete, which honours m_bAutoDelete, so the static memory exception
 * is never freed.
 */
#include "platform/mfc/exception.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/base/path.h"

namespace {

/// Copies the system's text for a Windows code into the caller's buffer. Looking the text up
/// must not change the thread's last error: error reports read it after asking for the text.
BOOL copy_system_message(DWORD code, LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    // Both outputs are reset before anything can fail, so every FALSE return leaves an empty text
    // and a zero help context.
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0)
        lpszError[0] = '\0';

    // FormatMessageA may change the last error, so it is saved before the call and restored after
    // it, whether or not the lookup succeeds.
    const DWORD last_error = GetLastError();
    LPSTR text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates text itself, which is why it is
    // released with LocalFree below; a length of 0 means nothing was allocated.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
        nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    SetLastError(last_error);
    if (length == 0)
        return FALSE;

    // The system text ends with a line break, which a message box does not want.
    std::string_view message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.remove_suffix(1);
    if (lpszError != nullptr && nMaxError > 0) {
        // One byte is kept for the terminator. For example, nMaxError 5 and a 17-character message
        // copy 4 characters and put the null at index 4.
        const size_t count = std::min<size_t>(message.size(), nMaxError - 1);
        std::memcpy(lpszError, message.data(), count);
        lpszError[count] = '\0';
    }
    LocalFree(text);
    return TRUE;
}

// One row of k_code_causes.
struct CodeCause {
    DWORD code;
    int cause;
};

// The Windows codes that the layer sets on file operations, each with the cause that MFC's
// callers test for.
constexpr CodeCause k_code_causes[] = {
    {ERROR_SUCCESS, CFileException::none},
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_NO_MORE_FILES, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_INVALID_DRIVE, CFileException::badPath},
    {ERROR_NOT_SAME_DEVICE, CFileException::badPath},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
    {ERROR_DIRECTORY, CFileException::badPath},
    {ERROR_CANT_RESOLVE_FILENAME, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
    {ERROR_CANNOT_MAKE, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::invalidFile},
    {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
    {ERROR_TOO_MANY_LINKS, CFileException::directoryFull},
    {ERROR_SEEK, CFileException::badSeek},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_NOT_READY, CFileException::hardIO},
    {ERROR_GEN_FAILURE, CFileException::hardIO},
    {ERROR_READ_FAULT, CFileException::hardIO},
    {ERROR_WRITE_FAULT, CFileException::hardIO},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_BUSY, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {ERROR_NOT_LOCKED, CFileException::lockViolation},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
};

} // namespace

// These register the runtime class of each exception with its base, so callers can test the kind
// of a caught CException*.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)

CException::CException(BOOL bAutoDelete)
    : m_bAutoDelete(bAutoDelete)
{
}

// Static or stack exceptions are built with bAutoDelete FALSE, so Delete leaves them alone.
void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

// The base class has no text of its own and reports FALSE after clearing the outputs.
BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0)
        lpszError[0] = '\0';
    return FALSE;
}

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause)
    , m_lOsError(lOsError)
    , m_strFileName(lpszArchiveName)
{
}

// A code of -1 marks that no Windows code is known.
void CFileException::Clear()
{
    m_cause = none;
    m_lOsError = -1;
    m_strFileName.Empty();
}

// The stored code is passed as a DWORD, so it is the text for the exact Windows code kept by Open
// or ThrowOsError.
BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return copy_system_message(static_cast<DWORD>(m_lOsError), lpszError, nMaxError, pnHelpContext);
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCSTR lpszFileName)
{
    // For ENOENT, a target whose folders cannot be resolved for creation is reported as
    // ERROR_PATH_NOT_FOUND, which maps to badPath instead of fileNotFound.
    DWORD code = platform::base::win32_error_from_errno(nErrno);
    // A missing folder on the way is a bad path rather than a missing file.
    if (nErrno == ENOENT && lpszFileName != nullptr
        && !platform::base::resolve_path(lpszFileName, platform::base::PathUse::Create))
        code = ERROR_PATH_NOT_FOUND;
    ThrowOsError(static_cast<LONG>(code), lpszFileName);
}

int CFileException::OsErrorToException(LONG lOsError)
{
    const DWORD code = static_cast<DWORD>(lOsError);
    // A linear search where the first matching row wins. ERROR_SUCCESS gives none, and any code
    // missing from the table gives genericException.
    for (const CodeCause& row : k_code_causes) {
        if (row.code == code)
            return row.cause;
    }
    return genericException;
}

CMemoryException::CMemoryException(BOOL bAutoDelete)
    : CException(bAutoDelete)
{
}

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return copy_system_message(ERROR_NOT_ENOUGH_MEMORY, lpszError, nMaxError, pnHelpContext);
}

CInvalidArgException::CInvalidArgException(BOOL bAutoDelete)
    : CException(bAutoDelete)
{
}

BOOL CInvalidArgException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return copy_system_message(ERROR_INVALID_PARAMETER, lpszError, nMaxError, pnHelpContext);
}

CResourceException::CResourceException(BOOL bAutoDelete)
    : CException(bAutoDelete)
{
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    CFileException* exception = platform::mfc::guard_allocation(
        [&] { return new CFileException(cause, lOsError, lpszFileName); });
    // The last error is set after the allocation, so nothing the allocation does to it can
    // survive. A -1 (no code known) leaves the last error untouched.
    if (lOsError != -1)
        SetLastError(static_cast<DWORD>(lOsError));
    throw exception;
}

void AfxThrowMemoryException()
{
    // This is built on the first throw and never freed, because Delete skips objects whose
    // m_bAutoDelete is FALSE.
    static CMemoryException s_exception(FALSE);
    throw &s_exception;
}

void AfxThrowInvalidArgException()
{
    throw platform::mfc::guard_allocation([] { return new CInvalidArgException; });
}

void AfxThrowResourceException()
{
    throw platform::mfc::guard_allocation([] { return new CResourceException; });
}
