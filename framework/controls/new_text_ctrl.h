#pragma once

// The framework's label: an owner-drawn button that paints its window text through
// DrawMarkupLabel in its own colours and font, with an optional frame. It takes no input.

#include "platform/mfc/mfc.h"

class CNewTextCtrl : public CButton {
    DECLARE_DYNAMIC(CNewTextCtrl)

public:
    CNewTextCtrl();
    ~CNewTextCtrl() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Set by the creating code before the first draw.

    /// The font; an empty face name means the 9-point dialog font, filled in at the first draw.
    LOGFONT m_LogFont {};
    /// TRANSPARENT_BACKGROUND asks the parent to paint under the label before every draw.
    COLORREF m_crBack = RGB(0xFF, 0xFF, 0xC0);
    COLORREF m_crText;
    /// 0 draws no frame.
    COLORREF m_crFrame = 0;
    int m_nFrameWidth = 1;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;
    /// Rounded top corners and, with a frame colour, a frame.
    BOOL m_bRounded = FALSE;
    /// DrawText flags of the label.
    UINT m_nFormat = DT_VCENTER;
    /// Left text indent in pixels.
    int m_nIndent = 0;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
