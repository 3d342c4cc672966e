#include "tests/framework/ui/pdf_strip_fixture.h"

#include <iterator>

#include "framework/base/pdf_writer.h"
#include "tests/framework/base/quick_pdf_absent.h"

namespace {

constexpr COLORREF kPageColors[] = {
    RGB(255, 204, 204), RGB(204, 255, 204), RGB(204, 204, 255), RGB(255, 255, 204),
    RGB(255, 204, 255), RGB(204, 255, 255), RGB(255, 153, 153), RGB(153, 255, 153),
    RGB(153, 153, 255), RGB(255, 255, 153), RGB(255, 153, 255), RGB(153, 255, 255),
};
/// Points between the page's edges and its box.
constexpr int kInset = 40;
constexpr int kTextSize = 12;

} // namespace

COLORREF PdfStripPageColor(int nPage)
{
    return kPageColors[nPage % static_cast<int>(std::size(kPageColors))];
}

BOOL WritePdfStripFixture(const std::string& path, int nPages)
{
    // The writer's own format gives the pages exactly the size the strip tests lay out; the PDF
    // library would write A4 by its name, a fraction of a point off.
    quick_pdf_test::QuickPdfAbsent noLibrary;
    CPdfWriter writer;
    writer.NewDocument(PDF_STRIP_PAGE_WIDTH, PDF_STRIP_PAGE_HEIGHT);
    for (int i = 0; i < nPages; ++i) {
        if (i > 0)
            writer.NewPage();
        writer.FillBox(PdfStripPageColor(i), kInset, kInset, PDF_STRIP_PAGE_WIDTH - 2 * kInset,
                       PDF_STRIP_PAGE_HEIGHT - 2 * kInset);
        writer.SetFont(PDF_FONT_REGULAR, kTextSize);
        writer.SetTextColor(RGB(0, 0, 0));
        CString strText;
        strText.Format("Testseite %d", i + 1);
        writer.DrawText(kInset, kInset / 2, strText);
    }
    writer.Finish();
    return writer.Save(path.c_str());
}
