#pragma once

// The framework's push button: a rounded face with a caption that may start with "<left>",
// "<big>" and "<b>" (any case, in that order), an optional 16-pixel command image and an optional
// drop-down part with an arrow. It draws in the classic look, or in the flat look of the Metro
// style (THEME_METRIC_UI_STYLE), and shows a hover look while the pointer is over it, tracked with
// the mouse capture. Clicks are the standard BN_CLICKED.

#include "platform/mfc/mfc.h"

class CNewButtonCtrl2 : public CButton {
    DECLARE_DYNAMIC(CNewButtonCtrl2)

public:
    CNewButtonCtrl2();
    ~CNewButtonCtrl2() override = default;

    /// Width of the drop-down part at the right edge.
    static constexpr int DROPDOWN_WIDTH = 30;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Colours, copied from the theme when the button is made.
    COLORREF m_crFrame;
    COLORREF m_crFace;
    COLORREF m_crText;
    COLORREF m_crFrameDisabled;
    COLORREF m_crFaceDisabled;
    COLORREF m_crTextDisabled;
    /// The hover ring in the classic look, the face in the flat look.
    COLORREF m_crHover;
    COLORREF m_crHoverText;

    BOOL m_bHovered = FALSE;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;
    /// Command image (THEME_RES_COMMAND_IMAGES) before the caption; -1 for none.
    int m_nImage = -1;
    /// The command images, built at the first draw that shows one.
    CImageList m_ImageList;
    // Set by the owner: a separate drop-down part at the right, or only an arrow there, and
    // whether its menu is open (the arrow then points up).
    BOOL m_bDropDown = FALSE;
    BOOL m_bArrowOnly = FALSE;
    /// The last press (or release) hit the drop-down part.
    BOOL m_bDropDownPressed = FALSE;
    BOOL m_bDropDownOpen = FALSE;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    /// The caption without its prefixes, and what they ask for.
    struct Caption {
        CString strText;
        UINT nAlign = DT_CENTER;
        BOOL bBig = FALSE;
        BOOL bBold = FALSE;
    };
    Caption ReadCaption() const;
    void DrawClassic(CDC* pDC, const DRAWITEMSTRUCT& item, const Caption& caption, CFont* pFont);
    void DrawFlat(CDC* pDC, const DRAWITEMSTRUCT& item, const Caption& caption, CFont* pFont);
    /// Hover and the hand cursor for a pointer at the point.
    void TrackPointer(CPoint point);
    bool HitsDropDown(CPoint point) const;

    /// The drop-down arrows, open and closed, built at the first draw that shows one.
    CImageList m_ArrowImages;
    HCURSOR m_hCursor;
};
