/*
 * Turns a stationery's items into elements of a page document, in tenths of a millimetre.
 * DrawOnPage first draws the new-form items when the stationery is of that form, then every
 * classic item whose page rule matches the page. Classic places are converted from millimetres and
 * held within far bounds; pictures are sized from their pixels at 300 dpi, and texts get a box
 * measured from their content. ResolvePapierImage turns a bare new-form picture name into a path
 * in the picture folder chosen by g_ContactTyp.
 */
#include "app/stationery/papier_placing.h"

#include <algorithm>

#include "app/contacts/sibling_folders.h"
#include "app/stationery/papier.h"
#include "framework/base/page_document.h"

namespace {

constexpr int kTenthsPerMm = 10;
/// Positions and sizes come from files anyone can write. One beyond these bounds is held at them: it
/// still lies or reaches far off the page, and the box arithmetic after it cannot overflow.
constexpr int kFarOffPageMm = 100000;
// Text sizes are held to ±1000 points before measuring and drawing.
constexpr int kLargestTextPoints = 1000;
constexpr int kFarOffPageTenths = kFarOffPageMm * kTenthsPerMm;
/// Pictures without a resolution of their own count as this many dots per inch.
constexpr double kPictureDpi = 300.0;
constexpr double kTenthsPerInch = 254.0;
constexpr double kPercent = 100.0;
/// New-form lines are drawn this wide.
constexpr int kItem2LineWidth = 4;
/// A centred new-form text may spill this far beyond its box on either side.
constexpr int kItem2CenterSpill = 100;

// Any value other than centre or right, including unknown ones read from a file, falls back to
// left.
UINT AlignFormat(int nAlign)
{
    switch (nAlign) {
    case PAPIER_ALIGN_CENTER: return DT_CENTER;
    case PAPIER_ALIGN_RIGHT: return DT_RIGHT;
    default: return DT_LEFT;
    }
}

CString FaceOrDefault(const CString& strFont)
{
    return strFont.IsEmpty() ? CString(PapierDefaultFont) : strFont;
}

int HeldTextSize(int nPoints)
{
    return std::clamp(nPoints, -kLargestTextPoints, kLargestTextPoints);
}

LONG TenthsFromMm(int nMm)
{
    // The value is clamped before multiplying so the product stays in int range: 150000 mm becomes
    // 100000 × 10 = 1000000 tenths.
    return std::clamp(nMm, -kFarOffPageMm, kFarOffPageMm) * kTenthsPerMm;
}

/// The scaled extent of a picture side: 300 dpi, times the percentage, truncated.
LONG PictureExtent(int nPixels, int nPercent)
{
    // For example, 600 pixels at 100 % give 600 × 254 / 300 = 508 tenths (about 51 mm); at 50 %
    // they give 254.
    const double extent = double(nPixels) * kTenthsPerInch / kPictureDpi * double(nPercent) / kPercent;
    // The value is held before converting to LONG, since converting a double outside LONG's range
    // is undefined.
    return LONG(std::clamp(extent, double(-kFarOffPageTenths), double(kFarOffPageTenths)));
}

void AddPicture(CPageDocument* pDoc, const RECT& rect, int nImageId)
{
    PageElement* pElement = pDoc->AddElement();
    pElement->m_nKind = PAGE_ELEMENT_PICTURE;
    pElement->m_Rect = rect;
    pElement->m_nImageId = nImageId;
    pElement->m_dwRop = SRCCOPY;
    pElement->m_strLink.Empty();
    pElement->m_nOutputClass = pDoc->m_nOutputClass;
}

void DrawClassicItem(CPageDocument* pDoc, const PapierItem& item)
{
    if (item.kind == PAPIER_ITEM_PICTURE && !item.text.IsEmpty()) {
        const int nImageId = pDoc->AddImage(item.text);
        const CImage& image = pDoc->FindImage(nImageId)->m_Image;
        // A file that cannot be loaded adds no picture element.
        if (image.IsNull())
            return;
        RECT rect;
        rect.left = TenthsFromMm(item.x);
        rect.top = TenthsFromMm(item.y);
        // Each summand is held, so right and bottom stay within about ±2000000 tenths.
        rect.right = rect.left + PictureExtent(image.GetWidth(), item.size);
        rect.bottom = rect.top + PictureExtent(image.GetHeight(), item.size);
        AddPicture(pDoc, rect, nImageId);
    } else if (item.kind == PAPIER_ITEM_TEXT) {
        const int nSize = HeldTextSize(item.size);
        const RECT box = MeasurePapierText(item.text, nSize, item.align, item.x, item.y);
        // An empty font gives Arial. The face is set on the document before AddText, which takes
        // no face argument.
        pDoc->m_strFace = FaceOrDefault(item.font);
        pDoc->AddText(item.text, box, AlignFormat(item.align) | DT_WORDBREAK, nSize, FALSE, 0, 0);
    }
}

void DrawNewFormItem(CPageDocument* pDoc, const PapierItem2& item)
{
    switch (item.typ) {
    case PAPIER_ITEM2_PICTURE:
        // A new-form picture uses draw as it stands, without reading the image size; a bare name
        // is resolved to a folder path first.
        if (!item.name.IsEmpty())
            AddPicture(pDoc, item.draw, pDoc->AddImage(ResolvePapierImage(item.name)));
        break;
    case PAPIER_ITEM2_TEXT: {
        pDoc->m_crText = item.color;
        pDoc->m_strFace = FaceOrDefault(item.font);
        CString strText = item.name;
        // Only LF is left as the line break.
        strText.Remove('\r');
        // The box reaches out to the page edge the text runs towards, so a text set in a wider
        // face than the sibling measured with is not cut.
        RECT box = item.draw;
        // For example, a right-aligned box of 1200..1800 becomes 0..1800, and a centred box of
        // 800..1200 becomes 700..1300.
        if (item.align == PAPIER_ALIGN_LEFT) {
            box.right = PAGE_A4_WIDTH;
        } else if (item.align == PAPIER_ALIGN_CENTER) {
            box.left -= kItem2CenterSpill;
            box.right += kItem2CenterSpill;
        } else if (item.align == PAPIER_ALIGN_RIGHT) {
            box.left = 0;
        }
        pDoc->AddText(strText, box, AlignFormat(item.align), HeldTextSize(item.size), item.bold, 0,
                      item.underline ? PAGE_TEXT_UNDERLINE : 0);
        break;
    }
    case PAPIER_ITEM2_LINE: {
        pDoc->m_crLine = item.color;
        pDoc->m_nLineWidth = kItem2LineWidth;
        PageElement* pElement = pDoc->AddElement();
        pElement->m_nKind = PAGE_ELEMENT_LINE;
        // Only the top edge counts: the line runs from left to right at draw.top, and bottom is
        // ignored. Its colour and width are taken from the document state set just above.
        pElement->m_Rect = RECT{item.draw.left, item.draw.top, item.draw.right, item.draw.top};
        pElement->m_crColor = pDoc->m_crLine;
        pElement->m_nPenWidth = pDoc->m_nLineWidth;
        pElement->m_nPenStyle = pDoc->m_nLineStyle;
        pElement->m_nOutputClass = pDoc->m_nOutputClass;
        break;
    }
    default:
        break;
    }
}

} // namespace

