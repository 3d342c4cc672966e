#include "framework/ui/pdf_viewer2.h"

#include <algorithm>

#include "framework/base/pdf_direct_file.h"
#include "framework/base/ui_language.h"
#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/dc_state_saver.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"

namespace {

constexpr int kDefaultMaxPageWidth = 800;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLabelColor = RGB(0x50, 0x50, 0x50);
/// Tenths of a point.
constexpr int kLabelPointSize = 90;
/// The label's box: its top, and its distance from the slot's right edge.
constexpr int kLabelTop = 10;
constexpr int kLabelRightMargin = 10;
/// The frame's rectangle starts this far below the slot's top and ends this far above its bottom,
/// so neighbouring pages stand apart.
constexpr int kFrameTop = 4;
constexpr int kFrameBottomGap = 8;
constexpr int kLineStep = 10;
constexpr int kPageStep = 30;
/// A wheel delta divided by this gives the pixels to scroll: 24 per notch, up for a forward turn.
constexpr int kWheelDivisor = 5;
/// Page bitmaps kept beyond the visible ones. At the manual's page width one page takes several
/// megabytes, so a long file must not keep them all.
constexpr int kCachedOffViewPages = 16;
constexpr int kPointsPerInch = 72;

} // namespace

IMPLEMENT_DYNAMIC(CPdfViewer2, CButton)

