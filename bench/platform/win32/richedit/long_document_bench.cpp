// A long document from another program on its way to a PDF: reading the RTF, cutting it into
// pages and drawing the pages into a PDF DC, each with the peak memory it reaches; and the whole
// way as a process of its own (scrivlo_rtf_to_pdf) beside the headless conversion of the same
// file by LibreOffice when it is installed, process against process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/platform/win32/richedit/long_document_pdf.h"
#include "bench/support/bench_folder.h"
#include "bench/support/peer_table.h"
#include "platform/win32/richedit/rtf_reader.h"

extern char** environ;

namespace {

using namespace bench::long_document;

const char* const k_long_document = SCRIVLO_SOURCE_DIR "/tests/platform/win32/richedit/fixtures/rtf/lo_long_handbuch.rtf";

constexpr double k_bytes_per_mib = 1024.0 * 1024.0;

const std::string& long_rtf()
{
    static const std::string rtf = [] {
        std::ifstream file(k_long_document, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }();
    return rtf;
}

/// Starts measuring the process's peak resident memory afresh (the kernel resets its high-water
/// mark on request).
void reset_peak_memory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// The process's peak resident memory since the last reset, in MiB.
double peak_memory_mib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024.0 / k_bytes_per_mib;
    }
    return 0;
}

const PageSetup& long_page()
{
    static const PageSetup setup = richedit_test::page_setup_of(long_rtf());
    return setup;
}

RichTextDocument read_long_document()
{
    RichTextDocument document;
    document.replace_all(platform::richedit::read_rtf(long_rtf(), {}));
    return document;
}

void BM_LongRead(benchmark::State& state)
{
    reset_peak_memory();
    for (auto _ : state) {
        RichTextDocument document = read_long_document();
        benchmark::DoNotOptimize(document.length());
    }
    state.counters["peak_MiB"] = peak_memory_mib();
}
BENCHMARK(BM_LongRead)->Unit(benchmark::kMillisecond);

void BM_LongCutPages(benchmark::State& state)
{
    const RichTextDocument document = read_long_document();
    HDC hdc = CreateCompatibleDC(nullptr);
    int pages = 0;
    {
        // The first text laid out loads the fonts; that is not the cutting's cost.
        PageFormatter warm_up;
        cut_pages(document, long_page(), warm_up, hdc, nullptr);
    }
    reset_peak_memory();
    for (auto _ : state) {
        PageFormatter formatter;
        pages = cut_pages(document, long_page(), formatter, hdc, nullptr);
    }
    state.counters["pages"] = pages;
    state.counters["peak_MiB"] = peak_memory_mib();
    DeleteDC(hdc);
}
BENCHMARK(BM_LongCutPages)->Unit(benchmark::kMillisecond);

/// Drawing alone: each page is cut untimed, then drawn into the PDF (and written out) timed.
void BM_LongDrawPages(benchmark::State& state)
{
    const RichTextDocument document = read_long_document();
    reset_peak_memory();
    for (auto _ : state) {
        state.PauseTiming();
        auto sink = std::make_unique<PdfSink>(long_page());
        PageFormatter formatter;
        FORMATRANGE range = page_band(sink->hdc(), long_page());
        do {
            range.chrg.cpMin = formatter.format_range(document, range, false);
            state.ResumeTiming();
            formatter.display_band();
            sink->next_page();
            state.PauseTiming();
        } while (range.chrg.cpMin < document.length());
        // Finishing the file is part of drawing it.
        state.ResumeTiming();
        sink.reset();
    }
    state.counters["peak_MiB"] = peak_memory_mib();
}
BENCHMARK(BM_LongDrawPages)->Unit(benchmark::kMillisecond);

void BM_LongToPdf(benchmark::State& state)
{
    {
        const RichTextDocument document = read_long_document();
        PdfSink sink(long_page());
        PageFormatter warm_up;
        cut_pages(document, long_page(), warm_up, sink.hdc(), &sink);
    }
    reset_peak_memory();
    int pages = 0;
    for (auto _ : state) {
        const RichTextDocument document = read_long_document();
        PdfSink sink(long_page());
        PageFormatter formatter;
        pages = cut_pages(document, long_page(), formatter, sink.hdc(), &sink);
    }
    state.counters["pages"] = pages;
    state.counters["peak_MiB"] = peak_memory_mib();
}
BENCHMARK(BM_LongToPdf)->Unit(benchmark::kMillisecond);

/// Runs a program to its end; true when it ended with 0.
bool run(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    return posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 && waitpid(child, &status, 0) == child
           && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Times a program's runs to their end after one uncounted run, which readies what a second start
/// finds (the disk cache, LibreOffice's profile).
void time_runs(benchmark::State& state, std::vector<std::string> arguments, const char* failure)
{
    if (!run(arguments)) {
        state.SkipWithError(failure);
        return;
    }
    for (auto _ : state) {
        if (!run(arguments)) {
            state.SkipWithError(failure);
            break;
        }
    }
}

/// Our whole conversion as a process of its own, started as LibreOffice is: loading the program
/// and the fonts, reading, cutting and drawing the pages, writing the file, ending.
void BM_LongToPdfProcess(benchmark::State& state)
{
    const bench::Folder folder;
    time_runs(state, {SCRIVLO_RTF_TO_PDF, k_long_document, folder.file("long.pdf")}, "the conversion program failed");
}
BENCHMARK(BM_LongToPdfProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

/// LibreOffice's own conversion of the same file, when it is installed (`make bench` installs
/// it; it is far too large to be a build dependency). Its first conversion, uncounted, makes the
/// profile; the second is timed.
void BM_LibreOfficeToPdf(benchmark::State& state)
{
    const bench::Folder folder;
    time_runs(state,
              {"soffice", "-env:UserInstallation=file://" + folder.file("profile"), "--headless", "--convert-to", "pdf",
               "--outdir", folder.file("out"), k_long_document},
              "soffice is not installed or failed");
}
BENCHMARK(BM_LibreOfficeToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

[[maybe_unused]] const bool peers =
    bench::ComparePeers("long document to PDF", "BM_LongToPdfProcess", "BM_LibreOfficeToPdf", 0.05) &&
    bench::ComparePeers("cutting pages / reading", "BM_LongCutPages", "BM_LongRead", 3.0);

} // namespace
