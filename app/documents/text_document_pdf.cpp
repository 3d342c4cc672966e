// CTextDocument's PDF export: the pages drawn on canvases of the PDF library, the outline
// markers as bookmarks.

#include "app/documents/text_document.h"

#include "app/documents/outline_table.h"
#include "app/documents/render_page_sink.h"
#include "app/settings/stammdaten.h"
#include "framework/base/file_dialogs.h"
#include "framework/base/quick_pdf_api.h"
#include "framework/base/text_conversions.h"

namespace {

constexpr const char* kPdfFilter = "PDF-Document (*.pdf)|*.pdf||";
constexpr const char* kPdfExtension = "pdf";
constexpr const char* kDefaultPdfName = "document.pdf";
/// A canvas is one A4 page in tenths of a millimetre, the units of page documents.
constexpr int kCanvasWidth = 2100;
constexpr int kCanvasHeight = 2970;
/// Canvas units to points, and the canvas option that keeps text as text.
constexpr double kCanvasScale = 254.02201524132093;
constexpr int kCanvasOptions = 2;
constexpr COLORREF kPdfFrameColour = RGB(255, 255, 255);
constexpr int kMeasurementUnits = 0;
constexpr int kOrigin = 0;

/// After each page: A4, the default units and the origin at the bottom left.
void SetPageDefaults(QuickPdfApi& pdf)
{
    pdf.DPLSetPageSize(pdf.m_nInstance, u"A4");
    pdf.DPLSetMeasurementUnits(pdf.m_nInstance, kMeasurementUnits);
    pdf.DPLSetOrigin(pdf.m_nInstance, kOrigin);
}

/// Hands out one canvas per page and turns each drawn canvas into the next page of the selected
/// document. The first canvas is made before the rendering starts, since the layout takes its
/// extents from it.
class CCanvasPageSink final : public CRenderPageSink {
public:
    CCanvasPageSink(QuickPdfApi& pdf, HDC hFirstCanvas)
        : m_pdf(pdf)
        , m_hNext(hFirstCanvas)
    {
        m_firstDC.Attach(hFirstCanvas);
    }
    CCanvasPageSink(const CCanvasPageSink&) = delete;
    CCanvasPageSink& operator=(const CCanvasPageSink&) = delete;
    ~CCanvasPageSink()
    {
        m_firstDC.Detach();
        m_pageDC.Detach();
    }

    CDC* FirstDC() { return &m_firstDC; }

    CDC* BeginPage(int /*nPage*/) override
    {
        HDC hCanvas = m_hNext != nullptr
            ? m_hNext
            : static_cast<HDC>(m_pdf.DPLGetCanvasDC(m_pdf.m_nInstance, kCanvasWidth, kCanvasHeight));
        m_hNext = nullptr;
        if (hCanvas == nullptr)
            return nullptr;
        if (hCanvas == m_firstDC.GetSafeHdc())
            return &m_firstDC;
        m_pageDC.Detach();
        m_pageDC.Attach(hCanvas);
        return &m_pageDC;
    }

    BOOL EndPage(int /*nPage*/) override
    {
        if (m_pdf.DPLNewPageFromCanvasDC(m_pdf.m_nInstance, kCanvasScale, kCanvasOptions) == 0)
            return FALSE;
        SetPageDefaults(m_pdf);
        return TRUE;
    }

private:
    QuickPdfApi& m_pdf;
    /// The canvas the next page takes before a new one is asked for.
    HDC m_hNext;
    CDC m_firstDC;
    CDC m_pageDC;
};

} // namespace

BOOL CTextDocument::ExportPdf(const char* pszPath, BOOL bAsk, CString* pstrFailedFile)
{
    if (pstrFailedFile != nullptr)
        pstrFailedFile->Empty();
    CString strPath = pszPath != nullptr ? pszPath : "";
    if (strPath.IsEmpty() || bAsk) {
        if (strPath.IsEmpty())
            strPath = kDefaultPdfName;
        CString strFileName;
        if (!SelectSaveFile(kPdfFilter, kPdfExtension, strPath, strFileName))
            return FALSE;
    }

    const int nPages = CountPages();
    QuickPdfApi& pdf = QuickPdfApi::Instance();
    if (!pdf.IsPresent())
        return FALSE;
    const int nInstance = pdf.m_nInstance;
    const int nQuality = CStammdaten().GetPdfJpgQuality();

    if (nPages > 1) {
        const int nDocument = pdf.DPLNewDocument(nInstance);
        pdf.DPLSelectDocument(nInstance, nDocument);
        pdf.DPLSetJPEGQuality(nInstance, nQuality);
        auto* hFirst = static_cast<HDC>(pdf.DPLGetCanvasDC(nInstance, kCanvasWidth, kCanvasHeight));
        BOOL bRendered = FALSE;
        if (hFirst != nullptr) {
            // One layout pass draws every page, each on a canvas of its own.
            CCanvasPageSink sink(pdf, hFirst);
            bRendered = RenderPages(sink, sink.FirstDC(), kPdfFrameColour, 0, 0, kCanvasWidth, kCanvasHeight) > 0;
        }
        if (!bRendered) {
            pdf.DPLRemoveDocument(nInstance, nDocument);
            return FALSE;
        }
        // The new document started with an empty page.
        if (pdf.DPLPageCount(nInstance) > nPages)
            pdf.DPLDeletePages(nInstance, 1, 1);
    } else {
        auto* hCanvas = static_cast<HDC>(pdf.DPLGetCanvasDC(nInstance, kCanvasWidth, kCanvasHeight));
        if (hCanvas == nullptr)
            return FALSE;
        CDC canvas;
        canvas.Attach(hCanvas);
        RenderPages(&canvas, 0, 0, TRUE, kPdfFrameColour, 0, 0, kCanvasWidth, kCanvasHeight);
        canvas.Detach();
        if (pdf.DPLLoadFromCanvasDC(nInstance, kCanvasScale, kCanvasOptions) == 0)
            return FALSE;
        SetPageDefaults(pdf);
    }

    const OutlineTable& outline = GetOutlineTable();
    if (outline.GetCount() > 0) {
        // Each bookmark points at the top of its page.
        const double dPosition = pdf.DPLPageHeight(nInstance) - 1.0;
        for (int i = 0; i < outline.GetCount(); ++i) {
            // A marker whose text never landed on a page would point nowhere.
            if (outline.m_pages[i] == OutlineTable::OutlineNotPlaced)
                continue;
            pdf.DPLNewOutline(nInstance, 0, AnsiToWide(CStringA(outline.m_texts[i])), int(outline.m_pages[i]),
                              dPosition);
        }
    }

    const int nDocument = pdf.DPLSelectedDocument(nInstance);
    const BOOL bSaved = pdf.SaveToFile(AnsiToWide(CStringA(strPath)));
    // Removing the document must not take the save's reason away from the caller's report.
    const DWORD dwSaveError = GetLastError();
    pdf.DPLRemoveDocument(nInstance, nDocument);
    if (!bSaved && pstrFailedFile != nullptr) {
        *pstrFailedFile = strPath;
        SetLastError(dwSaveError);
    }
    return bSaved;
}