void CPapier::DrawOnPage(CPageDocument* pDoc, int nPage)
{
    // New-form items are drawn before the classic ones, so they come earlier in the document's
    // elements. Classic items are drawn for both forms.
    if (m_kind == PAPIER_FORM_NEW)
        DrawItems2(pDoc, nPage);
    for (const PapierItem& item : m_items) {
        if (PapierItemOnPage(item.page, nPage))
            DrawClassicItem(pDoc, item);
    }
}

void CPapier::DrawItems2(CPageDocument* pDoc, int nPage)
{
    for (const auto& pItem : m_items2) {
        if (PapierItemOnPage(pItem->page, nPage))
            DrawNewFormItem(pDoc, *pItem);
    }
}

RECT MeasurePapierText(const char* pszText, int nSize, int nAlign, int x, int y)
{
    // The text is measured in a full A4 box. The height is the return value and the width comes
    // back in box.right, and both are held before the arithmetic below.
    RECT box = {0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT};
    const int h = std::clamp(MeasureTextBlock(pszText, &box, nSize), -kFarOffPageTenths, kFarOffPageTenths);
    const int w = std::clamp(int(box.right), -kFarOffPageTenths, kFarOffPageTenths);
    // c is the width plus 5 %, and the height gets 10 % plus one tenth. For example, a text 400
    // wide and 100 tall, left aligned at x 20 mm, gives c = 420, left 200, right 200 + 420 + 105 =
    // 725, and height 111.
    const int c = w * 105 / 100;
    box.top = TenthsFromMm(y);
    box.bottom = box.top + h * 110 / 100 + 1;
    switch (nAlign) {
    case PAPIER_ALIGN_LEFT:
        box.left = TenthsFromMm(x);
        box.right = box.left + c + c / 4;
        break;
    case PAPIER_ALIGN_CENTER:
        // For a centred text, x is the middle of a box c wide. For example, x 105 mm with c 420
        // gives 840..1260.
        box.left = TenthsFromMm(x) - c / 2;
        box.right = box.left + c;
        break;
    case PAPIER_ALIGN_RIGHT:
        // Right alignment mirrors left: x is the right edge, and the extra quarter of c goes to
        // the left.
        box.right = TenthsFromMm(x);
        box.left = box.right - c / 4 - c;
        break;
    default:
        // An unknown alignment gets the bare measured width with no margin.
        box.left = TenthsFromMm(x);
        box.right = box.left + w;
        break;
    }
    return box;
}

CString ResolvePapierImage(const char* pszName)
{
    const CString strName = pszName != nullptr ? pszName : "";
    // A name containing a colon or either slash counts as a path and is returned as given.
    if (strName.FindOneOf(":\\/") >= 0)
        return strName;
    const CString strRel = "bilder\\" + strName;
    // Each source value has its own lookup, except BELVANO10 and BELVANO11, which share one.
    switch (g_ContactTyp) {
    case PAPIER_SOURCE_BELVANO7: return GetBelvano7MandantPath(strRel);
    case PAPIER_SOURCE_BELVANO8: return GetBelvano8MandantPath(strRel);
    case PAPIER_SOURCE_BELVANO9: return GetBelvano9MandantPath(strRel);
    case PAPIER_SOURCE_BELVANO10:
    case PAPIER_SOURCE_BELVANO11: return GetBelvano10MandantPath(strRel);
    default: break;
    }
    // Stationery copied from Belvano 3 and 4 and from Gremvo keeps bare picture names.
    const CString strBelvano4 = GetBelvano4Path(strRel, FALSE);
    // The GetBelvano4Path result is kept unless its file is missing and GetGremvoPath names a
    // folder. When neither place holds the file, the first path is still returned.
    if (GetFileAttributesA(strBelvano4) == INVALID_FILE_ATTRIBUTES && !GetGremvoPath("").IsEmpty())
        return GetGremvoPath(strRel);
    return strBelvano4;
}
