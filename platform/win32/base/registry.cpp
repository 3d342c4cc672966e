#include "platform/win32/base/registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/locked_rewrite.h"
#include "platform/win32/base/system.h"

// The store's text format. The file is ASCII with LF line ends, one entry a line:
//
//   # a comment (the store writes one at the top)
//   [Software/Example/Program]    a key: its names from the root down, "/" between them
//   Folder=sz:/home/a/Data\x00    a REG_SZ value: the bytes of its data, all of them
//   Count=dword:0000002a          a REG_DWORD value: eight hexadecimal digits
//
// Names and data are written as they are, except bytes below 0x20 and from 0x7F up, "\", and in
// names also "=", "[", "]", "/" and "#": these are written as "\x" and two lowercase hexadecimal
// digits. So every byte string survives the trip, a value never breaks its line, and a name never
// ends early or turns its line into a key or a comment. "[]" holds values of the root itself.
//
// A key exists when it or a key below it has a line of its own. For a key or value that appears
// twice, the first one counts. Lines that do not fit the format are skipped when reading and are
// gone after the next change, which writes the whole store anew.

namespace platform::base {
namespace {

constexpr const char* store_folder_name = "Ostrevi";
constexpr const char* store_file_name = "registry.txt";
constexpr std::string_view name_specials = "=[]/#";
constexpr char hex_digits[] = "0123456789abcdef";

enum class Hive { CurrentUser, LocalMachine };

using KeyPath = std::vector<std::string>;

struct RegValue {
    std::string name;
    DWORD type = REG_SZ;
    std::string data;
};

struct RegKey {
    KeyPath path;
    std::vector<RegValue> values;
};

/// One hive's keys in file order.
struct RegStore {
    std::vector<RegKey> keys;
};

// ---- names and paths ----

/// Whether the first `count` names of both paths are the same without regard to case.
bool same_names(const KeyPath& a, const KeyPath& b, size_t count)
{
    if (a.size() < count || b.size() < count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!equal_no_case(a[i], b[i]))
            return false;
    }
    return true;
}

bool key_exists(const RegStore& store, const KeyPath& path)
{
    if (path.empty())
        return true;
    for (const RegKey& key : store.keys) {
        if (same_names(key.path, path, path.size()))
            return true;
    }
    return false;
}

RegKey* find_key(RegStore& store, const KeyPath& path)
{
    for (RegKey& key : store.keys) {
        if (key.path.size() == path.size() && same_names(key.path, path, path.size()))
            return &key;
    }
    return nullptr;
}

RegValue* find_value(RegKey& key, std::string_view name)
{
    for (RegValue& value : key.values) {
        if (equal_no_case(value.name, name))
            return &value;
    }
    return nullptr;
}

/// `path` with the names of keys that exist spelled as the store spells them, so that a new key
/// below them does not bring in a second spelling.
KeyPath stored_spelling(const RegStore& store, const KeyPath& path)
{
    KeyPath result = path;
    size_t settled = 0;
    for (const RegKey& key : store.keys) {
        size_t matching = 0;
        while (matching < key.path.size() && matching < result.size() && equal_no_case(key.path[matching], result[matching]))
            ++matching;
        for (; settled < matching; ++settled)
            result[settled] = key.path[settled];
    }
    return result;
}

RegKey& obtain_key(RegStore& store, const KeyPath& path)
{
    if (RegKey* key = find_key(store, path))
        return *key;
    store.keys.push_back(RegKey {stored_spelling(store, path), {}});
    return store.keys.back();
}

// ---- text format ----

std::string escape(std::string_view bytes, std::string_view specials)
{
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '\\' || specials.find(c) != std::string_view::npos) {
            text += "\\x";
            text += hex_digits[byte >> 4];
            text += hex_digits[byte & 0x0F];
        } else {
            text += c;
        }
    }
    return text;
}

std::optional<unsigned> hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return unsigned(c - 'A' + 10);
    return std::nullopt;
}

std::optional<std::string> unescape(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (i + 3 >= text.size() || text[i + 1] != 'x')
            return std::nullopt;
        std::optional<unsigned> high = hex_value(text[i + 2]);
        std::optional<unsigned> low = hex_value(text[i + 3]);
        if (!high || !low)
            return std::nullopt;
        bytes += static_cast<char>(*high * 16 + *low);
        i += 3;
    }
    return bytes;
}

