// Ini files that anyone may have edited: the entry list (sections, names, values) and the
// profile lookups must survive any bytes, and a lookup into a short buffer must give the first
// bytes of the value a long buffer gets, cut and terminated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/base/ini_array.h"
#include "platform/win32/base/profile.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

// Lookups per input: enough for the entries of a short file, few enough to stay cheap.
constexpr int k_max_lookups = 32;
constexpr DWORD k_long_buffer = 8192;
constexpr DWORD k_short_buffers[] = {1, 2, 3, 7};

void check_lookup(const char* section, const char* key, const char* path)
{
    static char full[k_long_buffer];
    const DWORD length = GetPrivateProfileStringA(section, key, "  fallback  ", full, k_long_buffer, path);
    if (length >= k_long_buffer || full[length] != '\0')
        std::abort();
    for (DWORD size : k_short_buffers) {
        char cut[8];
        std::memset(cut, 'x', sizeof cut);
        const DWORD copied = GetPrivateProfileStringA(section, key, "  fallback  ", cut, size, path);
        if (copied != std::min(length, size - 1) || cut[copied] != '\0' || std::memcmp(cut, full, copied) != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz_support::write_input("profile.ini", data, size);
    IniArray items;
    if (!items.ReadFile(path.c_str()))
        std::abort();
    for (int i = 0; i < items.GetCount() && i < k_max_lookups; ++i) {
        const IniItem& item = items.GetAt(i);
        check_lookup(item.m_strSection, item.m_strName, path.c_str());
    }
    check_lookup("Global", "missing key", path.c_str());
    // The forms without a section or key are refused, whatever the file holds.
    char refused[4] = "xyz";
    if (GetPrivateProfileStringA(nullptr, "key", "d", refused, sizeof refused, path.c_str()) != 0 || refused[0] != '\0')
        std::abort();
    return 0;
}
