/*
 * Keeps a page layout as one list of elements in tenths of a millimetre; page-break elements
 * divide the list into pages, and the layout is drawn to the screen or a printer. FitToRect
 * derives m_dScale and the device rectangle m_rcPage, which DeviceRectOf and RenderElement use, so
 * every drawing path fits first. DrawPage fits and draws one page on screen, while FitToPrinter
 * prepares a printer DC for DrawOnPrinter or Print. m_bPrinting switches RenderElement between the
 * element's pen width and a width derived from the scale. A PDF file for page elements is opened
 * on demand into m_AttachedPdf and closed again after drawing.
 */
#include "framework/base/page_document.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "framework/base/printer_defaults.h"
#include "framework/base/x_font.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kDefaultTextSize = 10;
constexpr char kDefaultFace[] = "Arial";

} // namespace

void PageElement::Reset()
{
    // Black, the default face at size 10 and visible everywhere, like a cleared document; the
    // texts and the module list are emptied so a reused element carries nothing over.
    m_nKind = PAGE_ELEMENT_NONE;
    m_Rect = RECT{};
    for (int& nPoint : m_PiePoints)
        nPoint = 0;
    m_crColor = kBlack;
    m_strText.Empty();
    m_strFace = kDefaultFace;
    m_nSize = kDefaultTextSize;
    m_bBold = FALSE;
    m_nLineStyle = 0;
    m_nRotation = 0;
    m_nFormat = 0;
    m_nImageId = 0;
    m_nPenWidth = 1;
    m_nPenStyle = PS_SOLID;
    m_dwRop = SRCCOPY;
    m_strPdfFile.Empty();
    m_nPdfPage = 0;
    m_nPageLink = PAGE_LINK_NONE;
    m_strLink.Empty();
    m_nOutputClass = PAGE_OUTPUT_EVERYWHERE;
    m_ModuleList.RemoveAll();
}

CPageDocument::CPageDocument()
{
    // Clear sets every field, so a new document and a cleared one start alike.
    Clear();
}

void CPageDocument::Clear()
{
    m_Elements.DeleteItems();
    m_Images.DeleteItems();
    m_crFrame = kBlack;
    m_crPage = kWhite;
    // The extent defaults to the A4 constants. m_dScale stays 1.0 and m_rcPage stays empty until
    // FitToRect runs.
    m_rcExtent = RECT{0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT};
    m_dScale = 1.0;
    m_rcPage = RECT{};
    m_crText = kBlack;
    m_crLine = kBlack;
    m_bCutTexts = FALSE;
    m_bPageRange = FALSE;
    m_nLineWidth = 1;
    m_nLineStyle = 0;
    m_bPrinting = FALSE;
    m_strFace = kDefaultFace;
    m_nOutputClass = PAGE_OUTPUT_EVERYWHERE;
    m_strInvoiceFile.Empty();
    m_nInvoiceProfile = 0;
    m_Bookmarks.RemoveAll();
    // Closing here leaves no PDF open from an earlier layout.
    m_AttachedPdf.Close();
}

PageElement* CPageDocument::AddElement()
{
    PageElement* pElement = new PageElement;
    m_Elements.Add(pElement);
    return pElement;
}

PageElement* CPageDocument::AddText(const CString& strText, const RECT& rect, UINT nFormat, int nSize, BOOL bBold,
                                    int, int nLineStyle)
{
    // Empty text adds nothing and returns null, so callers must check the result. The unnamed int
    // parameter is accepted and ignored.
    if (strText.IsEmpty())
        return nullptr;
    PageElement* pElement = AddElement();
    pElement->m_nKind = PAGE_ELEMENT_TEXT;
    pElement->m_strText = strText;
    // Carriage returns are dropped so that line feeds alone separate lines, as MeasureTextBlock
    // also counts them.
    pElement->m_strText.Remove('\r');
    pElement->m_Rect = rect;
    pElement->m_nFormat = nFormat;
    pElement->m_nSize = nSize;
    pElement->m_bBold = bBold;
    pElement->m_nLineStyle = nLineStyle;
    // Face, colour and output class come from the document's current settings, so set m_strFace,
    // m_crText or m_nOutputClass before the call.
    pElement->m_strFace = m_strFace;
    pElement->m_crColor = m_crText;
    pElement->m_nOutputClass = m_nOutputClass;
    pElement->m_nRotation = 0;
    pElement->m_nPageLink = PAGE_LINK_NONE;
    return pElement;
}

int CPageDocument::AddImage(const char* pszFileName)
{
    std::string strFileSystemPath;
    // A null or unresolvable name returns 0, which RenderElement treats as no picture.
    if (pszFileName == nullptr || !AfxGetFileSystemPath(pszFileName, FALSE, strFileSystemPath))
        return 0;
    // Images are matched by their resolved file-system path, so two spellings of one file share an
    // id and the file is loaded once.
    for (int i = 0; i < m_Images.GetCount(); ++i) {
        if (m_Images.GetAt(i).m_strFileSystemPath == strFileSystemPath)
            return m_Images.GetAt(i).m_nId;
    }
    PageImage* pImage = new PageImage;
    pImage->m_strFileName = pszFileName;
    pImage->m_strFileSystemPath = strFileSystemPath;
    // An entry is kept even when loading fails; RenderElement then skips it because its image is
    // null.
    pImage->m_Image.Load(pszFileName);
    m_Images.Add(pImage);
    return pImage->m_nId;
}