std::optional<KeyPath> parse_key_path(std::string_view text)
{
    KeyPath path;
    if (text.empty())
        return path;
    size_t begin = 0;
    for (;;) {
        size_t slash = text.find('/', begin);
        std::optional<std::string> name = unescape(text.substr(begin, slash == std::string_view::npos ? std::string_view::npos : slash - begin));
        if (!name || name->empty())
            return std::nullopt;
        path.push_back(std::move(*name));
        if (slash == std::string_view::npos)
            return path;
        begin = slash + 1;
    }
}

std::optional<RegValue> parse_value_line(std::string_view line)
{
    size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    std::optional<std::string> name = unescape(line.substr(0, equals));
    std::string_view rest = line.substr(equals + 1);
    if (!name)
        return std::nullopt;
    if (rest.starts_with("sz:")) {
        std::optional<std::string> data = unescape(rest.substr(3));
        if (!data)
            return std::nullopt;
        return RegValue {std::move(*name), REG_SZ, std::move(*data)};
    }
    if (rest.starts_with("dword:") && rest.size() == 6 + 8) {
        DWORD number = 0;
        for (char c : rest.substr(6)) {
            std::optional<unsigned> digit = hex_value(c);
            if (!digit)
                return std::nullopt;
            number = number * 16 + *digit;
        }
        std::string data(4, '\0');
        for (int i = 0; i < 4; ++i)
            data[size_t(i)] = static_cast<char>((number >> (8 * i)) & 0xFF);
        return RegValue {std::move(*name), REG_DWORD, std::move(data)};
    }
    return std::nullopt;
}

RegStore parse_store(std::string_view bytes)
{
    RegStore store;
    // Index of the key whose values follow; npos before the first key line.
    size_t current = std::string_view::npos;
    size_t begin = 0;
    while (begin < bytes.size()) {
        size_t newline = bytes.find('\n', begin);
        size_t end = newline == std::string_view::npos ? bytes.size() : newline;
        std::string_view line = bytes.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            current = std::string_view::npos;
            std::optional<KeyPath> path;
            if (line.back() == ']' && line.size() >= 2)
                path = parse_key_path(line.substr(1, line.size() - 2));
            if (!path)
                continue;
            RegKey* key = find_key(store, *path);
            if (key == nullptr) {
                store.keys.push_back(RegKey {std::move(*path), {}});
                key = &store.keys.back();
            }
            current = size_t(key - store.keys.data());
            continue;
        }
        if (current == std::string_view::npos)
            continue;
        std::optional<RegValue> value = parse_value_line(line);
        RegKey& key = store.keys[current];
        if (value && find_value(key, value->name) == nullptr)
            key.values.push_back(std::move(*value));
    }
    return store;
}

std::string serialize_store(const RegStore& store)
{
    std::string text = "# Registry keys and values; names and bytes outside printable ASCII are written as \\xHH.\n";
    for (const RegKey& key : store.keys) {
        text += "\n[";
        for (size_t i = 0; i < key.path.size(); ++i) {
            if (i > 0)
                text += '/';
            text += escape(key.path[i], name_specials);
        }
        text += "]\n";
        for (const RegValue& value : key.values) {
            text += escape(value.name, name_specials);
            if (value.type == REG_DWORD) {
                DWORD number = 0;
                for (size_t i = 0; i < 4 && i < value.data.size(); ++i)
                    number |= DWORD(static_cast<unsigned char>(value.data[i])) << (8 * i);
                text += "=dword:";
                for (int shift = 28; shift >= 0; shift -= 4)
                    text += hex_digits[(number >> shift) & 0x0F];
            } else {
                text += "=sz:" + escape(value.data, {});
            }
            text += '\n';
        }
    }
    return text;
}

// ---- where the hives live ----

std::string home_folder()
{
    if (std::string home = environment_value("HOME"); home.starts_with('/'))
        return home;
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr && found->pw_dir != nullptr)
        return found->pw_dir;
    return "/";
}

