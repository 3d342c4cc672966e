// Started by the QuickPdfApi tests as a copy in a folder of its own, with a PDF file as its first
// argument. It prints whether the PDF library is present, then whether the PDF file classes and a
// page document's PDF page read the file (1) or all fail quietly (0). With a library path as second argument it copies that
// library into its own folder midway and prints both again.

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>

#include "framework/base/page_document.h"
#include "framework/base/pdf_direct_file.h"
#include "framework/base/pdf_file.h"
#include "framework/base/program_folders.h"
#include "framework/base/quick_pdf_api.h"

namespace {

/// 1 when every operation of both classes and the page document works on the file, 0 when every one fails as it must
/// without the library, 2 for anything in between.
int ReadsFile(const char* pszPdf)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 20, 20);
    CBitmap* pOld = dc.SelectObject(&bitmap);

    CPdfFile file;
    StringIdList outline;
    outline.Add("alt", 1);
    CPdfDirectFile direct;
    // A page document's page of the file, drawn over black.
    CPageDocument doc;
    doc.m_rcPage = RECT{0, 0, 20, 20};
    doc.m_dScale = 0.01;
    PageElement* pPage = doc.AddElement();
    pPage->m_nKind = PAGE_ELEMENT_PDF_PAGE;
    pPage->m_Rect = RECT{0, 0, 2000, 2000};
    pPage->m_strPdfFile = pszPdf;
    pPage->m_nPdfPage = 1;
    dc.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 0));
    doc.RenderElement(&dc, *pPage);
    const bool bWorked[] = {dc.GetPixel(10, 10) == RGB(255, 0, 0),file.Open(pszPdf) != FALSE,   file.PageSize() != CSize(0, 0),
                            file.RenderPage(&dc, 1, 72) != FALSE, file.ReadOutline(outline) > 0,
                            direct.Open(pszPdf) != FALSE, direct.PageSize(1) != CSize(0, 0),
                            direct.RenderPage(&dc, 1, 72) != FALSE};
    dc.SelectObject(pOld);

    const auto nWorked = std::count(std::begin(bWorked), std::end(bWorked), true);
    if (nWorked == 0 && outline.GetCount() == 0)
        return 0;
    return nWorked == std::ssize(bWorked) ? 1 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::printf("%d%d", QuickPdfApi::Instance().IsPresent() ? 1 : 0, ReadsFile(argv[1]));
    if (argc > 2) {
        std::error_code error;
        std::filesystem::copy_file(argv[2], ProgramFolderFile("libquickpdf.so").GetString(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        QuickPdfApi& api = QuickPdfApi::Instance();
        std::printf(" %d%d", api.IsPresent() && api.DPLPageCount(api.m_nInstance) == 0 ? 1 : 0, ReadsFile(argv[1]));
    }
    std::printf("\n");
    QuickPdfApi::Release();
    return 0;
}
