/*
 * Builds a PDF either through the PDF library (library mode) or by writing the file's objects
 * itself. In its own format each drawing call appends content-stream operators to the current
 * page's text, NewPage moves that text into the page list, and Finish numbers and writes catalog,
 * outlines, page tree, pages with their contents, one shared resource dictionary, two Helvetica
 * fonts, the pictures and the cross-reference table into m_Output, which Save writes out. Calls go
 * NewDocument, drawing and NewPage in any order, Finish, then Save; in library mode each call goes
 * to the library instead and Finish does nothing.
 */
#include "framework/base/pdf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/base/page_document.h"
#include "framework/base/quick_pdf_api.h"
#include "framework/base/text_conversions.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

constexpr int kA4WidthPoints = 595;
constexpr int kA4HeightPoints = 842;
constexpr int kDefaultFontSize = 10;
// Page n (from 0) is object 4 + 2n and its content stream the object right after it, so the
// resources dictionary follows the last content at 2 × pages + 4.
constexpr int kFirstPageObject = 4;
/// The catalog, the outlines and the page tree come before the pages.
constexpr int kFixedObjects = 3;
/// Pictures larger than this are not read into the document.
constexpr ULONGLONG kMaxImageFileBytes = 64ull << 20;
// COLORREF channels run from 0 to 255; dividing by this gives the 0 to 1 values that PDF operators
// and the library take.
constexpr double kColorScale = 255.0;
/// The library's text widths are points; the layout counts thousandths of one.
constexpr double kWidthPerPoint = 1000.0;
/// How the library paints a box.
constexpr int kLibraryOutline = 0;
constexpr int kLibraryFill = 1;

// The marker bytes ReadJpegFrame walks through on its way to the frame header.
constexpr unsigned char kJpegMarker = 0xFF;
constexpr unsigned char kJpegStartOfImage = 0xD8;
constexpr unsigned char kJpegBaselineFrame = 0xC0;
constexpr unsigned char kJpegProgressiveFrame = 0xC2;
constexpr unsigned char kJpegStartOfScan = 0xDA;
constexpr unsigned char kJpegEndOfImage = 0xD9;
constexpr unsigned char kJpegAdobeMarker = 0xEE;
/// Markers without a length field: the restart markers and the padding byte 0x01.
constexpr unsigned char kJpegFirstRestart = 0xD0;
constexpr unsigned char kJpegLastRestart = 0xD7;
constexpr unsigned char kJpegTem = 0x01;
// The component counts a JPEG frame may have, each mapped to a PDF colour space.
constexpr int kGrayComponents = 1;
constexpr int kRgbComponents = 3;
constexpr int kCmykComponents = 4;

// Null for any other count, which ReadJpegFrame then rejects.
const char* ColorSpaceOfComponents(int nComponents)
{
    switch (nComponents) {
    case kGrayComponents:
        return "/DeviceGray";
    case kRgbComponents:
        return "/DeviceRGB";
    case kCmykComponents:
        return "/DeviceCMYK";
    default:
        return nullptr;
    }
}

// Each channel as a fraction to two decimals: RGB(255, 128, 0) gives "1.00 0.50 0.00".
CString ColorValues(COLORREF crColor)
{
    CString strColor;
    strColor.Format("%.2lf %.2lf %.2lf", GetRValue(crColor) / kColorScale, GetGValue(crColor) / kColorScale,
                    GetBValue(crColor) / kColorScale);
    return strColor;
}

/// A whole file's bytes; FALSE for a file that cannot be read or is too large to be a picture.
BOOL ReadWholeFile(const CString& strPath, std::string& bytes)
{
    CFile file;
    // shareDenyNone lets the read succeed while another program holds the file open.
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    try {
        const ULONGLONG nLength = file.GetLength();
        // Checked before the resize so that a huge file is never allocated; the limit also keeps
        // the length within the UINT that Read takes.
        if (nLength > kMaxImageFileBytes)
            return FALSE;
        bytes.resize(static_cast<size_t>(nLength));
        if (nLength > 0 && file.Read(bytes.data(), static_cast<UINT>(nLength)) != nLength)
            return FALSE;
    } catch (CFileException* pError) {
        // CFile reports errors by throwing a CFileException pointer, which the catcher must
        // delete.
        pError->Delete();
        return FALSE;
    }
    return TRUE;
}

