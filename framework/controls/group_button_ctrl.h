#pragma once

// A group-box frame with its caption on the frame line. Markers anywhere in the window text shape
// it: "<b>" a bold caption, "<h1>" a caption in the heading size, "<fill>" a filled box.

#include "framework/base/x_font.h"
#include "platform/mfc/mfc.h"

class CGroupButtonCtrl : public CButton {
    DECLARE_DYNAMIC(CGroupButtonCtrl)

public:
    CGroupButtonCtrl();
    ~CGroupButtonCtrl() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;
    /// The box with "<fill>", and the background of the caption.
    COLORREF m_crFill;
    COLORREF m_crText;
    COLORREF m_crFrame;
    /// The caption font; lfHeight 0 means none was given and the dialog font is used.
    LOGFONT m_lf {};
    /// Tenths of a point of a "<h1>" caption, the theme's heading size.
    int m_nHeadingSize;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    /// Creates the caption font for the markers found.
    void CreateCaptionFont(CXFont& font, CDC* pDC, bool bHeading, bool bBold) const;
};
