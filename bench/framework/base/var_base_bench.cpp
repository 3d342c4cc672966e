// The block-file record store on a real file: filling a new file with small records, loading
// records by id, and scanning the whole file. The file lies in a folder of its own below the
// system's temporary folder ($TMPDIR), which the context line names.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "framework/base/var_base.h"
#include "framework/base/var_data.h"
#include "framework/base/var_stream.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kLoads = 10000;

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
        record.m_strText = "Record number and a short text of some forty bytes";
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

// Every pass starts with a new store object, so the first load builds the index.
void LoadRandomIds(benchmark::State& state)
{
    const std::string& path = filled_store();
    std::mt19937 random(103);
    std::uniform_int_distribution<DWORD> ids(1, kRecords);
    for (auto _ : state) {
        CVarBase store;
        store.SetFileName(path.c_str());
        CBenchRecord record(&store);
        for (int i = 0; i < kLoads; ++i) {
            const DWORD id = ids(random);
            if (!store.LoadRecord(record, id) || record.m_nNumber != int(id) - 1)
                state.SkipWithError("a load failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kLoads);
}
BENCHMARK(LoadRandomIds)->Unit(benchmark::kMillisecond)->UseRealTime();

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

} // namespace
