#pragma once

// The direct-help pane beside a dialog's content: a small markup text (its window text) with
// links, and a collapse button in its top-right corner; collapsed, only an expand button in its
// top-left corner. The pane draws and hit-tests only: a click on a hot spot (0 the button, 1, 2,
// ... the links in text order) is the standard BN_CLICKED, after which the owner reads
// m_nClickedHotSpot. Clicks on plain text of a pane with hot spots are swallowed.
//
// Markup, in any letter case: <b> </b>, <u> </u>, <link> </link>, <big> </big> (heading font and
// line height), <br> (a second one directly after another adds half a line), <line> (a rule),
// <blue> </blue> (highlight colour), <red> </red>, <h1> </h1> (a heading line in the highlight
// colour). A "<" followed by a blank starts a word; any other tag is drawn as written.

#include "framework/base/rect_array.h"
#include "platform/mfc/mfc.h"

class CNewHelpCtrl : public CButton {
    DECLARE_DYNAMIC(CNewHelpCtrl)

public:
    CNewHelpCtrl();
    ~CNewHelpCtrl() override = default;

    /// Index of the first hot spot holding the point (client coordinates), -1 for none. A link
    /// that wrapped is tested line by line: its first line from its start to the right edge, the
    /// lines between over the whole width, its last line from the left edge to its end.
    int HitTest(int x, int y) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// TRANSPARENT_BACKGROUND asks the parent to paint under the pane.
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crText;
    /// <blue> text and <h1> headings.
    COLORREF m_crHighlight;
    /// Links while the pane is disabled.
    COLORREF m_crLinkDisabled = RGB(0xC0, 0xC0, 0xC0);
    COLORREF m_crLink;
    /// The separator down the left edge and <line> rules.
    COLORREF m_crLine;
    /// The hot spot of the last press, -1 for none.
    int m_nClickedHotSpot = -1;
    /// Rebuilt at every draw: the button, then each link; a wrapped link's rectangle runs from
    /// its start (left, top) to its end (right, bottom), so its right is left of its left.
    CRectArray m_HotSpots;
    /// Height of one line when wrapped links are hit-tested; the heading height of the last draw.
    int m_nLineHeight = 10;
    HCURSOR m_hCursor;
    /// Image 0 expands, image 1 collapses; built at the first draw.
    CImageList m_ButtonImages;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;
    /// Set by the owner: only the expand button shows.
    BOOL m_bCollapsed = FALSE;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void BuildButtonImages(int nSize);
    /// Lays the window text out in the area, drawing it and adding the links to the hot spots.
    void LayoutText(CDC* pDC, const CRect& rcArea);
};
