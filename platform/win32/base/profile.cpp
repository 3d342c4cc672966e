#include "platform/win32/base/profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/locked_rewrite.h"
#include "platform/win32/base/path.h"

namespace platform::base {
namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim_right(std::string_view text)
{
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    return trim_right(text);
}

enum class LineKind { Other, Section, Key };

/// One line of a profile file, as offsets into the file's bytes.
struct ProfileLine {
    size_t begin = 0;
    size_t text_end = 0; ///< where the line end (LF or CR LF) starts
    size_t end = 0;      ///< after the line end
    LineKind kind = LineKind::Other;
    std::string_view name;  ///< the trimmed section or key name
    size_t value_begin = 0; ///< key lines: the trimmed value
    size_t value_end = 0;
};

ProfileLine classify(std::string_view bytes, size_t begin, size_t text_end, size_t end)
{
    ProfileLine line;
    line.begin = begin;
    line.text_end = text_end;
    line.end = end;
    std::string_view text = bytes.substr(begin, text_end - begin);
    std::string_view content = trim(text);
    if (content.empty() || content.front() == ';')
        return line;
    if (content.front() == '[') {
        // Whatever follows the closing bracket is ignored; a missing one ends the name at the
        // line end.
        std::string_view inside = content.substr(1);
        line.kind = LineKind::Section;
        line.name = trim(inside.substr(0, inside.find(']')));
        return line;
    }
    size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return line;
    line.kind = LineKind::Key;
    line.name = trim(text.substr(0, equals));
    size_t value_begin = begin + equals + 1;
    while (value_begin < text_end && is_blank(bytes[value_begin]))
        ++value_begin;
    size_t value_end = text_end;
    while (value_end > value_begin && is_blank(bytes[value_end - 1]))
        --value_end;
    line.value_begin = value_begin;
    line.value_end = value_end;
    return line;
}

std::vector<ProfileLine> split_lines(std::string_view bytes)
{
    std::vector<ProfileLine> lines;
    size_t begin = 0;
    while (begin < bytes.size()) {
        size_t newline = bytes.find('\n', begin);
        size_t end = newline == std::string_view::npos ? bytes.size() : newline + 1;
        size_t text_end = newline == std::string_view::npos ? bytes.size() : newline;
        if (text_end > begin && bytes[text_end - 1] == '\r')
            --text_end;
        lines.push_back(classify(bytes, begin, text_end, end));
        begin = end;
    }
    return lines;
}

/// The lines of the first section named `section`: from its header line up to the next header.
struct SectionRange {
    size_t header = 0;
    size_t end = 0;
};

std::optional<SectionRange> find_section(const std::vector<ProfileLine>& lines, std::string_view section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !equal_no_case(lines[i].name, section))
            continue;
        size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != LineKind::Section)
            ++end;
        return SectionRange {i, end};
    }
    return std::nullopt;
}

bool is_key_line(const ProfileLine& line, std::string_view key)
{
    return line.kind == LineKind::Key && equal_no_case(line.name, key);
}

/// A file's bytes and its lines, which point into the bytes.
struct ParsedProfile {
    std::string bytes;
    std::vector<ProfileLine> lines;
};

std::optional<std::string_view> find_value(const ParsedProfile& profile, std::string_view section,
                                           std::string_view key)
{
    const std::vector<ProfileLine>& lines = profile.lines;
    std::optional<SectionRange> range = find_section(lines, section);
    if (!range)
        return std::nullopt;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        if (!is_key_line(lines[i], key))
            continue;
        std::string_view value
            = std::string_view(profile.bytes).substr(lines[i].value_begin, lines[i].value_end - lines[i].value_begin);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

/// What tells one version of a file from the next, whoever writes it: a rewrite by rename gives a
/// new inode, a write in place a new size or new change times.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    bool operator==(const FileVersion& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && same_time(modified, other.modified) && same_time(changed, other.changed);
    }

    static bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
};

