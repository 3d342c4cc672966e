#pragma once

// A flat push button in one of nine colour styles, with a centred caption. Hover comes through the
// hover hook; clicks are the standard BN_CLICKED.

#include "framework/controls/hook_button.h"
#include "platform/mfc/mfc.h"

class XDesignButton : public HookButton {
    DECLARE_DYNAMIC(XDesignButton)

public:
    XDesignButton();
    ~XDesignButton() override = default;

    /// Number of colour styles; styles outside 0..XDESIGN_STYLE_COUNT-1 are clamped into them.
    static constexpr int XDESIGN_STYLE_COUNT = 9;
    /// The style that hovers in grey and outlines in the darkened background.
    static constexpr int XDESIGN_STYLE_WHITE = 6;
    /// The style of the dialog's OK button.
    static constexpr int XDESIGN_STYLE_GREEN = 2;

    /// Subclasses the dialog item and registers it with the hover hook; the IDOK item takes the
    /// green style without outline. FALSE when the subclassing fails.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    /// The colour of a style, clamped into the table.
    static COLORREF GetStyleColor(int nStyle);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Deletes the object once its window is gone.
    BYTE m_bAutoDelete = FALSE;
    BYTE m_bHovered = FALSE;
    COLORREF m_crBack = RGB(255, 255, 255);
    /// Tenths of a point.
    int m_nFontSize;
    int m_nColorStyle = XDESIGN_STYLE_WHITE;
    /// Non-zero: while not hovered, only an outline in the style colour on the background.
    int m_nOutline = 0;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
