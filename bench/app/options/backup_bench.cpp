// Backup and restore of a large installation through the options page's window-less functions:
// 10,000 letters in the document store with their bodies of 2 to 20 KB (paragraphs of the RTF
// fixtures), the eight stationery files, the settings, the catalogue and the user dictionary,
// made once per run. Measured: the backup into one ".bk3" file and the restore of that file into
// folders that hold the same files, the median of five after a warm-up, with the throughput, the
// backup's size and the peak memory of one run in a child process of its own. Beside them, as
// peers on the same files in the same run: `tar -cf` for the backup and `tar -xf` followed by
// `sync -f` for the restore, which syncs before it replaces anything. The goals: the backup within
// 1.5 times tar, the restore within twice tar and sync, the peak memory under 32 MiB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <spawn.h>

#include "app/documents/text_data.h"
#include "app/options/backup_restore.h"
#include "bench/support/bench_folder.h"
#include "bench/support/peer_table.h"
#include "bench/support/sequence.h"
#include "framework/base/var_base.h"
#include "platform/mfc/mfc.h"

extern char** environ;

namespace {

constexpr int kLetters = 10'000;
constexpr std::size_t kSmallestBody = 2 * 1024;
constexpr std::size_t kLargestBody = 20 * 1024;
constexpr int kStationerySlots = 8;
constexpr int kRuns = 5;
constexpr double kBytesPerMiB = 1024.0 * 1024.0;
constexpr double kKiBPerMiB = 1024.0;
constexpr double kPeakMemoryGoalMiB = 32;
constexpr double kBackupGoal = 1.5;
constexpr double kRestoreGoal = 2.0;
/// The seed of the bodies' sequence.
constexpr std::uint64_t kSeed = 47;

const char* const kFixtures = SCRIVLO_SOURCE_DIR "/tests/platform/win32/richedit/fixtures/rtf";
const char* const kStationeryFixtures = SCRIVLO_SOURCE_DIR "/tests/app/stationery/fixtures";

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The paragraphs of the fixtures' RTF: the runs of markup and text that end in "\par", where
/// their braces balance and they hold no picture, so that any sequence of them reads as text.
std::vector<std::string> FixtureParagraphs()
{
    std::vector<std::string> paragraphs;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures))
        if (entry.path().extension() == ".rtf")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string rtf = FileBytes(file);
        std::size_t start = rtf.find("\\pard");
        while (start != std::string::npos) {
            const std::size_t end = rtf.find("\\par", start + 1);
            if (end == std::string::npos)
                break;
            std::string paragraph = rtf.substr(start, end + 4 - start);
            if (std::count(paragraph.begin(), paragraph.end(), '{') == std::count(paragraph.begin(), paragraph.end(), '}')
                && paragraph.find("\\pict") == std::string::npos && paragraph.find("\\bin") == std::string::npos)
                paragraphs.push_back(paragraph + "\n");
            start = end + 4;
        }
    }
    return paragraphs;
}

/// A letter's RTF of at least nSize bytes from paragraphs of the pool.
std::string LetterBody(const std::vector<std::string>& pool, std::size_t nSize, bench::Sequence& random)
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                      "\\paperw11905\\paperh16837\\margl1134\\margr567\\margt2835\\margb1134\n";
    while (rtf.size() < nSize)
        rtf += pool[random.next(unsigned(pool.size()))];
    return rtf + "}";
}

