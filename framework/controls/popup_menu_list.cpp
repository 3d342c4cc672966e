/*
 * Builds a popup menu from the parallel text, value and image arrays and returns the chosen value.
 * AddItem appends to all three arrays together, so an index names the same entry in each. Track
 * turns each entry into an owner-drawn CMetroMenu item whose command id is its value plus one,
 * marks the entry matching the caller's value as default, and then tracks the menu with
 * TPM_RETURNCMD. While the menu is open, g_ActiveMetroMenu points at this menu and is then
 * restored.
 */
#include "framework/controls/popup_menu_list.h"

#include <algorithm>

#include "framework/base/ui_language.h"
#include "framework/controls/metro_menu.h"

int PopupMenuList::AddItem(UINT nStringId, UINT nValue) { return AddItem(ResourceString(nStringId), nValue); }

int PopupMenuList::AddItem(const char* pszText, UINT nValue)
{
    m_Texts.Add(pszText ? pszText : "");
    m_Values.Add(nValue);
    // Add returns the new element's index, which is the entry's index because all three arrays
    // grew by one.
    return static_cast<int>(m_Images.Add(0));
}

BOOL PopupMenuList::Track(int* pValue, CWnd* pOwner, UINT nFlags, UINT nImageStrip, int x, int y)
{
    if (pOwner == nullptr || pOwner->GetSafeHwnd() == nullptr)
        return FALSE;
    CMetroMenu menu;
    if (!menu.CreatePopupMenu())
        return FALSE;
    if (m_Colors.GetSize() > 0) {
        menu.m_nImageStrip = 0;
        menu.m_Colors.Copy(m_Colors);
        menu.m_bColorMode = TRUE;
    } else if (nImageStrip != 0) {
        // A strip of 0 skips SetImageStrip and keeps the menu's own strip; POPUP_MENU_NO_ICONS
        // becomes strip 0.
        menu.SetImageStrip(nImageStrip == POPUP_MENU_NO_ICONS ? 0 : nImageStrip);
    }

    const INT_PTR nEntries = std::min({m_Texts.GetSize(), m_Values.GetSize(), m_Images.GetSize()});
    UINT nDefaultId = 0;
    BOOL bDefault = FALSE;
    for (INT_PTR i = 0; i < nEntries; ++i) {
        const DWORD dwValue = m_Values.GetAt(i);
        if (dwValue == POPUP_MENU_SEPARATOR) {
            menu.AppendSeparator();
            continue;
        }
        // The id is the value plus one because TrackPopupMenuEx returns 0 for a dismissed menu, so
        // value 0 gets id 1.
        if (!menu.AppendMenu(MF_STRING, dwValue + 1, m_Texts.GetAt(i)))
            continue; // a failed append leaves the entry out
        // The stored image is index + 1, so a stored 0 gives -1, which the shift at the next step
        // puts into the high word as 0xFFFF.
        const int nImage = static_cast<int>(m_Images.GetAt(i)) - 1;
        MENUITEMINFO info {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        info.fType = MFT_OWNERDRAW;
        info.dwItemData = (static_cast<DWORD>(nImage) << 16) | 0x300;
        menu.SetMenuItemInfo(menu.GetMenuItemCount() - 1, &info, TRUE);
        // Separators never reach this point, so one can never become the default.
        if (pValue != nullptr && dwValue == static_cast<DWORD>(*pValue)) {
            nDefaultId = dwValue + 1;
            bDefault = TRUE;
        }
    }
    if (bDefault)
        menu.SetDefaultItem(nDefaultId, FALSE);

    // Saved and restored rather than cleared, so a menu tracked while another is open leaves the
    // outer one active again.
    CMetroMenu* pSaved = g_ActiveMetroMenu;
    g_ActiveMetroMenu = &menu;
    const int nChosen = menu.TrackPopupMenuEx(nFlags | TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL | TPM_RIGHTBUTTON, x,
                                              y, pOwner, nullptr);
    g_ActiveMetroMenu = pSaved;
    if (nChosen <= 0)
        return FALSE;
    if (pValue != nullptr)
        *pValue = nChosen - 1;
    return TRUE;
}
