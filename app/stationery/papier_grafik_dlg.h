#pragma once

// The dialog of a stationery picture: its file, its place in millimetres, its scale and the pages
// it goes on.

#include "app/stationery/papier_item_dlg.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CPapierGrafikDlg : public CPapierItemDlg {
    DECLARE_DYNAMIC(CPapierGrafikDlg)

public:
    explicit CPapierGrafikDlg(CWnd* pParent = nullptr);
    ~CPapierGrafikDlg() override;
    enum { IDD = IDD_PAPIER_GRAFIK };

    /// The steps of "Kleiner" and "Grösser", and where they stop.
    static constexpr int kScaleStep = 10;
    static constexpr int kSmallestStepScale = 10;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBrowse();
    afx_msg void OnSmaller();
    afx_msg void OnLarger();
    DECLARE_MESSAGE_MAP()
};
