/*
 * Passes command-update calls on to a Metro bar. Each method first checks that m_pOther is a
 * CMetroBarCtrl and does nothing when it is not. It then enables, checks or relabels the bar item
 * whose command is m_nID.
 */
#include "framework/ui/metro_ui.h"

#include "framework/controls/command_image_map.h"
#include "framework/ui/metro_bar_ctrl.h"

namespace {

CMetroBarCtrl* BarOf(CWnd* pOther) { return dynamic_cast<CMetroBarCtrl*>(pOther); }

} // namespace

void CMetroUI::Enable(BOOL bOn)
{
    // Set before the bar check, so a handler's call is still recorded as an enable decision when
    // the bar is missing.
    m_bEnableChanged = TRUE;
    if (CMetroBarCtrl* pBar = BarOf(m_pOther))
        pBar->EnableItem(m_nID, bOn);
}

void CMetroUI::SetCheck(int nCheck)
{
    if (CMetroBarCtrl* pBar = BarOf(m_pOther))
        pBar->CheckItem(m_nID, nCheck != 0);
}

void CMetroUI::SetRadio(BOOL /*bOn*/) {}

void CMetroUI::SetText(LPCSTR lpszText)
{
    CMetroBarCtrl* pBar = BarOf(m_pOther);
    if (pBar == nullptr)
        return;
    MetroItem& item = pBar->GetItem(m_nID);
    const int nImage = GetCommandImage(m_nID);
    // Only an item that already shows an image takes the map's new one, and it is repainted only
    // while its window exists.
    if (item.nImage >= 0 && nImage != item.nImage) {
        item.nImage = nImage;
        if (pBar->GetSafeHwnd() != nullptr)
            pBar->Invalidate(FALSE);
    }
    pBar->SetItemText(m_nID, lpszText);
}
