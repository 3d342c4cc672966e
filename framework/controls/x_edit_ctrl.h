#pragma once

// An edit with a rounded one-pixel frame of its own in the non-client area and inner margins.
// The frame turns the focus colour while the edit has the focus, or the error colour when its
// parent names it as the control in error. Mapped keys post commands to the parent, and the edit
// may own the strings of an auto-completion.

#include <map>

#include "framework/base/x_font.h"
#include "platform/mfc/mfc.h"

class AutoComplete;

class XEditCtrl : public CEdit {
    DECLARE_DYNAMIC(XEditCtrl)

public:
    XEditCtrl();
    ~XEditCtrl() override;
    XEditCtrl(const XEditCtrl&) = delete;
    XEditCtrl& operator=(const XEditCtrl&) = delete;

    /// Sets the framework's UI font at m_nFontSize, recomputes the frame and, for a multi-line
    /// edit, fits the formatting rectangle inside the margins and beside a vertical scroll bar.
    BOOL ApplyFontAndMargins();
    /// The colour the frame is drawn in now.
    COLORREF GetFrameColor() const;

    /// A mapped key pressed without Ctrl and Shift posts its command to the parent.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    /// Inner margins in pixels, left, top, right, bottom.
    CRect m_rcMargins;
    COLORREF m_crFrame = RGB(0xD2, 0xD2, 0xD2);
    COLORREF m_crBack = RGB(0xFF, 0xFF, 0xFF);
    COLORREF m_crBackDisabled = RGB(0xF0, 0xF0, 0xF0);
    COLORREF m_crFocusFrame = RGB(0x00, 0x78, 0xD7);
    /// The frame while focused and named by the parent as the control in error.
    COLORREF m_crErrorFrame = RGB(0xDC, 0x35, 0x45);
    CBrush m_BackBrush;
    CBrush m_DisabledBrush;
    /// Tenths of a point.
    int m_nFontSize;
    /// Deletes the object once its window is gone.
    BYTE m_bAutoDelete = FALSE;
    /// Virtual-key code to command id.
    std::map<UINT, UINT> m_KeyCommands;
    /// Owned; deleted with the window.
    AutoComplete* m_pAutoComplete = nullptr;
    /// The first colour request, which collapses the selection, is still to come.
    BYTE m_bFirstColor = TRUE;
    CXFont m_Font;

protected:
    void PostNcDestroy() override;
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg void OnDestroy();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
