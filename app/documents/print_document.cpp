/*
 * Lays out a merged letter page by page in a rich-edit control created without WS_VISIBLE, for
 * printing or for a scaled preview. The calls go in order: Create once, MergeAndLoad to replace
 * placeholders and stream the RTF in, BeginLayout to pick device or scaled coordinates and reset
 * the counters, then FormatPage repeatedly until it returns FALSE. Each FormatPage measures one
 * page from m_nextChar, records the outline titles that land on it, and draws it when asked.
 */
#include "app/documents/print_document.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/documents/fit_page_rect.h"
#include "app/documents/outline_table.h"
#include "app/documents/placeholder_merge.h"
#include "app/documents/placeholder_table.h"
#include "app/documents/re_ole_callback.h"
#include "app/documents/rtf_bracket_text.h"
#include "resources/resource.h"

namespace {

/// The option set that the program's rich-edit controls share; the control keeps bits it does not
/// act on.
constexpr DWORD kControlOptions = 0x109101;
/// Merged letters up to this many characters; the control's stream-in never cuts a longer one.
constexpr LONG kTextLimit = 0x80000;
constexpr double kMmPerInch = 25.4;
constexpr int kTwipsPerInch = 1440;
constexpr int kPageWidthMm = 210;
constexpr int kPageHeightMm = 297;

/// The rest of a text handed to EM_STREAMIN piece by piece.
struct StreamSource {
    const char* pNext;
    LONG nLeft;
};

// EM_STREAMIN calls this repeatedly, and each call copies at most cb bytes. Once nLeft reaches 0,
// *pcb becomes 0, which ends the stream. Returning 0 reports no error.
DWORD ReadStreamSource(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    auto* pSource = reinterpret_cast<StreamSource*>(dwCookie);
    const LONG nCopy = std::min(cb, pSource->nLeft);
    std::copy_n(pSource->pNext, nCopy, pbBuff);
    pSource->pNext += nCopy;
    pSource->nLeft -= nCopy;
    *pcb = nCopy;
    return 0;
}

/// Pairs SaveDC with RestoreDC for one scope.
class SavedDc {
public:
    // RestoreDC with the saved index undoes the mapping mode, extents, origin and clip region that
    // FormatPage sets, on every path out of its scope.
    explicit SavedDc(CDC* pDC)
        : m_pDC(pDC)
        , m_nSaved(pDC->SaveDC())
    {
    }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;
    ~SavedDc() { m_pDC->RestoreDC(m_nSaved); }

private:
    CDC* m_pDC;
    int m_nSaved;
};

} // namespace

BOOL CPrintDocument::Create(CWnd* pParent)
{
    // The control is a child window, so it cannot be created without a live parent.
    if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr)
        return FALSE;
    // Loads the rich-edit library that the control's window class needs before CreateEx uses it.
    AfxInitRichEdit2();
    const RECT rc {0, 0, kPageWidthMm, kPageHeightMm};
    if (!CRichEditCtrl::CreateEx(WS_EX_TRANSPARENT, WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE, rc,
                                 pParent, IDC_PRINT_DOCUMENT))
        return FALSE;
    SetOptions(ECOOP_SET, kControlOptions);
    m_pOleCallback = new REOLECallback;
    SetOLECallback(m_pOleCallback);
    LimitText(kTextLimit);
    return TRUE;
}

