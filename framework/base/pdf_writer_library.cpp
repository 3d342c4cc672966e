// The writer's members that only the PDF library's back end has a form for: its document's life,
// registered fonts, line styles, rounded boxes, links, QR codes, merged files and the outline.
// Own mode leaves each of them out, as its file format has none of them.

#include "framework/base/pdf_writer.h"

#include <string>

#include "framework/base/quick_pdf_api.h"
#include "framework/base/text_conversions.h"

namespace {

constexpr int kA4WidthPoints = 595;
constexpr int kA4HeightPoints = 842;
/// The library counts in points from the page's bottom-left corner.
constexpr int kUnitsPoints = 0;
constexpr int kOriginBottomLeft = 0;
constexpr int kCompressFonts = 1;
constexpr int kEmbedFont = 1;
constexpr int kLibraryOutline = 0;
constexpr int kNoOptions = 0;
constexpr int kTopLevelOutline = 0;
constexpr const char* kBoldSuffix = " [bold]";

/// A standard font of the library; its bold variant is the next number.
struct StandardFace {
    const char* pszFace; ///< the face a page document names, without regard to case
    const char* pszName; ///< the name it is registered under
    int nStandardFont;
};

constexpr StandardFace kStandardFaces[] = {
    {"helvetica", "Arial", 4},        {"arial", "Arial", 4},        {"times new roman", "TimesRoman", 8},
    {"courier new", "Courier", 0},    {"courier", "Courier", 0},
};

const StandardFace* FindStandardFace(const CString& strFace)
{
    for (const StandardFace& face : kStandardFaces) {
        if (strFace.CompareNoCase(face.pszFace) == 0)
            return &face;
    }
    return nullptr;
}

/// Dashes of a Windows pen style in points: on, then off; solid for every other style.
struct PenDashes {
    int nPenStyle;
    double dOn;
    double dOff;
};

constexpr PenDashes kPenDashes[] = {
    {PS_DASH, 6.0, 2.0},
    {PS_DOT, 1.0, 1.5},
    {PS_DASHDOT, 4.0, 2.0},
    {PS_DASHDOTDOT, 3.0, 1.5},
};

/// The library's UTF-16 path of a file named as the layer names it; bCreate for a file to write.
BOOL LibraryPath(const CString& strPath, BOOL bCreate, CStringW& strWide)
{
    std::string strFileSystemPath;
    if (!AfxGetFileSystemPath(strPath, bCreate, strFileSystemPath))
        return FALSE;
    strWide = Utf8ToWide(strFileSystemPath.c_str());
    return TRUE;
}

} // namespace

void CPdfWriter::StartLibraryDocument(int nWidth, int nHeight)
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    if (!api.IsPresent())
        return;
    m_nDocument = api.DPLNewDocument(api.m_nInstance);
    if (m_nDocument == 0)
        return;
    m_bLibraryMode = TRUE;
    if (nWidth == kA4WidthPoints && nHeight == kA4HeightPoints)
        api.DPLSetPageSize(api.m_nInstance, u"A4");
    else if (nWidth == kA4HeightPoints && nHeight == kA4WidthPoints)
        api.DPLSetPageSize(api.m_nInstance, u"A4 Landscape");
    else
        api.DPLSetPageDimensions(api.m_nInstance, nWidth, nHeight);
    api.DPLSetMeasurementUnits(api.m_nInstance, kUnitsPoints);
    api.DPLSetOrigin(api.m_nInstance, kOriginBottomLeft);
    RegisterFont(PDF_SANS_FACE, FALSE);
    RegisterFont(PDF_SANS_FACE, TRUE);
    api.DPLCompressFonts(api.m_nInstance, kCompressFonts);
}

void CPdfWriter::EndLibraryDocument()
{
    if (m_nDocument != 0) {
        // The library may have gone since; then the document went with it.
        QuickPdfApi& api = QuickPdfApi::Instance();
        if (api.IsPresent())
            api.DPLRemoveDocument(api.m_nInstance, m_nDocument);
    }
    m_nDocument = 0;
    m_bLibraryMode = FALSE;
    m_bPageDrawn = FALSE;
    m_bAfterMerge = FALSE;
    m_FontNames.RemoveAll();
    m_FontIds.clear();
    m_LibraryImagePaths.RemoveAll();
    m_LibraryImageIds.clear();
}

QuickPdfApi& CPdfWriter::Library()
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    // Other documents of the library (files read for the screen, merged files) may be selected.
    api.DPLSelectDocument(api.m_nInstance, m_nDocument);
    return api;
}

QuickPdfApi& CPdfWriter::DrawingLibrary()
{
    QuickPdfApi& api = Library();
    if (m_bAfterMerge)
        api.DPLNewPage(api.m_nInstance);
    m_bAfterMerge = FALSE;
    m_bPageDrawn = TRUE;
    return api;
}

CString CPdfWriter::RegisteredFontName(const CString& strFace, BOOL bBold)
{
    const StandardFace* pStandard = FindStandardFace(strFace);
    CString strName = pStandard != nullptr ? CString(pStandard->pszName) : strFace;
    if (bBold)
        strName += kBoldSuffix;
    return strName;
}

int CPdfWriter::FindFont(const CString& strName) const
{
    for (int i = 0; i < m_FontNames.GetSize(); ++i) {
        if (m_FontNames[i].CompareNoCase(strName) == 0)
            return m_FontIds[static_cast<size_t>(i)];
    }
    return 0;
}

