// The contact list at 100,000 contacts of an invoicing 9 source: reading them all, and as many
// members of the club administration read through the field binder, filling the page (unfiltered,
// by group, by country), sorting it by its first column and by a header click on its number
// column, the search, the filter dialog's country collection, paging through the list with its
// repaint, and the page from its creation to its first paint. The same steps run at 10,000
// contacts of an invoicing 8 source, so that the table shows how the cost grows with the contacts.
// SQLite holds the same 100,000 contacts as the peer of the search and the sort. The contacts are
// generated once, with fixed seeds, through the record classes' own writers. Each step runs in
// several repetitions and reports their median and maximum.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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
#include "bench/support/peer_table.h"
#include "bench/support/sequence.h"
#include "bench/support/sqlite_peer.h"
#include "framework/base/var_base.h"
#include "framework/controls/new_list_ctrl2.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/support/headless/headless_render.h"

namespace {

constexpr int kContacts = 100'000;
/// The smaller table's contacts, read from their own source so that both files stay as written.
constexpr int kFewContacts = 10'000;
constexpr int kGroups = 20;
constexpr int kCountries = 12;
constexpr int kInvoicing9Source = 10;
/// The source of the smaller table.
constexpr int kInvoicing8Source = 9;
/// The club administration's members, read through the field binder.
constexpr int kClubSource = 5;
/// The list's number column, which sorts by its trailing number.
constexpr int kNumberColumn = 6;
constexpr int kRepetitions = 5;
/// Ours beside the peer and the smaller table beside the larger: each figure of the smaller at
/// most an eighth, so that the cost grows no faster than the contacts.
constexpr double kFewContactsGoal = 0.125;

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
        std::filesystem::create_directories(m_base + "/sibling8/daten");
        std::filesystem::create_directories(m_base + "/club/daten");
        std::filesystem::current_path(m_base);
        CStammdaten().SetSourcePath(kInvoicing9Source, 1, (m_base + "/sibling").c_str());
        CStammdaten().SetSourcePath(kInvoicing8Source, 1, (m_base + "/sibling8").c_str());
        CStammdaten().SetSourcePath(kClubSource, 1, (m_base + "/club").c_str());
        g_ContactTyp = kInvoicing9Source;
        GetBelvano9Path("", TRUE);
        GetBelvano8Path("", TRUE);
        GetGremvoPath("", TRUE);
        WriteInvoicing<Kunden9>(m_base + "/sibling/daten/belvano9.vdt", kContacts);
        WriteInvoicing<Kunden8>(m_base + "/sibling8/daten/belvano8.vdt", kFewContacts);
        WriteClub(m_base + "/club/daten/gremvo.vdt");
        WriteSqlite(m_base + "/contacts.sqlite");
        theContactGroups.LoadGroups(kInvoicing9Source);
        theCountries.LoadCountries(kInvoicing9Source);
    }
    ~ContactFolders() { std::filesystem::remove_all(m_base); }

    /// The SQLite file with the same 100,000 contacts.
    std::string SqlitePath() const { return m_base + "/contacts.sqlite"; }

