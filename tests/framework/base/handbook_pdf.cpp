/*
 * Implements Conversion. The constructor makes a hidden rich-edit control, Read streams an RTF
 * file into it, LayoutAndDraw fills a new document of the PDF library page by page, and Save
 * writes and removes that document, so the calls must come in that order. Each page is a fresh
 * canvas from the library: the letterhead is drawn on it first, then the control's next band of
 * text. m_Pages records the characters each page took, and Text reads them back. Each step's
 * elapsed time goes into m_Timing.
 */
#include "tests/framework/base/handbook_pdf.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "framework/base/page_document.h"
#include "framework/base/quick_pdf_api.h"
#include "framework/base/text_conversions.h"

namespace handbook_pdf {

namespace {

/// A4 in the canvas's units (tenths of a millimetre) and in twips, and the scale that makes a
/// canvas of that size an A4 page.
constexpr int kCanvasWidth = 2100;
constexpr int kCanvasHeight = 2970;
// At 1440 twips per inch, 210 mm is 11905.5 twips and 297 mm is 16837.8, rounded to 11906 and
// 16838.
constexpr LONG kPaperWidth = 11906;
constexpr LONG kPaperHeight = 16838;
constexpr double kA4Scale = 254.02201524132093;
/// The text band below the letterhead and above the bank line, in twips.
constexpr RECT kTextBand {1417, 3402, kPaperWidth - 1134, 15591};

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// EDITSTREAM callback: the cookie is the string stream that Read passes. Each call copies up to
// nWanted bytes, and a count of 0 at the stream's end tells the control the input is over.
// Returning 0 reports no error.
DWORD ReadString(DWORD_PTR cookie, LPBYTE buffer, LONG nWanted, LONG* pnRead)
{
    auto* pStream = reinterpret_cast<std::istringstream*>(cookie);
    pStream->read(reinterpret_cast<char*>(buffer), nWanted);
    *pnRead = static_cast<LONG>(pStream->gcount());
    return 0;
}

void DrawLetterhead(CDC* pDC, const std::string& strLogoPath)
{
    // A new page document per page, as the letter export builds one; the picture cache makes the
    // logo's file a single decode.
    CPageDocument doc;
    doc.m_crFrame = RGB(255, 255, 255);
    PageElement* pLogo = doc.AddElement();
    pLogo->m_nKind = PAGE_ELEMENT_PICTURE;
    pLogo->m_Rect = RECT {1500, 100, 1900, 400};
    pLogo->m_nImageId = doc.AddImage(strLogoPath.c_str());
    doc.AddText(kSenderLine, RECT {250, 460, 1900, 530}, DT_LEFT | DT_SINGLELINE, 8, FALSE, 0, 0);
    PageElement* pRule = doc.AddElement();
    pRule->m_nKind = PAGE_ELEMENT_LINE;
    pRule->m_Rect = RECT {250, 550, 1900, 550};
    doc.AddText(kBankLine, RECT {250, 2800, 1900, 2870}, DT_CENTER | DT_SINGLELINE, 8, FALSE, 0, 0);
    // Drawn across the full 2100 x 2970 canvas, so the rectangles above, in tenths of a
    // millimetre, land at their A4 positions.
    doc.DrawPage(pDC, 0, PAGE_FIT_CENTER, 0, 0, kCanvasWidth, kCanvasHeight);
}

} // namespace

Conversion::Conversion()
{
    AfxInitRichEdit2();
    // WS_POPUP without WS_VISIBLE keeps the window hidden; the RichEdit20A class exists only after
    // AfxInitRichEdit2.
    m_hEdit = CreateWindowExA(0, "RichEdit20A", "", WS_POPUP | ES_MULTILINE, 0, 0, 600, 800, nullptr, nullptr,
                              nullptr, nullptr);
    // Raises the control's default text limit to the largest LONG, so a long document is not cut
    // off while streaming in.
    SendMessageA(m_hEdit, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
}

Conversion::~Conversion()
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    // A document is still open here when Save never ran or LayoutAndDraw stopped early.
    if (m_nDocument != 0 && api.IsPresent())
        api.DPLRemoveDocument(api.m_nInstance, m_nDocument);
    if (m_hEdit != nullptr) {
        // EM_FORMATRANGE with a null range frees the format data the control cached while laying
        // out.
        SendMessageA(m_hEdit, EM_FORMATRANGE, FALSE, 0);
        DestroyWindow(m_hEdit);
    }
}

bool Conversion::Read(const std::string& strRtfPath)
{
    const Clock::time_point start = Clock::now();
    std::ifstream file(strRtfPath, std::ios::binary);
    std::ostringstream bytes;
    // The whole file is read into memory first, so the callback works on a string stream.
    bytes << file.rdbuf();
    std::istringstream stream(bytes.str());
    EDITSTREAM in {reinterpret_cast<DWORD_PTR>(&stream), 0, ReadString};
    const LRESULT nRead = SendMessageA(m_hEdit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&in));
    m_Timing.read = Milliseconds(start);
    return file.good() && nRead > 0 && in.dwError == 0;
}