/// The picture's pixels as RGB bytes, row by row from the top.
std::string PixelsAsRgb(const CImage& picture)
{
    // The bitmap holds blue, green, red and an unused byte per pixel.
    constexpr int kBytesPerPixel = 4;
    constexpr int kBlue = 0;
    constexpr int kGreen = 1;
    constexpr int kRed = 2;
    std::string rgb;
    // Three bytes per pixel in the result.
    rgb.reserve(static_cast<size_t>(picture.GetWidth()) * picture.GetHeight() * 3);
    const unsigned char* pRow = static_cast<const unsigned char*>(picture.GetBits());
    // Adding the pitch steps one row down; CImage gives a negative pitch for bottom-up bitmaps, so
    // rows still come out from the top.
    for (int y = 0; y < picture.GetHeight(); ++y, pRow += picture.GetPitch()) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const unsigned char* pPixel = pRow + x * kBytesPerPixel;
            rgb += static_cast<char>(pPixel[kRed]);
            rgb += static_cast<char>(pPixel[kGreen]);
            rgb += static_cast<char>(pPixel[kBlue]);
        }
    }
    return rgb;
}

} // namespace

// Scans JPEG segments after the start-of-image marker until a frame header, giving its width,
// height and component count, and whether an Adobe segment came before it. FALSE for data without
// the start marker, a broken segment, a scan or end reached before any frame, or a frame with a
// zero size or a component count other than 1, 3 or 4.
BOOL ReadJpegFrame(std::string_view bytes, int* pWidth, int* pHeight, int* pComponents, BOOL* pAdobe)
{
    const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 4 || byteAt(0) != kJpegMarker || byteAt(1) != kJpegStartOfImage)
        return FALSE;
    BOOL bAdobe = FALSE;
    size_t i = 2;
    // Four bytes are needed for a marker and its length field.
    while (i + 4 <= bytes.size()) {
        if (byteAt(i) != kJpegMarker)
            return FALSE;
        const unsigned char marker = byteAt(i + 1);
        if (marker == kJpegMarker) { // fill byte
            ++i;
            continue;
        }
        if (marker == kJpegTem || (marker >= kJpegFirstRestart && marker <= kJpegLastRestart)) {
            i += 2;
            continue;
        }
        // A frame header must come before the first scan; reaching a scan or the end without one
        // leaves no size to read.
        if (marker == kJpegStartOfScan || marker == kJpegEndOfImage)
            return FALSE;
        // The big-endian length counts its own two bytes but not the marker: FF E0 00 10 gives 16,
        // so the next marker lies 18 bytes on.
        const size_t nLength = static_cast<size_t>(byteAt(i + 2)) << 8 | byteAt(i + 3);
        if (nLength < 2 || i + 2 + nLength > bytes.size())
            return FALSE;
        if (marker == kJpegAdobeMarker)
            bAdobe = TRUE;
        // The range C0 to C2 covers the baseline, extended and progressive frame headers.
        if (marker >= kJpegBaselineFrame && marker <= kJpegProgressiveFrame) {
            // Precision, height, width, components.
            constexpr size_t kFrameFields = 8;
            // Length field, precision, height, width and components take 2 + 1 + 2 + 2 + 1 = 8
            // bytes, from i + 2 to i + 9.
            if (nLength < kFrameFields)
                return FALSE;
            *pHeight = byteAt(i + 5) << 8 | byteAt(i + 6);
            *pWidth = byteAt(i + 7) << 8 | byteAt(i + 8);
            *pComponents = byteAt(i + 9);
            *pAdobe = bAdobe;
            return *pWidth > 0 && *pHeight > 0 && ColorSpaceOfComponents(*pComponents) != nullptr;
        }
        i += 2 + nLength;
    }
    return FALSE;
}

