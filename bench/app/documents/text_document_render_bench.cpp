// A letter on its way out: a 100-page letter on stationery counted, previewed page by page and
// exported to PDF, and 1,000 serial letters of two pages printed through the headless host's PDF
// printer. LibreOffice's headless conversion of the same pages is the yardstick when it is
// installed (it is never installed for this: far too large for a build dependency).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/documents/text_document.h"
#include "app/stationery/papier.h"
#include "bench/support/peer_table.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"

extern char** environ;

namespace {

constexpr int kLetterPages = 100;
constexpr int kSerialLetters = 1000;
constexpr int kStationerySlot = 0;
/// A 96-dpi preview of an A4 page.
constexpr int kPreviewWidth = 794;
constexpr int kPreviewHeight = 1123;

const std::filesystem::path& WorkFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path() / ("scrivlo-letter-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

const char* const kParagraph = "Sehr geehrte Damen und Herren, wir danken Ihnen f\\'fcr Ihre Anfrage und "
                               "bieten Ihnen die folgenden Leistungen an. {\\b Die Preise} verstehen sich "
                               "zuz\\'fcglich der gesetzlichen Mehrwertsteuer; {\\i Lieferung frei Haus} ab "
                               "einem Auftragswert von 500 Euro.\\par ";

std::string RtfOf(const std::string& content)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 " + content + "}";
}

/// Eight paragraphs a page, pages broken by hand, so the page count is the same everywhere.
std::string LongLetterContent()
{
    std::string content;
    for (int nPage = 0; nPage < kLetterPages; ++nPage) {
        content += "[+++Abschnitt " + std::to_string(nPage + 1) + "]\\par ";
        for (int i = 0; i < 8; ++i)
            content += kParagraph;
        if (nPage + 1 < kLetterPages)
            content += "\\page ";
    }
    return content;
}

const char* const kSerialContent = "[Firma]\\par [Name]\\par [Strasse]\\par [Stadt]\\par\\par [Sehr geehrte]\\par ";

