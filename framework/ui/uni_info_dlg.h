#pragma once

// The about dialog: the program's title, version, rights holder and web site beside the program
// icon, an information text, and the edition's logo over the web link. A partner edition shows
// the partner's site, rights holder, logo and domain, and is taller by the logo's line.

#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// Run modally by the frame's info command.
class CUniInfoDlg : public CNewDialog {
    DECLARE_DYNAMIC(CUniInfoDlg)

public:
    explicit CUniInfoDlg(CWnd* pParent);
    ~CUniInfoDlg() override;
    enum { IDD = IDD_ABOUT };

    /// The logo bitmap of the configured edition.
    static UINT GetLogoId();
    /// Fills the body and draws the logo over the web link.
    void DrawBackground(CDC* pDC, CRect rcClip) override;

    /// The edition's logo, built at the first paint.
    CImageList m_Logo;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnLink();
    DECLARE_MESSAGE_MAP()

private:
    void ShowProgramIcon();
    void BuildLogo();
    /// The program icon this dialog made, which it frees.
    HBITMAP m_hProgramIcon = nullptr;
};
