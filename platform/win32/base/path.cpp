#include "platform/win32/base/path.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"

namespace platform::base {
namespace {

bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

std::vector<std::string_view> split_components(std::string_view path)
{
    std::vector<std::string_view> components;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = start;
        while (end < path.size() && !is_separator(path[end]))
            ++end;
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

/// The entry of `folder` whose name equals `name` without regard to case; the byte-wise smallest
/// when several do. Only names that cp1252 can spell take part: a name that turns into "?" on the
/// way could otherwise stand for any other.
std::optional<std::string> find_folded(const std::string& folder, std::string_view ansi_name, int& error)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        error = errno;
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string ansi = utf8_to_ansi(name);
        if (!equal_no_case(ansi, ansi_name) || ansi_to_utf8(ansi) != name)
            continue;
        if (!best || name < std::string_view(*best))
            best = std::string(name);
    }
    closedir(dir);
    error = best ? 0 : ENOENT;
    return best;
}

std::string join(const std::string& folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    if (folder.back() == '/')
        return folder + std::string(name);
    return folder + "/" + std::string(name);
}

} // namespace

std::optional<std::string> resolve_path(std::string_view windows_path, PathUse use)
{
    std::vector<std::string_view> components = split_components(windows_path);
    if (components.empty() && (windows_path.empty() || !is_separator(windows_path.front()))) {
        fail_with(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }

    std::string resolved = !windows_path.empty() && is_separator(windows_path.front()) ? "/" : "";
    for (size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        std::string utf8_name = ansi_to_utf8(components[i]);
        std::string exact = join(resolved, utf8_name);
        struct stat info;
        if (fstatat(AT_FDCWD, exact.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            resolved = std::move(exact);
            continue;
        }
        if (errno != ENOENT) {
            // ENOTDIR: a file stands where a folder should be.
            if (errno == ENOTDIR)
                fail_with(ERROR_PATH_NOT_FOUND);
            else
                fail_errno_value(errno, exact.c_str());
            return std::nullopt;
        }

        int error = 0;
        std::optional<std::string> folded = find_folded(resolved, components[i], error);
        if (folded) {
            resolved = join(resolved, *folded);
            continue;
        }
        if (error != ENOENT && error != ENOTDIR) {
            fail_errno_value(error, resolved.c_str());
            return std::nullopt;
        }
        if (!last) {
            fail_with(ERROR_PATH_NOT_FOUND);
            return std::nullopt;
        }
        if (use == PathUse::Existing) {
            fail_with(ERROR_FILE_NOT_FOUND);
            return std::nullopt;
        }
        resolved = std::move(exact);
    }
    return resolved;
}

} // namespace platform::base