/// The program's surroundings: a main window on the headless host, the stationery of slot 0 with
/// texts on every, the first and the following pages and a line.
class LetterSetup {
public:
    LetterSetup()
    {
        platform::user::headless_host();
        platform::controls::register_standard_classes();
        m_main.CreateEx(0, nullptr, "Textverarbeitung", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
        m_app.m_pMainWnd = &m_main;
        CPapier* pPaper = GetPapier(kStationerySlot);
        const struct {
            const char* text;
            int x, y, align, page;
        } texts[] = {
            {"Muster GmbH", 20, 15, 0, 0},
            {"Hauptstra\xDF" "e 1 \xB7 12345 Berlin", 105, 25, 1, 0},
            {"Telefon 030 123456", 190, 35, 2, 0},
            {"Nur erste Seite", 20, 45, 0, 1},
            {"Folgeseite", 20, 45, 0, 2},
        };
        for (const auto& t : texts) {
            PapierItem item(PAPIER_ITEM_TEXT);
            item.text = t.text;
            item.x = t.x;
            item.y = t.y;
            item.size = 10;
            item.align = t.align;
            item.page = t.page;
            pPaper->AddItem(item);
        }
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
    return error ? 0.0 : double(size) / 1024.0;
}

void BM_LetterCountPages(benchmark::State& state)
{
    LetterSetup& setup = Setup();
    setup.SetContent(LongLetterContent());
    int nPages = 0;
    for (auto _ : state)
        nPages = setup.m_document.CountPages();
    state.counters["pages"] = nPages;
    state.counters["pages_per_s"] = benchmark::Counter(nPages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LetterCountPages)->Unit(benchmark::kMillisecond);

/// Every page rendered into a 96-dpi preview bitmap, one RenderPages call a page as the preview
/// does it.
void BM_LetterPreviewPages(benchmark::State& state)
{
    LetterSetup& setup = Setup();
    setup.SetContent(LongLetterContent());
    CClientDC screen(AfxGetMainWnd());
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, kPreviewWidth, kPreviewHeight);
    CBitmap* pOld = memory.SelectObject(&bitmap);
    const int nPages = setup.m_document.CountPages();
    for (auto _ : state) {
        for (int i = 0; i < nPages; ++i)
            setup.m_document.RenderPages(&memory, i, i, TRUE, RGB(190, 190, 190), 0, 0, kPreviewWidth, kPreviewHeight);
    }
    memory.SelectObject(pOld);
    state.counters["pages_per_s"] = benchmark::Counter(nPages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LetterPreviewPages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LetterExportPdf(benchmark::State& state)
{
    LetterSetup& setup = Setup();
    setup.SetContent(LongLetterContent());
    const std::filesystem::path pdf = WorkFolder() / "letter.pdf";
    for (auto _ : state) {
        if (!setup.m_document.ExportPdf(pdf.c_str(), FALSE)) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    state.counters["pages_per_s"] = benchmark::Counter(kLetterPages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pdf_KiB"] = FileKiB(pdf);
}
BENCHMARK(BM_LetterExportPdf)->Unit(benchmark::kMillisecond);

void BM_SerialLettersPrint(benchmark::State& state)
{
    LetterSetup& setup = Setup();
    setup.SetContent(std::string(kSerialContent) + "\\page " + kParagraph);
    setup.m_document.m_mergeLines.RemoveAll();
    for (int i = 0; i < kSerialLetters; ++i) {
        const std::string line = std::to_string(i) + ";Firma " + std::to_string(i) + ";;Name " + std::to_string(i)
            + ";Weg " + std::to_string(i) + ";12345 Berlin;DE;Sehr geehrte Damen und Herren,;;;";
        setup.m_document.m_mergeLines.Add(line.c_str());
    }
    const std::filesystem::path pdf = WorkFolder() / "serial.pdf";
    for (auto _ : state) {
        platform::user::script::answer_print_dialog({pdf.string(), {}, false, 0});
        if (!setup.m_document.Print(AfxGetMainWnd())) {
            state.SkipWithError("printing failed");
            break;
        }
    }
    setup.m_document.m_mergeLines.RemoveAll();
    state.counters["pages_per_s"] = benchmark::Counter(2 * kSerialLetters, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pdf_KiB"] = FileKiB(pdf);
}
BENCHMARK(BM_SerialLettersPrint)->Unit(benchmark::kMillisecond)->Iterations(1);

/// LibreOffice converting an RTF of the same pages to PDF, whole process.
void RunLibreOffice(benchmark::State& state, const std::string& rtf, const char* pszName)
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
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(child, &status, 0) != child
            || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("soffice is not installed or failed");
            break;
        }
    }
}

void BM_LibreOfficeLetterToPdf(benchmark::State& state)
{
    RunLibreOffice(state, RtfOf(LongLetterContent()), "letter.rtf");
}
BENCHMARK(BM_LibreOfficeLetterToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LibreOfficeSerialToPdf(benchmark::State& state)
{
    std::string content;
    for (int i = 0; i < kSerialLetters; ++i) {
        const std::string n = std::to_string(i);
        content += "Firma " + n + "\\par Name " + n + "\\par Weg " + n + "\\par 12345 Berlin\\par\\par "
            + "Sehr geehrte Damen und Herren,\\par \\page " + kParagraph;
        if (i + 1 < kSerialLetters)
            content += "\\page ";
    }
    RunLibreOffice(state, RtfOf(content), "serial.rtf");
}
BENCHMARK(BM_LibreOfficeSerialToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

[[maybe_unused]] const bool peers
    = bench::ComparePeers("100-page letter to PDF", "BM_LetterExportPdf", "BM_LibreOfficeLetterToPdf", 0.1)
    && bench::ComparePeers("1,000 serial letters printed", "BM_SerialLettersPrint", "BM_LibreOfficeSerialToPdf", 0.1);

} // namespace
