#pragma once

// A whole PDF file as one vertical strip of pages in an owner-drawn button, scrolled with the
// vertical scroll bar or the mouse wheel. Every page is as wide as the control allows (at most the
// maximum page width) and takes one slot of the same height, the pitch, scaled from the first
// page's size. Pages are rendered into bitmaps when their slot first shows, and the bitmaps are
// kept while the layout stays: those of the visible slots and at most a few others, so that a long
// file does not hold every page's pixels. A file that does not open, or a PDF library that is
// absent, leaves the strip white and printing does nothing; no message is shown.

#include <memory>
#include <vector>

#include "framework/base/pdf_file.h"
#include "platform/mfc/mfc.h"

class CPdfViewer2 : public CButton {
    DECLARE_DYNAMIC(CPdfViewer2)

public:
    /// Sizes in pixels of a strip laid out for a client area.
    struct Layout {
        int nPageWidthPixels;
        /// Height of one page slot; 0 when there is nothing to show.
        int nPagePitch;
        /// The largest scroll position, 0 when the strip fits.
        int nScrollRange;
        /// The scroll position, lowered into 0 .. range.
        int nScrollPos;
    };

    /// The layout of nPageCount pages whose first page is sizePage points, in a client area of
    /// sizeClient pixels: pages as wide as nMaxPageWidth when that is above 0 and narrower than the
    /// client, else as wide as the client. Without pages, or with a page of no width, the pitch and
    /// range are 0.
    static Layout ComputeLayout(int nPageCount, CSize sizePage, int nMaxPageWidth, CSize sizeClient, int nScrollPos);

    CPdfViewer2();
    ~CPdfViewer2() override;

    /// Shows the file from the top: forgets the pages shown so far, lays out again at the next
    /// draw and loads the file. FALSE when it did not load (the strip then stays white).
    BOOL SetFile(const char* pszPath);
    /// Prints the file through the print dialog, with this control as the dialog's parent.
    /// Nothing happens when the file does not open.
    void PrintFile();
    /// Moves to a scroll position, clamped to 0 .. the range of the last layout, and redraws.
    /// FALSE and nothing changes when the clamped position is the current one.
    BOOL ScrollTo(int nPos);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// The height of one page slot in pixels, from the last layout; page p (from 1) starts at
    /// (p - 1) times this.
    int GetPagePitch() const { return m_nPagePitch; }
    int GetPageWidthPixels() const { return m_nPageWidthPixels; }
    int GetPageCount() const { return m_nPageCount; }
    int GetScrollRange() const { return m_nScrollRange; }
    /// How many page bitmaps are kept now.
    int GetCachedPageCount() const { return static_cast<int>(m_Cache.size()); }
    /// The loaded document, for its outline.
    CPdfFile& GetPdfFile() { return m_PdfFile; }

    /// Pixels from the top of the strip. A position set before the first draw is kept as far as
    /// the layout allows, so a page can restore where the user was.
    int m_nScrollPos = 0;
    /// Pixels; 0 or less lets pages fill the client width.
    int m_nMaxPageWidth;
    /// Each slot ends with a line along its last row instead of a frame around the page.
    BOOL m_bSeparatorMode = FALSE;
    COLORREF m_crFrame;

protected:
    /// One rendered page slot.
    struct CachedPage {
        /// From 0.
        int nPage;
        std::unique_ptr<CBitmap> bitmap;
    };

    /// Frees the bitmaps, then takes the page count and size from the document and the pixel
    /// sizes from the client area, and sets the scroll bar when its maximum changed.
    void RecalcLayout();
    /// The cached bitmap of a page, rendered now when there is none; nullptr when no bitmap can be
    /// made for it.
    CBitmap* SlotBitmap(CDC* pCompatibleWith, int nPage);
    /// Renders page nPage (from 0) with its frame or separator and its label into a new bitmap of
    /// one slot.
    std::unique_ptr<CBitmap> RenderSlot(CDC* pCompatibleWith, int nPage);
    /// Keeps the bitmaps of the pages nFirst .. nLast and at most the bound of others, dropping
    /// those farthest from that range first.
    void TrimCache(int nFirst, int nLast);
    void FreeCache();
    /// The position a thumb message asks for.
    int ThumbPosition(UINT nPos);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CachedPage> m_Cache;
    /// The first page's size in points.
    CSize m_sizePage {0, 0};
    int m_nPageWidthPixels = 0;
    int m_nPagePitch = 0;
    int m_nPageCount = 0;
    int m_nScrollRange = 0;
    BOOL m_bLayoutNeeded = TRUE;
    CString m_strPath;
    CPdfFile m_PdfFile;
};
