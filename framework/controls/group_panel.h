#pragma once

// A group panel as the group list stacks it: a window of the owner with a list of item texts and
// their commands, measured in the panel's font.

#include <vector>

#include "platform/mfc/mfc.h"

struct GroupPanel {
    /// Owned by whoever made the panel.
    CWnd* pWnd = nullptr;
    /// Shows only its title bar.
    BOOL bCollapsed = FALSE;
    /// The item heights are measured again before the next layout.
    BOOL bRemeasure = TRUE;
    /// Tenths of a point.
    int nFontSize = 90;
    std::vector<CString> itemTexts;
    /// The command of each item, in the order of the texts.
    std::vector<UINT> itemCommands;
    /// Per item, as the last measuring gave it.
    std::vector<int> itemHeights;
    int nItemsHeight = 0;
    /// The extent of "X" in the panel's font.
    CSize sizeX;
};

/// The height the group list gives the panel: 0 without a panel or window, the title bar height
/// while collapsed, else the measured items plus the title and margins (measuring first when
/// the panel asks for it).
int GetGroupPanelHeight(GroupPanel* pPanel);
/// Measures every item text word-wrapped in the panel's font within the client rectangle less the
/// item indent, stores the heights and their sum, and clears the re-measure flag.
void MeasureGroupPanel(GroupPanel* pPanel, CDC* pDC, const CRect& rcClient);
