#pragma once

// The program's own PDF 1.4 writer for page documents: pages of lines, rectangles, texts in the
// two standard Helvetica fonts and pictures, written as plain objects with a cross-reference table,
// so that page documents become PDF files without any PDF library.

#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/mfc.h"

/// The font number of the plain Helvetica face in the resources.
inline constexpr int PDF_FONT_REGULAR = 0;
/// The font number of Helvetica-Bold in the resources.
inline constexpr int PDF_FONT_BOLD = 1;
/// The image index of a picture that could not be added.
inline constexpr int PDF_NO_IMAGE = -1;

/// Builds a PDF document page by page in points, y up from the page's bottom, then writes it.
class CPdfWriter {
public:
    CPdfWriter();

    /// Starts an empty document of pages nWidth x nHeight points, forgetting every page and
    /// picture of an earlier one; the first page is open.
    void NewDocument(int nWidth, int nHeight);
    /// Closes the open page and opens the next.
    void NewPage();

    /// Selects PDF_FONT_REGULAR or PDF_FONT_BOLD at a size in points for the next texts.
    void SetFont(int nFont, int nSize);
    /// The colour of texts and the colour that filled rectangles restore afterwards.
    void SetTextColor(COLORREF crColor);
    void SetLineColor(COLORREF crColor);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawBox(int nLeft, int nBottom, int nWidth, int nHeight);
    void FillBox(COLORREF crFill, int nLeft, int nBottom, int nWidth, int nHeight);
    /// One line of text (cp1252) with its baseline starting at x, y; "\", "(" and ")" are escaped.
    void DrawText(int x, int y, const CString& strText);

    /// Adds a picture file: a JPEG file as it is, any other picture file as its pixels, over white
    /// where it is transparent. The result is the picture's index, or PDF_NO_IMAGE after the user
    /// was told once per file that it could not be loaded.
    int AddImage(const CString& strPath);
    /// Draws an added picture stretched over the box.
    void DrawImage(int nImage, int nLeft, int nBottom, int nWidth, int nHeight);

    /// Closes the open page and writes the whole file into the output buffer.
    void Finish();
    /// Writes the finished output buffer to a file; the file is replaced only when every byte got
    /// there, so a failure leaves an existing file as it was. FALSE on failure.
    BOOL Save(const CString& strPath);
    /// The output buffer after Finish.
    const std::string& GetOutput() const { return m_Output; }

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
