#pragma once

// The PDF writer for page documents, with two back ends chosen at the start of every document.
// While the PDF library is present (QuickPdfApi), every call draws through it: texts in their own
// faces with embedded fonts, line widths and dashes, rounded boxes, links, QR codes, outlines and
// the pages of other PDF files. Without it the writer makes a PDF 1.4 file itself (own mode):
// lines, rectangles, texts in the two standard Helvetica fonts and pictures, written as plain
// objects with a cross-reference table; what own mode has no form for is left out there.

#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/mfc.h"

class QuickPdfApi;

/// The font number of the plain Helvetica face in the resources.
inline constexpr int PDF_FONT_REGULAR = 0;
/// The font number of Helvetica-Bold in the resources.
inline constexpr int PDF_FONT_BOLD = 1;
/// The sans face that own mode writes as Helvetica, and the library's first registered font.
inline constexpr const char* PDF_SANS_FACE = "Arial";
/// The image index of a picture that could not be added.
inline constexpr int PDF_NO_IMAGE = -1;

/// Builds a PDF document page by page in points, y up from the page's bottom, then writes it.
/// Boxes are given by their left and bottom edges, width and height.
class CPdfWriter {
public:
    CPdfWriter();
    /// A document the library still holds for this writer is removed from it.
    ~CPdfWriter();
    CPdfWriter(const CPdfWriter&) = delete;
    CPdfWriter& operator=(const CPdfWriter&) = delete;

    /// Starts an empty document of pages nWidth x nHeight points, forgetting every page, picture
    /// and font of an earlier one; the first page is open. Library mode when the library is
    /// present and gives a new document, own mode otherwise.
    void NewDocument(int nWidth, int nHeight);
    /// Closes the open page and opens the next.
    void NewPage();

    /// Makes a face (its bold variant with bBold) known for texts, once per name: the sans,
    /// serif and mono faces of the Windows world as the library's standard fonts, any other face
    /// as an embedded font. Own mode writes every face as Helvetica and needs nothing.
    void RegisterFont(const CString& strFace, BOOL bBold);
    /// The face for the next texts, registered first when it is not yet, at a size in points;
    /// own mode takes Helvetica or Helvetica-Bold and has no underline.
    void SetFont(const CString& strFace, BOOL bBold, int nSize, BOOL bUnderline);
    /// Selects PDF_FONT_REGULAR or PDF_FONT_BOLD, the sans face, at a size in points.
    void SetFont(int nFont, int nSize);
    /// The advance width of a line in the font set last, in thousandths of a point: the
    /// library's measure of its face, or Helvetica's metrics in own mode.
    long TextWidth(const CString& strLine);
    /// The colour of texts and the colour that filled rectangles restore afterwards.
    void SetTextColor(COLORREF crColor);
    void SetLineColor(COLORREF crColor);
    /// The width of lines and outlines in points and their dashes by a Windows pen style; own
    /// mode draws every line solid at its viewer's default width.
    void SetLineStyle(double dWidth, int nPenStyle);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawBox(int nLeft, int nBottom, int nWidth, int nHeight);
    /// An outline with rounded corners of a radius in points; own mode draws it square.
    void DrawRoundedBox(int nLeft, int nBottom, int nWidth, int nHeight, int nRadius);
    void FillBox(COLORREF crFill, int nLeft, int nBottom, int nWidth, int nHeight);
    /// One line of text (cp1252) with its baseline starting at x, y; "\", "(" and ")" are escaped
    /// in own mode.
    void DrawText(int x, int y, const CString& strText);
    /// A QR code of a text in black, nSize points square; own mode draws nothing.
    void DrawQRCode(int nLeft, int nBottom, int nSize, const CString& strText);
    /// A box that opens a web address; own mode has no links.
    void AddWebLink(int nLeft, int nBottom, int nWidth, int nHeight, const CString& strUrl);
    /// A box that goes to the top of a page counted from 0; the library leaves a link to a page
    /// the saved file does not have out of it. Own mode has no links.
    void AddPageLink(int nLeft, int nBottom, int nWidth, int nHeight, int nPage);
    /// Appends every page of a PDF file after the pages so far. The open page is closed first,
    /// and dropped when nothing was drawn on it; the next drawing opens a new page. FALSE, and
    /// nothing appended, for a file the library cannot read, and always in own mode.
    BOOL MergePdfFile(const CString& strPath);
    /// A top-level outline item going to the top of a page counted from 1; own mode writes no
    /// outline.
    void AddOutline(const CString& strTitle, int nPage);

