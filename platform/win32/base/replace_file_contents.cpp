/*
 * Resolves the Windows path for creation and hands the whole-file save to the locked rewrite
 * shared with the profile writer.
 */
#include "platform/win32/base/replace_file_contents.h"

#include <optional>
#include <string>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/locked_rewrite.h"
#include "platform/win32/base/path.h"

BOOL AfxReplaceFileContents(LPCSTR lpszFileName, std::string_view bytes)
{
    using namespace platform::base;
    if (lpszFileName == nullptr)
        return fail_with(ERROR_INVALID_PARAMETER);
    std::optional<std::string> path = resolve_path(lpszFileName, PathUse::Create);
    if (!path)
        return FALSE;
    // The callback ignores the file's current content, if any, and returns the new bytes whole.
    BOOL written = rewrite_locked(*path, 0666, [&](const std::optional<std::string>&) { return std::string(bytes); });
    // Only a successful save sets the last error here, to ERROR_SUCCESS.
    if (written)
        SetLastError(ERROR_SUCCESS);
    return written;
}