PageImage* CPageDocument::FindImage(int nId)
{
    for (int i = 0; i < m_Images.GetCount(); ++i) {
        if (m_Images.GetAt(i).m_nId == nId)
            return &m_Images.GetAt(i);
    }
    // An unknown id gives the default image rather than null, so callers test IsNull instead.
    return &m_DefaultImage;
}

// ---- pages and fitting ---------------------------------------------------------------------------

int CPageDocument::PageCount() const
{
    // There is one more page than there are breaks: an empty list is one page, and a trailing
    // break adds an empty last page.
    int nPages = 1;
    for (int i = 0; i < m_Elements.GetCount(); ++i) {
        if (m_Elements.GetAt(i).m_nKind == PAGE_ELEMENT_PAGE_BREAK)
            ++nPages;
    }
    return nPages;
}

int CPageDocument::FirstElementOfPage(int nPage) const
{
    // Page n starts right after the nth break, and a page past the last break gets the element
    // count, an empty range. Example: A, break, B, C, break, D gives 0, 2 and 5 for pages 0 to 2,
    // and 6 for page 3. The break stays in the range of the page it ends and draws nothing.
    if (nPage <= 0)
        return 0;
    int nBreaks = 0;
    for (int i = 0; i < m_Elements.GetCount(); ++i) {
        if (m_Elements.GetAt(i).m_nKind == PAGE_ELEMENT_PAGE_BREAK && ++nBreaks == nPage)
            return i + 1;
    }
    return m_Elements.GetCount();
}

void CPageDocument::FitToRect(UINT nFlags, const RECT& target)
{
    const int nWidth = target.right - target.left;
    const int nHeight = target.bottom - target.top;
    const int nExtentWidth = m_rcExtent.right - m_rcExtent.left;
    const int nExtentHeight = m_rcExtent.bottom - m_rcExtent.top;
    if (nExtentWidth <= 0 || nExtentHeight <= 0) {
        // An empty extent has no scale: nothing can be drawn from it.
        m_dScale = 0;
        m_rcPage = target;
        return;
    }
    // The smaller ratio is used so the whole extent fits. The other direction shrinks and is
    // placed by the flags. Example: an extent of 2100 by 2970 in a 1000 by 1000 target gives
    // 0.3367, and the width becomes 707; with PAGE_FIT_CENTER_HORZ it spans 146 to 853. Equal
    // ratios take neither branch, so m_rcPage equals the target.
    const double sx = static_cast<double>(nWidth) / nExtentWidth;
    const double sy = static_cast<double>(nHeight) / nExtentHeight;
    m_dScale = std::min(sx, sy);
    m_rcPage = target;
    if (sy > sx) {
        const int h = static_cast<int>(nExtentHeight * m_dScale);
        int nTop = target.top;
        // PAGE_FIT_BOTTOM is tested first, so it wins over vertical centring. With neither flag
        // the page stays at the top, just as PAGE_FIT_RIGHT wins horizontally.
        if (nFlags & PAGE_FIT_BOTTOM)
            nTop = target.bottom - h;
        else if (nFlags & PAGE_FIT_CENTER_VERT)
            nTop = target.top + (nHeight - h) / 2;
        m_rcPage.top = nTop;
        m_rcPage.bottom = nTop + h;
    } else if (sx > sy) {
        const int w = static_cast<int>(nExtentWidth * m_dScale);
        int nLeft = target.left;
        if (nFlags & PAGE_FIT_RIGHT)
            nLeft = target.right - w;
        else if (nFlags & PAGE_FIT_CENTER_HORZ)
            nLeft = target.left + (nWidth - w) / 2;
        m_rcPage.left = nLeft;
        m_rcPage.right = nLeft + w;
    }
}

// ---- drawing -------------------------------------------------------------------------------------

