// The document catalogue at 10,000 stored letters in 20 rubrics, as a user meets it in the real
// main window on the headless host: the catalogue page shown with every letter until it is idle
// after its first paint, a click on a rubric of 500 letters and a click on the date column's
// header until painted, the open dialog with every rubric until its first paint, and the preview
// of a two-page and of a 100-page letter on stationery with a logo, both as a selection change in
// the open dialog until the preview has painted and as the preview dialog from DoModal until its
// first paint, page count included. The letters, with realistic titles, dates and small bodies,
// are generated once with a fixed seed. No other program does this job, so the figures stand
// against the goals alone: the page shown in under 300 ms, the two-page letter's preview in under
// 100 ms on both paths. Each step runs in repetitions, reported as their median and maximum.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/catalogue/katalog_dlg.h"
#include "app/catalogue/open_dlg.h"
#include "app/catalogue/rubric_item_data.h"
#include "app/documents/text_data.h"
#include "app/documents/text_document.h"
#include "app/output/vorschau_dlg.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "app/shell/main_frame.h"
#include "bench/app/letterhead_stationery.h"
#include "bench/app/program_base_folder.h"
#include "bench/app/shown_page.h"
#include "bench/support/run_until_idle.h"
#include "bench/support/sequence.h"
#include "bench/support/ui_step.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "framework/controls/new_list_ctrl2.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/show_main_frame.h"
#include "tests/support/headless/headless_render.h"

namespace {

namespace script = platform::user::script;

constexpr int kLetters = 10'000;
constexpr int kRubrics = 20;
constexpr int kLettersPerRubric = kLetters / kRubrics;
/// The rubric clicked in the switch; every rubric holds kLettersPerRubric letters.
constexpr int kClickedRubric = 7;
constexpr int kShortLetterPages = 2;
constexpr int kLongLetterPages = 100;
/// Paragraphs on each page of the two previewed letters; with the letterhead they fill most of it.
constexpr int kParagraphsPerPage = 4;
constexpr int kWordsPerParagraph = 70;
/// The letters' stationery: a slot that no other benchmark of this program changes.
constexpr int kStationerySlot = 3;
/// The letters' dates: days of 28-day months from January of the first year on.
constexpr int kFirstYear = 2016;
constexpr int kYears = 11;
constexpr int kDaysPerMonth = 28;
constexpr int kMonthsPerYear = 12;
constexpr int kDays = kYears * kMonthsPerYear * kDaysPerMonth;
/// The last save lies up to this many days after the creation.
constexpr int kMostDaysChanged = 90;
/// The main window at the size of the desktop the program is made for.
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 1024;
enum DocumentColumn { kTitleColumn, kDateColumn };
/// The seed of the letters' sequence.
constexpr std::uint64_t kSeed = 34;

// Texts with umlauts, in cp1252 as the store and "katalog.txt" hold them.
const std::pair<const char*, int> kRubricLines[kRubrics] = {
    {"Private Dokumente", 6}, {"Geschäftliches"_ansi, 2}, {"Angebote", 8}, {"Rechnungen", 9},
    {"Mahnungen", 10}, {"Verträge"_ansi, 11}, {"Versicherungen", 12}, {"Bank", 13},
    {"Finanzamt", 14}, {"Verein", 15}, {"Schule", 16}, {"Arzt", 17},
    {"Wohnung", 18}, {"Auto", 19}, {"Personal", 20}, {"Lieferanten", 21},
    {"Kunden A-K", 22}, {"Kunden L-Z", 23}, {"Einladungen", 24}, {"Sonstiges", 25},
};
const char* const kSubjects[] = {"Angebot", "Rechnung", "Mahnung", "Anfrage", "Kündigung"_ansi,
                                 "Auftragsbestätigung"_ansi, "Einladung", "Bewerbung", "Reklamation",
                                 "Glückwunsch"_ansi, "Terminbestätigung"_ansi, "Widerspruch"};
const char* const kAddressees[] = {"Firma Köhler"_ansi, "Herrn Brandt", "Frau Vogt", "Autohaus Lenz",
                                   "Stadtwerke", "Dr. Sommer", "Bäckerei Ott"_ansi, "Familie Weiß"_ansi,
                                   "Hausverwaltung Kern", "Praxis Jäger"_ansi, "Notar Fuchs", "Gärtnerei Roth"_ansi};
const char* const kWords[] = {"wir", "danken", "Ihnen", "für", "Ihre", "Anfrage", "vom", "letzten", "Monat", "und",
                              "bieten", "die", "Lieferung", "der", "gewünschten"_ansi, "Waren", "zu", "den",
                              "genannten", "Bedingungen", "an", "Bitte", "prüfen"_ansi, "Sie", "Unterlagen",
                              "sorgfältig"_ansi, "bis", "Ende", "Woche", "gern", "stehen", "wir", "Rückfragen"_ansi,
                              "zur", "Verfügung"_ansi};

/// A letter's RTF around its text, in Arial 11 pt with the margins of a letterhead.
std::string LetterRtf(const std::string& text)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
           "\\paperw11905\\paperh16837\\margl1134\\margr567\\margt2835\\margb1134\\pard\\sa120\\f0\\fs22 "
        + text + "}";
}

