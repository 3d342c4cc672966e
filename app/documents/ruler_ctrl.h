#pragma once

// The ruler above the letter editor's text: a centimetre scale over the A4 width, the stationery's
// margins shaded, and draggable markers for the paragraph's left and right indents and up to five
// tab stops. All positions are whole millimetres from the left page edge. A finished drag posts
// the ruler's own WM_COMMAND to the parent, which reads m_lastKind and the values.

#include "platform/mfc/mfc.h"

class CRulerCtrl : public CButton {
    DECLARE_DYNAMIC(CRulerCtrl)

public:
    static constexpr int kPageWidthMm = 210;
    static constexpr int kTabCount = 5;

    /// What a drag moves, in m_dragKind: the two indent markers, then the tab slots.
    static constexpr int kKindNone = -1;
    static constexpr int kKindLeft = 0;
    static constexpr int kKindRight = 1;
    static constexpr int kKindFirstTab = 2;

    /// The marker images, cells of the marker bitmap.
    enum MarkerImage { IMAGE_LEFT = 0, IMAGE_RIGHT = 1, IMAGE_TAB = 2, IMAGE_TAB_REMOVED = 3 };

    CRulerCtrl();
    ~CRulerCtrl() override = default;

    /// Takes the screen's resolution and loads the marker images once.
    void Setup();
    /// For slot 0..4: sets that tab stop and repaints. Other slots change nothing.
    void SetTab(int nIndex, int nMm);

    /// The pixel column of a millimetre value at the current zoom and scroll offset.
    int PixelOfMm(int nMm) const;
    /// The even millimetre under a pixel column (the ruler moves in 2-mm steps).
    int MmOfPixel(int x) const;

    /// Paints the whole ruler into the rectangle of the device context.
    void Paint(CDC* pDC, CRect rc);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Horizontal scroll offset of the text, in pixels.
    int m_scroll = 0;
    /// Pixels per centimetre at zoom 100.
    double m_pxPerCm = 28.0;
    /// Zoom in percent.
    int m_zoom = 100;
    /// The page margins (mm), shaded.
    int m_leftMargin = 10;
    int m_rightMargin = 10;
    /// The left indent marker (mm from the left edge).
    int m_leftMarker = 10;
    /// The right indent marker (mm from the left edge: the right indent is 210 minus it).
    int m_rightMarker = 200;
    /// Tab stops (mm); -1 none, and minus the position while a tab is dragged off the ruler.
    int m_tabs[kTabCount] = {-1, -1, -1, -1, -1};
    int m_dragKind = kKindNone;
    BOOL m_capturing = FALSE;
    /// The kind of the last finished drag: 0 left, 1 right, 2 any tab.
    int m_lastKind = kKindNone;
    CImageList m_images;
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crFrame = RGB(210, 210, 210);
    COLORREF m_crMargin = RGB(240, 240, 240);
    COLORREF m_crTick = RGB(60, 60, 60);
    COLORREF m_crTickOutside = RGB(140, 140, 140);
    COLORREF m_crNumber = RGB(20, 20, 20);
    COLORREF m_crNumberOutside = RGB(120, 120, 120);

protected:
    /// The drag's steps on millimetres, apart from capture and painting: the kind a press at the
    /// pixel grabs (adding a tab where the press lands on free scale), or kKindNone.
    int GrabAt(int x);
    /// Moves the dragged marker; TRUE when a value changed.
    BOOL DragTo(int x, BOOL bInside);
    /// Ends the drag: remembers its kind, removes a tab released off the ruler (bRemove), and
    /// tells the parent.
    void EndDrag(BOOL bRemove);
    void Repaint();

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
