#pragma once

// The base of the pages shown inside the main window. A page is a modeless child dialog that the
// child frame creates from m_TemplateId, hosts, and destroys with DestroyPageWindow when the next
// page comes. The page tells the frame what to show with it: its menu, its tool-bar bitmap, its
// left-bar content, the items of its tool bar or Metro bar (three parallel arrays) and the menus
// that drop down from some of those items. The frame calls the page's hooks at idle time, before
// it replaces the page, after it loaded the page menu, and while the Metro bar draws or opens an
// item.
//
// A page resizes with the frame: OnInitDialog records the client rectangle and the rectangles of
// up to 199 children, and every WM_SIZE scales them from that record, so repeated resizing never
// adds up rounding errors. Combo boxes keep their height, bitmap statics their size.
//
// Enter and Esc never close a page: OnOK and OnCancel do nothing.
//
// Inside a page, SetCommandImage names the member below, which hides the command-image map's
// ::SetCommandImage (framework/controls/command_image_map.h); write ::SetCommandImage for the map.

#include "framework/base/my_dword_array.h"
#include "framework/base/my_uint_array.h"
#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"

struct MetroItem;

/// The menu id of a page without a page menu.
inline constexpr UINT PAGE_NO_MENU = 0xFFFF;

/// Bits of a bar item's style word (m_CmdGroup2): the low four bits are its alignment.
inline constexpr UINT PAGE_ITEM_ALIGN_MASK = 0x000F;
inline constexpr UINT PAGE_ITEM_ALIGN_RIGHT = 2;    // in the right-aligned group
inline constexpr UINT PAGE_ITEM_PAGE_DRAWN = 0x200; // the page draws the icon (DrawMetroItem)
inline constexpr UINT PAGE_ITEM_DROP_ARROW = 0x400; // an arrow marks the drop-down
inline constexpr UINT PAGE_ITEM_NO_ICON = 0x800;

/// One control of the layout record, in page client coordinates.
struct PageLayoutRecord {
    int nId;
    RECT rc;
    BYTE bCombo;  // keeps its height
    BYTE bBitmap; // keeps its width and height
};

/// A page of the main window; see the top of this file.
class CMainChildDlg : public CNewDialog {
    DECLARE_DYNAMIC(CMainChildDlg)

public:
    /// The layout record: the reference client rectangle, then at most 199 controls.
    static constexpr int MaxLayoutRecords = 200;

    /// A page from the template nTemplateId; the parent is given when the frame creates the
    /// window, so pParent is not kept.
    CMainChildDlg(UINT nTemplateId, CWnd* pParent = nullptr);

    /// Records the layout reference: the client rectangle, then each child in z-order that has an
    /// id (and is listed in m_ScaledIds when that is not empty), until the record is full.
    /// nTemplateId plays no part; OnInitDialog passes m_TemplateId. Returns TRUE.
    virtual BOOL CaptureLayout(int nTemplateId);
    /// Called by the child frame on every idle pass: updates the page's own controls, leaving
    /// those without an update handler enabled.
    virtual void OnIdleUpdate();
    /// Moves and sizes the recorded controls for the current client size. Nothing happens while
    /// the client area or the reference is empty, or when no control was recorded.
    virtual void ScaleLayout();
    /// The page is about to be replaced. The base does nothing.
    virtual void OnLeavePage();
    /// Called after the page menu was loaded; the base leaves it and returns 0.
    virtual int AdjustMenu(CMenu* pMenu);
    /// Offered a page-drawn Metro-bar icon (style PAGE_ITEM_PAGE_DRAWN) in rcIcon on crFill;
    /// TRUE when the page drew it. The base draws nothing and returns FALSE.
    virtual BOOL DrawMetroItem(CDC* pDC, const CRect& rcIcon, COLORREF crFill, MetroItem* pItem);
    /// Shows the page's own drop-down of a Metro-bar item at the screen point (x, y), its
    /// commands going to pOwner. The base does nothing.
    virtual void ShowMetroItemMenu(int x, int y, CWnd* pOwner, MetroItem* pItem);

    /// Gives command nCommandId the drop-down menu nMenuId: an id already listed gets the new
    /// menu; otherwise an XIconBtn child with that id takes the menu at once and sends its
    /// commands to its parent frame, and nothing is listed; otherwise the pair is appended. Pages
    /// call it in OnInitDialog, before the frame builds menu and bars.
    void SetDropDownMenu(UINT nCommandId, UINT nMenuId);
    /// The same as SetDropDownMenu, under the name the program's pages use.
    void SetCommandImage(UINT nCommandId, UINT nMenuId);
    /// TRUE when the active window is the page itself or one of its ancestors.
    BOOL IsInActiveWindow() const;

    void DrawBackground(CDC* pDC, CRect rcClip) override;

    UINT m_TemplateId;
    /// The page menu; PAGE_NO_MENU for none.
    UINT m_MenuId = 0;
    UINT m_ToolbarBitmapId = 0;
    UINT m_LeftBarId = 0;
    /// The drop-down menus: a command id and the menu resource of the same index.
    CMyUIntArray m_DropDownIds;
    CUIntArray m_DropDownMenus;
    /// The bar items: command ids (0 = separator), a style word each (PAGE_ITEM_*), and 1 for an
    /// item shown as icon only.
    CUIntArray m_CmdGroup1;
    CUIntArray m_CmdGroup2;
    CUIntArray m_CmdGroup3;
    /// When not empty, only the controls with these ids follow the page's size.
    CMyDWordArray m_ScaledIds;
    PageLayoutRecord m_Layout[MaxLayoutRecords] {};
    /// Records in use, the reference included; 0 before CaptureLayout.
    int m_LayoutCount = 0;
    /// The year selector: the chosen year and the last year offered, nine earlier ones before it.
    int m_SelectedYear;
    int m_LastYear;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnYearCommand(UINT nID);
    afx_msg void OnUpdateYearCommand(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

/// Drops a page: destroys its window when it has one and deletes the object in every case. FALSE
/// when there was no window (or no page).
BOOL DestroyPageWindow(CMainChildDlg* pPage);

/// The year that a year-selector command stands for, counted back from nLastYear; 0 for any
/// other command.
int YearOfYearCommand(UINT nCommandId, int nLastYear);
