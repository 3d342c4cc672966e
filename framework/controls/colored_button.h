#pragma once

// A full-width coloured bar button: face with a rule along the top (and optionally the bottom),
// an optional bitmap at the left and a caption ("<b>" anywhere makes it bold). It follows the
// mouse with capture and reports a release inside as a posted WM_COMMAND(id, 0) to its parent,
// not as BN_CLICKED.

#include "framework/controls/new_bitmap_x.h"
#include "platform/mfc/mfc.h"

class CColoredButton : public CButton {
    DECLARE_DYNAMIC(CColoredButton)

public:
    CColoredButton();
    ~CColoredButton() override = default;

    /// Takes the first of "<blue>", "<green>", "<red>", "<yellow>" and "<orange>" (any case) found
    /// in the caption, the last found deciding: the face becomes the hue's lightest palette shade,
    /// the second colour its strongest, the text 0x141414. Every occurrence of a found tag leaves
    /// the caption, which is written back only when a tag was found.
    void ApplyColorTag();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_crRule;
    COLORREF m_crFace = RGB(255, 255, 255);
    /// The strong colour of a colour tag; kept for the owner, nothing draws it.
    COLORREF m_crSecond = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0x1E, 0x1E, 0x1E);
    COLORREF m_crHoverFace;
    COLORREF m_crHoverText;
    /// 0 keeps the face colour while disabled.
    COLORREF m_crFaceDisabled = 0;
    COLORREF m_crTextDisabled = RGB(0xA0, 0xA0, 0xA0);
    HCURSOR m_hCursor;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;
    BOOL m_bHovered = FALSE;
    BOOL m_bCaptured = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bTopRule = TRUE;
    BOOL m_bBottomRule = FALSE;
    /// Loaded from m_nBitmapId at the first draw.
    CNewBitmapX m_Bitmap;
    /// 0 draws no bitmap.
    UINT m_nBitmapId = 0;
    /// Bitmaps higher than this are scaled down to it.
    int m_nImageSize = 24;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool IsInside(CPoint point) const;
    void SetHovered(BOOL bHovered);
};
