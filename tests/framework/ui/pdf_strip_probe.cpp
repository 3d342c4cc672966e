// Started by the page strip's tests as a copy in a folder of its own, with a PDF file as its first
// argument. It prints three digits: whether the PDF library is present, whether a page strip on
// the file shows pages (1) or stays white (0), and whether printing the strip's file opened the
// print dialog. With a library path as second argument it copies that library into its own folder
// midway, gives the strip the file again and prints the digits once more.

#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/base/program_folders.h"
#include "framework/base/quick_pdf_api.h"
#include "framework/ui/pdf_viewer2.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"

namespace {

constexpr UINT kStripId = 100;
constexpr int kStripSize = 200;

/// An OK for the print dialog waits in the script until a dialog shows.
bool g_bAnswerWaiting = false;

void PrintState(CWnd& parent, CPdfViewer2& strip, const char* pszPdf, const std::string& job)
{
    const BOOL bLoaded = strip.SetFile(pszPdf);
    strip.Invalidate();
    strip.UpdateWindow();
    platform::user::paint_and_present();
    // A page drawn in the middle of the strip: anything but white there.
    const bool bShows = bLoaded && strip.GetPageCount() > 0 &&
                        ProbePixel(parent.m_hWnd, kStripSize / 2, kStripSize / 2) != RGB(255, 255, 255);
    const size_t nDialogs = platform::user::script::print_dialogs().size();
    if (!g_bAnswerWaiting)
        platform::user::script::answer_print_dialog({job, {}, false, 0});
    strip.PrintFile();
    const bool bPrinted = platform::user::script::print_dialogs().size() > nDialogs;
    g_bAnswerWaiting = !bPrinted;
    std::printf("%d%d%d", QuickPdfApi::Instance().IsPresent() ? 1 : 0, bShows ? 1 : 0, bPrinted ? 1 : 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    platform::host::use_headless_fallback();
    platform::controls::register_standard_classes();
    CWnd parent;
    if (!parent.CreateEx(0, nullptr, "probe", WS_POPUP | WS_VISIBLE, 0, 0, kStripSize, kStripSize, nullptr, nullptr))
        return 3;
    CPdfViewer2 strip;
    strip.m_nMaxPageWidth = kStripSize;
    if (!::CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, kStripSize, kStripSize,
                           parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStripId)), nullptr, nullptr) ||
        !strip.SubclassDlgItem(kStripId, &parent))
        return 3;
    const std::string job = ProgramFolderFile("job.pdf").GetString();
    PrintState(parent, strip, argv[1], job);
    if (argc > 2) {
        std::error_code error;
        std::filesystem::copy_file(argv[2], ProgramFolderFile("libquickpdf.so").GetString(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        std::printf(" ");
        PrintState(parent, strip, argv[1], job);
    }
    std::printf("\n");
    strip.DestroyWindow();
    parent.DestroyWindow();
    QuickPdfApi::Release();
    return 0;
}
