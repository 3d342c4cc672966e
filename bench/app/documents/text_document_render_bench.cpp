// A letter on its way out, on a new-form stationery with a PNG logo, texts, lines and first-page
// and following-page items: a 100-page letter counted, rendered into a 96-dpi preview bitmap and
// exported to PDF, and 1,000 serial letters of two pages printed through the headless host's PDF
// printer into one PDF. The text is made of the paragraphs of the RTF fixtures' letters. The
// yardstick is LibreOffice's headless conversion of the same pages as one RTF, whole process,
// when soffice is installed (`make bench` installs it).
//
// Each figure is the median of three runs after a warm-up run (the first run loads fonts, the
// PDF library and the logo; LibreOffice's first run builds its profile).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/documents/text_document.h"
#include "bench/app/letterhead_stationery.h"
#include "bench/support/peer_table.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"

extern char** environ;

namespace {

constexpr int kLetterPages = 100;
constexpr int kSerialLetters = 1000;
constexpr int kSerialLetterPages = 2;
constexpr int kRuns = 3;
constexpr int kStationerySlot = 0;
/// A 96-dpi preview of an A4 page.
constexpr int kPreviewWidth = 794;
constexpr int kPreviewHeight = 1123;
/// Fixture paragraphs taken for the letters; shorter lines are headings, addresses or table rows.
constexpr size_t kMinParagraph = 80;
/// Paragraphs on each page of the long letter: with a heading they fill about half a page in
/// either program, so the hand-made page breaks decide the page count in both.
constexpr int kParagraphsPerPage = 4;
constexpr double kBytesPerKiB = 1024.0;

const char* const kFixtures = SCRIVLO_SOURCE_DIR "/tests/platform/win32/richedit/fixtures/rtf/";
/// LibreOffice's text exports of its letters and text samples, UTF-8.
const char* const kFixtureTexts[] = {"lo_letter_angebot.txt", "lo_letter_mahnung.txt", "lo_alignment.txt",
                                     "lo_german_chars.txt", "lo_indents.txt"};

/// The folder of the run's files; the PDFs are left there, named in the output, for a look with
/// pdfimages or pdfinfo.
const std::filesystem::path& WorkFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path() / ("scrivlo-letter-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

/// One UTF-8 text as RTF: ASCII as it stands (RTF's own characters escaped), the rest as \uN?.
std::string RtfText(const std::string& utf8)
{
    std::string rtf;
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            if (byte == '\\' || byte == '{' || byte == '}')
                rtf += '\\';
            rtf += char(byte);
            ++i;
            continue;
        }
        const int nLength = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        std::uint32_t code = byte & (0x3F >> (nLength - 1));
        for (int k = 1; k < nLength && i + size_t(k) < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + size_t(k)]) & 0x3F);
        i += size_t(nLength);
        // RTF's \u takes a signed 16-bit number; characters beyond it show their fallback.
        rtf += code > 0xFFFF ? std::string("?") : "\\u" + std::to_string(std::int16_t(code)) + "?";
    }
    return rtf;
}

/// The long paragraphs of the fixture letters and samples, as RTF text.
const std::vector<std::string>& FixtureParagraphs()
{
    static const std::vector<std::string> paragraphs = [] {
        std::vector<std::string> found;
        for (const char* pszName : kFixtureTexts) {
            std::ifstream file(std::string(kFixtures) + pszName, std::ios::binary);
            std::string line;
            while (std::getline(file, line)) {
                if (line.rfind("\xEF\xBB\xBF", 0) == 0)
                    line.erase(0, 3);
                if (line.size() >= kMinParagraph && line.find('\t') == std::string::npos)
                    found.push_back(RtfText(line));
            }
        }
        return found;
    }();
    return paragraphs;
}

/// An A4 letter in Arial 11 pt, its text 20 mm from the left edge and 10 mm from the right.
std::string RtfOf(const std::string& content)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
           "\\paperw11905\\paperh16837\\margl1134\\margr567\\margt2835\\margb1134"
           "\\pard\\li1134\\ri567\\sa120\\f0\\fs22 "
        + content + "}";
}

/// The long letter's body: each page opens with an outline marker and holds fixture paragraphs;
/// pages are broken by hand. withMarkers FALSE writes the marker's title alone, as the merge does.
std::string LongLetterContent(bool bWithMarkers)
{
    const std::vector<std::string>& paragraphs = FixtureParagraphs();
    std::string content;
    size_t next = 0;
    for (int nPage = 0; nPage < kLetterPages; ++nPage) {
        const std::string title = "Abschnitt " + std::to_string(nPage + 1);
        content += (bWithMarkers ? "[+++" + title + "]" : title) + "\\par ";
        for (int i = 0; i < kParagraphsPerPage; ++i)
            content += paragraphs[next++ % paragraphs.size()] + "\\par ";
        if (nPage + 1 < kLetterPages)
            content += "\\page ";
    }
    return content;
}