namespace {

/// Restores a DC's state on leaving a scope.
class SavedDcState {
public:
    // The level that SaveDC returns is kept so the destructor restores exactly this state on every
    // way out. Copying is deleted so each save is restored only once.
    explicit SavedDcState(CDC* pDC)
        : m_pDC(pDC)
        , m_nSaved(pDC->SaveDC())
    {
    }
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;
    ~SavedDcState() { m_pDC->RestoreDC(m_nSaved); }

private:
    CDC* m_pDC;
    int m_nSaved;
};

/// Tenths of a millimetre per point, and per point and em in the built-in metrics.
constexpr double kTenthMmPerPoint = 254.0 / 72.0;
constexpr double kBlockTenthMmPerPoint = 3.5278;
constexpr double kFallbackTenthMmPerPoint = 35.4 / 10.0;
/// The extra line spacing of a text block, in thousandths of its size.
constexpr int kLineSpacingPerMille = 200;
/// Screen widths are widened a little, so that texts laid out on screen fit in print.
constexpr double kScreenWidthAllowance = 1.03;
constexpr int kMinimumDpi = 72;
constexpr int kTenthMmPerInch = 254;
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
constexpr int kEscapementPerDegree = 10;
/// Device units of a rounded rectangle's corner ellipses.
constexpr int kRoundCornerSize = 10;
/// How much darker a pie's outline is than its fill, on each channel.
constexpr int kPieOutlineDarkening = 50;
/// Device units of a dot code's module in its own bitmap, before stretching.
constexpr int kModuleSize = 10;
constexpr int kPointsPerInch = 72;
/// A PDF page's caption: its distance from the page's top and right edges, and what its box adds
/// to the text's width and height, in tenths of a millimetre.
constexpr int kCaptionMargin = 100;
constexpr int kCaptionPadding = 50;
constexpr COLORREF kCaptionTextColor = RGB(0x14, 0x14, 0x14);

/// The size plus its line spacing, in points, in integer arithmetic as the layouts expect.
int SpacedSize(int nPointSize)
{
    // Integer division truncates the spacing: 10 gives 12, and 7 gives 8.
    return nPointSize + nPointSize * kLineSpacingPerMille / 1000;
}

void FillSolid(CDC* pDC, const RECT& rect, COLORREF color)
{
    CBrush brush;
    brush.CreateSolidBrush(color);
    pDC->FillRect(&rect, &brush);
}

COLORREF Darkened(COLORREF color)
{
    // Each channel loses 50 and stops at 0: RGB(200, 30, 100) becomes RGB(150, 0, 50).
    auto channel = [](int value) { return static_cast<BYTE>(std::max(value - kPieOutlineDarkening, 0)); };
    return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

/// Square modules drawn into a white bitmap of kModuleSize units each, which is stretched into the
/// element: the first value of the module list is the modules per side, every further one the
/// index of a dark module, row by row.
void RenderDotCode(CDC* pDC, const PageElement& element, const RECT& device)
{
    // An empty list or a side below 1 draws nothing. Example: the list 3, 0, 4, 8 gives a 30-by-30
    // bitmap with dark squares at (0,0), (10,10) and (20,20).
    const int n = element.m_ModuleList.GetCount() > 0 ? element.m_ModuleList.GetAt(0) : 0;
    if (n < 1)
        return;
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(pDC) || !bitmap.CreateCompatibleBitmap(pDC, n * kModuleSize, n * kModuleSize))
        return;
    CBitmap* pOldBitmap = memory.SelectObject(&bitmap);
    FillSolid(&memory, RECT{0, 0, n * kModuleSize, n * kModuleSize}, RGB(255, 255, 255));
    for (int i = 1; i < element.m_ModuleList.GetCount(); ++i) {
        const int m = element.m_ModuleList.GetAt(i);
        // Negative indices are skipped. An index of n*n or more lands below the bitmap and leaves
        // no mark.
        if (m < 0)
            continue;
        const int x = m % n * kModuleSize;
        const int y = m / n * kModuleSize;
        FillSolid(&memory, RECT{x, y, x + kModuleSize, y + kModuleSize}, element.m_crColor);
    }
    // HALFTONE averages pixels while the bitmap is scaled, and the previous mode is restored
    // afterwards.
    const int nOldStretch = pDC->SetStretchBltMode(HALFTONE);
    pDC->StretchBlt(device.left, device.top, device.right - device.left, device.bottom - device.top, &memory, 0, 0,
                    n * kModuleSize, n * kModuleSize, SRCCOPY);
    pDC->SetStretchBltMode(nOldStretch);
    // The old bitmap is reselected before the locals are destroyed, so the bitmap is not deleted
    // while it is still selected.
    memory.SelectObject(pOldBitmap);
}

} // namespace

RECT CPageDocument::DeviceRectOf(const RECT& r) const
{
    const double s = m_dScale;
    // Left and top are truncated before the page offset is added, right and bottom after.
    RECT device;
    // For negative coordinates the two orders differ by one. At scale 0.5 with the page's left at
    // 100, a left of -3 maps to -1 + 100 = 99, but a right of -3 maps to int(98.5) = 98. For
    // coordinates of 0 or more they agree.
    device.left = static_cast<int>(r.left * s) + m_rcPage.left;
    device.top = static_cast<int>(r.top * s) + m_rcPage.top;
    device.right = static_cast<int>(r.right * s + m_rcPage.left);
    device.bottom = static_cast<int>(r.bottom * s + m_rcPage.top);
    return device;
}

