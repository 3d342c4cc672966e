#pragma once

// A device-independent description of printed pages: drawing elements in tenths of a millimetre
// on an A4 sheet (2100 x 2970), in drawing order, with page breaks dividing the pages. The same
// document is drawn scaled into any device context (a preview, a bitmap) and printed page by
// page. Pages of PDF files are drawn through the PDF library, which opens their file on demand.

#include "framework/base/page_image.h"
#include "framework/base/pdf_file.h"
#include "framework/base/string_id_list.h"
#include "framework/base/uni_array.h"
#include "platform/mfc/mfc.h"

class CDynaPdfWriter;
class CPdfWriter;

/// What a page element draws.
enum PageElementKind {
    PAGE_ELEMENT_NONE = 0, ///< fresh, not filled in; draws nothing
    PAGE_ELEMENT_LINE = 1, ///< from (left, top) to (right, bottom)
    PAGE_ELEMENT_FRAME = 2,
    PAGE_ELEMENT_FILLED_RECT = 3,
    PAGE_ELEMENT_OUTLINED_RECT = 4, ///< filled, with a black one-pixel outline
    PAGE_ELEMENT_TEXT = 5,
    PAGE_ELEMENT_PICTURE = 6,
    PAGE_ELEMENT_PAGE_BREAK = 7,
    PAGE_ELEMENT_PDF_PAGE = 8, ///< a page of a PDF file, with an optional caption
    PAGE_ELEMENT_ELLIPSE = 9,
    PAGE_ELEMENT_FILLED_ELLIPSE = 10,
    PAGE_ELEMENT_DOT_CODE = 11, ///< square modules from the module list
    PAGE_ELEMENT_PIE = 12,
    PAGE_ELEMENT_ROUND_RECT = 13,
};

/// Where an element appears.
enum PageOutputClass {
    PAGE_OUTPUT_EVERYWHERE = 0,
    PAGE_OUTPUT_PRINTER_ONLY = 1,
    PAGE_OUTPUT_SCREEN_AND_PDF = 2,
    PAGE_OUTPUT_SCREEN_AND_PRINTER = 3,
};

/// Text line styles of an element; every other value is plain.
inline constexpr int PAGE_TEXT_UNDERLINE = 1;
inline constexpr int PAGE_TEXT_STRIKE_OUT = 3;

/// The page link of a text that links nowhere.
inline constexpr int PAGE_LINK_NONE = -1;

/// The extent of an A4 sheet in tenths of a millimetre.
inline constexpr int PAGE_A4_WIDTH = 2100;
inline constexpr int PAGE_A4_HEIGHT = 2970;

/// Where FitToRect puts the page in a target of another aspect; right wins over centred
/// horizontally, bottom over centred vertically.
inline constexpr UINT PAGE_FIT_CENTER_HORZ = 1;
inline constexpr UINT PAGE_FIT_RIGHT = 2;
inline constexpr UINT PAGE_FIT_CENTER_VERT = 4;
inline constexpr UINT PAGE_FIT_BOTTOM = 8;
inline constexpr UINT PAGE_FIT_CENTER = PAGE_FIT_CENTER_HORZ | PAGE_FIT_CENTER_VERT;

/// An element colour that marks a guide: its outlines show light grey on screen, and it is never
/// printed.
inline constexpr COLORREF PAGE_GUIDE_COLOR = RGB(1, 1, 1);
/// The pen colour that guides are drawn with.
inline constexpr COLORREF PAGE_GUIDE_PEN_COLOR = RGB(0xE0, 0xE0, 0xE0);

/// One drawing element of a page document; its document owns it.
class PageElement {
public:
    PageElement() { Reset(); }

    /// Back to a fresh element: kind 0, empty rectangle and texts, black, face "Arial", 10
    /// points, plain, pen width 1, solid pen, SRCCOPY, drawn everywhere, no page link.
    void Reset();

    int m_nKind;
    /// Tenths of a millimetre; a line runs from (left, top) to (right, bottom).
    RECT m_Rect;
    /// End x, end y, start x, start y of a pie segment.
    int m_PiePoints[4];
    /// RGB(1, 1, 1) is the guide colour: its outlines show light grey on screen.
    COLORREF m_crColor;
    /// The text, or a PDF page's caption.
    CString m_strText;
    CString m_strFace;
    /// Points.
    int m_nSize;
    BOOL m_bBold;
    /// PAGE_TEXT_UNDERLINE, PAGE_TEXT_STRIKE_OUT or plain.
    int m_nLineStyle;
    /// Degrees, counter-clockwise.
    int m_nRotation;
    /// DrawText flags.
    UINT m_nFormat;
    /// Id of a picture of the same document.
    int m_nImageId;
    int m_nPenWidth;
    int m_nPenStyle;
    DWORD m_dwRop;
    CString m_strPdfFile;
    /// From 1.
    int m_nPdfPage;
    /// The page (from 0) a text links to in a PDF, PAGE_LINK_NONE for none.
    int m_nPageLink;
    /// A web link, read only by the PDF writers.
    CString m_strLink;
    /// A PageOutputClass.
    int m_nOutputClass;
    /// Modules per side, then the index of each dark module, row by row.
    Uni::ArrayT<int> m_ModuleList;
};

