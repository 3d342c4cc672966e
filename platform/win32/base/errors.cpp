#include "platform/win32/base/errors.h"

#include <cerrno>
#include <cstring>
#include <locale.h>
#include <string>
#include <sys/stat.h>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/locale.h"
#include "platform/win32/base/memory.h"

namespace {

thread_local DWORD t_last_error = ERROR_SUCCESS;

struct ErrnoCode {
    int error;
    DWORD code;
};

// errno values and the Windows codes they stand for. Read left to right it maps errno to a code;
// read right to left, the first row of a code gives the errno whose text describes it.
constexpr ErrnoCode k_errno_codes[] = {
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOENT, ERROR_PATH_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ENOTDIR, ERROR_DIRECTORY},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {ENOMEM, ERROR_OUTOFMEMORY},
    {ENODEV, ERROR_INVALID_DRIVE},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {EROFS, ERROR_WRITE_PROTECT},
    {ESPIPE, ERROR_SEEK},
    {EIO, ERROR_GEN_FAILURE},
    {EIO, ERROR_READ_FAULT},
    {EIO, ERROR_WRITE_FAULT},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    // Locking is the only call of the layer that refuses instead of waiting.
    {EAGAIN, ERROR_LOCK_VIOLATION},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_DISK_FULL},
    {ENOSPC, ERROR_HANDLE_DISK_FULL},
    {EOPNOTSUPP, ERROR_NOT_SUPPORTED},
    {EEXIST, ERROR_FILE_EXISTS},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EINVAL, ERROR_INVALID_NAME},
    {EINVAL, ERROR_NEGATIVE_SEEK},
    {EPIPE, ERROR_BROKEN_PIPE},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENAMETOOLONG, ERROR_BUFFER_OVERFLOW},
    {ENOSYS, ERROR_CALL_NOT_IMPLEMENTED},
    {ENOSYS, ERROR_INVALID_FUNCTION},
    {ENOBUFS, ERROR_INSUFFICIENT_BUFFER},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EBUSY, ERROR_BUSY},
    {ETIMEDOUT, ERROR_TIMEOUT},
    {ETIMEDOUT, WAIT_TIMEOUT},
    {ENODATA, ERROR_NO_MORE_ITEMS},
    {EMLINK, ERROR_TOO_MANY_LINKS},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
    {EILSEQ, ERROR_NO_UNICODE_TRANSLATION},
};

/// Whether the folder part of a file-system path exists as a folder ("" and "/" always do).
bool folder_exists(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr)
        return true;
    std::string folder(path, slash == path ? 1 : size_t(slash - path));
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// strerror_l in the user's LC_MESSAGES language, as UTF-8; empty when no locale can be had. The
/// locale's name comes from where the layer's other locale calls read it, not from the C library's
/// environment, which SetEnvironmentVariableA does not change. Texts come through gettext, which
/// converts them to the codeset of the locale's LC_CTYPE, so that category is UTF-8 whatever the
/// user's is (without C.UTF-8 the texts come in ASCII).
std::string user_error_text(int error)
{
    const std::string name = platform::base::user_locale_name(platform::base::LocaleCategory::Messages);
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    // A failing newlocale leaves its base alone, so the second try can still use it.
    locale_t user = newlocale(LC_MESSAGES_MASK, name.c_str(), utf8);
    if (user == locale_t(nullptr))
        user = newlocale(LC_MESSAGES_MASK, "C", utf8); // the user's locale is not installed
    if (user == locale_t(nullptr)) {
        if (utf8 != locale_t(nullptr))
            freelocale(utf8);
        return {};
    }
    std::string text = strerror_l(error, user);
    freelocale(user);
    return text;
}

} // namespace

DWORD GetLastError()
{
    return t_last_error;
}

void SetLastError(DWORD dwErrCode)
{
    t_last_error = dwErrCode;
}

DWORD FormatMessageA(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPSTR lpBuffer, DWORD nSize,
                     va_list*)
{
    constexpr DWORD supported =
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    if ((dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || (dwFlags & ~supported) != 0 || lpBuffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The system texts have no inserts, so IGNORE_INSERTS changes nothing.
    const int error = dwMessageId == ERROR_SUCCESS ? 0 : platform::base::errno_from_win32_error(dwMessageId);
    if (error == 0 && dwMessageId != ERROR_SUCCESS) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    std::string text = user_error_text(error);
    if (text.empty()) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    text = platform::base::utf8_to_ansi(text) + "\r\n";
    const DWORD length = DWORD(text.size());

    if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // nSize is the smallest block to allocate.
        const DWORD size = length + 1 > nSize ? length + 1 : nSize;
        auto block = static_cast<char*>(LocalAlloc(LMEM_FIXED, size));
        if (block == nullptr)
            return 0;
        std::memcpy(block, text.c_str(), length + 1);
        *reinterpret_cast<LPSTR*>(lpBuffer) = block;
        return length;
    }
    if (nSize < length + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpBuffer, text.c_str(), length + 1);
    return length;
}

namespace platform::base {

DWORD win32_error_from_errno(int error, const char* path)
{
    if (error == 0)
        return ERROR_SUCCESS;
    if (error == ENOENT)
        return path != nullptr && !folder_exists(path) ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    for (const ErrnoCode& row : k_errno_codes) {
        if (row.error == error)
            return row.code;
    }
    // Windows has no code for the rest; this one at least says that the device failed.
    return ERROR_GEN_FAILURE;
}

int errno_from_win32_error(DWORD code)
{
    for (const ErrnoCode& row : k_errno_codes) {
        if (row.code == code)
            return row.error;
    }
    return 0;
}

BOOL fail_errno(const char* path)
{
    return fail_errno_value(errno, path);
}

BOOL fail_errno_value(int error, const char* path)
{
    SetLastError(win32_error_from_errno(error, path));
    return FALSE;
}

BOOL fail_with(DWORD code)
{
    SetLastError(code);
    return FALSE;
}

} // namespace platform::base
