#pragma once

// The hidden rich-edit control that lays a letter out into A4 pages. It lives for one rendering:
// the letter is merged with its placeholders and streamed in, then cut into pages with the
// control's own page formatting, each page formatted into the band between the top and bottom
// margins. Scaled output fits the page into a rectangle of a screen or canvas DC; unscaled output
// fills a printer's sheet.

#include "platform/mfc/mfc.h"

class PlaceholderTable;
class REOLECallback;

/// A letter's layout into pages.
class CPrintDocument : public CRichEditCtrl {
public:
    /// A4 in twips as the layout uses it.
    static constexpr int PageWidthTwips = 11905;
    static constexpr int PageHeightTwips = 16837;

    CPrintDocument() = default;

    /// Creates the hidden control under pParent; FALSE when it cannot be created.
    BOOL Create(CWnd* pParent);
    /// Empties the outline table, merges the placeholders of pTable into the RTF and loads the
    /// result; an empty RTF empties the control. TRUE.
    BOOL MergeAndLoad(CMemFile* pRtf, const PlaceholderTable* pTable);
    /// Starts a layout from the first character on page 1: scaled into the rectangle's fitted
    /// A4 page, or unscaled on a printer's sheet. TRUE.
    BOOL BeginLayout(CDC* pDC, BOOL bScaled, int left, int top, int right, int bottom);
    /// Lays out the next page into the band between topMm and bottomMm and, with bDraw, draws it.
    /// Places the outline entries whose text lands on the page. TRUE while text remains.
    BOOL FormatPage(CDC* pDC, BOOL bDraw, int yShift, int leftMm, int topMm, int rightMm, int bottomMm);

    /// The page that the next FormatPage lays out, from 1.
    int m_page = 0;
    /// The first character not yet laid out.
    int m_nextChar = 0;
    /// The text length at the start of the layout.
    int m_textLength = 0;
    /// The fitted A4 rectangle when scaled, the page in twips otherwise.
    RECT m_pageRect {};
    /// Scaled mode: where the page's origin lies relative to the target rectangle.
    POINT m_viewportOrg {};
    /// Scaled mode: the fitted rectangle's size.
    SIZE m_viewportExt {};
    /// Scaled mode: the A4 page in the target DC's pixels.
    SIZE m_windowExt {};
    BOOL m_scaled = FALSE;
    /// Held by the control, which releases it when the window goes.
    REOLECallback* m_pOleCallback = nullptr;

private:
    /// Places the unplaced outline entries whose text lies in [nFirst, nEnd) on page m_page.
    void PlaceOutlineEntries(int nFirst, int nEnd);
};
