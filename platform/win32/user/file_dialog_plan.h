#pragma once

// The parts of the file dialogs that need no window: the host's request built from the
// structure, the check of a chosen path, and the answer written back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"
#include "platform/win32/user/common_dialogs.h"

namespace platform::user {

enum class FileDialogKind { Open, Save };

/// The filters of a Win32 filter text: pairs of a description and ";"-separated patterns, each
/// ended by a NUL, the list by a second NUL. Texts become UTF-8; blanks around the patterns go.
std::vector<host::FileFilter> parse_file_filter(const char* filter);

/// The chosen path with the default extension (its first three characters) appended when the
/// file-name part has no extension. An empty or null default extension appends nothing.
std::string with_default_extension(std::string_view path, const char* default_extension);

/// What the host is asked to show for one call, and how its answer maps back.
struct FileDialogPlan {
    host::FileDialogRequest request;
    /// A proposed name holding "*" or "?" became a filter of its own in front of the caller's.
    bool wildcard_filter = false;
    /// The caller's 1-based filter index, for a result on the wildcard filter.
    DWORD caller_filter_index = 1;

    /// The 1-based index of the caller's filter list for the host's 0-based answer.
    DWORD filter_index_for(int host_index) const;
};

/// Builds the host's request from the structure: filters, title, initial folder (the folder of
/// lpstrFile, else lpstrInitialDir, else the current directory), proposed name and the check of
/// the chosen path. std::nullopt with a CDERR_/FNERR_ code in `error` when the structure cannot
/// be shown.
std::optional<FileDialogPlan> make_file_dialog_plan(const OPENFILENAMEA& ofn, FileDialogKind kind, DWORD* error);

/// Why a chosen path (UTF-8 file-system path, before the default extension) cannot be taken, as a
/// message for the user; std::nullopt when it can. Checks that Windows-1252 holds it and, by the
/// flags, that the final file or its folder exists.
std::optional<std::string> refuse_chosen_path(const std::string& path, DWORD flags,
                                              const std::string& default_extension);

/// Writes the final path (Windows-1252) and its parts into the structure: 0, or
/// FNERR_BUFFERTOOSMALL with the size needed in the first two bytes of lpstrFile. `filter_index`
/// is the 1-based filter the user ended with.
DWORD fill_file_dialog_result(OPENFILENAMEA& ofn, std::string_view ansi_path, DWORD filter_index);

} // namespace platform::user
