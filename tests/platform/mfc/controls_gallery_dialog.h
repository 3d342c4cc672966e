#pragma once

// The controls gallery: a dialog holding one control of each class and style family, filled in
// OnInitDialog, with the owner-drawn items attached to small classes that paint them, and a log
// of the notifications the user's actions cause. The headless gallery test and the end-to-end
// program both run it; the template comes from the resource module current when it is created.
//
// Log lines, one per notification, only for what arrives after OnInitDialog:
//   "<control> <CODE>[ <detail>]"    WM_COMMAND or WM_NOTIFY from a control, by its name below
//   "command <control>"              WM_COMMAND without a control (accelerators, menus; Esc and
//                                    Enter click the template's Cancel and OK buttons instead)
//   "scroll <SB_CODE> <position>"    the scroll bar, with the position the dialog set
// Controls are named by id (see Name()); a control's own children by their parent's name and
// their role, as "report-header". Details: "item N" for list-view rows and header items,
// "state 0xNEW was 0xOLD" with LVN_ITEMCHANGED, "width W" for a header width, "sel N" for the
// selection of list boxes, combos and tabs, "key N" for LVN_KEYDOWN, "column N" for
// LVN_COLUMNCLICK. Codes without a name are written as a signed number. What painting, hovering
// and tooltips ask for (custom draw, display info, hot tracking, tooltip texts) is answered but
// never logged: it depends on timing, not on what the user did.

#include <string>
#include <vector>

#include "platform/mfc/mfc.h"
#include "tests/platform/mfc/fixtures/controls_gallery.h"

/// An owner-drawn button painted in one colour, a darker one while pushed.
class CGalleryOwnerButton : public CButton {
public:
    static constexpr COLORREF crFace = RGB(0x30, 0x70, 0xC0);
    static constexpr COLORREF crPushed = RGB(0x10, 0x30, 0x60);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    DRAWITEMSTRUCT m_lastDraw {};
};

/// An owner-drawn static painted in one colour with its text.
class CGalleryOwnerStatic : public CStatic {
public:
    static constexpr COLORREF crFace = RGB(0xF0, 0xC0, 0x20);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    DRAWITEMSTRUCT m_lastDraw {};
};

/// The owner-drawn report: rows of a fixed height in alternating colours, selected rows in the
/// highlight colour, each column's text in its column.
class CGalleryReport : public CListCtrl {
public:
    static constexpr COLORREF crEvenRow = RGB(0xFF, 0xF4, 0xD0);
    static constexpr COLORREF crOddRow = RGB(0xD8, 0xEC, 0xFF);
    static constexpr UINT nRowHeight = 22;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    int m_nDraws = 0;
    int m_nMeasures = 0;
};

/// One control of each class and style family; see the top of this file for its log.
class CControlsGalleryDialog : public CDialog {
public:
    explicit CControlsGalleryDialog(CWnd* pParent = nullptr);
    enum { IDD = IDD_CONTROLS_GALLERY };

    static constexpr int nOwnerDataRows = 200;

    /// The notifications since OnInitDialog, oldest first.
    const std::vector<std::string>& GetLog() const { return m_log; }

    /// The name a log line gives the control with this id; the id in decimal when unnamed.
    static std::string Name(UINT nID);

    CGalleryOwnerButton m_wndOwnerButton;
    CGalleryOwnerStatic m_wndOwnerStatic;
    CGalleryReport m_wndReport;
    CListCtrl m_wndOwnerData;
    CListCtrl m_wndIcons;
    CListBox m_wndList;
    CComboBox m_wndDropList;
    CComboBox m_wndCombo;
    CTabCtrl m_wndTabs;
    CScrollBar m_wndScroll;
    CProgressCtrl m_wndProgress;
    CReBarCtrl m_wndRebar;
    CToolBarCtrl m_wndToolBar;
    CStatusBarCtrl m_wndStatus;
    /// Three 16 x 16 swatches (red, green, blue) for the icon view and the toolbar.
    CImageList m_images;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    void AttachControls();
    void FillLists();
    void FillListViews();
    void FillBars();
    /// Answers what the controls ask while painting; TRUE when the notification was one of those.
    BOOL AnswerQuery(NMHDR* pHeader, LRESULT* pResult);
    std::string NameOfSender(HWND hWndFrom, UINT_PTR nIDFrom) const;
    std::string NotifyDetail(const NMHDR* pHeader) const;

    bool m_bLogging = false;
    std::vector<std::string> m_log;
};