/// Runs a program to its end; true when it exited with 0.
bool Run(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    return posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0
        && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The folders "daten", "bilder" and "lex" below a root.
BackupFolders FoldersBelow(const std::string& root)
{
    BackupFolders folders;
    folders.strData = (root + "/daten/").c_str();
    folders.strPictures = (root + "/bilder/").c_str();
    folders.strLex = (root + "/lex/").c_str();
    for (const CString* pFolder : {&folders.strData, &folders.strPictures, &folders.strLex})
        std::filesystem::create_directories(static_cast<const char*>(*pFolder));
    return folders;
}

/// The installation that is backed up, the backup, the restore's target folders and the peers'
/// archive and folder; made once, removed when the process ends.
class Installation {
public:
    Installation()
    {
        std::filesystem::create_directories(m_tarFolder);
        bench::Sequence random {kSeed};
        const std::vector<std::string> pool = FixtureParagraphs();
        if (pool.empty())
            std::abort();
        CVarBase store;
        store.SetFileName(m_source.strData + "documents.vdt");
        CTextData record;
        for (int i = 0; i < kLetters; ++i) {
            const std::string name = "brief_" + std::to_string(i) + ".rtf";
            const std::size_t nSize = kSmallestBody + random.next(unsigned(kLargestBody - kSmallestBody + 1));
            std::ofstream(static_cast<const char*>(m_source.strData + name.c_str()), std::ios::binary)
                << LetterBody(pool, nSize, random);
            record.Init();
            record.SetTitle(("Brief " + std::to_string(i)).c_str());
            record.SetFileName(name.c_str());
            record.m_rubric = i % kStationerySlots;
            record.m_papier = i % kStationerySlots;
            if (!store.InsertRecord(record, TRUE))
                std::abort();
        }
        store.Close();
        const std::string stationery = FileBytes(std::string(kStationeryFixtures) + "/new_form_papier.txt");
        for (int nSlot = 0; nSlot < kStationerySlots; ++nSlot)
            std::ofstream(static_cast<const char*>(m_source.strData + ("papier" + std::to_string(nSlot) + ".txt").c_str()),
                          std::ios::binary)
                << stationery;
        std::ofstream(static_cast<const char*>(m_source.strData + "data.ini"), std::ios::binary)
            << "[GLOBAL]\r\nDefFont=Arial\r\nDefFontSize=11\r\nDefPaper=0\r\nContactTyp=1\r\n"
               "DefRand=25,20,20,20\r\nListenRand=15,15,15,15\r\nMailText=Sehr geehrte Damen und Herren,\r\n";
        std::ofstream(static_cast<const char*>(m_source.strData + "katalog.txt"), std::ios::binary)
            << "Private Dokumente;6\r\nGesch\xE4" "ftliches;2\r\nAngebote;8\r\nRechnungen;9\r\n";
        std::ofstream(static_cast<const char*>(m_source.strData + "ssce.ini"), std::ios::binary)
            << "[Options]\r\nLanguage=German\r\n";
        std::ofstream(static_cast<const char*>(m_source.strLex + "ovlex.txt"), std::ios::binary)
            << "Briefkopf\r\nSerienbrief\r\nBriefpapier\r\n";
        ListBackupFiles(m_source, m_list);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.file("source")))
            if (entry.is_regular_file())
                m_nSourceBytes += entry.file_size();
        // The restores read these whichever benchmarks run.
        if (!Backup() || !TarCreate())
            std::abort();
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    bool Backup() const
    {
        CStringArray leftOut;
        return WriteBackupTo(m_backup.c_str(), m_list, m_source, leftOut) && leftOut.GetSize() == 0;
    }
    bool Restore() const { return RestoreBackupFrom(m_backup.c_str(), m_restored) != FALSE; }
    bool TarCreate() const { return Run({"tar", "-cf", m_tarFile, "-C", m_folder.file("source"), "daten", "lex"}); }
    bool TarExtract() const
    {
        return Run({"tar", "-xf", m_tarFile, "-C", m_tarFolder}) && Run({"sync", "-f", m_tarFolder + "/daten"});
    }

    bench::Folder m_folder;
    BackupFolders m_source = FoldersBelow(m_folder.file("source"));
    BackupFolders m_restored = FoldersBelow(m_folder.file("restored"));
    std::string m_backup = m_folder.file("backup.bk3");
    std::string m_tarFile = m_folder.file("backup.tar");
    std::string m_tarFolder = m_folder.file("untarred");
    CStringArray m_list;
    std::uintmax_t m_nSourceBytes = 0;
};

Installation& TheInstallation()
{
    static Installation installation;
    return installation;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// One warm-up, then kRuns timed runs of the step; the median is the iteration's time. The
/// counters give the bytes of the installation per second at the median and the size of what the
/// step wrote.
void MedianOfRuns(benchmark::State& state, const std::function<bool()>& step, const std::string& written)
{
    Installation& installation = TheInstallation();
    if (!step()) {
        state.SkipWithError("the step failed");
        return;
    }
    for (auto _ : state) {
        std::vector<double> seconds;
        for (int i = 0; i < kRuns; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (!step()) {
                state.SkipWithError("the step failed");
                return;
            }
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.SetIterationTime(Median(seconds));
        state.counters["MB_per_s"] = static_cast<double>(installation.m_nSourceBytes) / kBytesPerMiB / Median(seconds);
    }
    state.counters["files"] = static_cast<double>(installation.m_list.GetSize());
    if (!written.empty())
        state.counters["size_MiB"] = static_cast<double>(std::filesystem::file_size(written)) / kBytesPerMiB;
}

/// One run of the step in a child process of its own, so that its peak resident memory is its
/// own, with the goal beside it.
void PeakMemory(benchmark::State& state, const std::function<bool()>& step)
{
    TheInstallation();
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0)
            _exit(step() ? 0 : 1);
        int status = 0;
        rusage usage {};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the step failed");
            break;
        }
        state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / kKiBPerMiB;
    }
    state.counters["goal_MiB"] = kPeakMemoryGoalMiB;
}

void BM_Backup(benchmark::State& state)
{
    MedianOfRuns(state, [] { return TheInstallation().Backup(); }, TheInstallation().m_backup);
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_TarCreate(benchmark::State& state)
{
    MedianOfRuns(state, [] { return TheInstallation().TarCreate(); }, TheInstallation().m_tarFile);
}
BENCHMARK(BM_TarCreate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_Restore(benchmark::State& state)
{
    MedianOfRuns(state, [] { return TheInstallation().Restore(); }, std::string());
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_TarExtractSync(benchmark::State& state)
{
    MedianOfRuns(state, [] { return TheInstallation().TarExtract(); }, std::string());
}
BENCHMARK(BM_TarExtractSync)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_BackupPeakMemory(benchmark::State& state)
{
    PeakMemory(state, [] { return TheInstallation().Backup(); });
}
BENCHMARK(BM_BackupPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_RestorePeakMemory(benchmark::State& state)
{
    PeakMemory(state, [] { return TheInstallation().Restore(); });
}
BENCHMARK(BM_RestorePeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

[[maybe_unused]] const bool peers = bench::ComparePeers("backup", "BM_Backup", "BM_TarCreate", kBackupGoal)
                                    && bench::ComparePeers("restore", "BM_Restore", "BM_TarExtractSync", kRestoreGoal);

} // namespace