// The variables come from the layer's environment at each call, so that a change made through
// SetEnvironmentVariableA moves the store as it moves started programs. Relative folders in them
// are invalid and ignored, as the base directory rules say.
std::string store_path(Hive hive)
{
    std::string folder;
    if (hive == Hive::CurrentUser) {
        std::string config = environment_value("XDG_CONFIG_HOME");
        folder = config.starts_with('/') ? config : home_folder() + "/.config";
    } else {
        std::string dirs_value = environment_value("XDG_CONFIG_DIRS");
        std::string_view dirs = dirs_value;
        folder = "/etc/xdg";
        while (!dirs.empty()) {
            std::string_view entry = dirs.substr(0, dirs.find(':'));
            if (!entry.empty() && entry.front() == '/') {
                folder = entry;
                break;
            }
            dirs.remove_prefix(std::min(dirs.size(), entry.size() + 1));
        }
    }
    return folder + "/" + store_folder_name + "/" + store_file_name;
}

/// Reads a hive as it is now; a missing file is an empty hive.
LSTATUS load_store(Hive hive, RegStore& store)
{
    std::string path = store_path(hive);
    std::optional<std::string> bytes = read_whole_file(path);
    if (!bytes) {
        if (errno != ENOENT && errno != ENOTDIR)
            return LSTATUS(win32_error_from_errno(errno, path.c_str()));
        store = RegStore {};
        return ERROR_SUCCESS;
    }
    store = parse_store(*bytes);
    return ERROR_SUCCESS;
}

/// Creates the folder of the user's store and the missing folders above it, readable by the user
/// alone whatever the umask.
LSTATUS create_user_folder(const std::string& file_path)
{
    std::string folder = file_path.substr(0, file_path.rfind('/'));
    size_t slash = 0;
    do {
        slash = folder.find('/', slash + 1);
        std::string prefix = folder.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) == 0)
            chmod(prefix.c_str(), 0700);
        else if (errno != EEXIST)
            return LSTATUS(win32_error_from_errno(errno, prefix.c_str()));
    } while (slash != std::string::npos);
    return ERROR_SUCCESS;
}

/// Applies `change` to the user's hive under the store's lock; `change` tells whether it changed
/// anything, and nothing is written when it did not.
LSTATUS change_user_store(const std::function<bool(RegStore&)>& change)
{
    std::string path = store_path(Hive::CurrentUser);
    if (LSTATUS error = create_user_folder(path); error != ERROR_SUCCESS)
        return error;
    DWORD saved_error = GetLastError();
    BOOL written = rewrite_locked(path, 0600, [&](const std::optional<std::string>& current) -> std::optional<std::string> {
        RegStore store = current ? parse_store(*current) : RegStore {};
        if (!change(store))
            return std::nullopt;
        return serialize_store(store);
    });
    LSTATUS result = written ? LSTATUS(ERROR_SUCCESS) : LSTATUS(GetLastError());
    SetLastError(saved_error);
    return result;
}

// ---- handles ----

struct OpenKey {
    Hive hive = Hive::CurrentUser;
    KeyPath path;
};

/// The keys opened by the calls of this file. A handle is a number handed out once, so that a
/// closed handle finds nothing.
class KeyTable {
public:
    HKEY add(OpenKey key)
    {
        std::scoped_lock lock(m_mutex);
        std::uintptr_t id = m_next++;
        m_keys.emplace(id, std::move(key));
        return reinterpret_cast<HKEY>(id);
    }

    std::optional<OpenKey> find(HKEY handle)
    {
        if (handle == HKEY_CURRENT_USER)
            return OpenKey {Hive::CurrentUser, {}};
        if (handle == HKEY_LOCAL_MACHINE)
            return OpenKey {Hive::LocalMachine, {}};
        std::scoped_lock lock(m_mutex);
        auto found = m_keys.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found == m_keys.end())
            return std::nullopt;
        return found->second;
    }

    bool remove(HKEY handle)
    {
        std::scoped_lock lock(m_mutex);
        return m_keys.erase(reinterpret_cast<std::uintptr_t>(handle)) > 0;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::uintptr_t, OpenKey> m_keys;
    std::uintptr_t m_next = 1;
};

KeyTable& key_table()
{
    static KeyTable table;
    return table;
}

