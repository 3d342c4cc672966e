#pragma once

// The seven pages of the main window by the id the frame shows them under; the tab header of
// every page lists them in this order.

enum ShellPageId : int {
    SHELL_PAGE_EDITOR = 0,
    SHELL_PAGE_PREVIEW = 1,
    SHELL_PAGE_CATALOGUE = 2,
    SHELL_PAGE_CONTACTS = 3,
    SHELL_PAGE_STATIONERY = 4,
    SHELL_PAGE_OPTIONS = 5,
    SHELL_PAGE_MANUAL = 6,
};

/// The number of pages the tab header offers, one past the last id; a tab index is a page id.
inline constexpr int SHELL_PAGE_COUNT = SHELL_PAGE_MANUAL + 1;
