#pragma once

// CString and std::string for comparisons in tests, byte for byte with NULs included.
// Header-only: it uses the MFC layer, which the tests that include it link and the support library
// does not.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/mfc/string.h"

namespace test_support {

/// Every byte of a CString, NULs included.
inline std::string std_string(const CString& text)
{
    return std::string(text.GetString(), std::size_t(text.GetLength()));
}

/// A CString holding exactly these bytes, NULs included.
inline CString cstring(std::string_view bytes)
{
    return CString(bytes.data(), int(bytes.size()));
}

} // namespace test_support
