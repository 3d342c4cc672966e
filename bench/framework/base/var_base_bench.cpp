// The block-file record store on a real file: filling a new file with small records, loading
// records by id, and scanning the whole file; SQLite does the same on a table of the same rows as
// a yardstick. The files lie in a folder of its own below the system's temporary folder
// ($TMPDIR), which the context line names.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "bench/support/peer_table.h"
#include "bench/support/sqlite_peer.h"
#include "framework/base/var_base.h"
#include "framework/base/var_data.h"
#include "framework/base/var_stream.h"

namespace {

using bench::open_sqlite;
using bench::prepare;
using bench::SqlitePtr;
using bench::StatementPtr;

constexpr int kRecords = 100000;
constexpr int kLoads = 10000;
constexpr const char* kRecordText = "Record number and a short text of some forty bytes";
/// The seed of the ids that both load benchmarks ask for.
constexpr unsigned kLoadSeed = 103;

/// A small record of one block: a number and a short text.
class CBenchRecord : public CVarData {
public:
    explicit CBenchRecord(CVarBase* pStore) : m_pStore(pStore) { m_nObjectType = 7; }

    void Init() override
    {
        CVarData::Init();
        m_nNumber = 0;
        m_strText.Empty();
    }
    void Serialize(CVarStream& s) override
    {
        CVarData::Serialize(s);
        s.SerializeInt32(m_nNumber);
        s.SerializeString(m_strText);
    }
    CVarBase* GetStore() override { return m_pStore; }

    int m_nNumber = 0;
    CString m_strText;

private:
    CVarBase* m_pStore;
};

/// The system's temporary folder, named in the context lines before any benchmark runs.
const std::filesystem::path g_tempFolder = [] {
    std::filesystem::path folder = std::filesystem::temp_directory_path();
    benchmark::AddCustomContext("record store folder", folder.string());
    return folder;
}();

/// The store file, in a folder of its own that goes with the program.
class BenchFile {
public:
    BenchFile() : m_folder((g_tempFolder / ("var_base_bench." + std::to_string(getpid()))).string())
    {
        std::filesystem::create_directories(m_folder);
    }
    ~BenchFile() { std::filesystem::remove_all(m_folder); }

