#include "framework/controls/list_context_menu.h"

#include "framework/controls/metro_menu.h"

namespace {
constexpr int kListMenuFontSize = 90;
constexpr int kListMenuIconSize = 16;
} // namespace

void TrackListContextMenu(UINT nMenuId, CPoint ptScreen, CWnd* pTarget, BOOL bUpdateUI)
{
    CMetroMenu menu;
    if (!menu.LoadMenu(nMenuId))
        return;
    CMetroMenu::MakeOwnerDraw(&menu, TRUE);
    menu.SetFontSize(kListMenuFontSize);
    // Small icons whatever the font: the lists are rebuilt at that size when the menu first draws.
    menu.m_nIconWidth = kListMenuIconSize;
    menu.m_nIconHeight = kListMenuIconSize;
    menu.m_ImageList.DeleteImageList();
    menu.m_ImageListHot.DeleteImageList();
    if (bUpdateUI && pTarget != nullptr)
        menu.UpdateCommandUI(pTarget);
    menu.TrackSubMenu(TPM_LEFTBUTTON, ptScreen.x, ptScreen.y, pTarget);
}
