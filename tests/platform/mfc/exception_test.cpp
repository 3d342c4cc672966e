/*
 * Tests how the MFC exception layer maps POSIX errno values and Windows codes to CFileException
 * causes, what the thrown objects carry, and how GetErrorMessage fills buffers. catch_errno throws
 * through ThrowErrno, catches the heap object, copies its fields together with GetLastError and
 * deletes it, so each case compares plain values after the object is gone. Other tests check the
 * last error left by throwing, the single memory exception shared by failed allocations, and
 * catching a derived exception through its base.
 */
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "platform/mfc/exception.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/memory.h"
#include "tests/support/temp_dir.h"

namespace {
namespace exception_test {
namespace {

/// The exception that ThrowErrno throws, already caught.
struct Caught {
    // Starts at -1 so a case that threw nothing fails the cause check.
    int cause = -1;
    LONG os_error = 0;
    std::string file_name;
    DWORD last_error = 0;
};

Caught catch_errno(int error, const std::string& file_name)
{
    Caught caught;
    // Cleared first, so the recorded last error can only come from the throw.
    SetLastError(ERROR_SUCCESS);
    try {
        CFileException::ThrowErrno(error, file_name.c_str());
    } catch (CFileException* e) {
        caught = {e->m_cause, e->m_lOsError, e->m_strFileName.GetString(), GetLastError()};
        e->Delete();
    }
    return caught;
}

TEST(MfcExceptionTest, ErrnoAndWindowsCodesGiveTheirCause)
{
    test_support::TempDir folder;
    // missing.txt lies in an existing folder, while the second path's folder does not exist;
    // ENOENT gives fileNotFound for the first and badPath for the second, so the cause depends on
    // the path as well as the errno.
    const std::string present_folder = folder.file("missing.txt");
    const std::string missing_folder = folder.file("nowhere/missing.txt");
    struct Case {
        int error;
        // A reference is enough here: both strings outlive the case table.
        const std::string& file_name;
        DWORD code;
        int cause;
    };
    const Case cases[] = {
        {ENOENT, present_folder, ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ENOENT, missing_folder, ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ENOTDIR, present_folder, ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ENAMETOOLONG, present_folder, ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
        {EACCES, present_folder, ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {EISDIR, present_folder, ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {EROFS, present_folder, ERROR_WRITE_PROTECT, CFileException::accessDenied},
        {EEXIST, present_folder, ERROR_FILE_EXISTS, CFileException::accessDenied},
        {EMFILE, present_folder, ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {EBADF, present_folder, ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ENOTEMPTY, present_folder, ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
        {EMLINK, present_folder, ERROR_TOO_MANY_LINKS, CFileException::directoryFull},
        {ESPIPE, present_folder, ERROR_SEEK, CFileException::badSeek},
        {EIO, present_folder, ERROR_GEN_FAILURE, CFileException::hardIO},
        {ETXTBSY, present_folder, ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {EAGAIN, present_folder, ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ENOSPC, present_folder, ERROR_DISK_FULL, CFileException::diskFull},
        {EDQUOT, present_folder, ERROR_DISK_FULL, CFileException::diskFull},
        {EINVAL, present_folder, ERROR_INVALID_PARAMETER, CFileException::genericException},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        const Caught caught = catch_errno(c.error, c.file_name);
        EXPECT_EQ(caught.cause, c.cause);
        // Both the exception and the thread's last error must carry the Windows code chosen for
        // the errno.
        EXPECT_EQ(caught.os_error, static_cast<LONG>(c.code));
        EXPECT_EQ(caught.last_error, c.code);
        EXPECT_EQ(caught.file_name, c.file_name);
    }
    // Windows codes map directly as well: end of file to endOfFile, success to none.
    EXPECT_EQ(CFileException::OsErrorToException(ERROR_HANDLE_EOF), CFileException::endOfFile);
    EXPECT_EQ(CFileException::OsErrorToException(ERROR_SUCCESS), CFileException::none);
}

TEST(MfcExceptionTest, ErrorMessageIsTheSystemTextAndKeepsTheLastError)
{
    char expected[256] = {};
    // The system text for the same code, used as the expected message; it must be longer than the
    // two characters stripped next.
    ASSERT_GT(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             ERROR_ACCESS_DENIED, 0, expected, sizeof expected, nullptr), 2u);
    expected[std::strlen(expected) - 2] = '\0'; // the CR LF

    try {
        CFileException::ThrowOsError(static_cast<LONG>(ERROR_ACCESS_DENIED), "daten\\x.dat");
    } catch (CException* e) {
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        char message[256];
        UINT help = 99;
        EXPECT_TRUE(e->GetErrorMessage(message, sizeof message, &help));
        EXPECT_STREQ(message, expected);
        // The help context is set to 0.
        EXPECT_EQ(help, 0u);

        char cut[5];
        // A five-byte buffer holds four characters and the terminator, so the message is cut to
        // the first four characters.
        EXPECT_TRUE(e->GetErrorMessage(cut, sizeof cut));
        EXPECT_EQ(std::string(cut), std::string(expected, 4));
        e->Delete();
    }
    // A report shown after the catch still finds the code.
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // Built from a cause with no OS code, GetErrorMessage returns FALSE, empties the buffer and
    // leaves the last error unchanged.
    const CFileException unknown(CFileException::endOfFile);
    char message[16] = "stale";
    EXPECT_FALSE(unknown.GetErrorMessage(message, sizeof message));
    EXPECT_STREQ(message, "");
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(MfcExceptionTest, AfxThrowFileExceptionSetsTheLastErrorOnlyForAKnownCode)
{
    // Throwing by cause alone gives m_lOsError -1 and no file name, and the last error stays at
    // the value set here.
    SetLastError(ERROR_SEEK);
    try {
        AfxThrowFileException(CFileException::endOfFile);
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::endOfFile);
        EXPECT_EQ(e->m_lOsError, -1);
        EXPECT_TRUE(e->m_strFileName.IsEmpty());
        e->Delete();
    }
    EXPECT_EQ(GetLastError(), ERROR_SEEK);
}

TEST(MfcExceptionTest, FailedAllocationBecomesTheSharedMemoryException)
{
    CMemoryException* first = nullptr;
    try {
        // guard_allocation turns std::bad_alloc into the shared CMemoryException pointer.
        platform::mfc::guard_allocation([]() -> int { throw std::bad_alloc(); });
    } catch (CMemoryException* e) {
        first = e;
        e->Delete(); // must leave the shared object alone
    }
    ASSERT_NE(first, nullptr);
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        // AfxThrowMemoryException throws that same object again, and its message is not empty.
        EXPECT_EQ(e, first);
        char message[128];
        EXPECT_TRUE(e->GetErrorMessage(message, sizeof message));
        EXPECT_NE(message[0], '\0');
        e->Delete();
    }
}

TEST(MfcExceptionTest, InvalidArgExceptionIsCaughtAsItsBase)
{
    try {
        // Thrown as CInvalidArgException but caught through CException.
        AfxThrowInvalidArgException();
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)));
        e->Delete();
    }
}

} // namespace

} // namespace exception_test
} // namespace