// Encodes bytes as ASCII85, four bytes to five characters counted from "!", an all-zero full group
// as "z", ending with "~>" as PDF's ASCII85Decode filter expects. Five input bytes give one full
// group (five digits or "z") and one byte padded with zeros, written as two digits.
std::string EncodeAscii85(std::string_view bytes)
{
    constexpr int kDigits = 5;
    constexpr int kGroup = 4;
    constexpr uint32_t kBase = 85;
    std::string encoded;
    encoded.reserve(bytes.size() * kDigits / kGroup + kDigits);
    for (size_t i = 0; i < bytes.size(); i += kGroup) {
        const size_t nTaken = std::min<size_t>(kGroup, bytes.size() - i);
        uint32_t nValue = 0;
        for (size_t k = 0; k < static_cast<size_t>(kGroup); ++k)
            nValue = nValue << 8 | (k < nTaken ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // Only a full group may become "z"; a short zero group is written in digits so that its
        // length survives decoding.
        if (nValue == 0 && nTaken == static_cast<size_t>(kGroup)) {
            encoded += 'z';
            continue;
        }
        char digits[kDigits];
        // The digits are filled from the least significant, each an offset from "!".
        for (int k = kDigits - 1; k >= 0; --k) {
            digits[k] = static_cast<char>('!' + nValue % kBase);
            nValue /= kBase;
        }
        // A final group of n bytes is written as its first n + 1 digits.
        encoded.append(digits, nTaken + 1);
    }
    encoded += "~>";
    return encoded;
}

// Starts in own-format mode, A4 portrait, with regular 10-point black text and ASCII85-encoded
// page contents.
CPdfWriter::CPdfWriter()
    : m_bAscii85(TRUE), m_bFitTexts(FALSE), m_nPageWidth(kA4WidthPoints), m_nPageHeight(kA4HeightPoints),
      m_bLibraryMode(FALSE), m_nDocument(0), m_bPageDrawn(FALSE), m_bAfterMerge(FALSE), m_nFont(PDF_FONT_REGULAR),
      m_nFontSize(kDefaultFontSize), m_crText(RGB(0, 0, 0))
{
}

CPdfWriter::~CPdfWriter()
{
    // Ends a library document that is still open.
    EndLibraryDocument();
}

// Ends a library document left from an earlier run before starting a new one, then resets the
// own-format state, so one writer can make several documents in turn; m_bFitTexts keeps its value.
void CPdfWriter::NewDocument(int nWidth, int nHeight)
{
    EndLibraryDocument();
    StartLibraryDocument(nWidth, nHeight);
    m_nPageWidth = nWidth;
    m_nPageHeight = nHeight;
    m_Page.clear();
    m_Pages.clear();
    m_Images.clear();
    m_FailedImages.RemoveAll();
    m_nFont = PDF_FONT_REGULAR;
    m_nFontSize = kDefaultFontSize;
    m_crText = RGB(0, 0, 0);
    m_Output.clear();
    m_Offsets.clear();
}

void CPdfWriter::NewPage()
{
    // In library mode a new page starts undrawn and not following a merged file.
    if (m_bLibraryMode) {
        QuickPdfApi& api = Library();
        api.DPLNewPage(api.m_nInstance);
        m_bPageDrawn = FALSE;
        m_bAfterMerge = FALSE;
        return;
    }
    // The current page's operators join the page list and the next page starts empty; Finish
    // pushes the last page the same way, so a document without NewPage has one page.
    m_Pages.push_back(m_Page);
    m_Page.clear();
}

// A font constant becomes the sans face, bold only for PDF_FONT_BOLD, without underline.
void CPdfWriter::SetFont(int nFont, int nSize)
{
    SetFont(PDF_SANS_FACE, nFont == PDF_FONT_BOLD, nSize, FALSE);
}

void CPdfWriter::SetFont(const CString& strFace, BOOL bBold, int nSize, BOOL bUnderline)
{
    // In own format only boldness and size take effect: there are only the two Helvetica fonts,
    // and face and underline are dropped.
    m_nFont = bBold ? PDF_FONT_BOLD : PDF_FONT_REGULAR;
    m_nFontSize = nSize;
    if (!m_bLibraryMode)
        return;
    const CString strName = RegisteredFontName(strFace, bBold);
    // A face used without RegisterFont is registered on first use; FindFont gives 0 for an unknown
    // name.
    if (FindFont(strName) == 0)
        RegisterFont(strFace, bBold);
    QuickPdfApi& api = Library();
    api.DPLSelectFont(api.m_nInstance, FindFont(strName));
    api.DPLSetTextSize(api.m_nInstance, nSize);
    api.DPLSetTextUnderline(api.m_nInstance, bUnderline ? 1 : 0);
}

// Measures in the font the text is drawn in: the library's width in points is scaled to
// thousandths, so 12.5 points gives 12500; otherwise the Helvetica character widths are summed and
// multiplied by the size.
long CPdfWriter::TextWidth(const CString& strLine)
{
    if (m_bLibraryMode) {
        QuickPdfApi& api = Library();
        return std::lround(api.DPLGetTextWidth(api.m_nInstance, AnsiToWide(strLine)) * kWidthPerPoint);
    }
    long nWidth = 0;
    for (const char* p = strLine; *p != '\0'; ++p)
        nWidth += HelveticaCharWidth(static_cast<unsigned char>(*p), m_nFont == PDF_FONT_BOLD);
    return nWidth * m_nFontSize;
}

void CPdfWriter::SetTextColor(COLORREF crColor)
{
    m_crText = crColor;
    if (m_bLibraryMode) {
        QuickPdfApi& api = Library();
        api.DPLSetTextColor(api.m_nInstance, GetRValue(crColor) / kColorScale, GetGValue(crColor) / kColorScale,
                            GetBValue(crColor) / kColorScale);
        return;
    }
    // rg sets the fill colour, which PDF paints text with; FillBox puts it back after each fill.
    m_Page += ColorValues(crColor) + " rg\r\n";
}

void CPdfWriter::SetLineColor(COLORREF crColor)
{
    if (m_bLibraryMode) {
        QuickPdfApi& api = Library();
        api.DPLSetLineColor(api.m_nInstance, GetRValue(crColor) / kColorScale, GetGValue(crColor) / kColorScale,
                            GetBValue(crColor) / kColorScale);
        return;
    }
    // RG sets the stroking colour used by lines and box outlines.
    m_Page += ColorValues(crColor) + " RG\r\n";
}

void CPdfWriter::DrawLine(int x1, int y1, int x2, int y2)
{
    if (m_bLibraryMode) {
        QuickPdfApi& api = DrawingLibrary();
        api.DPLDrawLine(api.m_nInstance, x1, y1, x2, y2);
        return;
    }
    CString strOp;
    // Moves to the start point, adds a line to the end point and strokes it.
    strOp.Format("%d %d m\r\n%d %d l\r\nS\r\n", x1, y1, x2, y2);
    m_Page += strOp;
}

void CPdfWriter::DrawBox(int nLeft, int nBottom, int nWidth, int nHeight)
{
    if (m_bLibraryMode) {
        QuickPdfApi& api = DrawingLibrary();
        // The library gets the box's upper edge, nBottom + nHeight, where the own format takes the
        // lower one.
        api.DPLDrawBox(api.m_nInstance, nLeft, nBottom + nHeight, nWidth, nHeight, kLibraryOutline);
        return;
    }
    CString strOp;
    strOp.Format("%d %d %d %d re\r\nS\r\n", nLeft, nBottom, nWidth, nHeight);
    m_Page += strOp;
}

void CPdfWriter::FillBox(COLORREF crFill, int nLeft, int nBottom, int nWidth, int nHeight)
{
    if (m_bLibraryMode) {
        QuickPdfApi& api = DrawingLibrary();
        api.DPLSetFillColor(api.m_nInstance, GetRValue(crFill) / kColorScale, GetGValue(crFill) / kColorScale,
                            GetBValue(crFill) / kColorScale);
        api.DPLDrawBox(api.m_nInstance, nLeft, nBottom + nHeight, nWidth, nHeight, kLibraryFill);
        return;
    }
    CString strOp;
    // Fills in the given colour, then sets the fill colour back to the text colour, since text and
    // fills share the content stream's one fill colour.
    strOp.Format("%s rg\r\n%d %d %d %d re\r\nf\r\n%s rg\r\n", ColorValues(crFill), nLeft, nBottom, nWidth, nHeight,
                 ColorValues(m_crText));
    m_Page += strOp;
}

void CPdfWriter::DrawText(int x, int y, const CString& strText)
{
    if (m_bLibraryMode) {
        QuickPdfApi& api = DrawingLibrary();
        api.DPLDrawText(api.m_nInstance, x, y, AnsiToWide(strText));
        return;
    }
    CString strEscaped;
    // Backslash and parentheses would end or escape a PDF literal string, so each gets a
    // backslash: a(b) becomes a\(b\).
    for (const char* p = strText; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '(' || *p == ')')
            strEscaped += '\\';
        strEscaped += *p;
    }
    CString strOp;
    // /F%d names the font resource that Finish lists under the same number; Td puts the baseline's
    // start at x, y.
    strOp.Format("BT\r\n/F%d %d Tf\r\n%d %d Td\r\n(%s) Tj\r\nET\r\n", m_nFont, m_nFontSize, x, y, strEscaped);
    m_Page += strOp;
}