/// Pages as a list of elements that the document owns, with the defaults that the elements added
/// through it take (face, text colour, output class).
class CPageDocument {
public:
    /// An empty document with the defaults of Clear.
    CPageDocument();
    CPageDocument(const CPageDocument&) = delete;
    CPageDocument& operator=(const CPageDocument&) = delete;
    /// Deletes the elements and pictures and closes the attached PDF file.
    ~CPageDocument() = default;

    /// Deletes every element and picture, closes the attached PDF file and sets every field back
    /// to its default: A4 extent, scale 1, empty page rectangle, black text, line and frame
    /// colours, white page, flags off, line width 1, line style 0, face "Arial", output class 0,
    /// no bookmarks, no e-invoice attachment. The last PDF folder stays.
    void Clear();
    /// Appends a fresh element (PageElement::Reset) for the caller to fill.
    PageElement* AddElement();
    /// Appends a text element with every "\r" removed, in the document's face, text colour and
    /// current output class, without rotation or page link. nUnused is not read. Nothing is added,
    /// and the result is null, for an empty text.
    PageElement* AddText(const CString& strText, const RECT& rect, UINT nFormat, int nSize, BOOL bBold, int nUnused,
                         int nLineStyle);

    /// The id of the picture a file holds, 0 when the file does not exist. A path that resolves to
    /// a file already added gives that picture's id, whatever letter case names it; otherwise the
    /// file is loaded as a new picture, which stays empty, and draws nothing, when it cannot be
    /// decoded.
    int AddImage(const char* pszFileName);
    /// The picture with that id, else the empty default picture.
    PageImage* FindImage(int nId);

    /// The page breaks plus one.
    int PageCount() const;
    /// The index of the first element of a page (from 0): 0 for page 0 or less, else the index
    /// after that page's opening page break, or the element count when there are fewer breaks.
    /// A page break belongs to the page it ends.
    int FirstElementOfPage(int nPage) const;

    /// Sets the scale and the page rectangle so that the extent fills the target as far as its
    /// aspect allows; PAGE_FIT_* flags place it along the other axis (at the left or top without).
    void FitToRect(UINT nFlags, const RECT& target);
    /// Draws one element at the current scale and page rectangle. Pens are one tenth of a
    /// millimetre wide on screen and the element's own width in device pixels while printing. A
    /// page of a PDF file is fitted into the element's rectangle from its top-left corner, keeping
    /// page 1's aspect; its file stays open as the attached PDF until its last page is drawn, and
    /// nothing is drawn when it does not open, the page lies outside it or the library is absent.
    void RenderElement(CDC* pDC, const PageElement& element);
    /// Fits the page into the target rectangle and draws it there: the page colour framed in the
    /// frame colour, clipped to it, with the elements of page nPage (from 0) except those for the
    /// printer only. The DC's state is left as it was, and a PDF file that the page opened is
    /// closed. A page past the last draws empty. TRUE.
    BOOL DrawPage(CDC* pDC, int nPage, UINT nFitFlags, int left, int top, int right, int bottom);

    /// Prints the document after the print dialog, one printer page per page of the document,
    /// fitted centred on the whole sheet (or on nWidthMm x nHeightMm when they are given). The
    /// orientation is written into the application's printer defaults and stays for later
    /// dialogs. Guides, screen-only elements and pages outside a chosen range are skipped, and a
    /// page with nothing printable gives no printer page. TRUE when the job was spooled or there
    /// was nothing to print (the job is then cancelled); FALSE on cancel or failure, which leaves
    /// no job behind.
    BOOL Print(BOOL bLandscape, CWnd* pParent, int nWidthMm = 0, int nHeightMm = 0);
    /// Draws the first page into a printer page that the caller has opened, fitted as Print fits
    /// it: every element before the first page break except guides, screen-only ones included.
    /// The DC's mapping mode is restored afterwards. TRUE.
    BOOL DrawOnPrinter(CDC* pDC);

    // ---- PDF output through the PDF writer (page_document_pdf.cpp) ----
    /// Writes the whole document into a new document of the writer, one PDF page per page, A4
    /// upright or landscape, fitted so that one device unit is one point, and finishes it.
    /// Elements for the screen and PDF or everywhere are drawn. Every picture with a file is added
    /// to the writer and every text's face registered first. A PDF file's pages are merged whole
    /// at the element of its first page, its page breaks dropped; the bookmarks become the
    /// outline. The writer's own mode leaves out what its format has no form for.
    void RenderToPdfWriter(CPdfWriter* pWriter, BOOL bLandscape);
    /// Draws one element into the writer's open page at the current scale and page rectangle.
    void RenderElementToPdf(CPdfWriter* pWriter, const PageElement& element);