/// A paragraph of words from the table.
std::string Paragraph(bench::Sequence& random)
{
    std::string text = "Wir";
    for (int i = 0; i < kWordsPerParagraph; ++i)
        text += std::string(" ") + kWords[random.next(std::size(kWords))];
    return text + ".\\par ";
}

/// A letter of that many pages, each broken by hand.
std::string LongLetterText(int nPages, bench::Sequence& random)
{
    std::string text = "Firma Köhler\\par Am Markt 3\\par 79098 Freiburg\\par\\par Sehr geehrte Damen und Herren,\\par "_ansi;
    for (int nPage = 0; nPage < nPages; ++nPage) {
        for (int i = 0; i < kParagraphsPerPage; ++i)
            text += Paragraph(random);
        if (nPage + 1 < nPages)
            text += "\\page ";
    }
    return text + "Mit freundlichen Grüßen\\par "_ansi;
}

/// A short letter: address, salutation, one paragraph, greeting.
std::string ShortLetterText(const char* pszAddressee, bench::Sequence& random)
{
    return std::string(pszAddressee) + "\\par Hauptstraße 12\\par 10115 Berlin\\par\\par Sehr geehrte Damen und Herren,\\par "_ansi
        + Paragraph(random) + "Mit freundlichen Grüßen\\par "_ansi;
}

CDateValue DateOfDay(int nDay)
{
    return CDateValue(nDay % kDaysPerMonth + 1, nDay / kDaysPerMonth % kMonthsPerYear + 1,
                      kFirstYear + nDay / (kDaysPerMonth * kMonthsPerYear));
}

/// A temporary base folder of the process with the store of the letters, their bodies,
/// "katalog.txt" and the stationery; made once, removed when the process ends.
class Catalogue {
public:
    Catalogue()
    {
        if (std::string(GetBaseFolder()) != m_folder.path() + "/") {
            std::fprintf(stderr, "the base folder was fixed before the catalogue was made: %s\n",
                         static_cast<const char*>(GetBaseFolder()));
            std::abort();
        }
        platform::user::headless_host();
        platform::controls::register_standard_classes();
        g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
        WriteRubrics();
        bench::FillLetterheadStationery(kStationerySlot, static_cast<const char*>(ImageFolderFile("logo.png")));
        WriteLetters();
    }
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    bench::ProgramBaseFolder m_folder {"catalogue_bench"};
    CWinApp m_app {"Textverarbeitung"};
    DWORD m_dwShortLetter = 0;
    DWORD m_dwLongLetter = 0;
    /// An ordinary letter, selected before each previewed one.
    DWORD m_dwOtherLetter = 0;

private:
    static void WriteRubrics()
    {
        std::ofstream file(static_cast<const char*>(DataFolderFile("katalog.txt")), std::ios::binary);
        for (int nSlot = 0; nSlot < RubricSlotCount; ++nSlot) {
            if (nSlot < kRubrics)
                file << kRubricLines[nSlot].first << ';' << kRubricLines[nSlot].second << "\r\n";
            else
                file << ";-1\r\n";
        }
    }

    /// The letters in store order: each rubric holds kLettersPerRubric of them, in shuffled order;
    /// the two previewed letters are among them.
    void WriteLetters()
    {
        bench::Sequence random {kSeed};
        std::vector<int> rubrics(kLetters);
        for (int i = 0; i < kLetters; ++i)
            rubrics[size_t(i)] = i % kRubrics;
        for (size_t i = rubrics.size() - 1; i > 0; --i)
            std::swap(rubrics[i], rubrics[random.next(unsigned(i + 1))]);
        const int nShortIndex = kLetters / 3;
        const int nLongIndex = 2 * kLetters / 3;
        CTextData record;
        for (int i = 0; i < kLetters; ++i) {
            const char* const pszAddressee = kAddressees[random.next(std::size(kAddressees))];
            char szTitle[128];
            std::snprintf(szTitle, sizeof szTitle, "%s %s", kSubjects[random.next(std::size(kSubjects))], pszAddressee);
            std::string title = szTitle;
            if (random.next(3) == 0)
                title += " Nr. " + std::to_string(1 + random.next(900));
            std::string text;
            if (i == nShortIndex)
                text = LongLetterText(kShortLetterPages, random);
            else if (i == nLongIndex)
                text = LongLetterText(kLongLetterPages, random);
            else
                text = ShortLetterText(pszAddressee, random);
            const std::string fileName = "brief_" + std::to_string(i) + ".rtf";
            std::ofstream(static_cast<const char*>(DataFolderFile(fileName.c_str())), std::ios::binary) << LetterRtf(text);

            record.Init();
            record.SetTitle(title.c_str());
            record.SetFileName(fileName.c_str());
            record.m_rubric = rubrics[size_t(i)];
            record.m_papier = kStationerySlot;
            const int nCreated = int(random.next(kDays));
            record.m_created = DateOfDay(nCreated);
            record.m_changed = DateOfDay(std::min(nCreated + int(random.next(kMostDaysChanged)), kDays - 1));
            if (!g_DefaultVarBase.InsertRecord(record, TRUE))
                std::abort();
            if (i == nShortIndex)
                m_dwShortLetter = record.m_dwId;
            else if (i == nLongIndex)
                m_dwLongLetter = record.m_dwId;
            else if (m_dwOtherLetter == 0)
                m_dwOtherLetter = record.m_dwId;
        }
    }
};

