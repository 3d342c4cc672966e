// The contact list at 100,000 contacts of an invoicing 9 source: reading them all, filling the
// page (unfiltered, by group, by country), sorting it by its first column and by a header click on
// its number column, the search, the filter dialog's country collection, paging through the list
// with its repaint, and the page from its creation to its first paint. The contacts are generated
// once, with fixed seeds, through the record class's own writer. Each step runs in several
// repetitions and reports their median and maximum.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/contacts/contact_list_rules.h"
#include "app/contacts/contact_search.h"
#include "app/contacts/kunden6.h"
#include "app/contacts/liste_dlg.h"
#include "app/contacts/name_table.h"
#include "app/contacts/sibling_folders.h"
#include "app/shell/stammdaten.h"
#include "framework/base/var_base.h"
#include "framework/controls/new_list_ctrl2.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/support/headless/headless_render.h"

namespace {

constexpr int kContacts = 100'000;
constexpr int kGroups = 20;
constexpr int kCountries = 12;
constexpr int kInvoicing9Source = 10;
/// The list's number column, which sorts by its trailing number.
constexpr int kNumberColumn = 6;
constexpr int kRepetitions = 5;

/// A fixed pseudo-random sequence, so that every run measures the same data.
class Sequence {
public:
    unsigned next(unsigned below)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(m_state >> 33) % below;
    }

private:
    unsigned long long m_state = 7;
};

// Texts with umlauts, in cp1252 as the sibling files hold them.
const char* const kFirstNames[] = {"Karl"_ansi, "Anna"_ansi, "Jürgen"_ansi, "Bärbel"_ansi, "Hans"_ansi, "Eva"_ansi,
                                   "Lukas"_ansi, "Sören"_ansi, "Maria"_ansi, "Otto"_ansi, "Gréta"_ansi, "Paul"_ansi};
const char* const kLastNames[] = {"Meier"_ansi, "Müller"_ansi, "Schmidt"_ansi, "Weiß"_ansi, "Becker"_ansi,
                                  "Köhler"_ansi, "Hofmann"_ansi, "Bräuer"_ansi, "Zimmermann"_ansi, "Schäfer"_ansi,
                                  "Wolf"_ansi, "Krüger"_ansi};
const char* const kStreets[] = {"Hauptstraße"_ansi, "Bahnhofweg"_ansi, "Am Mühlbach"_ansi, "Lindenallee"_ansi,
                                "Schloßgasse"_ansi, "Kirchplatz"_ansi};
const char* const kTowns[] = {"Freiburg"_ansi, "München"_ansi, "Köln"_ansi, "Graz"_ansi,
                              "Zürich"_ansi, "Nürnberg"_ansi, "Bern"_ansi, "Lübeck"_ansi};
const char* const kCompanies[] = {"", "", "Bäckerei"_ansi, "Schreinerei"_ansi, "Café"_ansi, "Autohaus"_ansi,
                                  "Praxis"_ansi};

/// The process's base folder and a sibling folder of source 10 holding the contacts; made once.
class ContactSource {
public:
    ContactSource()
    {
        char szBase[] = "/tmp/contact_list_bench_XXXXXX";
        m_base = mkdtemp(szBase);
        std::filesystem::create_directories(m_base + "/daten");
        std::filesystem::create_directories(m_base + "/sibling/daten");
        std::filesystem::current_path(m_base);
        CStammdaten().SetSourcePath(kInvoicing9Source, 1, (m_base + "/sibling").c_str());
        g_ContactTyp = kInvoicing9Source;
        GetBelvano9Path("", TRUE);
        Write(m_base + "/sibling/daten/belvano9.vdt");
        theContactGroups.LoadGroups(kInvoicing9Source);
        theCountries.LoadCountries(kInvoicing9Source);
    }
    ~ContactSource() { std::filesystem::remove_all(m_base); }

private:
    static void Write(const std::string& path)
    {
        CVarBase writer;
        writer.SetFileName(path.c_str());
        Sequence random;
        Kunden9 kunde;
        char szText[80];
        for (int i = 0; i < kContacts; ++i) {
            kunde.Init();
            std::fill(std::begin(kunde.m_anGruppen), std::end(kunde.m_anGruppen), 0);
            kunde.m_nAnrede = int(random.next(6));
            kunde.m_anGruppen[random.next(kGroups)] = 1;
            kunde.m_nLand = int(random.next(kCountries));
            std::snprintf(szText, sizeof szText, "K-%d", 10000 + i);
            kunde.m_astrTexts[0] = szText;
            kunde.m_astrTexts[1] = kCompanies[random.next(std::size(kCompanies))];
            std::snprintf(szText, sizeof szText, "%s %s", kFirstNames[random.next(std::size(kFirstNames))],
                          kLastNames[random.next(std::size(kLastNames))]);
            kunde.m_astrTexts[2] = szText;
            std::snprintf(szText, sizeof szText, "%s %u", kStreets[random.next(std::size(kStreets))],
                          1 + random.next(120));
            kunde.m_astrTexts[3] = szText;
            std::snprintf(szText, sizeof szText, "%05u %s", 10000 + random.next(89999),
                          kTowns[random.next(std::size(kTowns))]);
            kunde.m_astrTexts[4] = szText;
            if (!writer.InsertRecord(kunde, TRUE))
                std::abort();
        }
    }

    std::string m_base;
};

ContactSource& Source()
{
    static ContactSource source;
    return source;
}

CWinApp& App()
{
    static CWinApp app("Kontaktliste");
    return app;
}

