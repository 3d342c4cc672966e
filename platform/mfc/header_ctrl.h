#pragma once

// CHeaderCtrl: the MFC wrapper of a "SysHeader32" control, also the header of a list view
// (CListCtrl::GetHeaderCtrl).

#include "platform/mfc/image_list.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/controls/header.h"

/// A row of column captions with draggable dividers.
class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CHeaderCtrl() = default;

    /// dwStyle: WS_* plus HDS_*.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const;
    BOOL GetItem(int nPos, HDITEMA* pHeaderItem) const;
    BOOL SetItem(int nPos, HDITEMA* pHeaderItem);
    /// Returns the new item's index, or -1; a position past the end appends.
    int InsertItem(int nPos, HDITEMA* phdi);
    BOOL DeleteItem(int nPos);
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    /// Fills pwpos with the header's place in *prc and takes its height off prc's top.
    BOOL Layout(HDLAYOUT* pHeaderLayout);
    int HitTest(HDHITTESTINFO* pHeaderHitTestInfo);
    /// The list items with HDF_IMAGE draw from (a temporary wrapper), or null. Only HDSIL_NORMAL
    /// is kept.
    CImageList* GetImageList(int nImageList = HDSIL_NORMAL) const;
    /// Returns the previous list (a temporary wrapper), or null. The header never destroys it.
    CImageList* SetImageList(CImageList* pImageList, int nHeaderImageList = HDSIL_NORMAL);
};
