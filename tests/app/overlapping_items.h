#pragma once

// Which items of a dialog cover each other as it is shown: the templates are laid out by hand,
// and at 96 dpi with the program's fonts no two visible items may share a pixel.

#include <string>
#include <vector>

#include "platform/mfc/mfc.h"

namespace app_test {

/// "a/b" for every pair of visible child items, by id, whose window rectangles intersect.
inline std::vector<std::string> OverlappingItems(HWND hDlg)
{
    std::vector<HWND> items;
    for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (::IsWindowVisible(hChild))
            items.push_back(hChild);
    }
    std::vector<std::string> pairs;
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            RECT a {}, b {}, both {};
            ::GetWindowRect(items[i], &a);
            ::GetWindowRect(items[j], &b);
            if (::IntersectRect(&both, &a, &b))
                pairs.push_back(std::to_string(::GetDlgCtrlID(items[i])) + "/" + std::to_string(::GetDlgCtrlID(items[j])));
        }
    }
    return pairs;
}

} // namespace app_test
