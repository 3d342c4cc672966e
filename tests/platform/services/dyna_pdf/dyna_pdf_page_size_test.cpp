// The size of the library's pages through its C interface, read back with poppler: a page keeps
// the size set before it was appended, and texts are placed on the page they were drawn on.

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/dyna_pdf/dyna_pdf_functions.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace dyna_pdf_page_size_test {

using test_support::run_tool;

struct Size {
    double width;
    double height;
};

/// Each page's size as pdfinfo prints it.
std::vector<Size> page_sizes(const std::string& path, int pages)
{
    std::vector<Size> sizes;
    std::istringstream lines(run_tool({ "pdfinfo", "-f", "1", "-l", std::to_string(pages), path }).out);
    for (std::string line; std::getline(lines, line);) {
        int page = 0;
        Size size {};
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &size.width, &size.height) == 3)
            sizes.push_back(size);
    }
    return sizes;
}

struct Box {
    double x_min = -1, y_min = -1, x_max = -1, y_max = -1;
};

/// The box of a word on a page as pdftotext -bbox places it, in points from the top-left corner.
Box word_box(const std::string& path, int page, const std::string& word)
{
    const std::string number = std::to_string(page);
    const std::string html = run_tool({ "pdftotext", "-bbox", "-f", number, "-l", number, path, "-" }).out;
    const std::size_t end = html.find(">" + word + "</word>");
    Box box;
    if (end == std::string::npos)
        return box;
    const std::size_t start = html.rfind("<word ", end);
    std::sscanf(html.c_str() + start, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &box.x_min,
                &box.y_min, &box.x_max, &box.y_max);
    return box;
}

int32_t collect_error(const void* data, int32_t, const char* message, int32_t)
{
    static_cast<std::vector<std::string>*>(const_cast<void*>(data))->push_back(message);
    return 0;
}

TEST(DynaPdfPageSize, PagesTakeTheSizeSetBeforeTheyAreAppended)
{
    std::vector<std::string> errors;
    DynaPdf* pdf = pdfNewPDF();
    pdfSetOnErrorProc(pdf, &errors, &collect_error);
    ASSERT_NE(pdfCreateNewPDFA(pdf, nullptr), 0);
    pdfAppend(pdf);
    pdfSetFontA(pdf, "Arial", kDynaPdfFontRegular, 12, 1, kDynaPdfCodepage1252);
    pdfWriteTextA(pdf, 72, 770, "Hochformat");
    // A size set on an open page is for the pages after it.
    EXPECT_EQ(pdfSetPageWidth(pdf, 842), 1);
    EXPECT_EQ(pdfSetPageHeight(pdf, 595), 1);
    pdfEndPage(pdf);

    // Only a landscape page has room for a text this far right, 40 points above its bottom.
    pdfAppend(pdf);
    pdfWriteTextA(pdf, 700, 40, "Querformat");
    pdfEndPage(pdf);

    const double kRefused[] = { 0, -595, kDynaPdfMaxPageSize + 1, std::numeric_limits<double>::quiet_NaN() };
    for (const double value : kRefused) {
        EXPECT_LT(pdfSetPageWidth(pdf, value), 0) << value;
        EXPECT_LT(pdfSetPageHeight(pdf, value), 0) << value;
    }
    EXPECT_EQ(errors.size(), 2 * std::size(kRefused));
    errors.clear();
    pdfAppend(pdf);
    pdfEndPage(pdf);

    ASSERT_NE(pdfCloseFile(pdf), 0);
    uint32_t size = 0;
    const unsigned char* buffer = pdfGetBuffer(pdf, &size);
    ASSERT_NE(buffer, nullptr);
    const test_support::TempDir dir;
    const std::string path = dir.write("sizes.pdf", std::string(reinterpret_cast<const char*>(buffer), size));
    pdfFreePDF(pdf);
    EXPECT_EQ(errors, std::vector<std::string> {});

    const std::vector<Size> sizes = page_sizes(path, 3);
    ASSERT_EQ(sizes.size(), 3U);
    const Size expected[] = { { 595, 842 }, { 842, 595 }, { 842, 595 } };
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_DOUBLE_EQ(sizes[i].width, expected[i].width) << "page " << i + 1;
        EXPECT_DOUBLE_EQ(sizes[i].height, expected[i].height) << "page " << i + 1;
    }

    const Box portrait = word_box(path, 1, "Hochformat");
    EXPECT_NEAR(portrait.x_min, 72, 1);
    EXPECT_LT(portrait.y_min, 842 - 770);
    EXPECT_GT(portrait.y_max, 842 - 770);
    const Box landscape = word_box(path, 2, "Querformat");
    EXPECT_NEAR(landscape.x_min, 700, 1);
    EXPECT_LE(landscape.x_max, 842);
    EXPECT_LT(landscape.y_min, 595 - 40) << "the baseline lies in the word's box";
    EXPECT_GT(landscape.y_max, 595 - 40);
}

} // namespace dyna_pdf_page_size_test
