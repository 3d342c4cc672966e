// A registry file that anything may have written: the store must read any bytes, and rewriting
// it for a change elsewhere must keep every value it could read before, type and bytes alike.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/registry.h"
#include "platform/win32/base/system.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

// Queries per input: enough for the values of a short file, few enough to stay cheap.
constexpr std::size_t k_max_queries = 32;
constexpr std::string_view k_probe_key = "Fuzz probe";

struct Query {
    std::string key;  ///< "\" between the names, as the calls take it
    std::string name;
};

struct Answer {
    LSTATUS status = ERROR_SUCCESS;
    DWORD type = 0;
    std::string data;
    bool operator==(const Answer&) const = default;
};

/// The bytes of "\x" escapes as the file spells them; anything else stays as it is, so that a
/// name the store cannot read is asked for too.
std::string unescape_loosely(std::string_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16) & 0xFF);
            i += 3;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

/// The key and value names the file seems to hold, in file order.
std::vector<Query> queries_of(std::string_view bytes)
{
    std::vector<Query> queries;
    std::string key;
    while (!bytes.empty() && queries.size() < k_max_queries) {
        std::string_view line = bytes.substr(0, bytes.find('\n'));
        bytes.remove_prefix(std::min(bytes.size(), line.size() + 1));
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            key = unescape_loosely(line.substr(1, line.size() - 2));
            for (char& c : key) {
                if (c == '/')
                    c = '\\';
            }
        } else if (std::size_t equals = line.find('='); equals != std::string_view::npos) {
            queries.push_back(Query{key, unescape_loosely(line.substr(0, equals))});
        }
    }
    return queries;
}

Answer ask(const Query& query)
{
    Answer answer;
    HKEY key = nullptr;
    answer.status = RegOpenKeyExA(HKEY_CURRENT_USER, query.key.c_str(), 0, KEY_READ, &key);
    if (answer.status != ERROR_SUCCESS)
        return answer;
    DWORD size = 0;
    answer.status = RegQueryValueExA(key, query.name.c_str(), nullptr, &answer.type, nullptr, &size);
    if (answer.status == ERROR_SUCCESS && size > 0) {
        // A buffer one byte short must give the size again.
        std::vector<BYTE> data(size);
        DWORD short_size = size - 1;
        if (RegQueryValueExA(key, query.name.c_str(), nullptr, nullptr, data.data(), &short_size) != ERROR_MORE_DATA ||
            short_size != size)
            std::abort();
        answer.status = RegQueryValueExA(key, query.name.c_str(), nullptr, &answer.type, data.data(), &size);
        answer.data.assign(data.begin(), data.begin() + size);
    }
    RegCloseKey(key);
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool configured = SetEnvironmentVariableA("XDG_CONFIG_HOME", fuzz_support::fuzz_folder().path().c_str());
    if (!configured)
        std::abort();
    fuzz_support::write_input("Ostrevi/registry.txt", data, size);

    std::vector<Query> queries = queries_of(std::string_view(reinterpret_cast<const char*>(data), size));
    queries.push_back(Query{std::string(k_probe_key), "Value"});
    std::vector<Answer> before;
    for (const Query& query : queries)
        before.push_back(ask(query));

    HKEY probe = nullptr;
    const DWORD value = 42;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, std::string(k_probe_key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &probe, nullptr) != ERROR_SUCCESS ||
        RegSetValueExA(probe, "Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) != ERROR_SUCCESS)
        std::abort();
    RegCloseKey(probe);

    for (std::size_t i = 0; i < queries.size(); ++i) {
        const bool probed = platform::base::equal_no_case(queries[i].key, k_probe_key) &&
                            platform::base::equal_no_case(queries[i].name, "Value");
        if (!probed && !(ask(queries[i]) == before[i]))
            std::abort();
    }
    return 0;
}