bool Conversion::LayoutAndDraw(const std::string& strLogoPath)
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    if (!api.IsPresent())
        return false;
    // The handle is kept for Save and for the destructor.
    m_nDocument = api.DPLNewDocument(api.m_nInstance);
    // Character positions count a paragraph end as one, as the layout's positions do.
    GETTEXTLENGTHEX length {GTL_PRECISE | GTL_NUMCHARS, CP_ACP};
    // The character count ends the page loop; with GTL_PRECISE a paragraph end counts as one
    // character.
    const LONG nLength = static_cast<LONG>(SendMessageA(m_hEdit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
    m_Pages.clear();
    FORMATRANGE range {};
    range.rc = kTextBand;
    range.rcPage = RECT {0, 0, kPaperWidth, kPaperHeight};
    // cpMax -1 means "to the end"; each EM_FORMATRANGE returns the first character that did not
    // fit, which becomes the next page's cpMin.
    range.chrg = CHARRANGE {0, -1};
    do {
        Clock::time_point start = Clock::now();
        HDC hCanvas = static_cast<HDC>(api.DPLGetCanvasDC(api.m_nInstance, kCanvasWidth, kCanvasHeight));
        if (hCanvas == nullptr)
            return false;
        CDC* pDC = CDC::FromHandle(hCanvas);
        DrawLetterhead(pDC, strLogoPath);
        m_Timing.drawing += Milliseconds(start);

        start = Clock::now();
        // Measuring and drawing use the same canvas, so line breaks match what is drawn.
        range.hdc = range.hdcTarget = hCanvas;
        const LONG nFirst = range.chrg.cpMin;
        // wParam FALSE only measures; EM_DISPLAYBAND below does the drawing.
        const LONG nNext = static_cast<LONG>(SendMessageA(m_hEdit, EM_FORMATRANGE, FALSE, reinterpret_cast<LPARAM>(&range)));
        m_Timing.layout += Milliseconds(start);
        // A page that placed no character would loop forever, so that case fails instead.
        if (nNext <= nFirst)
            return false;

        start = Clock::now();
        // A copy of the text band, handed to EM_DISPLAYBAND.
        RECT band = range.rc;
        SendMessageA(m_hEdit, EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(&band));
        // Turns the drawn canvas into a page of the document; 0 means failure.
        if (api.DPLNewPageFromCanvasDC(api.m_nInstance, kA4Scale, 0) == 0)
            return false;
        m_Timing.drawing += Milliseconds(start);
        // Pages chain as [first, end): a page {0, 2345} is followed by one starting at 2345.
        m_Pages.push_back(CHARRANGE {nFirst, nNext});
        range.chrg.cpMin = nNext;
    } while (range.chrg.cpMin < nLength);
    SendMessageA(m_hEdit, EM_FORMATRANGE, FALSE, 0);
    return true;
}

bool Conversion::Save(const std::string& strPdfPath)
{
    const Clock::time_point start = Clock::now();
    QuickPdfApi& api = QuickPdfApi::Instance();
    if (!api.IsPresent() || m_nDocument == 0)
        return false;
    api.DPLSelectDocument(api.m_nInstance, m_nDocument);
    // The new document's empty first page goes; the drawn pages stay.
    api.DPLDeletePages(api.m_nInstance, 1, 1);
    // The library takes a wide path, so the ANSI path is converted.
    const bool bSaved = api.DPLSaveToFile(api.m_nInstance, AnsiToWide(strPdfPath.c_str())) != 0;
    api.DPLRemoveDocument(api.m_nInstance, m_nDocument);
    // Cleared so that the destructor does not remove the document a second time.
    m_nDocument = 0;
    m_Timing.save = Milliseconds(start);
    return bSaved;
}

std::string Conversion::Text(const CHARRANGE& range) const
{
    // One extra byte for the terminating null EM_GETTEXTRANGE writes; the string is then cut to
    // the count copied. For example, {10, 15} gives a 6-byte buffer and 5 characters.
    std::string text(static_cast<size_t>(range.cpMax - range.cpMin) + 1, '\0');
    TEXTRANGEA request {range, text.data()};
    const LRESULT nCopied = SendMessageA(m_hEdit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&request));
    text.resize(static_cast<size_t>(nCopied));
    return text;
}

} // namespace handbook_pdf
