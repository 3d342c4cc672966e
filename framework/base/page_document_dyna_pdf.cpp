// The page document written through the e-invoice library: the same pages as the program's own
// writer draws, in the library's fonts and pictures, with the invoice XML attached.

#include <algorithm>
#include <cstring>

#include "framework/base/collect_pdf_elements.h"
#include "framework/base/dyna_pdf_writer.h"
#include "framework/base/page_document.h"
#include "framework/base/page_image.h"
#include "framework/base/pdf_text_layout.h"

namespace {

constexpr int kA4WidthPoints = 595;
constexpr int kA4HeightPoints = 842;
/// A text line's baseline lies this far below its top, in thousandths of the size: the ascender
/// of the sans face, as the program's own writer places its lines.
constexpr int kAscenderPerMille = 718;
constexpr int kPerMille = 1000;
/// The corner radius of rounded rectangles in points.
constexpr double kRoundCornerRadius = 5.0;
/// A dashed line's dashes and gaps, in line widths.
constexpr float kDashPerLineWidth = 2.5f;
constexpr COLORREF kOutlineColor = RGB(0, 0, 0);

/// The faces whose name may end in a script suffix, and the code page each suffix selects.
constexpr const char* kScriptFaces[] = {"Courier New ", "Arial ", "Times New Roman "};
struct ScriptSuffix {
    const char* pszSuffix;
    int32_t nCodepage;
};
constexpr ScriptSuffix kScriptSuffixes[] = {
    {" greek", kDynaPdfCodepage1253}, {" tur", kDynaPdfCodepage1254},   {" cyr", kDynaPdfCodepage1251},
    {" baltic", kDynaPdfCodepage1257}, {" ce", kDynaPdfCodepage1250},
};

/// The code page of a face's texts: the one its script suffix names, else Windows-1252.
int32_t FaceCodepage(const CString& strFace)
{
    const bool bScriptFace = std::any_of(std::begin(kScriptFaces), std::end(kScriptFaces), [&](const char* pszFace) {
        return std::strncmp(strFace, pszFace, std::strlen(pszFace)) == 0;
    });
    if (bScriptFace) {
        for (const ScriptSuffix& suffix : kScriptSuffixes) {
            const int nLength = static_cast<int>(std::strlen(suffix.pszSuffix));
            if (strFace.GetLength() > nLength && strFace.Right(nLength) == suffix.pszSuffix)
                return suffix.nCodepage;
        }
    }
    return kDynaPdfCodepage1252;
}

/// The pen styles drawn dashed.
bool IsDashed(int nPenStyle)
{
    return nPenStyle == PS_DASH || nPenStyle == PS_DOT || nPenStyle == PS_DASHDOT || nPenStyle == PS_DASHDOTDOT;
}

/// The colour of lines and outlines: guides show light grey, as on screen.
COLORREF PenColor(COLORREF crColor)
{
    return crColor == PAGE_GUIDE_COLOR ? PAGE_GUIDE_PEN_COLOR : crColor;
}

} // namespace

BOOL CPageDocument::RenderToDynaPdf(CDynaPdfWriter* pWriter, BOOL bLandscape)
{
    const int nA4Width = bLandscape ? kA4HeightPoints : kA4WidthPoints;
    const int nA4Height = bLandscape ? kA4WidthPoints : kA4HeightPoints;
    const int nWidth = (m_rcExtent.right - m_rcExtent.left) * nA4Width / PAGE_A4_WIDTH;
    const int nHeight = (m_rcExtent.bottom - m_rcExtent.top) * nA4Height / PAGE_A4_HEIGHT;
    if (!pWriter->Open(nWidth, nHeight))
        return FALSE;
    FitToRect(0, RECT{0, 0, nWidth, nHeight});
    for (int i = 0; i < m_Images.GetCount(); ++i) {
        PageImage& image = m_Images.GetAt(i);
        if (!image.m_strFileName.IsEmpty())
            image.m_nPdfImageIndex = pWriter->m_Images.Add(image.m_strFileName);
    }

    for (const PageElement* pElement : CollectPdfElements(m_Elements)) {
        if (pWriter->m_bFailed)
            return FALSE;
        if (pElement->m_nKind == PAGE_ELEMENT_PAGE_BREAK) {
            if (!pWriter->NewPage())
                return FALSE;
        } else if (pElement->m_nOutputClass == PAGE_OUTPUT_EVERYWHERE ||
                   pElement->m_nOutputClass == PAGE_OUTPUT_SCREEN_AND_PDF) {
            RenderElementToDynaPdf(pWriter, *pElement);
        }
    }
    if (!pWriter->EndPage())
        return FALSE;

    DynaPdfApi& api = pWriter->Api();
    const int nPages = api.pdfGetPageCount(pWriter->m_pPdf);
    for (int i = 0; i < m_Bookmarks.GetCount(); ++i) {
        const int nPage = m_Bookmarks.m_Ids.GetAt(i);
        if (nPage >= 1 && nPage <= nPages)
            api.pdfAddBookmarkA(pWriter->m_pPdf, m_Bookmarks.m_Strings.GetAt(i), -1, static_cast<uint32_t>(nPage), 0);
    }
    if (!m_strInvoiceFile.IsEmpty() && !pWriter->AttachInvoice(m_strInvoiceFile, m_nInvoiceProfile))
        return FALSE;
    return !pWriter->m_bFailed;
}