void CPageDocument::RenderElement(CDC* pDC, const PageElement& element)
{
    const double s = m_dScale;
    RECT device = DeviceRectOf(element.m_Rect);

    int nPenWidth = 0;
    // On screen the element's pen width is ignored and the scale sets the width. With the page's
    // left at 146, a scale of 0.3367 gives 0, which GDI draws one pixel wide, and a scale of 2.5
    // gives 2.
    if (m_bPrinting)
        nPenWidth = std::max(element.m_nPenWidth, 1);
    else
        nPenWidth = std::min(static_cast<int>(m_rcPage.left + s) - m_rcPage.left,
                             static_cast<int>(m_rcPage.top + s) - m_rcPage.top);
    CPen pen;
    pen.CreatePen(element.m_nPenStyle, nPenWidth,
                  element.m_crColor == PAGE_GUIDE_COLOR ? PAGE_GUIDE_PEN_COLOR : element.m_crColor);
    CPen* pOldPen = pDC->SelectObject(&pen);

    switch (element.m_nKind) {
    case PAGE_ELEMENT_LINE:
        pDC->MoveTo(device.left, device.top);
        pDC->LineTo(device.right, device.bottom);
        break;
    case PAGE_ELEMENT_FRAME:
    case PAGE_ELEMENT_ROUND_RECT:
    case PAGE_ELEMENT_ELLIPSE: {
        // A hollow brush leaves the inside untouched, so these three kinds draw outlines only.
        CGdiObject* pOldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
        if (element.m_nKind == PAGE_ELEMENT_FRAME)
            pDC->Rectangle(&device);
        else if (element.m_nKind == PAGE_ELEMENT_ROUND_RECT)
            pDC->RoundRect(&device, POINT{kRoundCornerSize, kRoundCornerSize});
        else
            pDC->Ellipse(&device);
        pDC->SelectObject(pOldBrush);
        break;
    }
    case PAGE_ELEMENT_FILLED_RECT:
        FillSolid(pDC, device, element.m_crColor);
        break;
    case PAGE_ELEMENT_OUTLINED_RECT: {
        // The outline is filled with whatever brush the DC holds (the page colour inside DrawPage).
        CGdiObject* pOldOutlinePen = pDC->SelectStockObject(BLACK_PEN);
        pDC->Rectangle(&device);
        pDC->SelectObject(pOldOutlinePen);
        // The fill is inset by one pixel so the black border from Rectangle stays visible around
        // it.
        FillSolid(pDC, RECT{device.left + 1, device.top + 1, device.right - 1, device.bottom - 1}, element.m_crColor);
        break;
    }
    case PAGE_ELEMENT_FILLED_ELLIPSE: {
        CBrush brush;
        brush.CreateSolidBrush(element.m_crColor);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        // The null pen removes the outline, leaving only the fill in the element's colour.
        CGdiObject* pOldEllipsePen = pDC->SelectStockObject(NULL_PEN);
        pDC->Ellipse(&device);
        pDC->SelectObject(pOldEllipsePen);
        pDC->SelectObject(pOldBrush);
        break;
    }
    case PAGE_ELEMENT_TEXT: {
        CFont font;
        // A negative height asks for the character height without internal leading; it converts
        // points to tenths of a millimetre and then to device units. Example: 10 points at scale
        // 0.3367 gives -11. Rotation is in degrees, while GDI's escapement and orientation are in
        // tenths of a degree.
        font.CreateFont(static_cast<int>(element.m_nSize * -kTenthMmPerPoint * s), 0,
                        element.m_nRotation * kEscapementPerDegree, element.m_nRotation * kEscapementPerDegree,
                        element.m_bBold ? kBoldWeight : kNormalWeight, FALSE,
                        element.m_nLineStyle == PAGE_TEXT_UNDERLINE, element.m_nLineStyle == PAGE_TEXT_STRIKE_OUT,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_SWISS, element.m_strFace);
        CFont* pOldFont = pDC->SelectObject(&font);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF crOldText = pDC->SetTextColor(element.m_crColor);
        // DT_NOPREFIX makes an ampersand print as itself instead of underlining the next
        // character.
        pDC->DrawText(element.m_strText, &device, element.m_nFormat | DT_NOPREFIX);
        pDC->SetTextColor(crOldText);
        pDC->SetBkMode(nOldMode);
        pDC->SelectObject(pOldFont);
        break;
    }
    case PAGE_ELEMENT_PICTURE: {
        // Ids below 1 mean no picture. FindImage never returns null but may return an empty
        // default image, which the IsNull test catches.
        const PageImage* pImage = element.m_nImageId >= 1 ? FindImage(element.m_nImageId) : nullptr;
        if (pImage == nullptr || pImage->m_Image.IsNull())
            break;
        const int nOldStretch = pDC->SetStretchBltMode(HALFTONE);
        pImage->m_Image.StretchBlt(pDC->GetSafeHdc(), device, element.m_dwRop);
        pDC->SetStretchBltMode(nOldStretch);
        break;
    }
    case PAGE_ELEMENT_DOT_CODE:
        RenderDotCode(pDC, element, device);
        break;
    case PAGE_ELEMENT_PDF_PAGE:
        RenderPdfPage(pDC, element, device);
        break;
    case PAGE_ELEMENT_PIE: {
        CPen piePen;
        piePen.CreatePen(PS_SOLID, 1, Darkened(element.m_crColor));
        CBrush brush;
        brush.CreateSolidBrush(element.m_crColor);
        CPen* pOldPiePen = pDC->SelectObject(&piePen);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        // Stored as end x, end y, start x, start y; drawn from the start to the end.
        auto at = [&](int x, int y) {
            // The pie's points map like the left and top in DeviceRectOf: scaled, truncated, then
            // offset.
            return POINT{static_cast<int>(x * s) + m_rcPage.left, static_cast<int>(y * s) + m_rcPage.top};
        };
        pDC->Pie(&device, at(element.m_PiePoints[2], element.m_PiePoints[3]),
                 at(element.m_PiePoints[0], element.m_PiePoints[1]));
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPiePen);
        break;
    }
    default:
        // Fresh elements and page breaks draw nothing.
        break;
    }
    // The old pen goes back in before the local pen is destroyed at the end of the function.
    pDC->SelectObject(pOldPen);
}

