#pragma once

// The framework's drop-down list: an owner-drawn button showing the current entry's text in a
// rounded frame with a chevron at the right. A click, Down or Enter opens its entries, up to
// kMaxMenuEntries as a pop-up menu below the control, more through the registered list chooser
// (a dialog the window layer above provides). It answers CB_GETCURSEL and CB_SETCURSEL like a
// combo box, so dialog code and the data exchange treat it as one. A choice is reported to the
// parent as a posted WM_COMMAND(control id, 0).

#include "framework/controls/hook_button.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/x_drop_down_array.h"
#include "platform/mfc/mfc.h"

/// Lets the user pick one of more entries than a menu shows; returns an index into entries, or
/// -1 for cancel. Registered by the dialog layer, which controls cannot include.
using DropDownListChooser = int (*)(CWnd* pParent, const XDropDownArray& entries, UINT nImageStrip);

/// Registers the long-list chooser (null: none, and the menu shows every entry); returns the one
/// registered before.
DropDownListChooser SetDropDownListChooser(DropDownListChooser pChooser);

/// An owner-drawn button standing in for a drop-down list combo box.
class XDropDownCtrl : public HookButton {
    DECLARE_DYNAMIC(XDropDownCtrl)

public:
    /// The most entries the pop-up menu shows; longer lists go to the chooser.
    static constexpr int kMaxMenuEntries = 20;

    XDropDownCtrl();
    XDropDownCtrl(const XDropDownCtrl&) = delete;
    XDropDownCtrl& operator=(const XDropDownCtrl&) = delete;

    /// Subclasses the dialog item, registers it with the hover hook, and gives it the dialog font
    /// at m_nFontSize, whose average character width becomes the margin. FALSE, doing nothing
    /// else, when the subclassing fails.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    /// The highest index whose entry holds the value; -1 when none does.
    int FindItemByValue(int nValue);
    /// Opens the entries and lets the user choose; the chosen index (now current), or -1 when
    /// there are no entries or nothing was chosen.
    int DropDown();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    XDropDownArray m_Items;
    /// Deletes the object in PostNcDestroy; set for heap objects made by the dialog conversion.
    BYTE m_bAutoDelete = 0;
    /// In tenths of a point.
    int m_nFontSize;
    COLORREF m_crFrame = RGB(0xD2, 0xD2, 0xD2);
    COLORREF m_crBack = RGB(0xFF, 0xFF, 0xFF);
    COLORREF m_crBackDisabled = RGB(0xF0, 0xF0, 0xF0);
    /// The frame when hovered or focused, and the chevron when the pointer is over it.
    COLORREF m_crHot = RGB(0x00, 0x78, 0xD7);
    int m_nMargin = 0;
    CFont m_Font;
    /// The chevron's area at the right, in client coordinates, as the last paint laid it out.
    CRect m_rcArrow;
    /// Index of the shown entry; -1 none. Any value is accepted; one outside the entries shows
    /// no text.
    int m_nCurSel = -1;
    /// Bitmap of the entries' images in the opened menu.
    UINT m_nImageStrip = IDB_COMPOSITE_PLAIN;
    /// The pointer is over the chevron.
    BYTE m_bHover = 0;

protected:
    void PostNcDestroy() override;

    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnGetCurSel(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    /// DropDown, then the WM_COMMAND to the parent when something was chosen.
    void DropDownAndNotify();
    int ChooseFromMenu();
    void RedrawNow();
};
