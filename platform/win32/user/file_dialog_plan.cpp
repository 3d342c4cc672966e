// The parts of the file dialogs that need no window: reading the structure into a host request,
// checking the chosen path, and writing the answer back. The dialogs' own texts are the German
// system's, in UTF-8 as the host shows them.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/path.h"
#include "platform/win32/user/file_dialog_plan.h"

namespace platform::user {

namespace {

/// Offset of the file-name part: after the last separator, 0 when there is none.
size_t name_offset(std::string_view path)
{
    // Both separators count: for "C:\dir\a.txt" the offset is 7, the start of "a.txt".
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string trim_blanks(std::string_view text)
{
    // Only spaces and tabs are trimmed; an all-blank text gives an empty string.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> split_patterns(std::string_view ansi_patterns)
{
    std::vector<std::string> patterns;
    size_t start = 0;
    for (;;) {
        const size_t end = ansi_patterns.find(';', start);
        // With no ';' left, end is npos and substr takes the rest. "*.txt; *.log;" gives "*.txt"
        // and "*.log"; blank segments, such as the one after the final ';', are dropped.
        std::string pattern = trim_blanks(ansi_patterns.substr(start, end == std::string_view::npos ? end : end - start));
        if (!pattern.empty())
            patterns.push_back(base::ansi_to_utf8(pattern));
        if (end == std::string_view::npos)
            return patterns;
        start = end + 1;
    }
}

std::string absolute_folder(const std::string& fs_path)
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(fs_path, error);
    // If the path cannot be made absolute, it is returned unchanged.
    if (error)
        return fs_path;
    return folder.lexically_normal().string();
}

/// The file-system folder a Windows-style folder names, when it exists.
std::optional<std::string> existing_folder(std::string_view windows_folder)
{
    // resolve_path turns the Windows-style folder into a file-system path; only an existing
    // directory is kept, normalised to an absolute path.
    std::optional<std::string> resolved = base::resolve_path(windows_folder, base::PathUse::Existing);
    std::error_code error;
    if (!resolved || !std::filesystem::is_directory(*resolved, error))
        return std::nullopt;
    return absolute_folder(*resolved);
}

std::string current_folder()
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    // Falls back to "." when the current directory cannot be read.
    return error ? std::string(".") : folder.string();
}

bool equal_no_case_ascii(std::string_view a, std::string_view b)
{
    // Compares byte by byte after folding each byte to lower case, so texts of differing lengths
    // never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return base::fold_lower(static_cast<unsigned char>(x)) == base::fold_lower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::vector<host::FileFilter> parse_file_filter(const char* filter)
{
    std::vector<host::FileFilter> filters;
    if (filter == nullptr)
        return filters;
    const char* p = filter;
    // Each round takes a description and its pattern text. A description followed by an empty
    // pattern text ends the list and is dropped, so "Text\0*.txt\0\0" gives one filter.
    while (*p != '\0') {
        const std::string_view name = p;
        p += name.size() + 1;
        const std::string_view patterns = p;
        if (patterns.empty())
            break;
        p += patterns.size() + 1;
        filters.push_back({base::ansi_to_utf8(name), split_patterns(patterns)});
    }
    return filters;
}

std::string file_filter_from_mfc(std::string_view mfc_filter)
{
    std::string filter(mfc_filter);
    // MFC separates the parts with "|" instead of NULs. After the replacement, NULs are appended
    // until the text ends with two: "Text|*.txt||" needs none, and "Text|*.txt" gets two.
    std::replace(filter.begin(), filter.end(), '|', '\0');
    while (filter.size() < 2 || filter[filter.size() - 1] != '\0' || filter[filter.size() - 2] != '\0')
        filter.push_back('\0');
    return filter;
}

std::string with_default_extension(std::string_view path, const char* default_extension)
{
    std::string result(path);
    if (default_extension == nullptr || *default_extension == '\0')
        return result;
    // Only the file-name part is searched for a dot, so "C:\a.b\file" with "txt" still becomes
    // "C:\a.b\file.txt"; a default extension of "html" appends ".htm".
    if (path.substr(name_offset(path)).find('.') != std::string_view::npos)
        return result;
    result += '.';
    result += std::string_view(default_extension).substr(0, 3);
    return result;
}

DWORD FileDialogPlan::filter_index_for(int host_index) const
{
    // The wildcard filter sits at host index 0, so 0 or a negative answer maps back to the
    // caller's own index. Every caller filter moved up one place, which makes host index n equal
    // to the caller's 1-based n.
    if (wildcard_filter)
        return host_index <= 0 ? caller_filter_index : DWORD(host_index);
    // Without a wildcard filter, the 0-based answer simply becomes 1-based; a negative one becomes
    // 1.
    return DWORD(std::max(host_index, 0) + 1);
}

std::optional<FileDialogPlan> make_file_dialog_plan(const OPENFILENAMEA& ofn, FileDialogKind kind, DWORD* error)
{
    // error must be non-null, because every path through this function writes it.
    if (ofn.lStructSize != sizeof(OPENFILENAMEA)) {
        *error = CDERR_STRUCTSIZE;
        return std::nullopt;
    }
    if (ofn.lpstrFile == nullptr || ofn.nMaxFile == 0) {
        *error = FNERR_INVALIDFILENAME;
        return std::nullopt;
    }
    *error = 0;

    FileDialogPlan plan;
    host::FileDialogRequest& request = plan.request;
    request.save = kind == FileDialogKind::Save;
    // The German system's own titles, for callers that leave the title to the dialog.
    request.title = ofn.lpstrTitle != nullptr && *ofn.lpstrTitle != '\0'
                        ? base::ansi_to_utf8(ofn.lpstrTitle)
                        : std::string(request.save ? "Speichern unter" : "\u00D6ffnen");
    request.filters = parse_file_filter(ofn.lpstrFilter);

    // nFilterIndex 0, or an index past the last filter, falls back to the first filter;
    // request.filter_index stays 0 when there are no filters.
    DWORD filter_index = ofn.nFilterIndex == 0 ? 1 : ofn.nFilterIndex;
    if (filter_index > request.filters.size())
        filter_index = 1;
    request.filter_index = request.filters.empty() ? 0 : int(filter_index - 1);

    // strnlen keeps the read within nMaxFile bytes even if the caller's buffer holds no NUL.
    const std::string_view initial(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
    const size_t offset = name_offset(initial);
    const std::string_view folder = initial.substr(0, offset);
    const std::string_view name = initial.substr(offset);

    if (name.find_first_of("*?") != std::string_view::npos) {
        // A pattern in the name field filters the listing instead of naming a file.
        request.filters.insert(request.filters.begin(), {base::ansi_to_utf8(name), split_patterns(name)});
        request.filter_index = 0;
        plan.wildcard_filter = true;
        plan.caller_filter_index = filter_index;
    } else {
        request.proposed_name = base::ansi_to_utf8(name);
    }

    std::optional<std::string> start;
    if (!folder.empty())
        start = existing_folder(folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder);
    if (!start && ofn.lpstrInitialDir != nullptr && *ofn.lpstrInitialDir != '\0')
        start = existing_folder(ofn.lpstrInitialDir);
    request.initial_folder = start ? *start : current_folder();

    request.file_must_exist = (ofn.Flags & OFN_FILEMUSTEXIST) != 0;
    // OFN_FILEMUSTEXIST implies that the path must exist too.
    request.path_must_exist = (ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0;
    // The layer asks about overwriting itself, once the default extension has made the final name.
    request.overwrite_prompt = false;

    const DWORD flags = ofn.Flags;
    const std::string default_extension = ofn.lpstrDefExt != nullptr ? ofn.lpstrDefExt : "";
    // flags and the default extension are captured by value, so the check does not depend on ofn
    // outliving this call.
    request.check = [flags, default_extension](const std::string& path) {
        return refuse_chosen_path(path, flags, default_extension);
    };
    return plan;
}

std::optional<std::string> refuse_chosen_path(const std::string& path, DWORD flags,
                                              const std::string& default_extension)
{
    const std::string name = path.substr(name_offset(path));
    // A path that does not survive the round trip through the ANSI code page holds a character
    // that code page cannot represent, and it is refused with the message below.
    if (base::ansi_to_utf8(base::utf8_to_ansi(path)) != path)
        return "\u201E" + name +
               "\u201C enth\u00E4lt Zeichen, die dieses Programm in Dateinamen nicht verwenden kann.\n"
               "Bitte w\u00E4hlen Sie einen anderen Namen.";

    // The existence checks use the path as it will be returned, with the default extension added.
    const std::string final_path = with_default_extension(path, base::ansi_to_utf8(default_extension).c_str());
    std::error_code error;
    if ((flags & OFN_FILEMUSTEXIST) != 0 && !std::filesystem::is_regular_file(final_path, error))
        return final_path.substr(name_offset(final_path)) +
               "\nDie Datei wurde nicht gefunden.\n\u00DCberpr\u00FCfen Sie den Dateinamen, und wiederholen Sie den "
               "Vorgang.";
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0) {
        const std::string folder = final_path.substr(0, name_offset(final_path));
        // The folder keeps its trailing separator here; a bare name with no folder part skips this
        // check.
        if (!folder.empty() && !std::filesystem::is_directory(folder, error))
            return folder + "\nDer Pfad existiert nicht.\n\u00DCberpr\u00FCfen Sie den Pfad, und wiederholen Sie den "
                            "Vorgang.";
    }
    return std::nullopt;
}

DWORD fill_file_dialog_result(OPENFILENAMEA& ofn, std::string_view ansi_path, DWORD filter_index)
{
    const size_t needed = ansi_path.size() + 1;
    if (needed > ofn.nMaxFile) {
        // When the path does not fit, the required size, capped at 0xFFFF, goes into the first two
        // bytes, but only if the buffer holds two bytes; nothing else is written.
        if (ofn.nMaxFile >= 2) {
            const WORD size = WORD(std::min<size_t>(needed, 0xFFFF));
            std::memcpy(ofn.lpstrFile, &size, sizeof size);
        }
        return FNERR_BUFFERTOOSMALL;
    }
    std::memcpy(ofn.lpstrFile, ansi_path.data(), ansi_path.size());
    ofn.lpstrFile[ansi_path.size()] = '\0';

    const size_t offset = name_offset(ansi_path);
    const std::string_view name = ansi_path.substr(offset);
    ofn.nFileOffset = WORD(offset);
    const size_t dot = name.rfind('.');
    // nFileExtension points just past the dot, or, when there is no dot, at the terminating NUL; a
    // trailing dot gives 0. For "C:\d\a.txt", nFileOffset is 5 and nFileExtension is 7.
    if (dot == std::string_view::npos)
        ofn.nFileExtension = WORD(ansi_path.size());
    else if (dot + 1 == name.size())
        ofn.nFileExtension = 0;
    else
        ofn.nFileExtension = WORD(offset + dot + 1);

    if (ofn.lpstrFileTitle != nullptr && ofn.nMaxFileTitle > 0) {
        // The title is truncated to leave room for its NUL.
        const size_t length = std::min<size_t>(name.size(), ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, name.data(), length);
        ofn.lpstrFileTitle[length] = '\0';
    }
    ofn.nFilterIndex = filter_index;

    const std::string_view extension = ofn.nFileExtension == 0 || dot == std::string_view::npos
                                           ? std::string_view()
                                           : name.substr(dot + 1);
    // The flag is set only when a default extension was given and the chosen extension differs
    // from it, ignoring case; otherwise any earlier value of the flag is cleared.
    if (ofn.lpstrDefExt != nullptr && !equal_no_case_ascii(extension, ofn.lpstrDefExt))
        ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    else
        ofn.Flags &= ~OFN_EXTENSIONDIFFERENT;
    return 0;
}

} // namespace platform::user