    std::string path() const { return m_folder + "/records.vdt"; }
    std::string sqlite_path() const { return m_folder + "/records.sqlite"; }

private:
    std::string m_folder;
};

const BenchFile& bench_file()
{
    static const BenchFile file;
    return file;
}

/// Fills a new file with kRecords records; FALSE when an insert fails.
bool fill_store(const std::string& path)
{
    std::filesystem::remove(path);
    CVarBase store;
    store.SetFileName(path.c_str());
    CBenchRecord record(&store);
    for (int i = 0; i < kRecords; ++i) {
        record.Init();
        record.m_nNumber = i;
        record.m_strText = kRecordText;
        if (!store.InsertRecord(record, TRUE))
            return false;
    }
    return true;
}

/// The file of kRecords records that loads and scans read; built when an earlier run did not.
const std::string& filled_store()
{
    static const std::string path = [] {
        const std::string file = bench_file().path();
        CVarBase store;
        store.SetFileName(file.c_str());
        if (store.GetNextId() != DWORD(kRecords) + 1)
            fill_store(file);
        return file;
    }();
    return path;
}

void InsertIntoNewFile(benchmark::State& state)
{
    for (auto _ : state) {
        if (!fill_store(bench_file().path()))
            state.SkipWithError("an insert failed");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(InsertIntoNewFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

enum class Opening { PerLoad, HeldOpen };

// Every pass starts with a new store object, so the first load builds the index. Each load opens
// and closes the file, unless the pass holds it open as a caller may.
void load_random_ids(benchmark::State& state, Opening opening)
{
    const std::string& path = filled_store();
    std::mt19937 random(kLoadSeed);
    std::uniform_int_distribution<DWORD> ids(1, kRecords);
    for (auto _ : state) {
        CVarBase store;
        store.SetFileName(path.c_str());
        if (opening == Opening::HeldOpen && !store.Open())
            state.SkipWithError("the store did not open");
        CBenchRecord record(&store);
        for (int i = 0; i < kLoads; ++i) {
            const DWORD id = ids(random);
            if (!store.LoadRecord(record, id) || record.m_nNumber != int(id) - 1)
                state.SkipWithError("a load failed");
        }
        if (opening == Opening::HeldOpen)
            store.Close();
    }
    state.SetItemsProcessed(state.iterations() * kLoads);
}

void LoadRandomIds(benchmark::State& state)
{
    load_random_ids(state, Opening::PerLoad);
}
BENCHMARK(LoadRandomIds)->Unit(benchmark::kMillisecond)->UseRealTime();

// What opening the file for every load costs: the same loads inside one Open/Close pair.
void LoadRandomIdsHeldOpen(benchmark::State& state)
{
    load_random_ids(state, Opening::HeldOpen);
}
BENCHMARK(LoadRandomIdsHeldOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saves in place, each after its load, as an editor saves a letter: what the save's look for a
// newer copy of the record costs when there is none. The content stays as it was, so the file
// still serves the other benchmarks.
void SaveRandomIds(benchmark::State& state)
{
    const std::string& path = filled_store();
    std::mt19937 random(kLoadSeed);
    std::uniform_int_distribution<DWORD> ids(1, kRecords);
    CVarBase store;
    store.SetFileName(path.c_str());
    CBenchRecord record(&store);
    for (auto _ : state) {
        for (int i = 0; i < kLoads; ++i) {
            const DWORD id = ids(random);
            if (!store.LoadRecord(record, id) || !store.SaveRecord(record))
                state.SkipWithError("a load or save failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kLoads);
}
BENCHMARK(SaveRandomIds)->Unit(benchmark::kMillisecond)->UseRealTime();

void ScanAll(benchmark::State& state)
{
    const std::string& path = filled_store();
    CVarBase store;
    store.SetFileName(path.c_str());
    for (auto _ : state) {
        CBenchRecord record(&store);
        int found = 0;
        while (record.ReadNext())
            ++found;
        if (found != kRecords)
            state.SkipWithError("the scan missed records");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * std::int64_t(kRecords + 1) * CVarBase::BlockSize);
}
BENCHMARK(ScanAll)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Fills a new database with the kRecords rows of fill_store, each insert a transaction of its
/// own as each insert into the store is; false when one fails.
bool fill_sqlite(const std::string& path)
{
    std::filesystem::remove(path);
    const SqlitePtr db = open_sqlite(path);
    if (!db || sqlite3_exec(db.get(),
                            "CREATE TABLE records(id INTEGER PRIMARY KEY, type INTEGER NOT NULL, "
                            "number INTEGER NOT NULL, text TEXT NOT NULL)",
                            nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    const StatementPtr insert = prepare(db.get(), "INSERT INTO records(type, number, text) VALUES(7, ?, ?)");
    if (!insert)
        return false;
    for (int i = 0; i < kRecords; ++i) {
        sqlite3_bind_int(insert.get(), 1, i);
        sqlite3_bind_text(insert.get(), 2, kRecordText, -1, SQLITE_STATIC);
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            return false;
        sqlite3_reset(insert.get());
    }
    return true;
}

/// The count of rows in the table; 0 when there is none.
int sqlite_rows(const std::string& path)
{
    const SqlitePtr db = open_sqlite(path);
    const StatementPtr count = db ? prepare(db.get(), "SELECT count(*) FROM records") : nullptr;
    return count && sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int(count.get(), 0) : 0;
}

/// The database of kRecords rows that loads and scans read; built when an earlier run did not.
const std::string& filled_sqlite()
{
    static const std::string path = [] {
        const std::string file = bench_file().sqlite_path();
        if (sqlite_rows(file) != kRecords)
            fill_sqlite(file);
        return file;
    }();
    return path;
}

void SqliteInsertIntoNewFile(benchmark::State& state)
{
    for (auto _ : state) {
        if (!fill_sqlite(bench_file().sqlite_path()))
            state.SkipWithError("an insert failed");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(SqliteInsertIntoNewFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every pass opens a new connection, as the store's loads start with a new store object.
void SqliteLoadRandomIds(benchmark::State& state)
{
    const std::string& path = filled_sqlite();
    std::mt19937 random(kLoadSeed);
    std::uniform_int_distribution<DWORD> ids(1, kRecords);
    for (auto _ : state) {
        const SqlitePtr db = open_sqlite(path);
        const StatementPtr load = db ? prepare(db.get(), "SELECT number, text FROM records WHERE id = ?") : nullptr;
        if (!load) {
            state.SkipWithError("the database did not open");
            break;
        }
        for (int i = 0; i < kLoads; ++i) {
            const DWORD id = ids(random);
            sqlite3_bind_int64(load.get(), 1, id);
            if (sqlite3_step(load.get()) != SQLITE_ROW || sqlite3_column_int(load.get(), 0) != int(id) - 1 ||
                sqlite3_column_text(load.get(), 1) == nullptr)
                state.SkipWithError("a load failed");
            sqlite3_reset(load.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * kLoads);
}
BENCHMARK(SqliteLoadRandomIds)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every pass opens the database, as every scan of the store opens its file.
void SqliteScanAll(benchmark::State& state)
{
    const std::string& path = filled_sqlite();
    for (auto _ : state) {
        const SqlitePtr db = open_sqlite(path);
        const StatementPtr scan = db ? prepare(db.get(), "SELECT id, type, number, text FROM records") : nullptr;
        if (!scan) {
            state.SkipWithError("the database did not open");
            break;
        }
        int found = 0;
        while (sqlite3_step(scan.get()) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(scan.get(), 2));
            benchmark::DoNotOptimize(sqlite3_column_text(scan.get(), 3));
            ++found;
        }
        if (found != kRecords)
            state.SkipWithError("the scan missed rows");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(SqliteScanAll)->Unit(benchmark::kMillisecond)->UseRealTime();

[[maybe_unused]] const bool g_bPeersRegistered =
    bench::ComparePeers("insert 100,000", "InsertIntoNewFile", "SqliteInsertIntoNewFile", 0) &&
    bench::ComparePeers("load 10,000 random ids", "LoadRandomIds", "SqliteLoadRandomIds", 2.0) &&
    bench::ComparePeers("  the same, held open", "LoadRandomIdsHeldOpen", "SqliteLoadRandomIds", 2.0) &&
    bench::ComparePeers("scan all", "ScanAll", "SqliteScanAll", 2.0);

} // namespace
