#pragma once

// The dialog of a stationery text: the text, its place in millimetres, its size, alignment, face
// and the pages it goes on. The face list also takes a typed face, so that a face this computer
// lacks stays as it is unless the user picks another.

#include "app/stationery/papier_item_dlg.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CPapierTextDlg : public CPapierItemDlg {
    DECLARE_DYNAMIC(CPapierTextDlg)

public:
    explicit CPapierTextDlg(CWnd* pParent = nullptr);
    ~CPapierTextDlg() override;
    enum { IDD = IDD_PAPIER_TEXT };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};
