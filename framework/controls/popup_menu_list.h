#pragma once

// A list of choices (text, value, image or colour) shown as a CMetroMenu at a screen point; the
// chosen entry's value comes back.

#include "framework/base/my_dword_array.h"
#include "framework/base/my_string_array.h"
#include "platform/mfc/mfc.h"

/// The value that makes an entry a separator.
inline constexpr DWORD POPUP_MENU_SEPARATOR = 0xFFFFFE;
/// The image strip that Track takes for a menu without icons.
inline constexpr UINT POPUP_MENU_NO_ICONS = 0xFFFF;

struct PopupMenuList {
    /// Entry i is element i of the texts, values and images.
    CMyStringArray m_Texts;
    CMyDWordArray m_Values;
    /// Image index + 1 per entry, 0 for none; in colour mode colour index + 1.
    CUIntArray m_Images;
    /// A value callers may pass to Track as its in/out value.
    int m_nValue = -1;
    /// One COLORREF per colour index; when not empty the menu shows colour swatches.
    CMyDWordArray m_Colors;

    /// Appends an entry with the translated resource string, the value and no image; returns its
    /// index.
    int AddItem(UINT nStringId, UINT nValue);
    /// Appends an entry with a text that is no resource (a name the user gave, for example).
    int AddItem(const char* pszText, UINT nValue);

    /// Shows the entries at the screen point. On entry *pValue names the entry shown as default;
    /// TRUE with *pValue set to the chosen entry's value, or FALSE with it unchanged when the menu
    /// was dismissed. nFlags are TrackPopupMenuEx alignment flags; nImageStrip
    /// POPUP_MENU_NO_ICONS means no icons and 0 the menu's default strip. Arrays of unequal
    /// length show as many entries as the shortest holds.
    BOOL Track(int* pValue, CWnd* pOwner, UINT nFlags, UINT nImageStrip, int x, int y);
};
