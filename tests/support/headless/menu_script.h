#pragma once

// Answers for menu loops on the headless host. Each call appends a step to the host's one script
// queue (see headless_render.h); the step acts on the menu loop running when it comes, which is
// the loop whose wait let the step run. A step that finds no menu open, or no item to choose,
// fails the run with a message naming what was missing.

#include "platform/win32/user/menus.h"
#include "tests/support/headless/headless_render.h"

namespace platform::user {

/// The popup window showing a level of the menu loop running on the calling thread, or null
/// when that menu is not open now.
HWND menu_level_window(HMENU menu);

namespace script {

/// Chooses the item with this command id among the items of the open levels (innermost level
/// first), as a click on it would: an item opening a sub-menu opens it, a grey item is only
/// highlighted.
void choose_menu_item(UINT id);
/// Chooses the item at a position (separators count) of the innermost open level, as above.
void choose_menu_position(int position);
/// Closes every open level, as Esc pressed until the loop ends.
void dismiss_menu();

} // namespace script

} // namespace platform::user
