#pragma once

// CDialogBar: a control bar made from a dialog template, its controls driven like a dialog's.

#include "platform/mfc/control_bar.h"

/// A bar whose window is a child dialog from a template. Its layout share is CControlBar's: the
/// length of its edge by its current thickness, so a bar that changed its own size (in
/// WM_INITDIALOG, say) keeps it.
class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    using CControlBar::Create;
    /// Creates the dialog as a shown child of pParentWnd with the window id nID; nStyle holds the
    /// CBRS_* bits. The template's size becomes m_sizeDefault.
    virtual BOOL Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID);
    virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    /// Enables and checks the bar's controls through pTarget's route.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    /// Keys go to the frame's accelerators first, then to the dialog navigation of the bar.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CSize m_sizeDefault; ///< the template's size in pixels

protected:
    /// The bar's WM_INITDIALOG: the dialog default, then the controls take the data.
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
