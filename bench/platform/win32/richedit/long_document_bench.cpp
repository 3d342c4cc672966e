// A long document from another program on its way to a PDF: reading the RTF, cutting it into
// pages and drawing the pages into a PDF DC, each with the peak memory it reaches, and the whole
// way beside the headless conversion of the same file by LibreOffice when it is installed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <cairo-pdf.h>

#include "bench/support/peer_table.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/richedit/page_formatter.h"
#include "platform/win32/richedit/rtf_reader.h"

extern char** environ;

namespace {

using platform::richedit::PageFormatter;
using platform::richedit::RichTextDocument;

const char* const k_long_document = SCRIVLO_SOURCE_DIR "/tests/platform/win32/richedit/fixtures/rtf/lo_long_handbuch.rtf";

// The file's own page: A4 with its margins, in twips.
constexpr LONG k_paper_width = 11906;
constexpr LONG k_paper_height = 16838;
constexpr LONG k_margin_left = 1417;
constexpr LONG k_margin_right = 1134;
constexpr LONG k_margin_top = 1134;
constexpr LONG k_margin_bottom = 1134;
constexpr double k_twips_per_point = 20.0;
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

FORMATRANGE page_band(HDC hdc)
{
    FORMATRANGE range {};
    range.hdc = range.hdcTarget = hdc;
    range.rc = { k_margin_left, k_margin_top, k_paper_width - k_margin_right, k_paper_height - k_margin_bottom };
    range.rcPage = { 0, 0, k_paper_width, k_paper_height };
    range.chrg = { 0, -1 };
    return range;
}

RichTextDocument read_long_document()
{
    RichTextDocument document;
    document.replace_all(platform::richedit::read_rtf(long_rtf(), {}));
    return document;
}

/// A PDF of the paper's size whose bytes are counted and dropped, so that writing the file is
/// measured but no disk is.
class PdfSink {
public:
    PdfSink()
        : m_surface(cairo_pdf_surface_create_for_stream(&PdfSink::write, &m_bytes, k_paper_width / k_twips_per_point,
                                                        k_paper_height / k_twips_per_point)),
          m_cr(cairo_create(m_surface))
    {
        platform::gdi::DeviceCaps caps;
        caps.technology = DT_RASPRINTER;
        caps.logpixels_x = caps.logpixels_y = 72;
        caps.horz_res = int(k_paper_width / k_twips_per_point);
        caps.vert_res = int(k_paper_height / k_twips_per_point);
        m_hdc = platform::gdi::create_cairo_dc(m_cr, { caps.horz_res, caps.vert_res }, caps, true);
    }
    ~PdfSink()
    {
        DeleteDC(m_hdc);
        cairo_destroy(m_cr);
        cairo_surface_finish(m_surface);
        cairo_surface_destroy(m_surface);
    }
    PdfSink(const PdfSink&) = delete;
    PdfSink& operator=(const PdfSink&) = delete;

    HDC hdc() const { return m_hdc; }
    void next_page() { cairo_show_page(m_cr); }

private:
    static cairo_status_t write(void* closure, const unsigned char*, unsigned int length)
    {
        *static_cast<std::size_t*>(closure) += length;
        return CAIRO_STATUS_SUCCESS;
    }

    std::size_t m_bytes = 0;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    HDC m_hdc = nullptr;
};

/// Cuts the whole document; with a sink, draws each page into it.
int cut_pages(const RichTextDocument& document, PageFormatter& formatter, HDC hdc, PdfSink* sink)
{
    FORMATRANGE range = page_band(hdc);
    int pages = 0;
    do {
        range.chrg.cpMin = formatter.format_range(document, range, false);
        if (sink) {
            formatter.display_band();
            sink->next_page();
        }
        ++pages;
    } while (range.chrg.cpMin < document.length());
    return pages;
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
        cut_pages(document, warm_up, hdc, nullptr);
    }
    reset_peak_memory();
    for (auto _ : state) {
        PageFormatter formatter;
        pages = cut_pages(document, formatter, hdc, nullptr);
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
        auto sink = std::make_unique<PdfSink>();
        PageFormatter formatter;
        FORMATRANGE range = page_band(sink->hdc());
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
        PdfSink sink;
        PageFormatter warm_up;
        cut_pages(document, warm_up, sink.hdc(), &sink);
    }
    reset_peak_memory();
    int pages = 0;
    for (auto _ : state) {
        const RichTextDocument document = read_long_document();
        PdfSink sink;
        PageFormatter formatter;
        pages = cut_pages(document, formatter, sink.hdc(), &sink);
    }
    state.counters["pages"] = pages;
    state.counters["peak_MiB"] = peak_memory_mib();
}
BENCHMARK(BM_LongToPdf)->Unit(benchmark::kMillisecond);

/// LibreOffice's own conversion of the same file, when it is installed; it is never
/// installed for this (it is far too large to be a build dependency).
void BM_LibreOfficeToPdf(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("scrivlo-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string profile = "-env:UserInstallation=file://" + (folder / "profile").string();
    std::vector<std::string> arguments { "soffice", profile, "--headless", "--convert-to", "pdf", "--outdir", folder.string(),
                                         k_long_document };
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(child, &status, 0) != child
            || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("soffice is not installed or failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LibreOfficeToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

[[maybe_unused]] const bool peers =
    bench::ComparePeers("long document to PDF", "BM_LongToPdf", "BM_LibreOfficeToPdf", 0.05) &&
    bench::ComparePeers("cutting pages / reading", "BM_LongCutPages", "BM_LongRead", 1.0);

} // namespace
