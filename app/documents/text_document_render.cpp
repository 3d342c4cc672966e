// CTextDocument's output: the letter laid out on its stationery for previews, page counts and
// printing.

#include "app/documents/text_document.h"

#include <algorithm>

#include "app/documents/placeholder_table.h"
#include "app/documents/print_document.h"
#include "app/documents/render_page_sink.h"
#include "app/settings/stammdaten.h"
#include "app/stationery/papier.h"
#include "framework/base/page_document.h"
#include "framework/base/printer_defaults.h"

namespace {

constexpr int kPageHeightMm = 297;
/// The text band between the top and bottom margins never gets narrower than this.
constexpr int kMinBandMm = 20;
constexpr int kLastPaperSlot = 7;
/// The frame of preview pages and printed pages.
constexpr COLORREF kPageFrameColour = RGB(190, 190, 190);
/// CountPages lays the letter out on a bitmap of the page's size in millimetres.
constexpr int kCountWidth = 210;
constexpr int kCountHeight = 297;

/// The stationery of a document's slot, null for none; a slot above the last counts as the first.
CPapier* PaperOfSlot(int nSlot)
{
    if (nSlot < 0)
        return nullptr;
    return GetPapier(nSlot > kLastPaperSlot ? 0 : nSlot);
}

/// Margins are user data: they are made non-negative and the band between top and bottom at
/// least kMinBandMm high, by taking from the bottom margin first, then from the top.
RECT ClampBand(RECT rcMargins)
{
    rcMargins.top = std::max<LONG>(0, rcMargins.top);
    rcMargins.bottom = std::max<LONG>(0, rcMargins.bottom);
    if (kPageHeightMm - rcMargins.top - rcMargins.bottom < kMinBandMm)
        rcMargins.bottom = std::max<LONG>(0, kPageHeightMm - kMinBandMm - rcMargins.top);
    if (kPageHeightMm - rcMargins.top - rcMargins.bottom < kMinBandMm)
        rcMargins.top = kPageHeightMm - kMinBandMm - rcMargins.bottom;
    return rcMargins;
}

/// Pairs SaveDC with RestoreDC for one scope; a null DC is left alone.
class SavedDcScope {
public:
    explicit SavedDcScope(CDC* pDC)
        : m_pDC(pDC)
        , m_nSaved(pDC != nullptr ? pDC->SaveDC() : 0)
    {
    }
    SavedDcScope(const SavedDcScope&) = delete;
    SavedDcScope& operator=(const SavedDcScope&) = delete;
    ~SavedDcScope()
    {
        if (m_pDC != nullptr)
            m_pDC->RestoreDC(m_nSaved);
    }

private:
    CDC* m_pDC;
    int m_nSaved;
};

} // namespace

int CTextDocument::RenderPages(CDC* pDC, int nFromPage, int nToPage, BOOL bScaled, COLORREF crFrame, int left, int top,
                               int right, int bottom)
{
    return RenderPagesTo(pDC, nullptr, nFromPage, nToPage, bScaled, crFrame, left, top, right, bottom);
}

int CTextDocument::RenderPages(CRenderPageSink& sink, CDC* pFirstPageDC, COLORREF crFrame, int left, int top, int right,
                               int bottom)
{
    return RenderPagesTo(pFirstPageDC, &sink, 0, -1, TRUE, crFrame, left, top, right, bottom);
}