Catalogue& TheCatalogue()
{
    static Catalogue catalogue;
    return catalogue;
}

/// The record id of the previewed letter of range(0) pages.
DWORD PreviewedLetter(const benchmark::State& state)
{
    return state.range(0) == kShortLetterPages ? TheCatalogue().m_dwShortLetter : TheCatalogue().m_dwLongLetter;
}

using bench::PostClick;
using bench::RunUntilIdle;
using bench::StepTimer;

/// The main window at the desktop's size on a page other than the catalogue.
class MainWindow {
public:
    MainWindow()
    {
        TheCatalogue();
        m_pFrame = new CMainFrame;
        if (!app_test::ShowMainFrame(TheCatalogue().m_app, m_pFrame, kFrameWidth, kFrameHeight))
            std::abort();
        LeaveCatalogue();
    }
    ~MainWindow()
    {
        m_pFrame->DestroyWindow();
        TheCatalogue().m_app.m_pMainWnd = nullptr;
        RunUntilIdle();
    }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    /// Another page, and the catalogue's next showing as on a new start with "LastGroup" naming
    /// every document.
    void LeaveCatalogue()
    {
        m_pFrame->ShowPage(SHELL_PAGE_OPTIONS);
        RunUntilIdle();
        CStammdaten().SetInt("LastGroup", RubricSlotExtra);
        g_CatalogueRubric = -1;
    }

    /// Shows the catalogue page and runs until it is idle; the page.
    CKatalogDlg& ShowCatalogue() { return bench::ShowShellPage<CKatalogDlg>(*m_pFrame, SHELL_PAGE_CATALOGUE); }

    CMainFrame* m_pFrame = nullptr;
};

/// "dd.mm.yyyy" as yyyymmdd, which orders as the dates do.
int DateKey(const CString& strDate)
{
    int nDay = 0;
    int nMonth = 0;
    int nYear = 0;
    std::sscanf(strDate, "%d.%d.%d", &nDay, &nMonth, &nYear);
    return (nYear * 100 + nMonth) * 100 + nDay;
}

/// The catalogue page from ShowPage with "LastGroup" 200 until idle after its first paint: every
/// letter listed and every rubric counted.
void BM_CatalogueShown(benchmark::State& state)
{
    MainWindow window;
    int nRows = 0;
    int nTotal = 0;
    for (auto _ : state) {
        const StepTimer timer;
        CKatalogDlg& page = window.ShowCatalogue();
        timer.Stop(state);
        nRows = page.m_DocumentList.GetItemCount();
        nTotal = page.m_counts[RubricSlotExtra];
        window.LeaveCatalogue();
    }
    state.counters["rows"] = nRows;
    if (nRows != kLetters || nTotal != kLetters)
        state.SkipWithError("the page did not list and count every letter");
}

/// A click on a rubric of 500 letters, with every letter listed before, until painted.
void BM_CatalogueRubricSwitch(benchmark::State& state)
{
    MainWindow window;
    int nRows = 0;
    for (auto _ : state) {
        CKatalogDlg& page = window.ShowCatalogue();
        CRect rcRow;
        page.m_RubricList.GetItemRect(page.m_RubricList.FindItemData(kClickedRubric), &rcRow, LVIR_BOUNDS);
        const StepTimer timer;
        PostClick(page.m_RubricList, rcRow);
        RunUntilIdle();
        timer.Stop(state);
        nRows = page.m_DocumentList.GetItemCount();
        window.LeaveCatalogue();
    }
    state.counters["rows"] = nRows;
    if (nRows != kLettersPerRubric)
        state.SkipWithError("the click did not list the rubric's letters");
}

