#pragma once

// What the pop-up menu being tracked shows, read while it is open: the test scripts the capture
// before the step that opens the menu, and an answer (choose or dismiss) after it.

#include <string>
#include <vector>

#include "platform/mfc/mfc.h"
#include "platform/win32/user/menus.h"
#include "tests/support/headless/menu_script.h"

namespace app_test {

struct MenuSeen {
    /// The entries' texts, in menu order.
    std::vector<std::string> entries;
    /// The id of the entry marked as the default.
    UINT nDefault = 0;
    /// Where the menu stands on the screen.
    CRect rcMenu;
};

/// Scripts a capture of the tracked menu once it is open.
inline void CaptureMenuWhenOpen(MenuSeen& seen)
{
    platform::user::script::then([&seen] {
        const HMENU menu = platform::user::tracked_menu();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char sz[64] {};
            ::GetMenuStringA(menu, UINT(i), sz, int(sizeof sz), MF_BYPOSITION);
            seen.entries.push_back(sz);
        }
        seen.nDefault = ::GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED);
        ::GetWindowRect(platform::user::menu_level_window(menu), &seen.rcMenu);
    });
}

} // namespace app_test
