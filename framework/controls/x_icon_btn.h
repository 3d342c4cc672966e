#pragma once

// The square icon button and icon display: one icon of the built-in icon set, chosen by name and
// centred on a background, with a rounded hover square in one of eight colour styles and an
// optional drop-down menu. A static one ("<icon>" items) neither highlights nor moves when pressed.
//
// The icon size follows the control's height (see IconSizeFor) at the first draw after the size
// was dropped and at every WM_SIZE; the three image lists are dropped only when that size changes.
// A change of the strip, the background or the colour style shows once the lists are rebuilt.

#include "framework/controls/hook_button.h"
#include "framework/controls/new_bitmap_x.h"
#include "platform/mfc/mfc.h"

/// An owner-drawn button that shows one icon of the icon set.
class XIconBtn : public HookButton {
    DECLARE_DYNCREATE(XIconBtn)

public:
    XIconBtn() = default;
    XIconBtn(const XIconBtn&) = delete;
    XIconBtn& operator=(const XIconBtn&) = delete;

    /// The icon whose name IconNameTable finds (-1, no icon, for an unknown name); redraws at once
    /// when the window exists.
    void SetIconName(const char* pszName);

    /// The icon size for a client height: the height less half a character height (4 when the
    /// character height is 0), at least 16 unless that margin leaves more than 15, and never
    /// above the preferred size.
    static int IconSizeFor(int nClientHeight, int nCharHeight, int nPreferredSize);
    /// The colour of a colour style; styles outside 0..7 take the nearest end.
    static COLORREF StyleColor(int nColorStyle);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Deletes the object in PostNcDestroy; set for heap objects made by the dialog conversion.
    BOOL m_bAutoDelete = FALSE;
    /// Bitmap of the icons; the automatic composite strip picks light or dark by the background.
    UINT m_nImageStrip = IDB_COMPOSITE_AUTO;
    COLORREF m_crBackground = RGB(255, 255, 255);
    /// Colour of the hover square, see StyleColor.
    int m_nColorStyle = 0;
    /// Position of the icon's name in IconNameTable and its image in the strip; -1 none.
    int m_nIconIndex = -1;
    /// In pixels; below 1 it is computed from the client height at the next draw.
    int m_nIconSize = 24;
    int m_nPreferredIconSize = 24;
    BOOL m_bHovered = FALSE;
    /// The strip on the background, on the style colour, and in contrast to the style colour.
    CNewImageList m_ImageList;
    CNewImageList m_ImageListHover;
    CNewImageList m_ImageListDisabled;
    /// Menu resource of the drop-down; 0 makes the control a plain button.
    UINT m_nMenuId = 0;
    /// Receives the drop-down's commands; null means the parent frame.
    CWnd* m_pMenuOwner = nullptr;
    /// No hover look and no press offset.
    BOOL m_bStatic = FALSE;

protected:
    void PostNcDestroy() override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    /// IconSizeFor with the screen's character height.
    int ComputeIconSize(int nClientHeight) const;
    void DeleteImageLists();
    /// Shows the menu below the button and lets its command reach the owner.
    void ShowDropDown();
};
