#pragma once

// The layout of a page document's text element on a PDF page, shared by every PDF writer: lines
// wrapped at spaces, cut to the width and aligned, each writer measuring in its own fonts.

#include <functional>
#include <vector>

#include "platform/mfc/mfc.h"

/// The advance width of a line of text in thousandths of a point.
using PdfTextWidth = std::function<long(const CString& strLine)>;

/// The extra line spacing of a PDF text line, in thousandths of its size.
inline constexpr int PDF_LINE_SPACING_PER_MILLE = 200;

/// Where a text element's rectangle lies on the page, in points from the page's bottom-left corner.
struct PdfTextBox {
    int nLeft;
    int nRight;
    int nTop;    ///< the upper edge
    int nHeight;
};

struct PdfTextLine {
    CString strText;
    int x;        ///< the line's left end
    int nTop;     ///< the line's upper edge; its baseline lies the font's ascent below it
};

/// The lines of `strText` in a box at a size: one line with DT_SINGLELINE (vertically centred with
/// DT_VCENTER when it fits), else wrapped at spaces to the width, its line feeds always breaking;
/// with `bFit` no more lines than fit the height (at least one); with `bCut` each line shortened at
/// its end until it fits the width; DT_RIGHT and DT_CENTER align each line.
std::vector<PdfTextLine> LayOutPdfText(const CString& strText, UINT nFormat, const PdfTextBox& box, int nSize,
                                       BOOL bFit, BOOL bCut, const PdfTextWidth& width);