int CPdfWriter::AddImage(const CString& strPath)
{
    if (m_bLibraryMode)
        return AddLibraryImage(strPath);
    // Each path is embedded once; a repeated path returns its first index.
    for (size_t i = 0; i < m_Images.size(); ++i) {
        if (m_Images[i].strPath == strPath)
            return static_cast<int>(i);
    }
    // The picture is decoded first, whatever its kind: only a regular file of a picture type and
    // size that the decoder accepts reaches the document.
    CImage picture;
    if (SUCCEEDED(picture.Load(strPath))) {
        // Defaults for a JPEG embedded byte for byte; a readable frame's component count replaces
        // the colour space.
        Image image{strPath, {}, 0, 0, "/DeviceRGB", "/DCTDecode", FALSE};
        int nComponents = 0;
        if (ReadWholeFile(strPath, image.data) &&
            ReadJpegFrame(image.data, &image.nWidth, &image.nHeight, &nComponents, &image.bInvertedCmyk)) {
            image.pszColorSpace = ColorSpaceOfComponents(nComponents);
            // Inverted channels apply only to four-component files that had an Adobe segment.
            image.bInvertedCmyk = image.bInvertedCmyk && nComponents == kCmykComponents;
        } else {
            // A picture that is not a JPEG, or whose frame cannot be read, is embedded as its
            // decoded pixels in RGB, ASCII85-encoded.
            image.nWidth = picture.GetWidth();
            image.nHeight = picture.GetHeight();
            image.pszFilter = "/ASCII85Decode";
            image.bInvertedCmyk = FALSE;
            image.data = EncodeAscii85(PixelsAsRgb(picture));
        }
        m_Images.push_back(std::move(image));
        return static_cast<int>(m_Images.size() - 1);
    }
    // A picture the decoder rejects yields PDF_NO_IMAGE after the user is told.
    ReportImage(strPath);
    return PDF_NO_IMAGE;
}

