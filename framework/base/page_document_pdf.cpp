// The page document's PDF output: pages become PDF pages of the writer, through the PDF library
// when it is there, else in the writer's own format. Texts are laid out by one routine in either
// mode, measured in the fonts the writer shows them in.

#include <algorithm>

#include "framework/base/collect_pdf_elements.h"
#include "framework/base/page_document.h"
#include "framework/base/page_image.h"
#include "framework/base/pdf_text_layout.h"
#include "framework/base/pdf_writer.h"

namespace {

constexpr int kA4WidthPoints = 595;
constexpr int kA4HeightPoints = 842;
/// Helvetica's ascender in thousandths of an em: a line's baseline lies this far below its top,
/// in both modes, so that a text stands in the same place whichever writes it.
constexpr int kHelveticaAscender = 718;
constexpr int kPerMille = 1000;
constexpr COLORREF kOutlineColor = RGB(0, 0, 0);
/// The corners of a rounded rectangle, as the screen draws them with 10 x 10 ellipses.
constexpr int kCornerRadius = 5;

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
    for (int i = 0; i < m_Elements.GetCount(); ++i) {
        const PageElement& element = m_Elements.GetAt(i);
        if (element.m_nKind == PAGE_ELEMENT_TEXT)
            pWriter->RegisterFont(element.m_strFace, element.m_bBold);
    }

    for (const PageElement* pElement : CollectPdfElements(m_Elements)) {
        if (pElement->m_nKind == PAGE_ELEMENT_PAGE_BREAK)
            pWriter->NewPage();
        else if (pElement->m_nOutputClass == PAGE_OUTPUT_EVERYWHERE ||
                 pElement->m_nOutputClass == PAGE_OUTPUT_SCREEN_AND_PDF)
            RenderElementToPdf(pWriter, *pElement);
    }
    for (int i = 0; i < m_Bookmarks.GetCount(); ++i)
        pWriter->AddOutline(m_Bookmarks.m_Strings.GetAt(i), m_Bookmarks.m_Ids.GetAt(i));
    pWriter->Finish();
}

void CPageDocument::RenderElementToPdf(CPdfWriter* pWriter, const PageElement& element)
{
    const double s = m_dScale;
    // The same rounding as on screen, so that PDF and preview agree to the unit.
    const auto [nLeft, nTop, nRight, nBottom] = DeviceRectOf(element.m_Rect);
    const int nPageHeight = pWriter->m_nPageHeight;

    // A pen's width is tenths of a millimetre, as on paper.
    const double dPenWidth = element.m_nPenWidth * s;

    switch (element.m_nKind) {
    case PAGE_ELEMENT_LINE:
        pWriter->SetLineColor(element.m_crColor);
        pWriter->SetLineStyle(dPenWidth, element.m_nPenStyle);
        pWriter->DrawLine(nLeft, std::max(0, nPageHeight - nTop), nRight, std::max(0, nPageHeight - nBottom));
        break;
    case PAGE_ELEMENT_FRAME:
        pWriter->SetLineColor(element.m_crColor);
        pWriter->SetLineStyle(dPenWidth, element.m_nPenStyle);
        pWriter->DrawBox(nLeft, nPageHeight - nBottom, nRight - nLeft, nBottom - nTop);
        break;
    case PAGE_ELEMENT_ROUND_RECT:
        pWriter->SetLineColor(element.m_crColor);
        pWriter->SetLineStyle(dPenWidth, element.m_nPenStyle);
        pWriter->DrawRoundedBox(nLeft, nPageHeight - nBottom, nRight - nLeft, nBottom - nTop, kCornerRadius);
        break;
    case PAGE_ELEMENT_FILLED_RECT:
        pWriter->FillBox(element.m_crColor, nLeft, nPageHeight - nBottom, nRight - nLeft, nBottom - nTop);
        break;
    case PAGE_ELEMENT_OUTLINED_RECT:
        pWriter->SetLineColor(kOutlineColor);
        pWriter->SetLineStyle(dPenWidth, PS_SOLID);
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
        const int nImageBottom = std::max(0, nPageHeight - nHeight - nTop);
        pWriter->DrawImage(pImage->m_nPdfImageIndex, nLeft, nImageBottom, nRight - nLeft, nHeight);
        if (!element.m_strLink.IsEmpty())
            pWriter->AddWebLink(nLeft, nImageBottom, nRight - nLeft, nHeight, element.m_strLink);
        break;
    }
    case PAGE_ELEMENT_TEXT: {
        const int nSize = element.m_nSize;
        const BOOL bBold = element.m_bBold;
        const bool bCut = pWriter->m_bFitTexts || element.m_nPageLink >= 0;
        pWriter->SetFont(element.m_strFace, bBold, nSize, element.m_nLineStyle == PAGE_TEXT_UNDERLINE);
        pWriter->SetTextColor(element.m_crColor);
        // After the flip the rectangle spans nPageHeight - bottom to nPageHeight - top.
        const PdfTextBox box{nLeft, nRight, nPageHeight - nTop, nBottom - nTop};
        const PdfTextWidth width = [pWriter](const CString& strLine) { return pWriter->TextWidth(strLine); };
        for (const PdfTextLine& line :
             LayOutPdfText(element.m_strText, element.m_nFormat, box, nSize, pWriter->m_bFitTexts, bCut, width))
            pWriter->DrawText(line.x, line.nTop - nSize * kHelveticaAscender / kPerMille, line.strText);
        if (element.m_nPageLink >= 0)
            pWriter->AddPageLink(nLeft, nPageHeight - nBottom, nRight - nLeft, nBottom - nTop, element.m_nPageLink);
        break;
    }
    case PAGE_ELEMENT_PDF_PAGE:
        // The whole file, once: the collection keeps only its first page's element.
        if (!element.m_strPdfFile.IsEmpty())
            pWriter->MergePdfFile(element.m_strPdfFile);
        break;
    case PAGE_ELEMENT_DOT_CODE: {
        // The element's text as a QR code, square in the rectangle's upper-left corner.
        const int nSize = std::min(nRight - nLeft, nBottom - nTop);
        if (nSize > 0 && !element.m_strText.IsEmpty())
            pWriter->DrawQRCode(nLeft, nPageHeight - nTop - nSize, nSize, element.m_strText);
        break;
    }
    default:
        // Ellipses and pies have no form in either mode; fresh elements and page breaks draw
        // nothing.
        break;
    }
}
