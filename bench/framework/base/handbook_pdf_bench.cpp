// The 198-page handbook from its RTF file to a PDF file the way letters are exported: read into a
// rich-edit control, every page laid out and drawn over a letterhead page document on a canvas of
// the PDF library, saved. The median of five conversions after a warm-up, split into its steps;
// the peak memory of one conversion in a child process of its own; and LibreOffice's headless
// conversion of the same file beside it when soffice is installed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/support/bench_folder.h"
#include "bench/support/peer_table.h"
#include "tests/framework/base/handbook_pdf.h"
#include "tests/support/headless/headless_render.h"

extern char** environ;

namespace {

const char* const kHandbook = SCRIVLO_SOURCE_DIR "/tests/platform/win32/richedit/fixtures/rtf/lo_long_handbuch.rtf";
constexpr int kRuns = 5;
constexpr double kBytesPerKiB = 1024.0;
constexpr double kKiBPerMiB = 1024.0;

/// Runs a program to its end; true when it exited with 0.
bool Run(std::vector<std::string> arguments, rusage* pUsage = nullptr)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    rusage usage {};
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0
        || wait4(child, &status, 0, &usage) != child)
        return false;
    if (pUsage != nullptr)
        *pUsage = usage;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Prepare()
{
    static const bool bReady = [] {
        platform::user::headless_host();
        return true;
    }();
    benchmark::DoNotOptimize(bReady);
}

bool Convert(const std::string& strLogo, const std::string& strPdf, handbook_pdf::Timing* pTiming, int* pnPages)
{
    handbook_pdf::Conversion conversion;
    const bool bDone = conversion.Read(kHandbook) && conversion.LayoutAndDraw(strLogo) && conversion.Save(strPdf);
    *pTiming = conversion.m_Timing;
    *pnPages = static_cast<int>(conversion.m_Pages.size());
    return bDone;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// One conversion in a child process of its own, so that its peak resident memory is its own.
void BM_HandbookPeakMemory(benchmark::State& state)
{
    bench::Folder folder;
    const std::string logo = folder.file("logo.jpg");
    if (!Run({"convert", "-size", "60x30", "gradient:navy-skyblue", logo})) {
        state.SkipWithError("ImageMagick's convert is missing");
        return;
    }
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            Prepare();
            handbook_pdf::Timing timing;
            int nPages = 0;
            _exit(Convert(logo, folder.file("handbuch.pdf"), &timing, &nPages) ? 0 : 1);
        }
        int status = 0;
        rusage usage {};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the conversion failed");
            break;
        }
        state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / kKiBPerMiB;
    }
}
BENCHMARK(BM_HandbookPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_HandbookToPdf(benchmark::State& state)
{
    Prepare();
    bench::Folder folder;
    const std::string logo = folder.file("logo.jpg");
    const std::string pdf = folder.file("handbuch.pdf");
    if (!Run({"convert", "-size", "60x30", "gradient:navy-skyblue", logo})) {
        state.SkipWithError("ImageMagick's convert is missing");
        return;
    }
    handbook_pdf::Timing timing;
    int nPages = 0;
    // The first conversion loads the fonts and the library.
    if (!Convert(logo, pdf, &timing, &nPages)) {
        state.SkipWithError("the conversion failed");
        return;
    }
    for (auto _ : state) {
        std::vector<double> read, layout, drawing, save, total;
        for (int i = 0; i < kRuns; ++i) {
            if (!Convert(logo, pdf, &timing, &nPages)) {
                state.SkipWithError("the conversion failed");
                return;
            }
            read.push_back(timing.read);
            layout.push_back(timing.layout);
            drawing.push_back(timing.drawing);
            save.push_back(timing.save);
            total.push_back(timing.read + timing.layout + timing.drawing + timing.save);
        }
        state.SetIterationTime(Median(total) / 1000.0);
        state.counters["read_ms"] = Median(read);
        state.counters["layout_ms"] = Median(layout);
        state.counters["drawing_ms"] = Median(drawing);
        state.counters["save_ms"] = Median(save);
    }
    state.counters["pages"] = nPages;
    state.counters["pdf_KiB"] = static_cast<double>(std::filesystem::file_size(pdf)) / kBytesPerKiB;
}
BENCHMARK(BM_HandbookToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

/// LibreOffice's headless conversion of the same file, with a profile folder of its own.
void BM_LibreOfficeHandbookToPdf(benchmark::State& state)
{
    bench::Folder folder;
    const std::string profile = "-env:UserInstallation=file://" + folder.file("profile");
    for (auto _ : state) {
        if (!Run({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir", folder.file("out"), kHandbook})) {
            state.SkipWithError("soffice is not installed or failed");
            break;
        }
    }
}
BENCHMARK(BM_LibreOfficeHandbookToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

[[maybe_unused]] const bool peers =
    bench::ComparePeers("handbook to PDF", "BM_HandbookToPdf", "BM_LibreOfficeHandbookToPdf", 0.1);

} // namespace