bool earlier(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

/// Settings are read many times per page and written seldom, and a settings file may hold
/// megabytes: each file is read and split once per version and kept for the next reads. A few
/// files are kept, the least recently read goes first.
constexpr size_t kCachedProfiles = 4;

struct CachedProfile {
    std::string path;
    FileVersion version;
    std::shared_ptr<const ParsedProfile> profile;
};

std::mutex g_cacheMutex;
std::list<CachedProfile> g_cache;

void report_long_lines(const std::string& path, const ParsedProfile& profile)
{
    for (size_t i = 0; i < profile.lines.size(); ++i) {
        const ProfileLine& line = profile.lines[i];
        if (line.text_end - line.begin > profile_line_limit)
            std::fprintf(stderr, "scrivlo: %s: line %zu has %zu bytes, more than %zu; its value is read cut\n",
                         path.c_str(), i + 1, line.text_end - line.begin, profile_line_limit);
    }
}

std::shared_ptr<const ParsedProfile> parse(const std::string& path, std::string bytes)
{
    auto profile = std::make_shared<ParsedProfile>();
    profile->bytes = std::move(bytes);
    profile->lines = split_lines(profile->bytes);
    // Once per version of the file, not once per read of a key.
    report_long_lines(path, *profile);
    return profile;
}

/// The file's lines as they are now: from the cache when the file did not change since it was
/// read, else read and kept. Null when the file cannot be read.
std::shared_ptr<const ParsedProfile> load_profile(const std::string& path)
{
    // A change within the same tick of the file system's clock as the read could leave the
    // times as they were; a version that young is read but not kept.
    timespec read_start {};
    clock_gettime(CLOCK_REALTIME_COARSE, &read_start);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        close(fd);
        return nullptr;
    }
    FileVersion version {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
    {
        std::lock_guard lock(g_cacheMutex);
        for (auto it = g_cache.begin(); it != g_cache.end(); ++it) {
            if (it->path != path)
                continue;
            if (it->version == version) {
                g_cache.splice(g_cache.begin(), g_cache, it);
                close(fd);
                return g_cache.front().profile;
            }
            g_cache.erase(it);
            break;
        }
    }
    std::optional<std::string> bytes = read_rest_of_file(fd);
    close(fd);
    if (!bytes)
        return nullptr;
    std::shared_ptr<const ParsedProfile> profile = parse(path, std::move(*bytes));
    if (earlier(status.st_mtim, read_start) && earlier(status.st_ctim, read_start)) {
        std::lock_guard lock(g_cacheMutex);
        std::erase_if(g_cache, [&](const CachedProfile& cached) { return cached.path == path; });
        g_cache.push_front({path, version, profile});
        if (g_cache.size() > kCachedProfiles)
            g_cache.pop_back();
    }
    return profile;
}

/// This process's own write is seen by its next read whatever the file's times say.
void forget_profile(const std::string& path)
{
    std::lock_guard lock(g_cacheMutex);
    std::erase_if(g_cache, [&](const CachedProfile& cached) { return cached.path == path; });
}

/// What completes the line that ends at `end` before something is added after it: nothing after
/// a line end, LF after a lone CR at the end of the file, otherwise CR LF.
std::string_view missing_line_end(std::string_view bytes, size_t end)
{
    if (end == 0 || bytes[end - 1] == '\n')
        return {};
    return bytes[end - 1] == '\r' ? "\n" : "\r\n";
}

/// The file's new bytes after setting (or, for a null value, deleting) one key; std::nullopt
/// when nothing changes.
std::optional<std::string> edit_profile(std::string_view bytes, std::string_view section, std::string_view key,
                                        const char* value)
{
    std::vector<ProfileLine> lines = split_lines(bytes);
    std::optional<SectionRange> range = find_section(lines, section);

    if (value == nullptr) {
        if (!range)
            return std::nullopt;
        // Every line of the key goes: deleting only the first would bring back a shadowed one.
        std::string result;
        size_t copied = 0;
        for (size_t i = range->header + 1; i < range->end; ++i) {
            if (!is_key_line(lines[i], key))
                continue;
            result.append(bytes.substr(copied, lines[i].begin - copied));
            copied = lines[i].end;
        }
        if (copied == 0)
            return std::nullopt;
        result.append(bytes.substr(copied));
        return result;
    }

    std::string key_line = std::string(key) + "=" + value + "\r\n";
    if (!range) {
        std::string result(bytes);
        result.append(missing_line_end(bytes, bytes.size()));
        result.append("[").append(section).append("]\r\n").append(key_line);
        return result;
    }

    size_t anchor = range->header;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        if (is_key_line(lines[i], key)) {
            std::string result(bytes.substr(0, lines[i].value_begin));
            result.append(value).append(bytes.substr(lines[i].value_end));
            return result;
        }
        if (lines[i].kind == LineKind::Key)
            anchor = i;
    }
    size_t insert_at = lines[anchor].end;
    std::string result(bytes.substr(0, insert_at));
    result.append(missing_line_end(bytes, insert_at)).append(key_line).append(bytes.substr(insert_at));
    return result;
}

bool has_line_break(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

/// Texts that would add lines, keys or sections instead of being one value: a file shared by
/// several workstations must not take structure from what a user typed.
bool changes_structure(std::string_view section, std::string_view key, const char* value)
{
    if (has_line_break(section) || has_line_break(key) || (value != nullptr && has_line_break(value)))
        return true;
    if (section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos)
        return true;
    std::string_view name = trim(key);
    return !name.empty() && (name.front() == '[' || name.front() == ';');
}

} // namespace

bool profile_entry_allowed(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString)
{
    return lpAppName != nullptr && lpKeyName != nullptr && !changes_structure(lpAppName, lpKeyName, lpString);
}

} // namespace platform::base

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                               LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
{
    using namespace platform::base;
    if (lpReturnedString == nullptr || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (lpAppName == nullptr || lpKeyName == nullptr || lpFileName == nullptr) {
        lpReturnedString[0] = '\0';
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }

    std::shared_ptr<const ParsedProfile> profile;
    if (std::optional<std::string> path = resolve_path(lpFileName, PathUse::Existing))
        profile = load_profile(*path);
    std::optional<std::string_view> found;
    if (profile)
        found = find_value(*profile, trim(lpAppName), trim(lpKeyName));

    std::string_view result = found ? *found : trim_right(lpDefault != nullptr ? lpDefault : "");
    size_t copied = std::min<size_t>(result.size(), nSize - 1);
    std::memcpy(lpReturnedString, result.data(), copied);
    lpReturnedString[copied] = '\0';
    SetLastError(found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    return DWORD(copied);
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    using namespace platform::base;
    if (lpAppName == nullptr || lpKeyName == nullptr || lpFileName == nullptr)
        return fail_with(ERROR_INVALID_PARAMETER);
    if (changes_structure(lpAppName, lpKeyName, lpString))
        return fail_with(ERROR_INVALID_PARAMETER);
    std::optional<std::string> path = resolve_path(lpFileName, PathUse::Create);
    if (!path)
        return FALSE;

    std::string_view section = trim(lpAppName);
    std::string_view key = trim(lpKeyName);
    BOOL written = rewrite_locked(*path, 0666, [&](const std::optional<std::string>& current) {
        return edit_profile(current ? std::string_view(*current) : std::string_view(), section, key, lpString);
    });
    forget_profile(*path);
    if (written)
        SetLastError(ERROR_SUCCESS);
    return written;
}