    // ---- PDF output through the e-invoice library (page_document_dyna_pdf.cpp) ----
    /// Writes the whole document into a new in-memory document of the writer as RenderToPdfWriter
    /// draws it, the pages of PDF files imported whole, with the bookmarks and, when the document
    /// names one, the invoice XML attached. FALSE when the library is absent, the invoice cannot
    /// be attached or a library error was answered with abort: nothing may then be written.
    BOOL RenderToDynaPdf(CDynaPdfWriter* pWriter, BOOL bLandscape);
    /// Draws one element into the writer's document at the current scale and page rectangle.
    void RenderElementToDynaPdf(CDynaPdfWriter* pWriter, const PageElement& element);

    // ---- Saving as a PDF file (page_document_save_as_pdf.cpp) ----
    /// Saves the document as a PDF file, A4 upright or landscape. A document that is nothing but
    /// the pages of one PDF file (and page breaks) is that file, copied whole; one that names an
    /// invoice XML is written by the e-invoice library; any other by the program's own writer. With bAsk, or without a name, the save dialog proposes
    /// pszFile first; its cancel gives FALSE. After a save the target's folder becomes
    /// m_strLastPdfFolder. FALSE when nothing was saved; an existing target then stays as it was.
    /// nUnused is not read.
    BOOL SaveAsPdf(BOOL bLandscape, LPCSTR pszFile, BOOL bAsk, int nUnused);

    COLORREF m_crFrame;
    COLORREF m_crPage;
    /// Returned by FindImage for an unknown id; always empty.
    PageImage m_DefaultImage { 0 };
    Uni::BasicClassArrayT<PageElement> m_Elements;
    Uni::BasicClassArrayT<PageImage> m_Images;
    /// What the page shows, in tenths of a millimetre.
    RECT m_rcExtent;
    /// Device units per tenth of a millimetre.
    double m_dScale;
    /// Where the extent lands in device units.
    RECT m_rcPage;
    /// Taken by AddText.
    COLORREF m_crText;
    /// Copied by callers into lines and frames, as are the line width and style.
    COLORREF m_crLine;
    /// Texts are cut at their rectangles in PDF output.
    BOOL m_bCutTexts;
    /// The print dialog offers a page range.
    BOOL m_bPageRange;
    int m_nLineWidth;
    int m_nLineStyle;
    /// Set while drawing to a printer.
    BOOL m_bPrinting;
    /// Taken by AddText.
    CString m_strFace;
    /// A PageOutputClass, taken by AddText.
    int m_nOutputClass;
    /// The PDF file whose pages PDF-page elements show, opened when one needs it.
    CPdfFile m_AttachedPdf;
    /// The invoice XML that a PDF of the document carries, empty for none, and its
    /// DynaPdfInvoiceProfile.
    CString m_strInvoiceFile;
    int m_nInvoiceProfile;
    /// Bookmark titles with their pages, for the PDF writers.
    StringIdList m_Bookmarks;
    /// The folder of the last PDF file saved, with its final separator; Clear keeps it, as it is
    /// the user's place rather than part of the pages.
    CString m_strLastPdfFolder;

private:
    /// Where a rectangle in tenths of a millimetre lands in device units at the current scale and
    /// page rectangle; every output rounds alike, so that screen, paper and PDF agree to the unit.
    RECT DeviceRectOf(const RECT& r) const;
    /// A page of a PDF file with its caption (RenderElement).
    void RenderPdfPage(CDC* pDC, const PageElement& element, const RECT& device);
    /// MM_TEXT, the DC marked as printing, and the page fitted centred on the whole sheet (or on
    /// nWidthMm x nHeightMm when given), measured from the first printable pixel.
    void FitToPrinter(CDC* pDC, int nWidthMm, int nHeightMm);
};

/// The width of a character in thousandths of an em in the built-in table: Helvetica-Bold in the
/// standard encoding for codes 32 to 122, 500 for every other code.
int BuiltInCharWidth(unsigned char ch);

/// The width of a character in thousandths of an em in the standard encoding of Helvetica, or of
/// Helvetica-Bold when bBold is set, for codes 32 to 122; 500 for every other code.
int HelveticaCharWidth(unsigned char ch, BOOL bBold);

/// The height in tenths of a millimetre of a block of text lines (split at line feeds, carriage
/// returns dropped) at a size in points, by the built-in Helvetica-Bold widths; sets pBox->right
/// to pBox->left plus the widest line and leaves its other edges alone.
int MeasureTextBlock(const char* pszText, RECT* pBox, int nPointSize);

/// Width and height in tenths of a millimetre of one line of text in a face and size (points) on
/// the screen; the built-in widths when no screen DC can be had. Returns pOut.
SIZE* MeasureText(SIZE* pOut, const CString& strFace, int nPointSize, BOOL bBold, const char* pszText);