/// The serial letter: the address block, the date and the salutation, two fixture paragraphs,
/// then a second page.
std::string SerialLetterContent(const std::string& company, const std::string& name, const std::string& street,
                                const std::string& town, const std::string& salutation, const std::string& date)
{
    const std::vector<std::string>& paragraphs = FixtureParagraphs();
    return company + "\\par " + name + "\\par " + street + "\\par " + town + "\\par\\par " + date + "\\par\\par " + salutation
        + "\\par " + paragraphs[0] + "\\par " + paragraphs[1] + "\\par \\page " + paragraphs[2] + "\\par " + paragraphs[3]
        + "\\par ";
}

/// The date that the merge lines carry and LibreOffice's letters show.
const char* const kLetterDate = "15.12.2026";

std::string SerialMergeLine(int i)
{
    const std::string n = std::to_string(i);
    return n + ";Firma " + n + ";;Name " + n + ";Weg " + n + ";12345 Berlin;DE;Sehr geehrte Damen und Herren,;" + kLetterDate
        + ";;";
}

/// The program's surroundings: a main window on the headless host and the stationery of slot 0.
class LetterSetup {
public:
    LetterSetup()
    {
        platform::user::headless_host();
        platform::controls::register_standard_classes();
        m_main.CreateEx(0, nullptr, "Textverarbeitung", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
        m_app.m_pMainWnd = &m_main;
        bench::FillLetterheadStationery(kStationerySlot, WorkFolder() / "logo.png");
        m_document.m_data.m_papier = kStationerySlot;
    }
    ~LetterSetup()
    {
        m_app.m_pMainWnd = nullptr;
        m_main.DestroyWindow();
    }
    LetterSetup(const LetterSetup&) = delete;
    LetterSetup& operator=(const LetterSetup&) = delete;

    void SetContent(const std::string& content)
    {
        const std::string rtf = RtfOf(content);
        m_document.m_body.SetLength(0);
        m_document.m_body.SeekToBegin();
        m_document.m_body.Write(rtf.data(), UINT(rtf.size()));
    }

    CTextDocument m_document;

private:
    CWinApp m_app {"Textverarbeitung"};
    CWnd m_main;
};

LetterSetup& Setup()
{
    static LetterSetup setup;
    return setup;
}

double FileKiB(const std::filesystem::path& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0.0 : double(size) / kBytesPerKiB;
}

/// A warm-up run, then the median of kRuns timed runs as the iteration's time. Returns the
/// median in seconds; 0, with the benchmark skipped, when a run fails.
double TimeMedian(benchmark::State& state, const char* pszFailure, const std::function<bool()>& run)
{
    double median = 0.0;
    for (auto _ : state) {
        if (!run()) {
            state.SkipWithError(pszFailure);
            return 0.0;
        }
        std::vector<double> seconds;
        for (int i = 0; i < kRuns; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (!run()) {
                state.SkipWithError(pszFailure);
                return 0.0;
            }
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(seconds.begin(), seconds.end());
        median = seconds[seconds.size() / 2];
        state.SetIterationTime(median);
    }
    return median;
}

/// Pages per second at the median time; the rate counters of the library would divide by the
/// warm-up and every run together.
void SetPagesPerSecond(benchmark::State& state, int nPages, double seconds)
{
    if (seconds > 0)
        state.counters["pages_per_s"] = nPages / seconds;
}

void BM_LetterCountPages(benchmark::State& state)
{
    LetterSetup& setup = Setup();
    setup.SetContent(LongLetterContent(true));
    int nPages = 0;
    const double seconds = TimeMedian(state, "counting failed", [&] { return (nPages = setup.m_document.CountPages()) > 0; });
    state.counters["pages"] = nPages;
    SetPagesPerSecond(state, nPages, seconds);
}
BENCHMARK(BM_LetterCountPages)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

/// Every page rendered into a 96-dpi preview bitmap in one pass.
void BM_LetterPreviewPages(benchmark::State& state)
{
    LetterSetup& setup = Setup();
    setup.SetContent(LongLetterContent(true));
    CClientDC screen(AfxGetMainWnd());
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, kPreviewWidth, kPreviewHeight);
    CBitmap* pOld = memory.SelectObject(&bitmap);
    int nPages = 0;
    const double seconds = TimeMedian(state, "rendering failed", [&] {
        nPages = setup.m_document.RenderPages(&memory, 0, -1, TRUE, RGB(190, 190, 190), 0, 0, kPreviewWidth, kPreviewHeight);
        return nPages > 0;
    });
    memory.SelectObject(pOld);
    state.counters["pages"] = nPages;
    SetPagesPerSecond(state, nPages, seconds);
}
BENCHMARK(BM_LetterPreviewPages)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_LetterExportPdf(benchmark::State& state)
{
    LetterSetup& setup = Setup();
    setup.SetContent(LongLetterContent(true));
    const std::filesystem::path pdf = WorkFolder() / "letter.pdf";
    const double seconds
        = TimeMedian(state, "the export failed", [&] { return setup.m_document.ExportPdf(pdf.c_str(), FALSE) != FALSE; });
    SetPagesPerSecond(state, kLetterPages, seconds);
    state.counters["pdf_KiB"] = FileKiB(pdf);
    state.SetLabel(pdf.string());
}
BENCHMARK(BM_LetterExportPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_SerialLettersPrint(benchmark::State& state)
{
    LetterSetup& setup = Setup();
    setup.SetContent(SerialLetterContent("[Firma]", "[Name]", "[Strasse]", "[Stadt]", "[Sehr geehrte]", "[Datum]"));
    setup.m_document.m_mergeLines.RemoveAll();
    for (int i = 0; i < kSerialLetters; ++i)
        setup.m_document.m_mergeLines.Add(SerialMergeLine(i).c_str());
    const std::filesystem::path pdf = WorkFolder() / "serial.pdf";
    const double seconds = TimeMedian(state, "printing failed", [&] {
        platform::user::script::answer_print_dialog({pdf.string(), {}, false, 0});
        return setup.m_document.Print(AfxGetMainWnd()) != FALSE;
    });
    setup.m_document.m_mergeLines.RemoveAll();
    SetPagesPerSecond(state, kSerialLetterPages * kSerialLetters, seconds);
    state.counters["pdf_KiB"] = FileKiB(pdf);
    state.SetLabel(pdf.string());
}
BENCHMARK(BM_SerialLettersPrint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

/// LibreOffice converting an RTF of the same pages to PDF, whole process, with a profile of its own.
double RunLibreOffice(benchmark::State& state, const std::string& rtf, const char* pszName)
{
    const std::filesystem::path folder = WorkFolder() / "soffice";
    std::filesystem::create_directories(folder);
    const std::filesystem::path input = folder / pszName;
    std::ofstream(input, std::ios::binary) << rtf;
    const std::string profile = "-env:UserInstallation=file://" + (folder / "profile").string();
    std::vector<std::string> arguments {"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir", folder.string(),
                                        input.string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::filesystem::path pdf = std::filesystem::path(input).replace_extension(".pdf");
    const double seconds = TimeMedian(state, "soffice is not installed or failed", [&] {
        pid_t child = 0;
        int status = 0;
        return posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 && waitpid(child, &status, 0) == child
            && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    });
    state.counters["pdf_KiB"] = FileKiB(pdf);
    return seconds;
}

void BM_LibreOfficeLetterToPdf(benchmark::State& state)
{
    SetPagesPerSecond(state, kLetterPages, RunLibreOffice(state, RtfOf(LongLetterContent(false)), "letter.rtf"));
}
BENCHMARK(BM_LibreOfficeLetterToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_LibreOfficeSerialToPdf(benchmark::State& state)
{
    std::string content;
    for (int i = 0; i < kSerialLetters; ++i) {
        const std::string n = std::to_string(i);
        content += SerialLetterContent("Firma " + n, "Name " + n, "Weg " + n, "12345 Berlin", "Sehr geehrte Damen und Herren,",
                                       kLetterDate);
        if (i + 1 < kSerialLetters)
            content += "\\page ";
    }
    SetPagesPerSecond(state, kSerialLetterPages * kSerialLetters, RunLibreOffice(state, RtfOf(content), "serial.rtf"));
}
BENCHMARK(BM_LibreOfficeSerialToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

[[maybe_unused]] const bool peers
    = bench::ComparePeers("100-page letter to PDF", "BM_LetterExportPdf", "BM_LibreOfficeLetterToPdf", 0.1)
    && bench::ComparePeers("1,000 serial letters printed", "BM_SerialLettersPrint", "BM_LibreOfficeSerialToPdf", 0.1);

} // namespace
