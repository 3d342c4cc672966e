#pragma once

// The theme tables, the list sizes and the command-image map are process-wide: a test that
// writes them keeps one of these for its whole run, so that whatever runs after it in the same
// process sees the tables as they were.

#include <algorithm>
#include <array>
#include <iterator>

#include "framework/controls/command_image_map.h"
#include "framework/controls/list_metrics.h"
#include "framework/controls/theme_tables.h"

class ThemeStateGuard {
public:
    ThemeStateGuard()
    {
        // The map clears itself at its first use; let that happen before the copy.
        GetCommandImage(1);
        std::copy(std::begin(ThemeMetrics), std::end(ThemeMetrics), m_metrics.begin());
        std::copy(std::begin(ThemeResourceIds), std::end(ThemeResourceIds), m_resourceIds.begin());
        std::copy(std::begin(ThemeColors), std::end(ThemeColors), m_colors.begin());
        std::copy(std::begin(CommandImageMap), std::end(CommandImageMap), m_commandImages.begin());
    }
    ~ThemeStateGuard()
    {
        std::copy(m_metrics.begin(), m_metrics.end(), std::begin(ThemeMetrics));
        std::copy(m_resourceIds.begin(), m_resourceIds.end(), std::begin(ThemeResourceIds));
        std::copy(m_colors.begin(), m_colors.end(), std::begin(ThemeColors));
        std::copy(m_commandImages.begin(), m_commandImages.end(), std::begin(CommandImageMap));
        ListFontSize = m_nListFontSize;
        g_ListRowPadding = m_nListRowPadding;
    }
    ThemeStateGuard(const ThemeStateGuard&) = delete;
    ThemeStateGuard& operator=(const ThemeStateGuard&) = delete;

private:
    std::array<int, THEME_METRIC_COUNT> m_metrics{};
    std::array<UINT, THEME_RES_COUNT> m_resourceIds{};
    std::array<COLORREF, THEME_COLOR_COUNT> m_colors{};
    std::array<CommandImageSlot, std::size(CommandImageMap)> m_commandImages{};
    int m_nListFontSize = ListFontSize;
    int m_nListRowPadding = g_ListRowPadding;
};
