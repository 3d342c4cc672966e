/*
 * Enable marks the update as handled through m_bEnableChanged, then writes the entry's state only
 * when it differs.
 */
#include "framework/ui/group_bt_cmd_ui.h"

#include "framework/ui/group_ctrl2.h"

void CGroupBtCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    GroupItem* pItem = m_pGroups != nullptr ? m_pGroups->GetItem(m_nItem) : nullptr;
    if (pItem == nullptr || pItem->bEnabled == bOn)
        return;
    pItem->bEnabled = bOn;
    m_bChanged = TRUE;
}
