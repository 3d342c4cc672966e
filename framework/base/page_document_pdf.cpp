// The page document's own PDF output: pages become PDF pages of the program's writer, with
// texts laid out in the metrics of the two Helvetica faces that a viewer shows them in.

#include <algorithm>
#include <vector>

#include "framework/base/page_document.h"
#include "framework/base/page_image.h"
#include "framework/base/pdf_text_layout.h"
#include "framework/base/pdf_writer.h"

namespace {

constexpr int kA4WidthPoints = 595;
constexpr int kA4HeightPoints = 842;
/// Helvetica's ascender in thousandths of an em: a line's baseline lies this far below its top.
constexpr int kHelveticaAscender = 718;
constexpr int kPerMille = 1000;
constexpr COLORREF kOutlineColor = RGB(0, 0, 0);

/// The width of a text in Helvetica at a size, in thousandths of a point.
PdfTextWidth HelveticaWidth(BOOL bBold, int nSize)
{
    return [bBold, nSize](const CString& strText) {
        long nWidth = 0;
        for (const char* p = strText; *p != '\0'; ++p)
            nWidth += HelveticaCharWidth(static_cast<unsigned char>(*p), bBold);
        return nWidth * nSize;
    };
}

} // namespace

void CPageDocument::RenderToPdfWriter(CPdfWriter* pWriter, BOOL bLandscape)
{
    const int nWidth = bLandscape ? kA4HeightPoints : kA4WidthPoints;
    const int nHeight = bLandscape ? kA4WidthPoints : kA4HeightPoints;
    pWriter->NewDocument(nWidth, nHeight);
    pWriter->m_bFitTexts = m_bCutTexts;
    FitToRect(0, RECT{0, 0, nWidth, nHeight});
    for (int i = 0; i < m_Images.GetCount(); ++i) {
        PageImage& image = m_Images.GetAt(i);
        if (!image.m_strFileName.IsEmpty())
            image.m_nPdfImageIndex = pWriter->AddImage(image.m_strFileName);
    }

    // An attached PDF file is merged as a whole, once: its first page stands for all of them, and
    // the page break before each of its pages would leave an empty page.
    std::vector<const PageElement*> collected;
    for (int i = 0; i < m_Elements.GetCount(); ++i) {
        const PageElement& element = m_Elements.GetAt(i);
        if (element.m_nKind == PAGE_ELEMENT_PDF_PAGE) {
            if (!collected.empty() && collected.back()->m_nKind == PAGE_ELEMENT_PAGE_BREAK)
                collected.pop_back();
            if (element.m_nPdfPage != 1)
                continue;
        }
        collected.push_back(&element);
    }
    for (const PageElement* pElement : collected) {
        if (pElement->m_nKind == PAGE_ELEMENT_PAGE_BREAK)
            pWriter->NewPage();
        else if (pElement->m_nOutputClass == PAGE_OUTPUT_EVERYWHERE ||
                 pElement->m_nOutputClass == PAGE_OUTPUT_SCREEN_AND_PDF)
            RenderElementToPdf(pWriter, *pElement);
    }
    pWriter->Finish();
}

void CPageDocument::RenderElementToPdf(CPdfWriter* pWriter, const PageElement& element)
{
    const double s = m_dScale;
    const RECT& r = element.m_Rect;
    // The same rounding as on screen, so that PDF and preview agree to the unit.
    const int nLeft = static_cast<int>(r.left * s) + m_rcPage.left;
    const int nTop = static_cast<int>(r.top * s) + m_rcPage.top;
    const int nRight = static_cast<int>(r.right * s + m_rcPage.left);
    const int nBottom = static_cast<int>(r.bottom * s + m_rcPage.top);
    const int nPageHeight = pWriter->m_nPageHeight;

    switch (element.m_nKind) {
    case PAGE_ELEMENT_LINE:
        pWriter->SetLineColor(element.m_crColor);
        pWriter->DrawLine(nLeft, std::max(0, nPageHeight - nTop), nRight, std::max(0, nPageHeight - nBottom));
        break;
    case PAGE_ELEMENT_FRAME:
    case PAGE_ELEMENT_ROUND_RECT:
        pWriter->SetLineColor(element.m_crColor);
        pWriter->DrawBox(nLeft, nPageHeight - nBottom, nRight - nLeft, nBottom - nTop);
        break;
    case PAGE_ELEMENT_FILLED_RECT:
        pWriter->FillBox(element.m_crColor, nLeft, nPageHeight - nBottom, nRight - nLeft, nBottom - nTop);
        break;
    case PAGE_ELEMENT_OUTLINED_RECT:
        pWriter->SetLineColor(kOutlineColor);
        pWriter->DrawBox(nLeft, nPageHeight - nBottom, nRight - nLeft, nBottom - nTop);
        pWriter->FillBox(element.m_crColor, nLeft + 1, nPageHeight - nBottom + 1, nRight - nLeft - 2,
                         nBottom - nTop - 2);
        break;
    case PAGE_ELEMENT_PICTURE: {
        // The default picture stands for unknown ids and names no file: nothing to draw.
        const PageImage* pImage = FindImage(element.m_nImageId);
        if (pImage->m_strFileName.IsEmpty())
            break;
        const int nHeight = nBottom - nTop;
        pWriter->DrawImage(pImage->m_nPdfImageIndex, nLeft, std::max(0, nPageHeight - nHeight - nTop), nRight - nLeft,
                           nHeight);
        break;
    }
    case PAGE_ELEMENT_TEXT: {
        const int nSize = element.m_nSize;
        const BOOL bBold = element.m_bBold;
        const bool bCut = pWriter->m_bFitTexts || element.m_nPageLink >= 0;
        pWriter->SetFont(bBold ? PDF_FONT_BOLD : PDF_FONT_REGULAR, nSize);
        pWriter->SetTextColor(element.m_crColor);
        // After the flip the rectangle spans nPageHeight - bottom to nPageHeight - top.
        const PdfTextBox box{nLeft, nRight, nPageHeight - nTop, nBottom - nTop};
        for (const PdfTextLine& line : LayOutPdfText(element.m_strText, element.m_nFormat, box, nSize,
                                                     pWriter->m_bFitTexts, bCut, HelveticaWidth(bBold, nSize)))
            pWriter->DrawText(line.x, line.nTop - nSize * kHelveticaAscender / kPerMille, line.strText);
        break;
    }
    default:
        // Ellipses, pies, dot codes and attached PDF pages have no form in this
        // writer; fresh elements and page breaks draw nothing.
        break;
    }
}
