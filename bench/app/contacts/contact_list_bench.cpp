// The contact list at 100,000 contacts of an invoicing 9 source: reading them all, and as many
// members of the club administration read through the field binder, filling the page (unfiltered,
// by group, by country), sorting it by its first column and by a header click on its number
// column, the search, the filter dialog's country collection, paging through the list with its
// repaint, and the page from its creation to its first paint. The contacts are generated once,
// with fixed seeds, through the record classes' own writers. Each step runs in several repetitions
// and reports their median and maximum.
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
#include "app/contacts/gremvo_s.h"
#include "app/contacts/kunden6.h"
#include "app/contacts/liste_dlg.h"
#include "app/contacts/name_table.h"
#include "app/contacts/sibling_folders.h"
#include "app/settings/stammdaten.h"
#include "bench/support/sequence.h"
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
/// The club administration's members, read through the field binder.
constexpr int kClubSource = 5;
/// The list's number column, which sorts by its trailing number.
constexpr int kNumberColumn = 6;
constexpr int kRepetitions = 5;

using bench::Sequence;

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

/// One generated contact: what both writers store, drawn from the tables above.
struct GeneratedContact {
    int nSalutation;
    int nGroup;
    int nCountry;
    char szNumber[16];
    const char* pszCompany;
    char szName[48];
    char szStreet[48];
    char szTown[48];
};

/// The contacts of either source, in the same order and with the same draws for both.
class ContactGenerator {
public:
    GeneratedContact Next()
    {
        GeneratedContact contact;
        contact.nSalutation = int(m_random.next(6));
        contact.nGroup = int(m_random.next(kGroups));
        contact.nCountry = int(m_random.next(kCountries));
        std::snprintf(contact.szNumber, sizeof contact.szNumber, "K-%d", 10000 + m_nCount++);
        contact.pszCompany = kCompanies[m_random.next(std::size(kCompanies))];
        const char* const pszFirst = kFirstNames[m_random.next(std::size(kFirstNames))];
        std::snprintf(contact.szName, sizeof contact.szName, "%s %s", pszFirst,
                      kLastNames[m_random.next(std::size(kLastNames))]);
        const char* const pszStreet = kStreets[m_random.next(std::size(kStreets))];
        std::snprintf(contact.szStreet, sizeof contact.szStreet, "%s %u", pszStreet, 1 + m_random.next(120));
        const unsigned nPostcode = 10000 + m_random.next(89999);
        std::snprintf(contact.szTown, sizeof contact.szTown, "%05u %s", nPostcode,
                      kTowns[m_random.next(std::size(kTowns))]);
        return contact;
    }

private:
    Sequence m_random {7};
    int m_nCount = 0;
};

/// The process's base folder with a sibling folder for each measured source, each holding the
/// contacts; made once. Source 10 stays the current one.
class ContactFolders {
public:
    ContactFolders()
    {
        char szBase[] = "/tmp/contact_list_bench_XXXXXX";
        m_base = mkdtemp(szBase);
        std::filesystem::create_directories(m_base + "/daten");
        std::filesystem::create_directories(m_base + "/sibling/daten");
        std::filesystem::create_directories(m_base + "/club/daten");
        std::filesystem::current_path(m_base);
        CStammdaten().SetSourcePath(kInvoicing9Source, 1, (m_base + "/sibling").c_str());
        CStammdaten().SetSourcePath(kClubSource, 1, (m_base + "/club").c_str());
        g_ContactTyp = kInvoicing9Source;
        GetBelvano9Path("", TRUE);
        GetGremvoPath("", TRUE);
        WriteInvoicing9(m_base + "/sibling/daten/belvano9.vdt");
        WriteClub(m_base + "/club/daten/gremvo.vdt");
        theContactGroups.LoadGroups(kInvoicing9Source);
        theCountries.LoadCountries(kInvoicing9Source);
    }
    ~ContactFolders() { std::filesystem::remove_all(m_base); }

private:
    static void WriteInvoicing9(const std::string& path)
    {
        CVarBase writer;
        writer.SetFileName(path.c_str());
        ContactGenerator generator;
        Kunden9 kunde;
        for (int i = 0; i < kContacts; ++i) {
            const GeneratedContact contact = generator.Next();
            kunde.Init();
            std::fill(std::begin(kunde.m_anGruppen), std::end(kunde.m_anGruppen), 0);
            kunde.m_nAnrede = contact.nSalutation;
            kunde.m_anGruppen[contact.nGroup] = 1;
            kunde.m_nLand = contact.nCountry;
            kunde.m_astrTexts[0] = contact.szNumber;
            kunde.m_astrTexts[1] = contact.pszCompany;
            kunde.m_astrTexts[2] = contact.szName;
            kunde.m_astrTexts[3] = contact.szStreet;
            kunde.m_astrTexts[4] = contact.szTown;
            if (!writer.InsertRecord(kunde, TRUE))
                std::abort();
        }
    }

    /// The club's members, stored through the member record's field binder.
    static void WriteClub(const std::string& path)
    {
        CVarBase writer;
        writer.SetFileName(path.c_str());
        ContactGenerator generator;
        CGremvoS member;
        for (int i = 0; i < kContacts; ++i) {
            const GeneratedContact contact = generator.Next();
            member.Init();
            member.m_nAnr = contact.nSalutation;
            member.m_anGrp[contact.nGroup] = 1;
            member.m_astrTexts[CGremvoS::nummer] = contact.szNumber;
            member.m_astrTexts[CGremvoS::firma] = contact.pszCompany;
            member.m_astrTexts[CGremvoS::name] = contact.szName;
            member.m_astrTexts[CGremvoS::strasse] = contact.szStreet;
            member.m_astrTexts[CGremvoS::stadt] = contact.szTown;
            if (!writer.InsertRecord(member, TRUE))
                std::abort();
        }
    }

    std::string m_base;
};

ContactFolders& Source()
{
    static ContactFolders folders;
    return folders;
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

/// Reads every contact of the source of the argument: 10 or 5.
void BM_LoadAllContacts(benchmark::State& state)
{
    Source();
    g_ContactTyp = int(state.range(0));
    for (auto _ : state) {
        CKontaktData contact;
        contact.Reset();
        int nCount = 0;
        while (contact.LoadNext())
            ++nCount;
        if (nCount != kContacts)
            state.SkipWithError("not every contact was read");
    }
    g_ContactTyp = kInvoicing9Source;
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

BENCHMARK(BM_LoadAllContacts)->Arg(kInvoicing9Source)->Arg(kClubSource)->Apply(MedianAndMax);
BENCHMARK(BM_CountryCollection)->Apply(MedianAndMax);
BENCHMARK(BM_FillPage)->Arg(0)->Arg(1)->Arg(2)->Apply(MedianAndMax);
BENCHMARK(BM_SortByFirstColumn)->Apply(MedianAndMax);
BENCHMARK(BM_SortByNumberColumn)->Apply(MedianAndMax);
BENCHMARK(BM_Search)->Arg(0)->Arg(1)->Apply(MedianAndMax);
BENCHMARK(BM_PageDown)->Arg(0)->Arg(1)->Arg(2)->Apply(MedianAndMax);
BENCHMARK(BM_PageShown)->Apply(MedianAndMax);
