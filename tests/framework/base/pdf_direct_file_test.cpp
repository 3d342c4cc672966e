#include "framework/base/pdf_direct_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/services/quick_pdf/pdf_fixtures.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(PdfDirectFileTest, GivesEachPagesSizeAndDrawsItAtTheDpiAsked)
{
    const test_support::TempDir dir;
    const std::string path = dir.file("seiten.pdf");
    quick_pdf_test::write_fixture(path, {{300.9, 200.2, 0xFF0000}, {150, 400, 0x0000FF}, {595.3, 841.9, 0x00FF00}});
    CPdfDirectFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ(file.PageCount(), 3);
    EXPECT_EQ(file.PageSize(1), CSize(300, 200));
    EXPECT_EQ(file.PageSize(2), CSize(150, 400));
    EXPECT_EQ(file.PageSize(3), CSize(595, 841));
    EXPECT_EQ(file.PageSize(4), CSize(0, 0));

    const struct {
        int page;
        BOOL drawn;
        COLORREF color;
    } rows[] = {{2, TRUE, RGB(0, 0, 255)}, {0, FALSE, RGB(255, 255, 255)}, {4, FALSE, RGB(255, 255, 255)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        MemoryCanvas canvas(400, 400);
        CDC dc;
        dc.Attach(canvas.dc());
        EXPECT_EQ(file.RenderPage(&dc, row.page, 144), row.drawn);
        dc.Detach();
        EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), row.color);
        EXPECT_EQ(GetPixel(canvas.dc(), 298, 200), row.color) << "150 points at 144 dpi are 300 pixels";
        EXPECT_EQ(GetPixel(canvas.dc(), 303, 200), RGB(255, 255, 255));
    }
}

TEST(PdfDirectFileTest, OpenKeepsTheHandleThatIsOpen)
{
    const test_support::TempDir dir;
    const std::string first = dir.file("eins.pdf");
    quick_pdf_test::write_fixture(first, {{100, 100, 0xFF0000}});
    const std::string second = dir.file("zwei.pdf");
    quick_pdf_test::write_fixture(second, {{200, 200, 0xFF0000}, {200, 200, 0xFF0000}});
    CPdfDirectFile file;
    ASSERT_TRUE(file.Open(first.c_str()));
    const int nHandle = file.m_nHandle;
    EXPECT_TRUE(file.Open(second.c_str())) << "TRUE at once";
    EXPECT_EQ(file.m_nHandle, nHandle);
    EXPECT_EQ(file.PageCount(), 1) << "the first file stays open";
    file.Close();
    EXPECT_EQ(file.m_nHandle, 0);
    EXPECT_EQ(file.PageCount(), 0);
    EXPECT_EQ(file.PageSize(1), CSize(0, 0));

    for (const std::string& path : {dir.write("text.pdf", "kein PDF"), dir.file("fehlt.pdf")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(file.Open(path.c_str()));
        EXPECT_EQ(file.m_nHandle, 0);
        MemoryCanvas canvas(10, 10);
        CDC dc;
        dc.Attach(canvas.dc());
        EXPECT_FALSE(file.RenderPage(&dc, 1, 72));
        dc.Detach();
    }
    EXPECT_TRUE(file.Open(second.c_str()));
    EXPECT_EQ(file.PageCount(), 2);
}

} // namespace