/// A shown main-window-sized parent for the page.
class PageParent {
public:
    PageParent()
    {
        App();
        Source();
        platform::user::headless_host();
        platform::controls::register_standard_classes();
        m_Parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 640, nullptr, nullptr);
    }
    ~PageParent() { m_Parent.DestroyWindow(); }

    /// A shown page with every contact listed.
    CListeDlg* OpenPage()
    {
        auto* pPage = new CListeDlg;
        if (!pPage->Create(IDD_CONTACT_LIST, &m_Parent))
            std::abort();
        pPage->SetWindowPos(nullptr, 0, 0, 1000, 640, SWP_NOZORDER | SWP_SHOWWINDOW);
        return pPage;
    }

    CWnd m_Parent;
};

void BM_LoadAllContacts(benchmark::State& state)
{
    Source();
    for (auto _ : state) {
        CKontaktData contact;
        contact.Reset();
        int nCount = 0;
        while (contact.LoadNext())
            ++nCount;
        if (nCount != kContacts)
            state.SkipWithError("not every contact was read");
    }
}

void BM_CountryCollection(benchmark::State& state)
{
    Source();
    for (auto _ : state) {
        CKontaktData().Reset();
        CStringArray countries;
        CollectDistinctCountries([](CKontaktData& contact) { return contact.LoadNext(); }, countries);
        benchmark::DoNotOptimize(countries.GetSize());
    }
}

/// Fills the open page with the filter of the argument: 0 none, 1 one group, 2 one country.
void BM_FillPage(benchmark::State& state)
{
    PageParent parent;
    CListeDlg* pPage = parent.OpenPage();
    pPage->m_filter = ContactListFilter();
    if (state.range(0) == 1) {
        pPage->m_filter.bGroupFilter = TRUE;
        pPage->m_filter.anGroups[3] = 1;
    } else if (state.range(0) == 2) {
        pPage->m_filter.bCountryFilter = TRUE;
        pPage->m_filter.strCountry = theCountries.GetName(2);
    }
    for (auto _ : state)
        pPage->FillList();
    state.counters["rows"] = double(pPage->GetList()->GetItemCount());
    DestroyPageWindow(pPage);
}

void BM_SortByFirstColumn(benchmark::State& state)
{
    PageParent parent;
    CListeDlg* pPage = parent.OpenPage();
    for (auto _ : state)
        pPage->GetList()->SortByFirstColumn();
    DestroyPageWindow(pPage);
}

/// A header click on the number column: the sort by its trailing numbers.
void BM_SortByNumberColumn(benchmark::State& state)
{
    PageParent parent;
    CListeDlg* pPage = parent.OpenPage();
    CNewListCtrl2* pList = pPage->GetList();
    for (auto _ : state) {
        pList->m_nSortColumn = kNumberColumn;
        pList->SortBySortColumn();
    }
    DestroyPageWindow(pPage);
}

/// The search for a text: 0 one that about 1 % of the contacts hold (their numbers), 1 one that
/// none holds.
void BM_Search(benchmark::State& state)
{
    Source();
    const char* const pszText = state.range(0) == 0 ? "K-105" : "Qxz";
    size_t nHits = 0;
    for (auto _ : state)
        nHits = FindContacts(pszText).size();
    state.counters["hits"] = double(nHits);
}

/// Pages down and back up from the top, the middle or near the end, repainting after each key.
void BM_PageDown(benchmark::State& state)
{
    PageParent parent;
    CListeDlg* pPage = parent.OpenPage();
    CNewListCtrl2* pList = pPage->GetList();
    pList->SetFocus();
    const int nRows = pList->GetItemCount();
    const int nPerPage = pList->GetCountPerPage();
    const int nStart = state.range(0) == 0 ? 0 : state.range(0) == 1 ? nRows / 2 : nRows - 2 * nPerPage - 1;
    pList->EnsureRowVisible(nStart, TRUE);
    pList->UpdateWindow();
    for (auto _ : state) {
        pList->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
        pList->UpdateWindow();
        pList->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
        pList->UpdateWindow();
    }
    DestroyPageWindow(pPage);
}

/// From the page's creation to the end of its first paint with every contact.
void BM_PageShown(benchmark::State& state)
{
    PageParent parent;
    for (auto _ : state) {
        CListeDlg* pPage = parent.OpenPage();
        pPage->UpdateWindow();
        pPage->GetList()->UpdateWindow();
        state.PauseTiming();
        DestroyPageWindow(pPage);
        state.ResumeTiming();
    }
}

} // namespace

namespace {

/// Median and maximum of the repetitions; the goals are for both.
void MedianAndMax(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)
        ->ComputeStatistics("max", [](const std::vector<double>& values) {
            return *std::max_element(values.begin(), values.end());
        });
}

} // namespace

BENCHMARK(BM_LoadAllContacts)->Apply(MedianAndMax);
BENCHMARK(BM_CountryCollection)->Apply(MedianAndMax);
BENCHMARK(BM_FillPage)->Arg(0)->Arg(1)->Arg(2)->Apply(MedianAndMax);
BENCHMARK(BM_SortByFirstColumn)->Apply(MedianAndMax);
BENCHMARK(BM_SortByNumberColumn)->Apply(MedianAndMax);
BENCHMARK(BM_Search)->Arg(0)->Arg(1)->Apply(MedianAndMax);
BENCHMARK(BM_PageDown)->Arg(0)->Arg(1)->Arg(2)->Apply(MedianAndMax);
BENCHMARK(BM_PageShown)->Apply(MedianAndMax);
