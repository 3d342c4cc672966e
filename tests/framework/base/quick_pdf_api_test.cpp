#include <cmath>
#include <dlfcn.h>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "framework/base/quick_pdf_api.h"
#include "framework/base/text_conversions.h"
#include "tests/platform/services/quick_pdf/pdf_fixtures.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace quick_pdf_api_test {
namespace {

// A one-page PDF written by hand; qpdf rebuilds its cross-reference table.
constexpr const char* kOnePage =
    "%PDF-1.4\n"
    "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
    "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
    "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] >> endobj\n"
    "trailer << /Root 1 0 R >>\n"
    "%%EOF\n";

TEST(QuickPdfApiTest, LoadsTheLibraryBesideTheProgramAndCallsThroughTheTable)
{
    test_support::TempDir dir;
    const std::string broken = dir.write("broken.pdf", kOnePage);
    const std::string path = dir.file("page.pdf");
    ASSERT_NE(test_support::run_tool({ "qpdf", broken, path }).exit_status, 2);

    QuickPdfApi& api = QuickPdfApi::Instance();
    ASSERT_TRUE(api.IsPresent());
    const CStringW wide = AnsiToWide(CStringA(path.c_str()));
    ASSERT_NE(api.DPLLoadFromFile(api.m_nInstance, wide, u""), 0);
    EXPECT_EQ(api.DPLPageCount(api.m_nInstance), 1);
    EXPECT_EQ(api.DPLPageWidth(api.m_nInstance), 300.0);
    api.DPLRemoveDocument(api.m_nInstance, api.DPLSelectedDocument(api.m_nInstance));
    // The export's functions come through the same table: a new document has one page.
    const int nDocument = api.DPLNewDocument(api.m_nInstance);
    EXPECT_EQ(api.DPLPageCount(api.m_nInstance), 1);
    api.DPLRemoveDocument(api.m_nInstance, nDocument);

    // Released, the table is empty; the next call loads the library again.
    QuickPdfApi::Release();
    EXPECT_EQ(api.m_nInstance, 0);
    EXPECT_EQ(api.DPLPageCount, nullptr);
    EXPECT_TRUE(QuickPdfApi::Instance().IsPresent());
}

std::string system_library_path()
{
    Dl_info info {};
    double (*cosine)(double) = &std::cos;
    dladdr(reinterpret_cast<void*>(cosine), &info);
    return info.dli_fname ? info.dli_fname : "";
}

// A copy of a small program in a folder of its own, so that its program folder holds exactly what
// the row puts there. It prints 1 or 0 for present, then whether the PDF file classes read a file
// (1) or fail quietly (0); with the real library as argument it copies it beside itself midway and
// prints both again.
TEST(QuickPdfApiTest, AnAbsentLibraryIsLookedForAgainOnEachCall)
{
    struct Row {
        const char* name;
        std::string beside; ///< the bytes of the libquickpdf.so beside the program; none when empty
        bool retry;
        const char* printed;
    } rows[] = {
        { "no library", "", false, "00\n" },
        { "a text file", "not a library\n", false, "00\n" },
        { "another library", test_support::read_file(system_library_path()), false, "00\n" },
        { "copied in midway", "", true, "00 11\n" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test_support::TempDir dir;
        const std::string pdf = dir.file("seite.pdf");
        quick_pdf_test::write_fixture(pdf, { { 100, 100, 0xFF0000 } }, { { 0, "Anfang", "page=1" } });
        const std::string program = dir.file("quick_pdf_probe");
        std::filesystem::copy_file(QUICK_PDF_PROBE, program);
        if (!row.beside.empty())
            dir.write("libquickpdf.so", row.beside);
        std::vector<std::string> argv { program, pdf };
        if (row.retry)
            argv.push_back(QUICK_PDF_LIBRARY);
        const test_support::ToolResult result = test_support::run_tool(argv);
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.out, row.printed);
    }
}

} // namespace

} // namespace quick_pdf_api_test
} // namespace
