#pragma once

// What the writers of ProfileTest.ParallelWritersLoseNothing share: the test process and its
// second process, profile_writer.

#include <string>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/profile.h"

namespace profile_test {

/// The key's value, or "<missing>".
inline std::string read_value(const std::string& path, const char* section, const char* key)
{
    char value[256] = {};
    GetPrivateProfileStringA(section, key, "<missing>", value, sizeof value, path.c_str());
    return value;
}

/// One write of a writer that keeps the file busy. A writer polling for the lock can miss the
/// short gaps between another's writes for the whole timeout on a slow disk; giving up then is
/// correct, so a few tries are allowed before a key counts as lost.
inline BOOL write_busy(const char* section, const std::string& key, const char* value, const std::string& path)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (WritePrivateProfileStringA(section, key.c_str(), value, path.c_str()))
            return TRUE;
        if (GetLastError() != ERROR_LOCK_VIOLATION)
            break;
    }
    return FALSE;
}

} // namespace profile_test