void CPdfWriter::ReportImage(const CString& strPath)
{
    // Each path is reported once while the list lasts; NewDocument empties it, so each document
    // reports a failed path once.
    for (int i = 0; i < m_FailedImages.GetSize(); ++i) {
        if (m_FailedImages[i] == strPath)
            return;
    }
    m_FailedImages.Add(strPath);
    CString strMessage;
    FormatResourceString(strMessage, IDS_PDF_PICTURE_NOT_LOADED, strPath);
    AfxMessageBox(strMessage);
}

void CPdfWriter::DrawImage(int nImage, int nLeft, int nBottom, int nWidth, int nHeight)
{
    if (m_bLibraryMode) {
        // An index the library list does not hold draws nothing.
        if (nImage < 0 || nImage >= static_cast<int>(m_LibraryImageIds.size()))
            return;
        QuickPdfApi& api = DrawingLibrary();
        api.DPLSelectImage(api.m_nInstance, m_LibraryImageIds[static_cast<size_t>(nImage)]);
        // As with boxes, the library gets the picture's upper edge.
        api.DPLDrawImage(api.m_nInstance, nLeft, nBottom + nHeight, nWidth, nHeight);
        return;
    }
    if (nImage < 0 || nImage >= static_cast<int>(m_Images.size()))
        return;
    CString strOp;
    // q and Q confine the transformation to this picture; cm maps the image's unit square to width
    // × height at left, bottom, so a 100 × 50 picture at 10, 20 gives 100 0 0 50 10 20 cm.
    strOp.Format("q\r\n%d 0 0 %d %d %d cm\r\n/Im%d Do\r\nQ\r\n", nWidth, nHeight, nLeft, nBottom, nImage);
    m_Page += strOp;
}