void CPageDocument::RenderPdfPage(CDC* pDC, const PageElement& element, const RECT& device)
{
    if (element.m_strPdfFile.IsEmpty())
        return;
    // The open file is reused while elements name the same file, compared without regard to case.
    // Another name closes it and opens that one instead, and a failed open draws nothing.
    if (!m_AttachedPdf.IsOpen() || m_AttachedPdf.m_strFileName.CompareNoCase(element.m_strPdfFile) != 0) {
        m_AttachedPdf.Close();
        if (!m_AttachedPdf.Open(element.m_strPdfFile))
            return;
    }
    const int nPages = m_AttachedPdf.PageCount();
    const CSize page = m_AttachedPdf.PageSize();
    // A file without a measurable first page cannot be scaled.
    if (page.cx <= 0 || page.cy <= 0)
        return;
    // A page number outside the file closes it and draws nothing, not even the caption.
    if (element.m_nPdfPage < 1 || element.m_nPdfPage > nPages) {
        m_AttachedPdf.Close();
        return;
    }
    const int nWidth = device.right - device.left;
    const int nHeight = device.bottom - device.top;
    // The fitted size keeps the page's aspect ratio inside the element. nDpi is the resolution
    // that renders the page's points at that width: a 595-point page fitted to 700 pixels gives
    // 700 * 72 / 595 = 84.
    const double dFit = std::min(static_cast<double>(nWidth) / page.cx, static_cast<double>(nHeight) / page.cy);
    const int nFittedWidth = static_cast<int>(page.cx * dFit);
    const int nFittedHeight = static_cast<int>(page.cy * dFit);
    const int nDpi = nFittedWidth * kPointsPerInch / page.cx;

    // The page goes through a white bitmap, so that it covers what lies below even where the file
    // leaves its page transparent.
    CDC memory;
    CBitmap bitmap;
    // A zero fitted size or a bitmap that cannot be created skips the page image, but the caption
    // is still drawn.
    if (nFittedWidth > 0 && nFittedHeight > 0 && memory.CreateCompatibleDC(pDC)
        && bitmap.CreateCompatibleBitmap(pDC, nFittedWidth, nFittedHeight)) {
        CBitmap* pOldBitmap = memory.SelectObject(&bitmap);
        FillSolid(&memory, RECT{0, 0, nFittedWidth, nFittedHeight}, RGB(255, 255, 255));
        m_AttachedPdf.RenderPage(&memory, element.m_nPdfPage, nDpi);
        // The page is placed at the element's top left, so a fit narrower or shorter than the
        // element leaves the remaining strip uncovered.
        pDC->BitBlt(device.left, device.top, nFittedWidth, nFittedHeight, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(pOldBitmap);
    }
    // After the file's last page the file is closed, and the next element that needs it reopens
    // it.
    if (element.m_nPdfPage == nPages)
        m_AttachedPdf.Close();

    if (element.m_strText.IsEmpty())
        return;
    // The caption sits at the page's top right, drawn as a white box framed in the element's colour
    // with the text centred in it.
    SIZE text {};
    // The caption is measured in the document's face m_strFace, not in bold.
    MeasureText(&text, m_strFace, element.m_nSize, FALSE, element.m_strText);
    PageElement box;
    box.m_nKind = PAGE_ELEMENT_FILLED_RECT;
    box.m_crColor = RGB(255, 255, 255);
    // Example: text 300 wide at 10 points gives a box 350 wide whose right edge is 100 inside the
    // extent's right edge, and 50 + int(12 * 3.5278) = 92 high.
    box.m_Rect.right = m_rcExtent.right - kCaptionMargin;
    box.m_Rect.left = box.m_Rect.right - (text.cx + kCaptionPadding);
    box.m_Rect.top = m_rcExtent.top + kCaptionMargin;
    box.m_Rect.bottom = box.m_Rect.top + kCaptionPadding
        + static_cast<int>(SpacedSize(element.m_nSize) * kBlockTenthMmPerPoint);
    // Three passes draw the caption in this order: a white fill, then a frame in the element's
    // colour and pen width, then the centred text on top. The box is never a PDF kind, so this
    // recursion goes only one level deep.
    RenderElement(pDC, box);
    box.m_nKind = PAGE_ELEMENT_FRAME;
    box.m_crColor = element.m_crColor;
    box.m_nPenWidth = element.m_nPenWidth;
    RenderElement(pDC, box);
    box.m_nKind = PAGE_ELEMENT_TEXT;
    box.m_crColor = kCaptionTextColor;
    box.m_strText = element.m_strText;
    box.m_strFace = element.m_strFace;
    box.m_nSize = element.m_nSize;
    box.m_nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    RenderElement(pDC, box);
}

BOOL CPageDocument::DrawPage(CDC* pDC, int nPage, UINT nFitFlags, int left, int top, int right, int bottom)
{
    // Fitting first sets the scale and m_rcPage that every later step and RenderElement use.
    FitToRect(nFitFlags, RECT { left, top, right, bottom });
    const int nFirst = FirstElementOfPage(nPage);
    // The range runs from this page's first element up to, but not including, the next page's
    // first.
    const int nEnd = FirstElementOfPage(nPage + 1);

    // Made before the state is saved, so that they are deselected before they are deleted.
    CPen framePen;
    framePen.CreatePen(PS_SOLID, 1, m_crFrame);
    CBrush pageBrush;
    pageBrush.CreateSolidBrush(m_crPage);
    SavedDcState saved(pDC);
    // The pen and brush stay selected for the elements that draw with what the DC holds.
    pDC->SelectObject(&framePen);
    pDC->SelectObject(&pageBrush);
    // The page is filled with its colour and framed, and then clipped so no element draws past it.
    pDC->Rectangle(&m_rcPage);
    pDC->IntersectClipRect(&m_rcPage);

    for (int i = nFirst; i < nEnd; ++i) {
        const PageElement& element = m_Elements.GetAt(i);
        // Printer-only elements are left out on screen, and every other output class is drawn.
        if (element.m_nOutputClass != PAGE_OUTPUT_PRINTER_ONLY)
            RenderElement(pDC, element);
    }
    // A PDF file opened for this page is not kept for the next one.
    m_AttachedPdf.Close();

    // The frame is drawn again over the elements with a hollow brush, so elements overlapping the
    // page edge do not hide it.
    pDC->SelectObject(&framePen);
    pDC->SelectStockObject(HOLLOW_BRUSH);
    pDC->Rectangle(&m_rcPage);
    return TRUE;
}

// ---- printing ------------------------------------------------------------------------------------

void CPageDocument::FitToPrinter(CDC* pDC, int nWidthMm, int nHeightMm)
{
    // MM_TEXT makes one logical unit one printer pixel, the unit that FitToRect's result is in.
    // The CDC's own m_bPrinting flag is set as well.
    pDC->SetMapMode(MM_TEXT);
    pDC->m_bPrinting = TRUE;
    RECT target { 0, 0, pDC->GetDeviceCaps(PHYSICALWIDTH), pDC->GetDeviceCaps(PHYSICALHEIGHT) };
    // With no width given, the physical sheet is the target. Otherwise both sizes convert from
    // millimetres to pixels, and the height is only read when the width is nonzero. Example: 210
    // mm at 600 dpi gives 210 * 600 * 10 / 254 = 4960.
    if (nWidthMm != 0) {
        target.right = nWidthMm * pDC->GetDeviceCaps(LOGPIXELSX) * 10 / kTenthMmPerInch;
        target.bottom = nHeightMm * pDC->GetDeviceCaps(LOGPIXELSY) * 10 / kTenthMmPerInch;
    }
    FitToRect(PAGE_FIT_CENTER, target);
    // Device coordinate 0 is the first printable pixel, not the sheet's edge.
    m_rcPage.left -= pDC->GetDeviceCaps(PHYSICALOFFSETX);
    m_rcPage.top -= pDC->GetDeviceCaps(PHYSICALOFFSETY);
}

BOOL CPageDocument::DrawOnPrinter(CDC* pDC)
{
    const int nOldMapMode = pDC->GetMapMode();
    // m_bPrinting makes RenderElement use the elements' own pen widths, and it is reset before
    // returning.
    m_bPrinting = TRUE;
    FitToPrinter(pDC, 0, 0);
    // The caller prints its own page over this one, so screen-only elements are wanted here.
    for (int i = 0; i < m_Elements.GetCount(); ++i) {
        const PageElement& element = m_Elements.GetAt(i);
        // Only the first page is drawn, because the first break ends the loop.
        if (element.m_nKind == PAGE_ELEMENT_PAGE_BREAK)
            break;
        // Guide-coloured elements are left out, and the output class is not tested.
        if (element.m_crColor != PAGE_GUIDE_COLOR)
            RenderElement(pDC, element);
    }
    m_bPrinting = FALSE;
    pDC->SetMapMode(nOldMapMode);
    return TRUE;
}

BOOL CPageDocument::Print(BOOL bLandscape, CWnd* pParent, int nWidthMm, int nHeightMm)
{
    // The dialog offers a page range only when m_bPageRange is set, and the printer orientation is
    // set before it opens.
    CPrintDialog dialog(FALSE, m_bPageRange ? PRINT_FLAGS_WITH_RANGE : PRINT_FLAGS_WITHOUT_RANGE, pParent);
    SetDefaultPrinterOrientation(bLandscape);
    CDC dc;
    // With a range, the dialog gets the page count, at least 1; without one, it gets 0. A
    // cancelled or failed dialog returns FALSE before m_bPrinting is touched.
    if (!RunPrintDialog(dialog, m_bPageRange ? std::max(PageCount(), 1) : 0, dc))
        return FALSE;
    m_bPrinting = TRUE;
    // Pages are counted from 0 here, from 1 in the dialog.
    const bool bRange = m_bPageRange && dialog.PrintRange();
    const int nFromPage = bRange ? dialog.GetFromPage() - 1 : 0;
    const int nToPage = bRange ? dialog.GetToPage() - 1 : 0;

    // The shared exit for failures aborts a started job, releases the printer DC, clears
    // m_bPrinting and returns FALSE.
    auto fail = [&](bool bDocStarted) {
        if (bDocStarted)
            AbortDoc(dc.GetSafeHdc());
        dc.DeleteDC();
        m_bPrinting = FALSE;
        return FALSE;
    };
    if (!StartPrintDoc(dc)) {
        m_bPrinting = FALSE;
        return FALSE;
    }

    // Fitted once after the job has started, so every page shares one scale.
    FitToPrinter(&dc, nWidthMm, nHeightMm);

    int nPage = 0;
    bool bPageOpen = false;
    bool bPrintedAny = false;
    for (int i = 0; i < m_Elements.GetCount(); ++i) {
        const PageElement& element = m_Elements.GetAt(i);
        if (element.m_nKind == PAGE_ELEMENT_PAGE_BREAK) {
            // A break ends the open printer page and moves on to the next document page, even one
            // outside the range or one that had no output.
            if (bPageOpen && EndPage(dc.GetSafeHdc()) <= 0)
                return fail(true);
            bPageOpen = false;
            ++nPage;
            continue;
        }
        // Only these three output classes reach paper. Other classes, guide-coloured elements and
        // pages outside the range are skipped.
        const bool bPrintable = element.m_nOutputClass == PAGE_OUTPUT_EVERYWHERE
            || element.m_nOutputClass == PAGE_OUTPUT_PRINTER_ONLY || element.m_nOutputClass == PAGE_OUTPUT_SCREEN_AND_PRINTER;
        if (element.m_crColor == PAGE_GUIDE_COLOR || !bPrintable || (bRange && (nPage < nFromPage || nPage > nToPage)))
            continue;
        if (!bPageOpen) {
            // A printer page opens with its first drawn element, so a page without one is never
            // spooled blank.
            if (StartPage(dc.GetSafeHdc()) <= 0)
                return fail(true);
            bPageOpen = true;
            bPrintedAny = true;
        }
        RenderElement(&dc, element);
    }
    if (bPageOpen && EndPage(dc.GetSafeHdc()) <= 0)
        return fail(true);
    // fail(true) aborts the job that was already started and releases the DC, and TRUE reports
    // that nothing went wrong.
    if (!bPrintedAny) {
        // Nothing printable: no empty job is spooled, and there was nothing to fail.
        fail(true);
        return TRUE;
    }
    // The result depends on EndDoc, while the DC and m_bPrinting are cleaned up either way.
    const BOOL bEnded = EndDoc(dc.GetSafeHdc()) > 0;
    dc.DeleteDC();
    m_bPrinting = FALSE;
    return bEnded;
}

// ---- measuring -----------------------------------------------------------------------------------

int BuiltInCharWidth(unsigned char ch)
{
    // Helvetica-Bold in the standard encoding, codes 32 to 122.
    static constexpr short kWidths[] = {
        278, 333, 474, 556, 556, 889, 722, 278, 333, 333, // 32
        389, 584, 278, 333, 278, 278, 556, 556, 556, 556, // 42
        556, 556, 556, 556, 556, 556, 333, 333, 584, 584, // 52
        584, 611, 975, 722, 722, 722, 722, 667, 611, 778, // 62
        722, 278, 556, 722, 611, 833, 722, 778, 667, 778, // 72
        722, 667, 611, 722, 667, 944, 667, 667, 611, 333, // 82
        278, 333, 584, 556, 278, 556, 611, 556, 611, 556, // 92
        333, 611, 611, 278, 278, 556, 278, 889, 611, 611, // 102
        611, 611, 389, 556, 333, 611, 556, 778, 556, 556, // 112
        500,                                              // 122
    };
    constexpr unsigned char kFirst = 32;
    constexpr int kOtherWidth = 500;
    // Widths are in thousandths of an em. Control codes and every code from 123 up, such as '{' or
    // accented letters, get 500.
    if (ch < kFirst || ch >= kFirst + std::size(kWidths))
        return kOtherWidth;
    return kWidths[ch - kFirst];
}

int HelveticaCharWidth(unsigned char ch, BOOL bBold)
{
    // Bold reuses BuiltInCharWidth's table, and the regular table below follows the same layout
    // and fallback.
    if (bBold)
        return BuiltInCharWidth(ch);
    // Helvetica in the standard encoding, codes 32 to 122.
    static constexpr short kWidths[] = {
        278, 278, 355, 556, 556, 889, 667, 222, 333, 333,  // 32
        389, 584, 278, 333, 278, 278, 556, 556, 556, 556,  // 42
        556, 556, 556, 556, 556, 556, 278, 278, 584, 584,  // 52
        584, 556, 1015, 667, 667, 722, 722, 667, 611, 778, // 62
        722, 278, 500, 667, 556, 833, 722, 778, 667, 778,  // 72
        722, 667, 611, 722, 667, 944, 667, 667, 611, 278,  // 82
        278, 278, 469, 556, 222, 556, 556, 500, 556, 556,  // 92
        278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // 102
        556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  // 112
        500,                                               // 122
    };
    constexpr unsigned char kFirst = 32;
    constexpr int kOtherWidth = 500;
    if (ch < kFirst || ch >= kFirst + std::size(kWidths))
        return kOtherWidth;
    return kWidths[ch - kFirst];
}

namespace {

/// The built-in width of a line in thousandths of an em.
int BuiltInLineWidth(const char* pBegin, const char* pEnd)
{
    int nWidth = 0;
    // Each byte is read as unsigned, so codes above 127 get the fallback width instead of a
    // negative index.
    for (const char* p = pBegin; p != pEnd; ++p)
        nWidth += BuiltInCharWidth(static_cast<unsigned char>(*p));
    return nWidth;
}

} // namespace

int MeasureTextBlock(const char* pszText, RECT* pBox, int nPointSize)
{
    // A null pointer gives an empty text, and carriage returns are dropped so only line feeds
    // separate lines.
    CString strText = pszText ? pszText : "";
    strText.Remove('\r');
    int nLines = 1;
    int nWidest = 0;
    const char* pLine = strText;
    for (const char* p = pLine;; ++p) {
        // Each line ends at a line feed or at the end of the text, and the widest line sets the
        // box. A trailing line feed adds an empty line, and an empty text counts as one line of
        // width 0.
        if (*p == '\n' || *p == '\0') {
            nWidest = std::max(nWidest, BuiltInLineWidth(pLine, p));
            if (*p == '\0')
                break;
            ++nLines;
            pLine = p + 1;
        }
    }
    // Only right is set, from left and the widest line, and the height is returned. Example: a
    // widest line of 5000 at 10 points is int(5 * 10 * 3.5278) = 176 wide, and two lines are 2 *
    // int(12 * 3.5278) = 84 high. Widths always come from the bold table.
    pBox->right = pBox->left + static_cast<int>(nWidest / 1000.0 * nPointSize * kBlockTenthMmPerPoint);
    return nLines * static_cast<int>(SpacedSize(nPointSize) * kBlockTenthMmPerPoint);
}

SIZE* MeasureText(SIZE* pOut, const CString& strFace, int nPointSize, BOOL bBold, const char* pszText)
{
    const char* pszSafe = pszText ? pszText : "";
    HDC hScreen = GetDC(nullptr);
    // Without a screen DC, the built-in widths give an estimate: a line of 5000 at 10 points is
    // 5000 * 10 * 3.54 / 1000 = 177 wide.
    if (hScreen == nullptr) {
        const char* pEnd = pszSafe + strlen(pszSafe);
        pOut->cx = static_cast<int>(BuiltInLineWidth(pszSafe, pEnd) * nPointSize * kFallbackTenthMmPerPoint / 1000);
        pOut->cy = static_cast<int>(SpacedSize(nPointSize) * kFallbackTenthMmPerPoint);
        return pOut;
    }
    // The screen's resolution is read once for the run.
    static const int nDpiX = std::max(GetDeviceCaps(hScreen, LOGPIXELSX), kMinimumDpi);
    static const int nDpiY = std::max(GetDeviceCaps(hScreen, LOGPIXELSY), kMinimumDpi);
    CDC* pDC = CDC::FromHandle(hScreen);
    TEXTMETRIC metrics {};
    CSize extent;
    {
        // The font is declared before the saved state, so it is destroyed after RestoreDC has
        // deselected it.
        CXFont font;
        SavedDcState saved(pDC);
        if (bBold)
            font.CreateUiBoldFont(nPointSize * 10, strFace, pDC);
        else
            font.CreateUiFont(nPointSize * 10, strFace, pDC);
        pDC->SelectObject(&font);
        pDC->GetTextMetrics(&metrics);
        extent = pDC->GetTextExtent(pszSafe, static_cast<int>(strlen(pszSafe)));
    }
    ReleaseDC(nullptr, hScreen);
    // Pixels convert to tenths of a millimetre by 254 / dpi, and widths get 3 percent more: 100
    // pixels at 96 dpi give int(100 * 254 / 96 * 1.03) = 272. The height is the font's line height
    // plus its external leading.
    pOut->cx = static_cast<int>(extent.cx * static_cast<double>(kTenthMmPerInch) / nDpiX * kScreenWidthAllowance);
    pOut->cy = static_cast<int>((metrics.tmHeight + metrics.tmExternalLeading) * static_cast<double>(kTenthMmPerInch) / nDpiY);
    return pOut;
}