BEGIN_MESSAGE_MAP(CPdfViewer2, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPdfViewer2::Layout CPdfViewer2::ComputeLayout(int nPageCount, CSize sizePage, int nMaxPageWidth, CSize sizeClient,
                                               int nScrollPos)
{
    Layout layout {};
    layout.nPageWidthPixels = nMaxPageWidth > 0 && nMaxPageWidth < sizeClient.cx ? nMaxPageWidth : sizeClient.cx;
    // A file that did not open has a page of no size: nothing to scale by.
    if (nPageCount > 0 && sizePage.cx > 0 && sizePage.cy > 0 && layout.nPageWidthPixels > 0)
        layout.nPagePitch = static_cast<int>(sizePage.cy / (static_cast<double>(sizePage.cx) / layout.nPageWidthPixels));
    const int nStripHeight = layout.nPagePitch * nPageCount;
    layout.nScrollRange = nStripHeight > sizeClient.cy ? nStripHeight - sizeClient.cy : 0;
    layout.nScrollPos = std::clamp(nScrollPos, 0, layout.nScrollRange);
    return layout;
}

CPdfViewer2::CPdfViewer2() : m_nMaxPageWidth(kDefaultMaxPageWidth), m_crFrame(ThemeColors[THEME_COLOR_DIALOG_LINE]) {}

CPdfViewer2::~CPdfViewer2() = default;

BOOL CPdfViewer2::SetFile(const char* pszPath)
{
    m_strPath = pszPath;
    m_nPageCount = 0;
    m_nScrollPos = 0;
    m_nScrollRange = 0;
    m_bLayoutNeeded = TRUE;
    return m_PdfFile.Open(pszPath);
}

void CPdfViewer2::PrintFile()
{
    CPdfDirectFile file; // closed when it goes
    if (file.Open(m_strPath))
        file.Print(this);
}

void CPdfViewer2::FreeCache()
{
    m_Cache.clear();
}

void CPdfViewer2::RecalcLayout()
{
    FreeCache();
    m_bLayoutNeeded = FALSE;
    m_nPageCount = m_PdfFile.IsOpen() ? m_PdfFile.PageCount() : 0;
    m_sizePage = m_PdfFile.PageSize();
    CRect rcClient;
    GetClientRect(&rcClient);
    const Layout layout = ComputeLayout(m_nPageCount, m_sizePage, m_nMaxPageWidth, rcClient.Size(), m_nScrollPos);
    m_nPageWidthPixels = layout.nPageWidthPixels;
    m_nPagePitch = layout.nPagePitch;
    m_nScrollRange = layout.nScrollRange;
    m_nScrollPos = layout.nScrollPos;

    SCROLLINFO current {};
    current.cbSize = sizeof current;
    current.fMask = SIF_RANGE;
    GetScrollInfo(SB_VERT, &current, SIF_RANGE);
    if (current.nMax == m_nScrollRange)
        return;
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = m_nScrollRange;
    info.nPage = 1;
    info.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

std::unique_ptr<CBitmap> CPdfViewer2::RenderSlot(CDC* pCompatibleWith, int nPage)
{
    const int cx = m_nPageWidthPixels;
    const int cy = m_nPagePitch;
    auto bitmap = std::make_unique<CBitmap>();
    CDC dc;
    if (!bitmap->CreateCompatibleBitmap(pCompatibleWith, cx, cy) || !dc.CreateCompatibleDC(pCompatibleWith))
        return nullptr;
    CPen pen(PS_SOLID, 1, m_crFrame);
    CXFont font;
    font.CreateUiFont(kLabelPointSize, GetDialogFontName());
    CString strLabel;
    FormatResourceString(strLabel, IDS_PDF_STRIP_PAGE_LABEL, nPage + 1);

    CDCStateSaver state(&dc); // selects the bitmap out again before it is handed over
    dc.SelectObject(bitmap.get());
    dc.FillSolidRect(0, 0, cx, cy, kWhite);
    if (m_PdfFile.IsOpen())
        m_PdfFile.RenderPage(&dc, nPage + 1, cx * kPointsPerInch / m_sizePage.cx);

    dc.SelectObject(&pen);
    if (m_bSeparatorMode) {
        dc.MoveTo(0, cy - 1);
        dc.LineTo(cx, cy - 1);
    } else {
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(0, kFrameTop, cx, cy - kFrameBottomGap);
    }

    dc.SelectObject(&font);
    dc.SetTextColor(kLabelColor);
    dc.SetBkMode(TRANSPARENT);
    CRect rcLabel(0, kLabelTop, cx - kLabelRightMargin, cy);
    dc.DrawText(strLabel, &rcLabel, DT_RIGHT | DT_SINGLELINE);
    return bitmap;
}

CBitmap* CPdfViewer2::SlotBitmap(CDC* pCompatibleWith, int nPage)
{
    for (CachedPage& cached : m_Cache)
        if (cached.nPage == nPage)
            return cached.bitmap.get();
    std::unique_ptr<CBitmap> bitmap = RenderSlot(pCompatibleWith, nPage);
    if (!bitmap)
        return nullptr;
    m_Cache.push_back({nPage, std::move(bitmap)});
    return m_Cache.back().bitmap.get();
}

void CPdfViewer2::TrimCache(int nFirst, int nLast)
{
    const auto distance = [nFirst, nLast](const CachedPage& cached) {
        return cached.nPage < nFirst ? nFirst - cached.nPage : std::max(0, cached.nPage - nLast);
    };
    const size_t nBound = static_cast<size_t>(std::max(0, nLast - nFirst + 1) + kCachedOffViewPages);
    while (m_Cache.size() > nBound) {
        const auto farthest = std::max_element(m_Cache.begin(), m_Cache.end(),
                                               [&](const CachedPage& a, const CachedPage& b) {
                                                   return distance(a) < distance(b);
                                               });
        m_Cache.erase(farthest);
    }
}

void CPdfViewer2::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (m_bLayoutNeeded)
        RecalcLayout();
    CRect rcClient;
    GetClientRect(&rcClient);
    CBitmapDC memory(pDC, rcClient.Width(), rcClient.Height());
    memory.FillSolidRect(&rcClient, kWhite);

    CDC source;
    if (m_nPagePitch > 0 && source.CreateCompatibleDC(pDC)) {
        const int x = rcClient.left + (rcClient.Width() - m_nPageWidthPixels) / 2;
        // The first slot that reaches into the client area; the loop stops at the first one below.
        const int nFirst = m_nScrollPos / m_nPagePitch;
        int nLast = nFirst - 1;
        for (int nPage = nFirst; nPage < m_nPageCount; ++nPage) {
            const int y = nPage * m_nPagePitch - m_nScrollPos;
            if (y >= rcClient.Height())
                break;
            nLast = nPage;
            CBitmap* pBitmap = SlotBitmap(pDC, nPage);
            if (pBitmap == nullptr)
                continue;
            CDCStateSaver state(&source);
            source.SelectObject(pBitmap);
            memory.BitBlt(x, y, m_nPageWidthPixels, m_nPagePitch, &source, 0, 0, SRCCOPY);
        }
        TrimCache(nFirst, nLast);
    }
    memory.Draw(pDC, 0, 0);
}

BOOL CPdfViewer2::ScrollTo(int nPos)
{
    const int nNew = std::clamp(nPos, 0, m_nScrollRange);
    if (nNew == m_nScrollPos)
        return FALSE;
    m_nScrollPos = nNew;
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    Invalidate();
    UpdateWindow();
    return TRUE;
}

int CPdfViewer2::ThumbPosition(UINT nPos)
{
    // The message carries only the low 16 bits, and a long file scrolls much further. While the
    // bar's thumb is dragged, its tracking position holds all of them.
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    if (GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS) && static_cast<UINT>(info.nTrackPos & 0xFFFF) == nPos)
        return info.nTrackPos;
    return static_cast<int>(nPos);
}

BOOL CPdfViewer2::OnEraseBkgnd(CDC*)
{
    // DrawItem covers every pixel through its memory bitmap; erasing first would flicker.
    return TRUE;
}

void CPdfViewer2::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    m_bLayoutNeeded = TRUE;
}

void CPdfViewer2::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    switch (nSBCode) {
    case SB_LINEUP:
        ScrollTo(m_nScrollPos - kLineStep);
        break;
    case SB_LINEDOWN:
        ScrollTo(m_nScrollPos + kLineStep);
        break;
    case SB_PAGEUP:
        ScrollTo(m_nScrollPos - kPageStep);
        break;
    case SB_PAGEDOWN:
        ScrollTo(m_nScrollPos + kPageStep);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        ScrollTo(ThumbPosition(nPos));
        break;
    default:
        CButton::OnVScroll(nSBCode, nPos, pScrollBar);
        break;
    }
}

BOOL CPdfViewer2::OnMouseWheel(UINT, short zDelta, CPoint)
{
    ScrollTo(m_nScrollPos - zDelta / kWheelDivisor);
    return TRUE;
}

void CPdfViewer2::OnDestroy()
{
    m_PdfFile.Close();
    FreeCache();
    CButton::OnDestroy();
}