// Records where the object starts in m_Output, which becomes its cross-reference entry, growing
// the offset list as needed, then writes the object's header.
void CPdfWriter::BeginObject(int nObject)
{
    if (static_cast<size_t>(nObject) >= m_Offsets.size())
        m_Offsets.resize(static_cast<size_t>(nObject) + 1);
    m_Offsets[static_cast<size_t>(nObject)] = m_Output.size();
    CString strHead;
    strHead.Format("%d 0 obj\r\n", nObject);
    m_Output += strHead;
}

void CPdfWriter::Finish()
{
    // The library finishes its document when it saves it.
    if (m_bLibraryMode)
        return;
    // Pushes the page still being drawn.
    NewPage();
    m_Output.clear();
    // Entry 0 stands for object 0, the free head of the cross-reference table; object n's offset
    // goes at index n.
    m_Offsets.assign(1, 0);
    CString strPart;
    const int nPages = static_cast<int>(m_Pages.size());
    // With 2 pages: page objects 4 and 6, contents 5 and 7, resources 8, fonts from 9, first
    // picture 11.
    const int nResources = 2 * nPages + kFirstPageObject;
    const int nFirstFont = nResources + 1;
    const int nFirstImage = nFirstFont + 2;

    m_Output += "%PDF-1.4\r\n";
    BeginObject(1);
    m_Output += "<< /Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 3 0 R\r\n>>\r\nendobj\r\n";
    BeginObject(2);
    m_Output += "<< /Type /Outlines\r\n/Count 0\r\n>>\r\nendobj\r\n";
    BeginObject(kFixedObjects);
    // Kids lists each page object: 4, 6, 8 and so on.
    m_Output += "<< /Type /Pages\r\n/Kids [";
    for (int i = 0; i < nPages; ++i) {
        strPart.Format("%d 0 R\r\n", kFirstPageObject + 2 * i);
        m_Output += strPart;
    }
    strPart.Format("]\r\n/Count %d\r\n>>\r\nendobj\r\n", nPages);
    m_Output += strPart;

    for (int i = 0; i < nPages; ++i) {
        const int nPageObject = kFirstPageObject + 2 * i;
        BeginObject(nPageObject);
        // Every page has the same media box and points to the one shared resource dictionary.
        strPart.Format("<< /Type /Page\r\n/Parent 3 0 R\r\n/MediaBox [0 0 %d %d]\r\n/Contents %d 0 R\r\n"
                       "/Resources %d 0 R\r\n>>\r\nendobj\r\n",
                       m_nPageWidth, m_nPageHeight, nPageObject + 1, nResources);
        m_Output += strPart;
        BeginObject(nPageObject + 1);
        // With m_bAscii85 the content is encoded and the filter says so; Length counts the bytes
        // as written.
        const std::string content = m_bAscii85 ? EncodeAscii85(m_Pages[static_cast<size_t>(i)])
                                               : m_Pages[static_cast<size_t>(i)];
        if (m_bAscii85)
            strPart.Format("<< /Length %d\r\n/Filter /ASCII85Decode >>\r\nstream\r\n",
                           static_cast<int>(content.size()));
        else
            strPart.Format("<< /Length %d >>\r\nstream\r\n", static_cast<int>(content.size()));
        m_Output += strPart;
        m_Output += content;
        m_Output += "endstream\r\nendobj\r\n";
    }

    BeginObject(nResources);
    m_Output += "<< /ProcSet [/PDF /Text /ImageB]\r\n/Font <<\r\n";
    // Both fonts are listed whether a page uses them or not.
    for (int nFont : {PDF_FONT_REGULAR, PDF_FONT_BOLD}) {
        strPart.Format("/F%d %d 0 R\r\n", nFont, nFirstFont + nFont);
        m_Output += strPart;
    }
    m_Output += ">>\r\n";
    // The XObject dictionary appears only when there are pictures; its /Im names match those
    // DrawImage writes.
    if (!m_Images.empty()) {
        m_Output += "/XObject <<\r\n";
        for (size_t i = 0; i < m_Images.size(); ++i) {
            strPart.Format("/Im%d %d 0 R\r\n", static_cast<int>(i), nFirstImage + static_cast<int>(i));
            m_Output += strPart;
        }
        m_Output += ">>\r\n";
    }
    m_Output += ">>\r\nendobj\r\n";

    for (int nFont : {PDF_FONT_REGULAR, PDF_FONT_BOLD}) {
        BeginObject(nFirstFont + nFont);
        // Standard Helvetica with WinAnsi encoding, so ANSI text bytes show without an embedded
        // font.
        strPart.Format("<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F%d\r\n/BaseFont /%s\r\n"
                       "/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n",
                       nFont, nFont == PDF_FONT_BOLD ? "Helvetica-Bold" : "Helvetica");
        m_Output += strPart;
    }

    for (size_t i = 0; i < m_Images.size(); ++i) {
        const Image& image = m_Images[i];
        BeginObject(nFirstImage + static_cast<int>(i));
        strPart.Format("<< /Type /XObject\r\n/Subtype /Image\r\n/Name /Im%d\r\n/Width %d\r\n/Height %d\r\n"
                       "/ColorSpace %s\r\n/BitsPerComponent 8\r\n",
                       static_cast<int>(i), image.nWidth, image.nHeight, image.pszColorSpace);
        m_Output += strPart;
        // Adobe's CMYK JPEG files store their channels inverted.
        if (image.bInvertedCmyk)
            m_Output += "/Decode [1 0 1 0 1 0 1 0]\r\n";
        // Length counts the stream's bytes; the line break after them lies outside it.
        strPart.Format("/Filter %s\r\n/Length %lu\r\n>>\r\nstream\r\n", image.pszFilter,
                       static_cast<unsigned long>(image.data.size()));
        m_Output += strPart;
        m_Output += image.data;
        m_Output += "\r\nendstream\r\nendobj\r\n";
    }

    // startxref points at the table's own offset.
    const size_t nXref = m_Output.size();
    const int nObjects = static_cast<int>(m_Offsets.size()) - 1;
    strPart.Format("xref\r\n0 %d\r\n", nObjects + 1);
    m_Output += strPart;
    m_Output += "0000000000 65535 f\r\n";
    for (int nObject = 1; nObject <= nObjects; ++nObject) {
        // Each entry is exactly 20 bytes: a ten-digit offset, the generation, n and CRLF.
        strPart.Format("%010lu 00000 n\r\n", static_cast<unsigned long>(m_Offsets[static_cast<size_t>(nObject)]));
        m_Output += strPart;
    }
    // After formatting, %%%% becomes the %%EOF that ends the file.
    strPart.Format("trailer\r\n<< /Size %d\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n%d\r\n%%%%EOF\r\n", nObjects + 1,
                   static_cast<int>(nXref));
    m_Output += strPart;
}

BOOL CPdfWriter::Save(const CString& strPath)
{
    // The library saves its own document; in own format Finish must have filled m_Output first.
    if (m_bLibraryMode)
        return SaveLibraryDocument(strPath);
    return AfxReplaceFileContents(strPath, m_Output);
}
