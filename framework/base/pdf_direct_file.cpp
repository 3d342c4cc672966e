/*
 * Reads pages straight from a file through the library's direct-access handle instead of loading a
 * whole document. Open gets the handle, the page functions turn a page number into the library's
 * page reference and ask for its size or drawing, and Print runs the print dialog, then draws each
 * chosen page onto the printer DC at a resolution that makes it fill the printable width.
 */
#include "framework/base/pdf_direct_file.h"

#include <algorithm>
#include <string>

#include "framework/base/printer_defaults.h"
#include "framework/base/quick_pdf_api.h"
#include "framework/base/text_conversions.h"

CPdfDirectFile::~CPdfDirectFile()
{
    Close();
}

BOOL CPdfDirectFile::Open(const char* pszPath)
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    // The library's absence is checked before the open handle, so Open fails then even while a
    // handle is open.
    if (!api.IsPresent())
        return FALSE;
    if (m_nHandle > 0)
        return TRUE;
    std::string strFileSystemPath;
    if (pszPath == nullptr || !AfxGetFileSystemPath(pszPath, FALSE, strFileSystemPath))
        return FALSE;
    m_nHandle = api.DPLDAOpenFile(api.m_nInstance, Utf8ToWide(strFileSystemPath.c_str()), u"");
    // A negative handle from the library means failure; it becomes 0 so that every m_nHandle > 0
    // check sees no file.
    if (m_nHandle < 0)
        m_nHandle = 0;
    return m_nHandle > 0;
}

void CPdfDirectFile::Close()
{
    // The handle is dropped even when the library has gone, so the object never passes a stale
    // handle to it later.
    if (m_nHandle > 0) {
        QuickPdfApi& api = QuickPdfApi::Instance();
        if (api.IsPresent())
            api.DPLDACloseFile(api.m_nInstance, m_nHandle);
    }
    m_nHandle = 0;
}

int CPdfDirectFile::PageCount()
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    if (m_nHandle <= 0 || !api.IsPresent())
        return 0;
    return api.DPLDAGetPageCount(api.m_nInstance, m_nHandle);
}

CSize CPdfDirectFile::PageSize(int nPage)
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    if (m_nHandle <= 0 || !api.IsPresent())
        return CSize(0, 0);
    // The page number becomes the library's page reference, which the width, height and render
    // calls take.
    const int nReference = api.DPLDAFindPage(api.m_nInstance, m_nHandle, nPage);
    return CSize(static_cast<int>(api.DPLDAGetPageWidth(api.m_nInstance, m_nHandle, nReference)),
                 static_cast<int>(api.DPLDAGetPageHeight(api.m_nInstance, m_nHandle, nReference)));
}

BOOL CPdfDirectFile::RenderPage(CDC* pDC, int nPage, int nDpi)
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    if (pDC == nullptr || m_nHandle <= 0 || !api.IsPresent())
        return FALSE;
    const int nReference = api.DPLDAFindPage(api.m_nInstance, m_nHandle, nPage);
    // 1 from the library means the page was drawn.
    return api.DPLDARenderPageToDC(api.m_nInstance, m_nHandle, nReference, nDpi, pDC->GetSafeHdc()) == 1;
}

namespace {

constexpr int kPointsPerInch = 72;

} // namespace

BOOL CPdfDirectFile::Print(CWnd* pParent)
{
    const int nPages = PageCount();
    if (nPages <= 0)
        return FALSE;
    // A one-page file gets a dialog without a page range.
    CPrintDialog dialog(FALSE, nPages == 1 ? PRINT_FLAGS_WITHOUT_RANGE : PRINT_FLAGS_WITH_RANGE, pParent);
    SetDefaultPrinterOrientation(FALSE);
    CDC dc;
    // The page count goes to the dialog only when a range can be chosen, 0 otherwise.
    if (!RunPrintDialog(dialog, nPages > 1 ? nPages : 0, dc))
        return FALSE;
    dc.m_bPrinting = TRUE;
    // MM_TEXT makes logical units device pixels, the units the resolution below is computed in.
    dc.SetMapMode(MM_TEXT);
    if (!StartPrintDoc(dc))
        return FALSE;

    const int nPrintableWidth = dc.GetDeviceCaps(HORZRES);
    int nFirst = 1;
    int nLast = nPages;
    // The chosen range is clamped to the file: from 0 to 9 on a 5-page file prints pages 1 to 5; a
    // from-page after the to-page prints nothing.
    if (nPages > 1 && dialog.PrintRange()) {
        nFirst = std::max(dialog.GetFromPage(), 1);
        nLast = std::min(dialog.GetToPage(), nPages);
    }
    for (int nPage = nFirst; nPage <= nLast; ++nPage) {
        if (StartPage(dc.GetSafeHdc()) <= 0) {
            // No half job: what was spooled so far is dropped.
            AbortDoc(dc.GetSafeHdc());
            dc.DeleteDC();
            return FALSE;
        }
        // A page without width cannot be scaled; its printer page stays blank.
        const int nWidth = PageSize(nPage).cx;
        if (nWidth > 0)
            RenderPage(&dc, nPage, nPrintableWidth * kPointsPerInch / nWidth);
        if (EndPage(dc.GetSafeHdc()) <= 0) {
            AbortDoc(dc.GetSafeHdc());
            dc.DeleteDC();
            return FALSE;
        }
    }
    // The job succeeds only as far as EndDoc does.
    const BOOL bEnded = EndDoc(dc.GetSafeHdc()) > 0;
    dc.DeleteDC();
    return bEnded;
}
