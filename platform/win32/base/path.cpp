#include "platform/win32/base/path.h"

#include <array>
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

/// Whether another cp1252 spelling of the name equals it without regard to case: one of its bytes
/// folds together with another byte. Only then can the folder hold the name other than exactly,
/// which makes reading the whole folder worth it; names without letters, such as the numbered
/// temporary files of a restore, are looked up once instead of once per file in the folder.
bool has_case_twin(std::string_view ansi_name)
{
    static const std::array<bool, 256> twins = [] {
        std::array<bool, 256> table {};
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned b = 0; b < 256; ++b)
                if (a != b && fold_lower(static_cast<unsigned char>(a)) == fold_lower(static_cast<unsigned char>(b)))
                    table[a] = true;
        return table;
    }();
    for (char c : ansi_name)
        if (twins[static_cast<unsigned char>(c)])
            return true;
    return false;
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
    // Nearly every path names what exists under exactly its spelling: one look at the whole path
    // settles it, where the walk below looks at each folder on the way again.
    std::string whole = resolved;
    for (std::string_view component : components)
        whole = join(whole, ansi_to_utf8(component));
    struct stat whole_info;
    if (!components.empty() && fstatat(AT_FDCWD, whole.c_str(), &whole_info, AT_SYMLINK_NOFOLLOW) == 0)
        return whole;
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

        int error = ENOENT;
        std::optional<std::string> folded;
        if (has_case_twin(components[i]))
            folded = find_folded(resolved, components[i], error);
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