void CPdfWriter::RegisterFont(const CString& strFace, BOOL bBold)
{
    const CString strName = RegisteredFontName(strFace, bBold);
    if (!m_bLibraryMode || FindFont(strName) != 0)
        return;
    QuickPdfApi& api = Library();
    const StandardFace* pStandard = FindStandardFace(strFace);
    // The library reads a bold request from the name's " [bold]".
    const int nFont = pStandard != nullptr
                          ? api.DPLAddStandardFont(api.m_nInstance, pStandard->nStandardFont + (bBold ? 1 : 0))
                          : api.DPLAddTrueTypeFont(api.m_nInstance, AnsiToWide(strName), kEmbedFont);
    if (nFont == 0)
        return;
    m_FontNames.Add(strName);
    m_FontIds.push_back(nFont);
}

void CPdfWriter::SetLineStyle(double dWidth, int nPenStyle)
{
    if (!m_bLibraryMode)
        return;
    double dOn = 0;
    double dOff = 0;
    for (const PenDashes& dashes : kPenDashes) {
        if (dashes.nPenStyle == nPenStyle) {
            dOn = dashes.dOn;
            dOff = dashes.dOff;
        }
    }
    QuickPdfApi& api = Library();
    api.DPLSetLineWidth(api.m_nInstance, dWidth);
    api.DPLSetLineDash(api.m_nInstance, dOn, dOff);
}

void CPdfWriter::DrawRoundedBox(int nLeft, int nBottom, int nWidth, int nHeight, int nRadius)
{
    if (!m_bLibraryMode) {
        DrawBox(nLeft, nBottom, nWidth, nHeight);
        return;
    }
    QuickPdfApi& api = DrawingLibrary();
    api.DPLDrawRoundedBox(api.m_nInstance, nLeft, nBottom + nHeight, nWidth, nHeight, nRadius, kLibraryOutline);
}

void CPdfWriter::DrawQRCode(int nLeft, int nBottom, int nSize, const CString& strText)
{
    if (!m_bLibraryMode)
        return;
    QuickPdfApi& api = DrawingLibrary();
    api.DPLDrawQRCode(api.m_nInstance, nLeft, nBottom + nSize, nSize, AnsiToWide(strText), kNoOptions, kNoOptions);
}

void CPdfWriter::AddWebLink(int nLeft, int nBottom, int nWidth, int nHeight, const CString& strUrl)
{
    if (!m_bLibraryMode)
        return;
    QuickPdfApi& api = DrawingLibrary();
    api.DPLAddLinkToWeb(api.m_nInstance, nLeft, nBottom + nHeight, nWidth, nHeight, AnsiToWide(strUrl), kNoOptions);
}

void CPdfWriter::AddPageLink(int nLeft, int nBottom, int nWidth, int nHeight, int nPage)
{
    if (!m_bLibraryMode)
        return;
    QuickPdfApi& api = DrawingLibrary();
    api.DPLAddLinkToPage(api.m_nInstance, nLeft, nBottom + nHeight, nWidth, nHeight, nPage + 1, m_nPageHeight,
                         kNoOptions);
}

BOOL CPdfWriter::MergePdfFile(const CString& strPath)
{
    CStringW strWide;
    if (!m_bLibraryMode || !LibraryPath(strPath, FALSE, strWide))
        return FALSE;
    QuickPdfApi& api = Library();
    const int nPagesBefore = api.DPLPageCount(api.m_nInstance);
    if (api.DPLLoadFromFile(api.m_nInstance, strWide, u"") == 0)
        return FALSE;
    const int nSource = api.DPLSelectedDocument(api.m_nInstance);
    api.DPLSelectDocument(api.m_nInstance, m_nDocument);
    const BOOL bMerged = api.DPLMergeDocument(api.m_nInstance, nSource) != 0;
    api.DPLRemoveDocument(api.m_nInstance, nSource);
    api.DPLSelectDocument(api.m_nInstance, m_nDocument);
    if (!bMerged)
        return FALSE;
    // Merged pages land after the open page; one with nothing on it (the first page of a
    // document that begins with the file) would be a blank page before them.
    if (!m_bPageDrawn && !m_bAfterMerge && nPagesBefore > 0)
        api.DPLDeletePages(api.m_nInstance, nPagesBefore, 1);
    m_bAfterMerge = TRUE;
    m_bPageDrawn = FALSE;
    return TRUE;
}

void CPdfWriter::AddOutline(const CString& strTitle, int nPage)
{
    if (!m_bLibraryMode)
        return;
    QuickPdfApi& api = Library();
    api.DPLNewOutline(api.m_nInstance, kTopLevelOutline, AnsiToWide(strTitle), nPage, m_nPageHeight);
}

int CPdfWriter::AddLibraryImage(const CString& strPath)
{
    for (int i = 0; i < m_LibraryImagePaths.GetSize(); ++i) {
        if (m_LibraryImagePaths[i] == strPath)
            return i;
    }
    CStringW strWide;
    QuickPdfApi& api = Library();
    // The library checks and decodes the file as the screen does; whatever fails is reported.
    const int nImage = LibraryPath(strPath, FALSE, strWide)
                           ? api.DPLAddImageFromFile(api.m_nInstance, strWide, kNoOptions)
                           : 0;
    if (nImage == 0) {
        ReportImage(strPath);
        return PDF_NO_IMAGE;
    }
    m_LibraryImagePaths.Add(strPath);
    m_LibraryImageIds.push_back(nImage);
    return m_LibraryImagePaths.GetSize() - 1;
}

BOOL CPdfWriter::SaveLibraryDocument(const CString& strPath)
{
    CStringW strWide;
    if (!LibraryPath(strPath, TRUE, strWide))
        return FALSE;
    return Library().SaveToFile(strWide);
}