    /// Adds a picture file: a JPEG file as it is, any other picture file as its pixels, over white
    /// where it is transparent. The result is the picture's index, or PDF_NO_IMAGE after the user
    /// was told once per file that it could not be loaded.
    int AddImage(const CString& strPath);
    /// Draws an added picture stretched over the box.
    void DrawImage(int nImage, int nLeft, int nBottom, int nWidth, int nHeight);

    /// Closes the open page and, in own mode, writes the whole file into the output buffer.
    void Finish();
    /// Writes the finished document to a file; the file is replaced only when every byte got
    /// there, so a failure leaves an existing file as it was. FALSE on failure, with the reason as
    /// the thread's last error in library mode. The document stays, so it can be saved again.
    BOOL Save(const CString& strPath);
    /// The output buffer after Finish in own mode; empty in library mode.
    const std::string& GetOutput() const { return m_Output; }
    /// The document is drawn through the PDF library.
    BOOL IsLibraryMode() const { return m_bLibraryMode; }

    /// Content streams are ASCII85-encoded; plain when FALSE.
    BOOL m_bAscii85;
    /// Texts are cut at their rectangles by the page document.
    BOOL m_bFitTexts;
    int m_nPageWidth;
    int m_nPageHeight;

private:
    struct Image {
        CString strPath;
        std::string data;
        int nWidth;
        int nHeight;
        const char* pszColorSpace;
        const char* pszFilter;
        BOOL bInvertedCmyk;
    };

    /// Appends an object's start and records its offset.
    void BeginObject(int nObject);
    /// Library mode with a new library document, when the library is present and gives one.
    void StartLibraryDocument(int nWidth, int nHeight);
    /// Removes the library's document, if any, and forgets its fonts and pictures.
    void EndLibraryDocument();
    int AddLibraryImage(const CString& strPath);
    BOOL SaveLibraryDocument(const CString& strPath);
    /// The name a face is registered under: the standard fonts' own names, " [bold]" appended
    /// for the bold variant.
    static CString RegisteredFontName(const CString& strFace, BOOL bBold);
    /// The library with this writer's document selected, a page open for drawing (a new one
    /// after merged pages) and that page marked as drawn on.
    QuickPdfApi& DrawingLibrary();
    /// The library with this writer's document selected.
    QuickPdfApi& Library();
    /// The library font of a registered name, without regard to case; 0 when there is none.
    int FindFont(const CString& strName) const;
    /// Tells the user once per file that a picture could not be loaded.
    void ReportImage(const CString& strPath);

    BOOL m_bLibraryMode;
    /// The library's document of this writer, 0 when it holds none.
    int m_nDocument;
    /// Something was drawn on the library's open page.
    BOOL m_bPageDrawn;
    /// The last pages are merged ones and no page is open.
    BOOL m_bAfterMerge;
    /// Registered font names (" [bold]" at the end of bold ones) with the library's font ids.
    CStringArray m_FontNames;
    std::vector<int> m_FontIds;
    /// Pictures added in library mode with their library ids.
    CStringArray m_LibraryImagePaths;
    std::vector<int> m_LibraryImageIds;

    std::string m_Page;
    std::vector<std::string> m_Pages;
    std::vector<Image> m_Images;
    /// Files already reported as unloadable, so that each is reported once.
    CStringArray m_FailedImages;
    int m_nFont;
    int m_nFontSize;
    COLORREF m_crText;
    std::string m_Output;
    std::vector<size_t> m_Offsets;
};

/// The PDF picture facts of JPEG bytes: TRUE when they start with a JPEG start-of-image marker
/// and the first frame header is baseline, extended or progressive, with its size, component
/// count and whether an Adobe marker came before it (such CMYK data is stored inverted).
BOOL ReadJpegFrame(std::string_view bytes, int* pWidth, int* pHeight, int* pComponents, BOOL* pAdobe);

/// Encodes bytes in ASCII85 with "z" for four zero bytes and the end marker "~>".
std::string EncodeAscii85(std::string_view bytes);
