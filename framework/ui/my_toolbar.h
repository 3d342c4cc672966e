#pragma once

// The classic look's tool bar: one button per bar command of a page, its image cut from the icon
// strip through the command-image map, its label the command's short text, and an optional
// drop-down menu per button. The child frame builds one per page and puts it into the rebar.

#include "framework/controls/frame_menu_host.h"
#include "platform/mfc/mfc.h"

/// Button width for a screen nScreenWidth pixels wide (0 or less: unknown) and the given numbers of
/// commands and separators: the width shared out, never below 50 nor above 100.
int ToolbarButtonWidth(int nScreenWidth, int nCommands, int nSeparators);

/// Cell size of an icon strip nStripHeight pixels high (0 or less: unreadable): its height kept
/// within 16..32.
int ToolbarStripCell(int nStripHeight);

class CMyToolbar : public CToolBar {
public:
    CMyToolbar() = default;
    ~CMyToolbar() override;

    /// Creates the bar (id AFX_IDW_TOOLBAR) on pParent with a button per command, 0 giving a
    /// separator. nBitmapId names a strip of 22 x 20 images in command order, keyed in magenta;
    /// 0 takes the images from the theme's icon strip. FALSE when the window cannot be created.
    BOOL CreateFromCommands(CWnd* pParent, const CUIntArray& commands, UINT nBitmapId);

    /// Makes the command's button a drop-down button and remembers its menu; the pair is kept even
    /// when no button carries the command.
    void SetDropDownMenu(UINT nCommand, UINT nMenuId);

    /// Opens the first sub-menu of the command's drop-down menu under its button, owned by pOwner,
    /// whose owner drawing finds it as pHost's tracked menu. The button stays checked while the
    /// menu is open. FALSE for a command without a drop-down pair or button, and for a pair
    /// without a menu.
    BOOL ShowDropDownMenu(UINT nCommand, CWnd* pOwner, CFrameMenuHost* pHost);

    CUIntArray m_DropCommands;
    /// The menu resource of each drop-down command, parallel to m_DropCommands.
    CUIntArray m_DropMenus;
    CImageList m_ImageList;
    /// The last tool-tip text handed out; the notification points into a copy of it.
    CString m_strTip;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    /// Fills m_ImageList from the bitmap or the theme's strip; returns the image size.
    CSize BuildImages(const CUIntArray& commands, int nCommands, UINT nBitmapId);
};
