#pragma once

// The stationery editor's item page: the stationery's name, the list of its pictures and texts
// with the commands that add, change and remove them, the link that builds a standard letterhead,
// and the preview of the first and the following pages. It works directly on the record given.

#include "app/stationery/papier_item.h"
#include "app/stationery/papier_preview_page.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CNewListCtrl2;

class CPapierEditPage : public CPapierPreviewPage {
    DECLARE_DYNAMIC(CPapierEditPage)

public:
    CPapierEditPage(CPapier* pPapier, int nPreviewPage);
    ~CPapierEditPage() override;
    enum { IDD = IDD_PAPIER_EDIT };

    /// The image of a picture row and of a text row, cells of the small icon strip.
    static constexpr int kPictureRowImage = 26;
    static constexpr int kTextRowImage = 43;

    /// One row per picture and text in index order, with the item's index as item data.
    void FillList();
    /// The item's row, added when it has none: its text on one line with its image, and its size.
    void ShowItemRow(int nItem);
    /// Page 1, a page break and page 2 of the stationery, showing the chosen one.
    void UpdatePreview() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnNewPicture();
    afx_msg void OnNewText();
    afx_msg void OnEditItem();
    afx_msg void OnRemoveItem();
    afx_msg void OnStandard();
    afx_msg void OnDoubleClickItems(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    /// The converted item list; null before the page is open.
    CNewListCtrl2* ItemList();
    /// Lets the user fill in a new item and stores it; with no free position says so instead.
    void AddNewItem(PapierItem& item);
    /// The item index of the first selected row, -1 without a selection.
    int SelectedRow();
};
