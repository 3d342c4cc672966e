#include <cmath>
#include <dlfcn.h>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "framework/base/dyna_pdf_api.h"
#include "framework/base/program_folders.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace dyna_pdf_api_test {
namespace {

/// An empty page written to memory through the table: the library's own bytes.
std::string WriteEmptyPage(DynaPdfApi& api)
{
    DynaPdf* pPdf = api.pdfNewPDF();
    EXPECT_NE(pPdf, nullptr);
    if (pPdf == nullptr)
        return {};
    std::string bytes;
    if (api.pdfCreateNewPDFA(pPdf, nullptr) != 0 && api.pdfAppend(pPdf) != 0 && api.pdfEndPage(pPdf) != 0 &&
        api.pdfCloseFile(pPdf) != 0) {
        uint32_t nSize = 0;
        const unsigned char* pBuffer = api.pdfGetBuffer(pPdf, &nSize);
        if (pBuffer != nullptr)
            bytes.assign(reinterpret_cast<const char*>(pBuffer), nSize);
    }
    api.pdfFreePDF(pPdf);
    return bytes;
}

TEST(DynaPdfApiTest, LoadsTheLibraryBesideTheProgramOnFirstUseAndAgainAfterARelease)
{
    DynaPdfApi& api = DynaPdfApi::Instance();
    ASSERT_TRUE(api.IsPresent());
    test_support::TempDir dir;
    const std::string pdf = dir.write("leer.pdf", WriteEmptyPage(api));
    EXPECT_EQ(test_support::pdf_info(pdf, "Pages"), "1");

    DynaPdfApi::Release();
    EXPECT_FALSE(api.IsPresent());
    EXPECT_EQ(api.pdfNewPDF, nullptr);
    EXPECT_TRUE(DynaPdfApi::Instance().IsPresent());
}

/// A path as a name below the program folder, which is where the table looks.
std::string BelowProgramFolder(const std::string& path)
{
    return std::filesystem::relative(path, GetProgramFolder().GetString()).string();
}

std::string SystemLibraryPath()
{
    Dl_info info{};
    double (*cosine)(double) = &std::cos;
    dladdr(reinterpret_cast<void*>(cosine), &info);
    return info.dli_fname != nullptr ? info.dli_fname : "";
}

TEST(DynaPdfApiTest, AnAbsentLibraryIsLookedForAgainOnEachCall)
{
    test_support::TempDir dir;
    const std::string rows[] = {
        "libdynapdf-fehlt.so",
        BelowProgramFolder(dir.write("kein.so", "keine Bibliothek\n")),
        // A library without the names: one missing is as good as none.
        BelowProgramFolder(SystemLibraryPath()),
    };
    for (const std::string& name : rows) {
        SCOPED_TRACE(name);
        const CString strPrevious = DynaPdfApi::SetFileName(name.c_str());
        EXPECT_FALSE(DynaPdfApi::Instance().IsPresent());
        EXPECT_FALSE(DynaPdfApi::Instance().IsPresent());
        // Given back, the next call finds the library.
        DynaPdfApi::SetFileName(strPrevious);
        EXPECT_TRUE(DynaPdfApi::Instance().IsPresent());
    }
}

} // namespace
} // namespace dyna_pdf_api_test
} // namespace
