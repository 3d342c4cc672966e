#pragma once

// The framework lists gallery as the headless test and the desktop program both show it: the
// template converted with the list switch and the virtual list class, so that its list views
// become a coloured list (with its column strip under it) and a virtual list, its check boxes,
// spin and group list their framework classes; a plain list view made a multi-line list; each
// filled the way its owner fills it.

#include <memory>
#include <vector>

#include "framework/controls/group_panel.h"
#include "framework/controls/multi_list_ctrl.h"
#include "platform/mfc/mfc.h"

class CColumnWnd;
class CNewCheckBox;
class CNewGroupList;
class CNewListCtrl5;
class CNewListCtrl6;

class FrameworkListsGallery {
public:
    static constexpr int kVirtualRows = 1000;
    /// The group panels' items post kFirstGroupCommand and the next ones.
    static constexpr UINT kFirstGroupCommand = 0x9D00;

    /// Converts and fills dlg, made from IDD_LISTS_GALLERY. The controls load their artwork from
    /// the resource module, which is the program's afterwards. False when a control is missing.
    bool Build(CDialog& dlg);

    /// The row height of the gallery's owner-drawn list with this id, 0 for any other item.
    static int RowHeight(UINT nID);

    CNewListCtrl5* m_pColored = nullptr;
    CColumnWnd* m_pStrip = nullptr;
    CNewListCtrl6* m_pVirtual = nullptr;
    CNewCheckBox* m_pTwoState = nullptr;
    CNewCheckBox* m_pThreeState = nullptr;
    CNewGroupList* m_pGroups = nullptr;
    CMultiListCtrl multiList;

private:
    void FillColored();
    void FillMulti();
    void FillVirtual();
    void FillGroups();

    std::vector<std::unique_ptr<CWnd>> m_PanelWindows;
    std::vector<std::unique_ptr<GroupPanel>> m_Panels;
};

/// The gallery's dialog: it answers its lists' row heights, as the dialog base of the program
/// does for the lists it converts.
class CListsGalleryDialog : public CDialog {
public:
    CListsGalleryDialog();

protected:
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    DECLARE_MESSAGE_MAP()
};
