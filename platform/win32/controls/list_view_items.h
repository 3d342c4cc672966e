#pragma once

// The list view's item messages: inserting, deleting, reading and writing items and sub-items,
// their states, searching (LVM_GETNEXTITEM, LVM_FINDITEM) and sorting.

#include <optional>
#include <string_view>

#include "platform/win32/controls/list_view_state.h"

namespace platform::controls {

/// Answers an LVM_* item message; nullopt for any other message.
std::optional<LRESULT> item_message(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam);

/// The first item from `start` on (wrapping to 0) whose column-0 text begins with `prefix`,
/// ignoring case in the code page; owner-data lists ask the parent with LVN_ODFINDITEM.
/// -1 when none matches.
int find_prefix(HWND hwnd, ListViewState& state, int start, std::string_view prefix);

} // namespace platform::controls
