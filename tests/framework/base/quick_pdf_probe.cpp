// Started by the QuickPdfApi tests as a copy in a folder of its own: reports whether the PDF
// library is present, and with a library path as its argument copies that library into its own
// folder midway and asks again.

#include <cstdio>
#include <filesystem>

#include "framework/base/program_folders.h"
#include "framework/base/quick_pdf_api.h"

int main(int argc, char** argv)
{
    std::printf("%d", QuickPdfApi::Instance().IsPresent() ? 1 : 0);
    if (argc > 1) {
        std::error_code error;
        std::filesystem::copy_file(argv[1], ProgramFolderFile("libquickpdf.so").GetString(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        QuickPdfApi& api = QuickPdfApi::Instance();
        std::printf("%d", api.IsPresent() && api.DPLPageCount(api.m_nInstance) == 0 ? 1 : 0);
    }
    std::printf("\n");
    QuickPdfApi::Release();
    return 0;
}