/// A click on the header "Geändert" with every letter listed, sorted by title before, until
/// painted.
void BM_CatalogueDateSort(benchmark::State& state)
{
    MainWindow window;
    CKatalogDlg& page = window.ShowCatalogue();
    CHeaderCtrl& header = *page.m_DocumentList.GetHeaderCtrl();
    CRect rcTitle;
    CRect rcDate;
    header.GetItemRect(kTitleColumn, &rcTitle);
    header.GetItemRect(kDateColumn, &rcDate);
    for (auto _ : state) {
        PostClick(header, rcTitle);
        RunUntilIdle();
        const StepTimer timer;
        PostClick(header, rcDate);
        RunUntilIdle();
        timer.Stop(state);
    }
    CNewListCtrl2& list = page.m_DocumentList;
    BOOL bSorted = list.m_nSortColumn == kDateColumn && list.GetItemCount() == kLetters;
    for (int nRow = 1; bSorted && nRow < list.GetItemCount(); ++nRow)
        bSorted = DateKey(list.GetItemText(nRow - 1, kDateColumn)) <= DateKey(list.GetItemText(nRow, kDateColumn));
    if (!bSorted)
        state.SkipWithError("the rows are not in date order");
}

/// Runs the dialog modally; the step runs once the dialog has come up and its queue is empty, and
/// ends it.
void RunModal(CDialog& dlg, const std::function<void()>& step)
{
    script::then(step);
    dlg.DoModal();
    if (!script::run_to_end())
        std::abort();
}

/// The open dialog with "Alle Rubriken", from DoModal until its first paint.
void BM_OpenDialog(benchmark::State& state)
{
    MainWindow window;
    int nRows = 0;
    for (auto _ : state) {
        g_OpenRubricFilter = RubricSlotExtra;
        COpenDlg dlg(window.m_pFrame);
        const StepTimer timer;
        RunModal(dlg, [&] {
            platform::user::paint_and_present();
            timer.Stop(state);
            nRows = dlg.GetList()->GetItemCount();
            dlg.EndDialog(IDCANCEL);
        });
    }
    state.counters["rows"] = nRows;
    if (nRows != kLetters)
        state.SkipWithError("the open dialog did not list every letter");
}

/// In the open dialog with every letter listed, the selection moved from an ordinary letter to
/// the letter of range(0) pages, until the preview has painted it.
void BM_OpenDialogPreview(benchmark::State& state)
{
    MainWindow window;
    const DWORD dwPreviewed = PreviewedLetter(state);
    DWORD dwShown = 0;
    for (auto _ : state) {
        g_OpenRubricFilter = RubricSlotExtra;
        COpenDlg dlg(window.m_pFrame);
        RunModal(dlg, [&] {
            CNewListCtrl2& list = *dlg.GetList();
            list.SelectOnly(list.FindItemData(TheCatalogue().m_dwOtherLetter));
            RunUntilIdle(false);
            const StepTimer timer;
            list.SelectOnly(list.FindItemData(dwPreviewed));
            RunUntilIdle(false);
            timer.Stop(state);
            dwShown = dlg.m_preview.m_pTextDocument != nullptr ? dlg.m_preview.m_pTextDocument->m_data.m_dwId : 0;
            dlg.EndDialog(IDCANCEL);
        });
    }
    if (dwShown != dwPreviewed)
        state.SkipWithError("the preview did not show the selected letter");
}

/// The preview dialog on the letter of range(0) pages, from DoModal until its first paint.
void BM_PreviewDialog(benchmark::State& state)
{
    MainWindow window;
    int nPages = 0;
    for (auto _ : state) {
        CVorschauDlg dlg(window.m_pFrame);
        dlg.m_dwRecordId = PreviewedLetter(state);
        const StepTimer timer;
        RunModal(dlg, [&] {
            platform::user::paint_and_present();
            timer.Stop(state);
            nPages = dlg.m_nPageCount;
            dlg.EndDialog(IDCANCEL);
        });
    }
    state.counters["pages"] = nPages;
    if (nPages != state.range(0))
        state.SkipWithError("the preview counted another number of pages");
}

} // namespace

BENCHMARK(BM_CatalogueShown)->Apply(bench::MedianAndMaxOfRuns);
BENCHMARK(BM_CatalogueRubricSwitch)->Apply(bench::MedianAndMaxOfRuns);
BENCHMARK(BM_CatalogueDateSort)->Apply(bench::MedianAndMaxOfRuns);
BENCHMARK(BM_OpenDialog)->Apply(bench::MedianAndMaxOfRuns);
BENCHMARK(BM_OpenDialogPreview)->Arg(kShortLetterPages)->Arg(kLongLetterPages)->Apply(bench::MedianAndMaxOfRuns);
BENCHMARK(BM_PreviewDialog)->Arg(kShortLetterPages)->Arg(kLongLetterPages)->Apply(bench::MedianAndMaxOfRuns);