BOOL CPrintDocument::MergeAndLoad(CMemFile* pRtf, const PlaceholderTable* pTable)
{
    OutlineTable& outline = GetOutlineTable();
    // The table is emptied before every merge, including an empty one, so titles from an earlier
    // letter never carry over.
    outline.RemoveAll();
    const ULONGLONG nLength = pRtf != nullptr ? pRtf->GetLength() : 0;
    if (nLength == 0) {
        SetWindowText("");
        return TRUE;
    }
    std::vector<char> bytes(static_cast<size_t>(nLength));
    // The caller's file position is saved and restored around the read from the start.
    const ULONGLONG nPosition = pRtf->GetPosition();
    pRtf->SeekToBegin();
    const UINT nRead = pRtf->Read(bytes.data(), UINT(nLength));
    pRtf->Seek(LONGLONG(nPosition), CFile::begin);

    const PlaceholderTable noPlaceholders;
    const CString strMerged
        = MergePlaceholders(bytes.data(), int(nRead), pTable != nullptr ? *pTable : noPlaceholders, outline);
    // source points into strMerged, which outlives the StreamIn call that reads it.
    StreamSource source {strMerged, strMerged.GetLength()};
    EDITSTREAM stream {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = ReadStreamSource;
    // Without SFF_SELECTION, this replaces the whole content. The result of StreamIn is not
    // checked.
    StreamIn(SF_RTF, stream);
    return TRUE;
}

BOOL CPrintDocument::BeginLayout(CDC* pDC, BOOL bScaled, int left, int top, int right, int bottom)
{
    if (bScaled) {
        m_pageRect = FitPageRect(left, top, right, bottom);
        m_viewportOrg = {m_pageRect.left - left, m_pageRect.top - top};
        m_viewportExt = {m_pageRect.right - m_pageRect.left, m_pageRect.bottom - m_pageRect.top};
        // This is the page's size in device pixels at the DC's resolution. For example, at 96 dpi
        // 210 mm gives 793 and 297 mm gives 1122, and the viewport extent squeezes that onto the
        // fitted rectangle.
        m_windowExt = {int(pDC->GetDeviceCaps(LOGPIXELSX) * double(kPageWidthMm) / kMmPerInch),
                       int(pDC->GetDeviceCaps(LOGPIXELSY) * double(kPageHeightMm) / kMmPerInch)};
        m_scaled = TRUE;
    } else {
        m_pageRect = {0, 0, PageWidthTwips, PageHeightTwips};
        m_scaled = FALSE;
    }
    // A null range frees the control's cached formatting, so measuring restarts from a clean
    // state.
    FormatRange(nullptr, FALSE);
    m_nextChar = 0;
    m_textLength = GetTextLengthEx(GTL_DEFAULT, CP_ACP);
    // Starts at 1 so that titles found during the first FormatPage are placed on page 1.
    m_page = 1;
    return TRUE;
}

BOOL CPrintDocument::FormatPage(CDC* pDC, BOOL bDraw, int yShift, int /*leftMm*/, int topMm, int /*rightMm*/,
                                int bottomMm)
{
    {
        SavedDc saved(pDC);
        pDC->m_bPrinting = TRUE;

        // Printers report their unprintable edges; the band is measured from the paper's edge.
        const int nHorzRes = pDC->GetDeviceCaps(HORZRES);
        const int nVertRes = pDC->GetDeviceCaps(VERTRES);
        // Display DCs report a physical size of 0. In that case the printable size is used, so the
        // right and bottom gaps become just the negative offsets.
        int nPhysW = pDC->GetDeviceCaps(PHYSICALWIDTH);
        int nPhysH = pDC->GetDeviceCaps(PHYSICALHEIGHT);
        if (nPhysW == 0)
            nPhysW = nHorzRes;
        if (nPhysH == 0)
            nPhysH = nVertRes;
        const int nOffX = pDC->GetDeviceCaps(PHYSICALOFFSETX);
        const int nOffY = pDC->GetDeviceCaps(PHYSICALOFFSETY);
        const int nRightGap = nPhysW - nHorzRes - nOffX;
        const int nBottomGap = nPhysH - nVertRes - nOffY;
        const int nDpiX = std::max(1, pDC->GetDeviceCaps(LOGPIXELSX));
        const int nDpiY = std::max(1, pDC->GetDeviceCaps(LOGPIXELSY));

        // The margin is converted to device pixels, the unprintable offset is subtracted, and the
        // result goes back to twips. For example, 20 mm at 600 dpi gives 472, minus an offset of
        // 100 leaves 372, and 372 × 1440 / 600 gives 892 twips.
        const int nTopTw = std::max(0, int(topMm * nDpiY / kMmPerInch) - nOffY) * kTwipsPerInch / nDpiY;
        const int nBottomTw = std::max(0, int(bottomMm * nDpiY / kMmPerInch) - nBottomGap) * kTwipsPerInch / nDpiY;
        const int nOffXTw = nOffX * kTwipsPerInch / nDpiX;
        const int nRightGapTw = nRightGap * kTwipsPerInch / nDpiX;

        FORMATRANGE range {};
        range.hdc = pDC->GetSafeHdc();
        range.hdcTarget = pDC->GetSafeHdc();
        // The left edge lies at minus the offset, so x = 0 falls on the paper's edge. The left and
        // right millimetre arguments play no part here.
        range.rc = {-nOffXTw, nTopTw, PageWidthTwips - nRightGapTw - nOffXTw, PageHeightTwips - nBottomTw};
        range.rcPage = {0, 0, PageWidthTwips, PageHeightTwips};
        // The range runs from the first character not yet placed to the end of the text.
        range.chrg = {m_nextChar, -1};

        CRgn clip;
        if (m_scaled) {
            // The window extent is the page in pixels and the viewport is the fitted rectangle, so
            // the whole page maps into m_pageRect. yShift moves it up.
            pDC->SetMapMode(MM_ANISOTROPIC);
            pDC->SetBkMode(TRANSPARENT);
            pDC->SetViewportExt(m_viewportExt);
            pDC->SetWindowExt(m_windowExt);
            pDC->SetViewportOrg(m_viewportOrg.x, m_viewportOrg.y - yShift);
            // The clip region sits one unit inside m_pageRect, which keeps drawing within the
            // page.
            clip.CreateRectRgn(m_pageRect.left + 1, m_pageRect.top + 1, m_pageRect.right - 1, m_pageRect.bottom - 1);
            pDC->SelectClipRgn(&clip);
        }

        // Measured only: the lines are drawn once, by the display band below.
        const int nFirst = m_nextChar;
        // With FALSE, FormatRange only measures. It returns the first character that did not fit,
        // which starts the next page.
        m_nextChar = FormatRange(&range, FALSE);
        // Outline titles are only looked for when the merge recorded markers.
        if (GetOutlineTable().GetCount() > 0)
            PlaceOutlineEntries(nFirst, m_nextChar);
        if (bDraw)
            DisplayBand(&m_pageRect);
    }
    // The page counts up even when nothing is drawn, so m_page follows the measured pages.
    ++m_page;
    // TRUE while text remains. A negative result from FormatRange or reaching the text length ends
    // the layout.
    return m_nextChar >= 0 && m_nextChar < m_textLength;
}

void CPrintDocument::PlaceOutlineEntries(int nFirst, int nEnd)
{
    CString strPageText;
    GetTextRange(nFirst, nEnd, strPageText);
    OutlineTable& outline = GetOutlineTable();
    for (int i = 0; i < outline.GetCount(); ++i) {
        // Placed entries are skipped, so each title keeps the first page it appears on.
        if (outline.m_pages[i] != OutlineTable::OutlineNotPlaced)
            continue;
        const CString strUnescaped = UnescapeRtfHex(outline.m_texts[i]);
        // The stored title comes from RTF bytes and may still hold escapes, so both it and its
        // unescaped form are searched for in the page's plain text.
        if (strPageText.Find(outline.m_texts[i]) < 0 && strPageText.Find(strUnescaped) < 0)
            continue;
        CString strTitle = strUnescaped;
        // Trailing blanks go. For example, "[+++Intro+++]" merged to "Intro   ", and that is
        // stored here as "Intro".
        strTitle.TrimRight();
        outline.m_texts[i] = strTitle;
        outline.m_pages[i] = DWORD(m_page);
    }
}