int CTextDocument::RenderPagesTo(CDC* pDC, CRenderPageSink* pSink, int nFromPage, int nToPage, BOOL bScaled,
                                 COLORREF crFrame, int left, int top, int right, int bottom)
{
    const RECT rcDefRand = CStammdaten().GetDefRand();
    CWnd* pMainWnd = AfxGetMainWnd();
    CPrintDocument layout;
    if (pDC == nullptr || pMainWnd == nullptr || !layout.Create(pMainWnd))
        return 0;
    CPapier* pPaper = PaperOfSlot(m_data.m_papier);
    const HDC hPrinter = pDC->GetSafeHdc();

    int nPages = 0;
    bool bDrewPage = false;
    const int nLines = std::max(1, int(m_mergeLines.GetSize()));
    for (int k = 0; k < nLines; ++k) {
        PlaceholderTable table;
        table.Build(m_mergeLines, k);
        if (!layout.MergeAndLoad(&m_body, &table))
            return 0;
        // Each canvas of a sink is its own DC, handed back page by page; only a caller's own DC
        // gets its state back.
        SavedDcScope saved(pSink == nullptr ? pDC : nullptr);
        layout.BeginLayout(pDC, bScaled, left, top, right, bottom);
        // The chosen pages apply to each letter of a serial letter.
        if (!bScaled)
            RestartPageCount(hPrinter);
        BOOL bMore = TRUE;
        for (int i = 0; bMore; ++i) {
            const bool bDraw = nFromPage >= 0 && i >= nFromPage && (nToPage < 0 || i <= nToPage);
            RECT rcMargins = rcDefRand;
            if (pPaper != nullptr)
                rcMargins = i == 0 ? pPaper->m_rand : pPaper->m_rand2;
            rcMargins = ClampBand(rcMargins);

            CPageDocument page;
            if (pPaper != nullptr)
                pPaper->DrawOnPage(&page, i + 1);
            CDC* pPageDC = pDC;
            if (bDraw && bScaled) {
                if (pSink != nullptr && (pPageDC = pSink->BeginPage(i)) == nullptr)
                    return 0;
                page.m_crFrame = crFrame;
                bDrewPage = true;
                page.DrawPage(pPageDC, 0, PAGE_FIT_CENTER, left, top, right, bottom);
            } else if (bDraw) {
                if (StartPage(hPrinter) <= 0)
                    return 0;
                page.DrawOnPrinter(pDC);
            }
            bMore = layout.FormatPage(pPageDC, bDraw, -top, rcMargins.left, rcMargins.top, rcMargins.right,
                                      rcMargins.bottom);
            if (bDraw && !bScaled && ::EndPage(hPrinter) <= 0)
                return 0;
            if (bDraw && pSink != nullptr && !pSink->EndPage(i))
                return 0;
            nPages = i + 1;
        }
        layout.FormatRange(nullptr, FALSE);
        if (bScaled)
            break;
    }
    layout.DestroyWindow();

    if (bScaled && !bDrewPage) {
        // A page past the end shows that page's letterhead alone.
        CPageDocument page;
        page.m_crFrame = crFrame;
        if (pPaper != nullptr)
            pPaper->DrawOnPage(&page, nFromPage + 1);
        CDC* pPageDC = pSink != nullptr ? pSink->BeginPage(std::max(0, nFromPage)) : pDC;
        if (pPageDC == nullptr)
            return 0;
        page.DrawPage(pPageDC, 0, PAGE_FIT_CENTER, left, top, right, bottom);
        if (pSink != nullptr && !pSink->EndPage(std::max(0, nFromPage)))
            return 0;
    }
    return nPages;
}

int CTextDocument::CountPages()
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || pMainWnd->GetSafeHwnd() == nullptr)
        return 0;
    CClientDC screen(pMainWnd);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, kCountWidth, kCountHeight))
        return 0;
    CBitmap* pOld = memory.SelectObject(&bitmap);
    const int nPages = RenderPages(&memory, -1, -1, TRUE, kPageFrameColour, 0, 0, kCountWidth, kCountHeight);
    memory.SelectObject(pOld);
    return nPages;
}

BOOL CTextDocument::Print(CWnd* pParent)
{
    const int nPages = CountPages();
    CPrintDialog dialog(FALSE, PRINT_FLAGS_WITH_RANGE, pParent);
    SetDefaultPrinterOrientation(FALSE);
    CDC dc;
    if (!RunPrintDialog(dialog, nPages, dc))
        return FALSE;
    // Pages count from 0 here, from 1 in the dialog.
    int nFrom = 0;
    int nTo = nPages - 1;
    if (dialog.PrintRange()) {
        nFrom = dialog.GetFromPage() - 1;
        nTo = dialog.GetToPage() - 1;
    }
    dc.m_bPrinting = TRUE;
    if (!StartPrintDoc(dc))
        return FALSE;
    const int nRendered = RenderPages(&dc, nFrom, nTo, FALSE, kPageFrameColour, -dc.GetDeviceCaps(PHYSICALOFFSETX),
                                      -dc.GetDeviceCaps(PHYSICALOFFSETY), dc.GetDeviceCaps(PHYSICALWIDTH),
                                      dc.GetDeviceCaps(PHYSICALHEIGHT));
    if (nRendered == 0) {
        // A half letter is never sent.
        AbortDoc(dc.GetSafeHdc());
        dc.DeleteDC();
        return FALSE;
    }
    const BOOL bEnded = EndDoc(dc.GetSafeHdc()) > 0;
    dc.DeleteDC();
    return bEnded;
}
