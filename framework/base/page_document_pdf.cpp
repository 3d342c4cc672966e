// The page document's own PDF output: pages become PDF pages of the program's writer, with
// texts laid out in the metrics of the two Helvetica faces that a viewer shows them in.

#include <algorithm>
#include <vector>

#include "framework/base/page_document.h"
#include "framework/base/page_image.h"
#include "framework/base/pdf_writer.h"

namespace {

constexpr int kA4WidthPoints = 595;
constexpr int kA4HeightPoints = 842;
/// The extra line spacing of a PDF text line, in thousandths of its size.
constexpr int kPdfLineSpacingPerMille = 200;
/// Helvetica's ascender in thousandths of an em: a line's baseline lies this far below its top.
constexpr int kHelveticaAscender = 718;
constexpr int kPerMille = 1000;
constexpr COLORREF kOutlineColor = RGB(0, 0, 0);

/// The width of a text in points at a size, in thousandths of a point.
long TextWidth(const CString& strText, BOOL bBold, int nSize)
{
    long nWidth = 0;
    for (const char* p = strText; *p != '\0'; ++p)
        nWidth += HelveticaCharWidth(static_cast<unsigned char>(*p), bBold);
    return nWidth * nSize;
}

bool Fits(const CString& strText, BOOL bBold, int nSize, int nWidth)
{
    return TextWidth(strText, bBold, nSize) <= static_cast<long>(nWidth) * kPerMille;
}

/// The lines of a text wrapped at spaces to a width; its line feeds always break. A word wider
/// than the width gets a line of its own.
std::vector<CString> WrapText(const CString& strText, BOOL bBold, int nSize, int nWidth)
{
    std::vector<CString> lines;
    int nStart = 0;
    for (;;) {
        const int nEnd = strText.Find('\n', nStart);
        const CString strParagraph = strText.Mid(nStart, (nEnd < 0 ? strText.GetLength() : nEnd) - nStart);
        CString strLine;
        int nWord = 0;
        for (;;) {
            const int nSpace = strParagraph.Find(' ', nWord);
            const CString strWord = strParagraph.Mid(nWord, (nSpace < 0 ? strParagraph.GetLength() : nSpace) - nWord);
            const CString strJoined = strLine.IsEmpty() ? strWord : strLine + " " + strWord;
            if (strLine.IsEmpty() || Fits(strJoined, bBold, nSize, nWidth)) {
                strLine = strJoined;
            } else {
                lines.push_back(strLine);
                strLine = strWord;
            }
            if (nSpace < 0)
                break;
            nWord = nSpace + 1;
        }
        lines.push_back(strLine);
        if (nEnd < 0)
            break;
        nStart = nEnd + 1;
    }
    return lines;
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
        const int nWidth = nRight - nLeft;
        const int nHeight = nBottom - nTop;
        const int nLineHeight = nSize + nSize * kPdfLineSpacingPerMille / kPerMille;
        std::vector<CString> lines;
        if (element.m_nFormat & DT_SINGLELINE)
            lines.push_back(element.m_strText);
        else
            lines = WrapText(element.m_strText, bBold, nSize, nWidth);
        if (pWriter->m_bFitTexts)
            lines.resize(std::min(lines.size(), static_cast<size_t>(std::max(1, nHeight / nLineHeight))));
        // The top of the first line, counted down from the rectangle's top in points.
        int nFirstTop = 0;
        if ((element.m_nFormat & DT_SINGLELINE) && (element.m_nFormat & DT_VCENTER) && nLineHeight <= nHeight)
            nFirstTop = (nHeight - nLineHeight) / 2;
        const bool bCut = pWriter->m_bFitTexts || element.m_nPageLink >= 0;
        pWriter->SetFont(bBold ? PDF_FONT_BOLD : PDF_FONT_REGULAR, nSize);
        pWriter->SetTextColor(element.m_crColor);
        // After the flip the rectangle spans nPageHeight - bottom to nPageHeight - top.
        const int nPdfTop = nPageHeight - nTop;
        for (size_t i = 0; i < lines.size(); ++i) {
            CString strLine = lines[i];
            while (bCut && !strLine.IsEmpty() && !Fits(strLine, bBold, nSize, nWidth))
                strLine = strLine.Left(strLine.GetLength() - 1);
            const int nLineWidth = static_cast<int>(TextWidth(strLine, bBold, nSize) / kPerMille);
            int x = nLeft;
            if (element.m_nFormat & DT_RIGHT)
                x = nRight - nLineWidth;
            else if (element.m_nFormat & DT_CENTER)
                x = nLeft + (nWidth - nLineWidth) / 2;
            const int nLineTop = nFirstTop + static_cast<int>(i) * nLineHeight;
            const int y = nPdfTop - nLineTop - nSize * kHelveticaAscender / kPerMille;
            pWriter->DrawText(x, y, strLine);
        }
        break;
    }
    default:
        // Ellipses, pies, dot codes and attached PDF pages have no form in this
        // writer; fresh elements and page breaks draw nothing.
        break;
    }
}
