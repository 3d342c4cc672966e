#pragma once

// The framework's pop-up menus in the flat theme look: an owner-drawn CMenu that draws every item
// itself, with an icon column, the text, the accelerator in grey and a highlight frame.
//
// Item data of an owner-drawn item: bits 16-31 the image in the icon strip (0xFFFF none), bits
// 8-15 the kind (0 command, 1 separator, 2 sub-menu, 3 entry of a PopupMenuList), bits 0-7 1 for
// an item of a converted top-level menu.

#include "framework/base/my_dword_array.h"
#include "framework/controls/new_bitmap_x.h"
#include "platform/mfc/mfc.h"

class CMetroMenu : public CMenu {
public:
    CMetroMenu() = default;
    /// Deletes the image lists and the colours, then destroys the menu.
    ~CMetroMenu() override;

    /// The icons on the menu background (THEME_COLOR_MENU_BACKGROUND) and on the highlight
    /// (THEME_COLOR_MENU_SELECTION_FILL).
    CImageList m_ImageList;
    CImageList m_ImageListHot;
    /// Bitmap id of the icon strip; 0 means no icons.
    UINT m_nImageStrip = IDB_COMPOSITE_PLAIN;
    int m_nIconWidth = 20;
    int m_nIconHeight = 20;
    /// In tenths of a point.
    int m_nFontSize = 100;
    /// Colour swatches instead of icons; the image index of an item picks its colour.
    BOOL m_bColorMode = FALSE;
    CMyDWordArray m_Colors;

    /// Makes every item of the menu tree owner-drawn, with its command's image and its text
    /// translated into the UI language.
    static void MakeOwnerDraw(CMenu* pMenu, BOOL bTopLevel);
    /// A new strip, loaded at the next drawing.
    void SetImageStrip(UINT nBitmapId);
    /// Points up to 40, tenths above, 9 points for a negative size; the icon cell follows.
    void SetFontSize(int nSize);
    /// Lets the target's update handlers set the states of sub-menu 0's items.
    void UpdateCommandUI(CCmdTarget* pTarget);
    /// The text of the item with this command id (up to 1023 characters), empty when missing.
    CString GetItemText(UINT nID);
    /// Appends an owner-drawn separator; FALSE when the append fails.
    BOOL AppendSeparator();
    /// Tracks sub-menu 0 as the active menu, so the owner's measure and draw messages reach this
    /// menu, and restores the menu active before; FALSE when there is no sub-menu 0.
    BOOL TrackSubMenu(UINT nFlags, int x, int y, CWnd* pOwner);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    /// Text, accelerator and icon of one item; a derived menu may draw its own.
    virtual void DrawItemContent(CDC* pDC, RECT rcIcon, RECT rcText, CString strText, int nImage, BOOL bSelected,
                                 BOOL bChecked);

private:
    /// Builds both image lists from the strip when they do not exist yet.
    void BuildImageLists();
};

/// The menu being tracked, whose MeasureItem and DrawItem the framework's windows call for
/// owner-drawn menu items; null while none is.
extern CMetroMenu* g_ActiveMetroMenu;