private:
    template <class Record>
    static void WriteInvoicing(const std::string& path, int nContacts)
    {
        CVarBase writer;
        writer.SetFileName(path.c_str());
        ContactGenerator generator;
        Record kunde;
        for (int i = 0; i < nContacts; ++i) {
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

    /// The peer's table: the contacts of source 10 with the columns the list shows and searches.
    static void WriteSqlite(const std::string& path)
    {
        bench::SqlitePtr db = bench::open_sqlite(path);
        if (!db || sqlite3_exec(db.get(),
                                "CREATE TABLE contacts (id INTEGER PRIMARY KEY, name TEXT, company TEXT, "
                                "street TEXT, city TEXT, grp INTEGER); BEGIN",
                                nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        bench::StatementPtr insert = bench::prepare(db.get(), "INSERT INTO contacts VALUES (?, ?, ?, ?, ?, ?)");
        if (!insert)
            std::abort();
        ContactGenerator generator;
        for (int i = 0; i < kContacts; ++i) {
            const GeneratedContact contact = generator.Next();
            sqlite3_bind_int(insert.get(), 1, i + 1);
            sqlite3_bind_text(insert.get(), 2, contact.szName, -1, SQLITE_STATIC);
            sqlite3_bind_text(insert.get(), 3, contact.pszCompany, -1, SQLITE_STATIC);
            sqlite3_bind_text(insert.get(), 4, contact.szStreet, -1, SQLITE_STATIC);
            sqlite3_bind_text(insert.get(), 5, contact.szTown, -1, SQLITE_STATIC);
            sqlite3_bind_int(insert.get(), 6, contact.nGroup);
            if (sqlite3_step(insert.get()) != SQLITE_DONE)
                std::abort();
            sqlite3_reset(insert.get());
        }
        if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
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

/// Makes the source holding nContacts (100,000 or 10,000) the current one, with its groups and
/// countries, for one benchmark; the larger source is current again afterwards.
class ContactCount {
public:
    explicit ContactCount(int64_t nContacts)
    {
        Source();
        Use(nContacts == kContacts ? kInvoicing9Source : kInvoicing8Source);
    }
    ~ContactCount() { Use(kInvoicing9Source); }

private:
    static void Use(int nSource)
    {
        g_ContactTyp = nSource;
        theContactGroups.LoadGroups(nSource);
        theCountries.LoadCountries(nSource);
    }
};

/// Reads every contact of a source: the invoicing source with 100,000 or 10,000 contacts, or the
/// club administration (5) with 100,000.
void BM_LoadAllContacts(benchmark::State& state)
{
    const ContactCount count(state.range(1));
    if (state.range(0) == kClubSource)
        g_ContactTyp = kClubSource;
    for (auto _ : state) {
        CKontaktData contact;
        contact.Reset();
        int64_t nCount = 0;
        while (contact.LoadNext())
            ++nCount;
        if (nCount != state.range(1))
            state.SkipWithError("not every contact was read");
    }
}

void BM_CountryCollection(benchmark::State& state)
{
    const ContactCount count(state.range(0));
    for (auto _ : state) {
        CKontaktData().Reset();
        CStringArray countries;
        CollectDistinctCountries([](CKontaktData& contact) { return contact.LoadNext(); }, countries);
        benchmark::DoNotOptimize(countries.GetSize());
    }
}

/// Fills the open page with a filter: 0 none, 1 one group, 2 one country.
void BM_FillPage(benchmark::State& state)
{
    const ContactCount count(state.range(1));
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
    const ContactCount count(state.range(0));
    PageParent parent;
    CListeDlg* pPage = parent.OpenPage();
    for (auto _ : state)
        pPage->GetList()->SortByFirstColumn();
    DestroyPageWindow(pPage);
}

/// A header click on the number column: the sort by its trailing numbers.
void BM_SortByNumberColumn(benchmark::State& state)
{
    const ContactCount count(state.range(0));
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
/// none holds, 2 a last name that a twelfth of them hold, as the peer searches it.
void BM_Search(benchmark::State& state)
{
    const ContactCount count(state.range(1));
    const char* const apszTexts[] = {"K-105", "Qxz", "meier"};
    const char* const pszText = apszTexts[state.range(0)];
    size_t nHits = 0;
    for (auto _ : state)
        nHits = FindContacts(pszText).size();
    state.counters["hits"] = double(nHits);
}

/// Pages down and back up from the top, the middle or near the end, repainting after each key.
void BM_PageDown(benchmark::State& state)
{
    const ContactCount count(state.range(1));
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
    const ContactCount count(state.range(0));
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

/// The peer's search: the rows with the text in the name, the company or the town, every column
/// of the search list read.
void BM_SqliteSearch(benchmark::State& state)
{
    bench::SqlitePtr db = bench::open_sqlite(Source().SqlitePath());
    bench::StatementPtr search = bench::prepare(db.get(), "SELECT id, company, name, street, city FROM contacts WHERE "
                                            "name LIKE '%meier%' OR company LIKE '%meier%' OR city LIKE '%meier%'");
    size_t nHits = 0;
    for (auto _ : state) {
        nHits = 0;
        while (sqlite3_step(search.get()) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(search.get(), 4));
            ++nHits;
        }
        sqlite3_reset(search.get());
    }
    state.counters["hits"] = double(nHits);
}

/// The peer's sort: every row by the company, as the list's first column sorts.
void BM_SqliteOrderBy(benchmark::State& state)
{
    bench::SqlitePtr db = bench::open_sqlite(Source().SqlitePath());
    bench::StatementPtr sort = bench::prepare(db.get(), "SELECT id, company, name, street, city, grp FROM contacts ORDER BY company");
    for (auto _ : state) {
        while (sqlite3_step(sort.get()) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(sort.get(), 1));
        sqlite3_reset(sort.get());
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

/// Both tables' contact counts after the arguments of each benchmark.
void BothCounts(benchmark::internal::Benchmark* pBenchmark, const std::vector<std::vector<int64_t>>& argSets)
{
    for (int64_t nContacts : {int64_t(kContacts), int64_t(kFewContacts)}) {
        for (std::vector<int64_t> args : argSets) {
            args.push_back(nContacts);
            pBenchmark->Args(args);
        }
    }
    MedianAndMax(pBenchmark);
}

/// The smaller table's figure beside the larger one's.
bool CompareCounts(const char* pszFigure, const std::string& name)
{
    return bench::ComparePeers(pszFigure, (name + "/contacts:10000").c_str(), (name + "/contacts:100000").c_str(),
                               kFewContactsGoal);
}

/// One benchmark at both counts without further arguments.
void AtBothCounts(benchmark::internal::Benchmark* pBenchmark)
{
    BothCounts(pBenchmark, {{}});
}

/// One benchmark with a choice of three (0 to 2) at both counts.
void ThreeAtBothCounts(benchmark::internal::Benchmark* pBenchmark)
{
    BothCounts(pBenchmark, {{0}, {1}, {2}});
}

} // namespace

BENCHMARK(BM_LoadAllContacts)->ArgNames({"source", "contacts"})
    ->Args({kInvoicing9Source, kContacts})->Args({kClubSource, kContacts})->Args({kInvoicing8Source, kFewContacts})
    ->Apply(MedianAndMax);
BENCHMARK(BM_CountryCollection)->ArgNames({"contacts"})->Apply(AtBothCounts);
BENCHMARK(BM_FillPage)->ArgNames({"filter", "contacts"})->Apply(ThreeAtBothCounts);
BENCHMARK(BM_SortByFirstColumn)->ArgNames({"contacts"})->Apply(AtBothCounts);
BENCHMARK(BM_SortByNumberColumn)->ArgNames({"contacts"})->Apply(AtBothCounts);
BENCHMARK(BM_Search)->ArgNames({"text", "contacts"})->Apply(ThreeAtBothCounts);
BENCHMARK(BM_PageDown)->ArgNames({"position", "contacts"})->Apply(ThreeAtBothCounts);
BENCHMARK(BM_PageShown)->ArgNames({"contacts"})->Apply(AtBothCounts);
BENCHMARK(BM_SqliteSearch)->Apply(MedianAndMax);
BENCHMARK(BM_SqliteOrderBy)->Apply(MedianAndMax);

namespace {

[[maybe_unused]] const bool kCompared =
    bench::ComparePeers("search 'meier' / SQLite LIKE", "BM_Search/text:2/contacts:100000", "BM_SqliteSearch", 0) &&
    bench::ComparePeers("sort / SQLite ORDER BY", "BM_SortByFirstColumn/contacts:100000", "BM_SqliteOrderBy", 0) &&
    bench::ComparePeers("load 10,000 / 100,000", "BM_LoadAllContacts/source:9/contacts:10000",
                        "BM_LoadAllContacts/source:10/contacts:100000", kFewContactsGoal) &&
    CompareCounts("countries 10,000 / 100,000", "BM_CountryCollection") &&
    CompareCounts("fill 10,000 / 100,000", "BM_FillPage/filter:0") &&
    CompareCounts("group 10,000 / 100,000", "BM_FillPage/filter:1") &&
    CompareCounts("country 10,000 / 100,000", "BM_FillPage/filter:2") &&
    CompareCounts("sort 10,000 / 100,000", "BM_SortByFirstColumn") &&
    CompareCounts("number sort 10,000 / 100,000", "BM_SortByNumberColumn") &&
    CompareCounts("search 10,000 / 100,000", "BM_Search/text:0") &&
    CompareCounts("page shown 10,000 / 100,000", "BM_PageShown");

} // namespace