void CPageDocument::RenderElementToDynaPdf(CDynaPdfWriter* pWriter, const PageElement& element)
{
    const double s = m_dScale;
    // The same rounding as on screen, so that PDF and preview agree to the unit.
    const auto [nLeft, nTop, nRight, nBottom] = DeviceRectOf(element.m_Rect);
    const int nPageHeight = pWriter->m_nPageHeight;
    const int nWidth = nRight - nLeft;
    const int nHeight = nBottom - nTop;

    DynaPdfApi& api = pWriter->Api();
    DynaPdf* pPdf = pWriter->m_pPdf;
    // An imported file's pages leave no page open; what follows them goes onto a new one.
    if (element.m_nKind != PAGE_ELEMENT_PDF_PAGE && !pWriter->NeedPage())
        return;
    const auto stroke = [&](COLORREF crColor, double dWidth) {
        pWriter->m_crStroke = PenColor(crColor);
        pWriter->m_dLineWidth = dWidth;
        api.pdfSetStrokeColor(pPdf, pWriter->m_crStroke);
        api.pdfSetLineWidth(pPdf, dWidth);
    };
    const auto fill = [&](COLORREF crColor) {
        pWriter->m_crFill = crColor;
        api.pdfSetFillColor(pPdf, crColor);
    };
    // A pen width counts tenths of a millimetre, as on screen.
    const double dPenWidth = std::max(1, element.m_nPenWidth) * s;

    switch (element.m_nKind) {
    case PAGE_ELEMENT_LINE: {
        stroke(element.m_crColor, dPenWidth);
        const bool bDashed = IsDashed(element.m_nPenStyle);
        if (bDashed) {
            const float dash[] = {kDashPerLineWidth * static_cast<float>(dPenWidth),
                                  kDashPerLineWidth * static_cast<float>(dPenWidth)};
            api.pdfSetLineCapStyle(pPdf, kDynaPdfRoundCap);
            api.pdfSetLineDashPattern2(pPdf, dash, 2, 0.0f);
        }
        api.pdfMoveTo(pPdf, nLeft, std::max(0, nPageHeight - nTop));
        api.pdfLineTo(pPdf, nRight, std::max(0, nPageHeight - nBottom));
        api.pdfStrokePath(pPdf);
        if (bDashed) {
            api.pdfSetLineDashPattern2(pPdf, nullptr, 0, 0.0f);
            api.pdfSetLineCapStyle(pPdf, kDynaPdfButtCap);
        }
        break;
    }
    case PAGE_ELEMENT_FRAME:
        stroke(element.m_crColor, dPenWidth);
        api.pdfRectangle(pPdf, nLeft, nPageHeight - nBottom, nWidth, nHeight, kDynaPdfStroke);
        break;
    case PAGE_ELEMENT_ROUND_RECT:
        stroke(element.m_crColor, dPenWidth);
        api.pdfRoundRect(pPdf, nLeft, nPageHeight - nBottom, nWidth, nHeight, kRoundCornerRadius, kDynaPdfStroke);
        break;
    case PAGE_ELEMENT_FILLED_RECT:
        fill(element.m_crColor);
        api.pdfRectangle(pPdf, nLeft, nPageHeight - nBottom, nWidth, nHeight, kDynaPdfFill);
        break;
    case PAGE_ELEMENT_OUTLINED_RECT:
        stroke(kOutlineColor, dPenWidth);
        api.pdfRectangle(pPdf, nLeft, nPageHeight - nBottom, nWidth, nHeight, kDynaPdfStroke);
        fill(element.m_crColor);
        api.pdfRectangle(pPdf, nLeft + 1, nPageHeight - nBottom + 1, nWidth - 2, nHeight - 2, kDynaPdfFill);
        break;
    case PAGE_ELEMENT_TEXT: {
        int32_t nStyle = element.m_bBold ? kDynaPdfFontBold : kDynaPdfFontRegular;
        if (element.m_nLineStyle == PAGE_TEXT_UNDERLINE)
            nStyle |= kDynaPdfFontUnderlined;
        else if (element.m_nLineStyle == PAGE_TEXT_STRIKE_OUT)
            nStyle |= kDynaPdfFontStrikeOut;
        const int nSize = element.m_nSize;
        pWriter->m_strFont = element.m_strFace;
        pWriter->m_nFontSize = nSize;
        if (api.pdfSetFontA(pPdf, element.m_strFace, nStyle, nSize, 1, FaceCodepage(element.m_strFace)) < 0)
            break;
        fill(element.m_crColor);
        const bool bCut = m_bCutTexts || element.m_nPageLink >= 0;
        const PdfTextWidth width = [&api, pPdf](const CString& strLine) {
            return static_cast<long>(api.pdfGetTextWidthA(pPdf, strLine) * kPerMille);
        };
        // After the flip the rectangle spans nPageHeight - bottom to nPageHeight - top.
        const PdfTextBox box{nLeft, nRight, nPageHeight - nTop, nHeight};
        for (const PdfTextLine& line :
             LayOutPdfText(element.m_strText, element.m_nFormat, box, nSize, m_bCutTexts, bCut, width))
            api.pdfWriteTextA(pPdf, line.x, line.nTop - nSize * kAscenderPerMille / kPerMille, line.strText);
        // A link to a page the document does not have would lead nowhere.
        if (element.m_nPageLink >= 0 && element.m_nPageLink < PageCount())
            api.pdfPageLink(pPdf, nLeft, nPageHeight - nBottom, nWidth, nHeight,
                            static_cast<uint32_t>(element.m_nPageLink + 1));
        break;
    }
    case PAGE_ELEMENT_PICTURE: {
        const PageImage* pImage = FindImage(element.m_nImageId);
        const int nIndex = pImage->m_nPdfImageIndex;
        if (pImage->m_strFileName.IsEmpty() || nIndex < 0 || nIndex >= pWriter->m_Images.GetCount())
            break;
        const int nBottomY = std::max(0, nPageHeight - nHeight - nTop);
        api.pdfInsertImageExA(pPdf, nLeft, nBottomY, nWidth, nHeight, pWriter->m_Images.GetAt(nIndex), 1);
        if (!element.m_strLink.IsEmpty())
            api.pdfWebLinkA(pPdf, nLeft, nBottomY, nWidth, nHeight, element.m_strLink);
        break;
    }
    case PAGE_ELEMENT_PDF_PAGE: {
        if (element.m_strPdfFile.IsEmpty())
            break;
        // The file's pages follow the open page, or take its place while nothing is drawn on it.
        if (pWriter->m_bPageDrawn && !pWriter->EndPage())
            break;
        const int nPages = api.pdfGetPageCount(pPdf);
        const int nFirst = pWriter->m_nState == DYNA_PDF_PAGE_OPEN ? nPages : nPages + 1;
        if (api.pdfOpenImportFileA(pPdf, element.m_strPdfFile, kDynaPdfOpenPassword, "") < 0)
            break;
        if (api.pdfImportPDFFile(pPdf, static_cast<uint32_t>(std::max(1, nFirst)), 1.0, 1.0) > 0)
            pWriter->m_nState = DYNA_PDF_DOCUMENT_OPEN;
        api.pdfCloseImportFile(pPdf);
        return;
    }
    case PAGE_ELEMENT_DOT_CODE: {
        if (element.m_strText.IsEmpty())
            break;
        DynaPdfBarcode barcode{};
        barcode.struct_size = sizeof barcode;
        if (api.pdfInitBarcode2(&barcode) != 0)
            break;
        barcode.barcode_type = kDynaPdfBarcodeQr;
        barcode.data = element.m_strText;
        barcode.fg_color = RGB(0, 0, 0);
        api.pdfInsertBarcode(pPdf, nLeft, nPageHeight - nBottom, nWidth, nHeight, kDynaPdfAlignCenter,
                             kDynaPdfAlignCenter, &barcode);
        break;
    }
    default:
        // Ellipses and pies have no form in the PDF writers; fresh elements draw nothing.
        return;
    }
    pWriter->m_bPageDrawn = TRUE;
}