/// The key that a "\"-separated sub-key names below an open key; empty names are skipped. Returns
/// ERROR_INVALID_HANDLE when hKey is not an open key, ERROR_INVALID_PARAMETER for a name holding
/// "/" (the store separates names with it).
LSTATUS sub_key(HKEY hKey, LPCSTR lpSubKey, OpenKey& key)
{
    std::optional<OpenKey> parent = key_table().find(hKey);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    key = std::move(*parent);
    std::string_view text = lpSubKey != nullptr ? lpSubKey : "";
    while (!text.empty()) {
        std::string_view name = text.substr(0, text.find('\\'));
        if (name.find('/') != std::string_view::npos)
            return ERROR_INVALID_PARAMETER;
        if (!name.empty())
            key.path.emplace_back(name);
        text.remove_prefix(std::min(text.size(), name.size() + 1));
    }
    return ERROR_SUCCESS;
}

} // namespace
} // namespace platform::base

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/, REGSAM /*samDesired*/, PHKEY phkResult)
{
    using namespace platform::base;
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    OpenKey key;
    if (LSTATUS error = sub_key(hKey, lpSubKey, key); error != ERROR_SUCCESS)
        return error;
    RegStore store;
    if (LSTATUS error = load_store(key.hive, store); error != ERROR_SUCCESS)
        return error;
    if (!key_exists(store, key.path))
        return ERROR_FILE_NOT_FOUND;
    *phkResult = key_table().add(std::move(key));
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    if (phkResult != nullptr && (lpSubKey == nullptr || lpSubKey[0] == '\0')) {
        *phkResult = hKey;
        return ERROR_SUCCESS;
    }
    return RegOpenKeyExA(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*Reserved*/, LPSTR /*lpClass*/, DWORD /*dwOptions*/,
                        REGSAM /*samDesired*/, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                        LPDWORD lpdwDisposition)
{
    using namespace platform::base;
    if (phkResult == nullptr || lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    OpenKey key;
    if (LSTATUS error = sub_key(hKey, lpSubKey, key); error != ERROR_SUCCESS)
        return error;

    DWORD disposition = REG_OPENED_EXISTING_KEY;
    if (key.hive == Hive::LocalMachine) {
        RegStore store;
        if (LSTATUS error = load_store(key.hive, store); error != ERROR_SUCCESS)
            return error;
        if (!key_exists(store, key.path))
            return ERROR_ACCESS_DENIED;
    } else {
        LSTATUS error = change_user_store([&](RegStore& store) {
            disposition = key_exists(store, key.path) ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
            if (disposition == REG_CREATED_NEW_KEY)
                obtain_key(store, key.path);
            return disposition == REG_CREATED_NEW_KEY;
        });
        if (error != ERROR_SUCCESS)
            return error;
    }
    if (lpdwDisposition != nullptr)
        *lpdwDisposition = disposition;
    *phkResult = key_table().add(std::move(key));
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD /*lpReserved*/, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData)
{
    using namespace platform::base;
    if (lpData != nullptr && lpcbData == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::optional<OpenKey> key = key_table().find(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    RegStore store;
    if (LSTATUS error = load_store(key->hive, store); error != ERROR_SUCCESS)
        return error;
    RegKey* stored = find_key(store, key->path);
    RegValue* value = stored != nullptr ? find_value(*stored, lpValueName != nullptr ? lpValueName : "") : nullptr;
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;

    if (lpType != nullptr)
        *lpType = value->type;
    DWORD size = DWORD(value->data.size());
    if (lpData != nullptr) {
        if (*lpcbData < size) {
            *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        std::memcpy(lpData, value->data.data(), size);
    }
    if (lpcbData != nullptr)
        *lpcbData = size;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData,
                       DWORD cbData)
{
    using namespace platform::base;
    std::optional<OpenKey> key = key_table().find(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (key->hive == Hive::LocalMachine)
        return ERROR_ACCESS_DENIED;
    if ((dwType != REG_SZ && dwType != REG_DWORD) || (dwType == REG_DWORD && cbData != 4)
        || (lpData == nullptr && cbData != 0))
        return ERROR_INVALID_PARAMETER;

    std::string name = lpValueName != nullptr ? lpValueName : "";
    std::string data = lpData != nullptr ? std::string(reinterpret_cast<const char*>(lpData), cbData) : std::string();
    return change_user_store([&](RegStore& store) {
        RegKey& stored = obtain_key(store, key->path);
        if (RegValue* value = find_value(stored, name)) {
            if (value->type == dwType && value->data == data)
                return false;
            value->type = dwType;
            value->data = data;
            return true;
        }
        stored.values.push_back(RegValue {name, dwType, data});
        return true;
    });
}

LSTATUS RegCloseKey(HKEY hKey)
{
    using namespace platform::base;
    if (hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    return key_table().remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
