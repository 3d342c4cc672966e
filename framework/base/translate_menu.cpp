#include "framework/base/translate_menu.h"

#include "framework/base/ui_language.h"

BOOL TranslateMenu(CMenu* pMenu)
{
    if (pMenu == nullptr || pMenu->GetSafeHmenu() == nullptr)
        return FALSE;
    const unsigned int nLanguage = GetCurrentLanguage();
    const UiTextTable& table = GetLanguageTable();
    if (nLanguage == 0 || !table.m_bLoaded)
        return TRUE;
    const UINT nCount = pMenu->GetMenuItemCount();
    for (UINT nPos = 0; nPos < nCount; ++nPos) {
        const UINT nID = pMenu->GetMenuItemID(static_cast<int>(nPos));
        if (nID == 0)
            continue; // separator
        CMenu* pSubMenu = nID == static_cast<UINT>(-1) ? pMenu->GetSubMenu(static_cast<int>(nPos)) : nullptr;
        CString strText;
        pMenu->GetMenuString(nPos, strText, MF_BYPOSITION);
        if (!strText.IsEmpty()) {
            // The item is rewritten as a string item with its id, states and sub-menu; a sub-menu
            // item names its sub-menu, so that ModifyMenu keeps it instead of destroying it.
            const UINT nState = pMenu->GetMenuState(nPos, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
            const CString strTranslated = TranslateText(table, strText, nLanguage);
            if (pSubMenu != nullptr)
                pMenu->ModifyMenu(nPos, MF_BYPOSITION | MF_STRING | MF_POPUP | nState,
                                  reinterpret_cast<UINT_PTR>(pSubMenu->GetSafeHmenu()), strTranslated);
            else
                pMenu->ModifyMenu(nPos, MF_BYPOSITION | MF_STRING | nState, nID, strTranslated);
        }
        if (pSubMenu != nullptr && !TranslateMenu(pSubMenu))
            return FALSE;
    }
    return TRUE;
}
