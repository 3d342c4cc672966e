// The crash campaign of the record store: two writers (store_crash_writer) work on one store
// while this supervisor kills one of them with SIGKILL at random moments and starts it again.
// At the end every acknowledged record must be there with its last acknowledged content, no
// record live twice, no deleted record back, and the outside model of the file
// (oracles/vdt_file.py) must find nothing wrong.
//
//   store_crash_campaign [--kills N] [--seed S] [--keep]
//
// S 0 picks a seed, which is printed so that a run can be repeated. The work folder is removed
// after a clean run (kept with --keep, and always after a failure). Prints one line of figures;
// exit status 0 when every figure that counts faults is 0 and the model agrees.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/var_base.h"
#include "tests/framework/base/crash_log.h"
#include "tests/framework/base/test_record.h"

extern char** environ;

namespace {

using crash_campaign::CrashLog;

constexpr int kWriters = 2;
/// Kill moments are drawn from this range after the previous restart.
constexpr int kMinDelayMs = 5;
constexpr int kMaxDelayMs = 80;

struct Figures {
    int kills = 0;
    int acknowledged = 0;
    int lost = 0;
    int wrong = 0;
    int duplicate = 0;
    int resurrected = 0;
    int unacknowledged = 0; ///< records of inserts cut off by a kill, which may stay
    int unexplained = 0;    ///< live records that no call of a writer made
    std::string model;
};

class Campaign {
public:
    Campaign(const std::string& dir, unsigned seed) : m_dir(dir), m_seed(seed), m_random(seed) {}

    /// Runs the writers and the kills; FALSE when a writer ended by itself with an error.
    bool Run(int kills, Figures& figures)
    {
        const bool ran = RunKills(kills, figures);
        // After a failure the other writer is still at work: left alone it would write on
        // forever and keep the test's output open.
        for (int w = 0; w < kWriters; ++w) {
            if (m_pids[w] > 0) {
                kill(m_pids[w], SIGKILL);
                waitpid(m_pids[w], nullptr, 0);
                m_pids[w] = -1;
            }
        }
        return ran;
    }

    void Check(Figures& figures)
    {
        figures.model = Model();
        for (size_t at = figures.model.find("id found twice"); at != std::string::npos;
             at = figures.model.find("id found twice", at + 1))
            ++figures.duplicate;
        CVarBase store;
        store.SetFileName(File().c_str());
        store.SetReadOnly(TRUE);
        for (int w = 0; w < kWriters; ++w) {
            const CrashLog log = CrashLog::Read(Log(w));
            figures.acknowledged += log.acknowledged;
            std::map<DWORD, int> scanned;
            CTestRecord record(Type(w), 0, &store);
            while (record.ReadNext()) {
                if (!scanned.emplace(record.m_dwId, record.m_bIntact ? record.m_nLength : -2).second)
                    ++figures.duplicate;
            }
            int orphans = 0;
            for (const auto& [id, length] : scanned) {
                if (log.deleted.count(id) != 0)
                    ++figures.resurrected;
                else if (log.live.count(id) == 0)
                    ++orphans;
            }
            figures.unacknowledged += std::min(orphans, log.cutInserts);
            figures.unexplained += std::max(orphans - log.cutInserts, 0);
            for (const auto& [id, length] : log.live) {
                CTestRecord loaded(Type(w), 0, &store);
                const auto it = scanned.find(id);
                if (!store.LoadRecord(loaded, id) || it == scanned.end())
                    ++figures.lost;
                else if (!loaded.m_bIntact || loaded.m_nLength != length || it->second != length)
                    ++figures.wrong;
            }
        }
    }

private:
    /// Starts the writers and kills one of them at random moments, kills times.
    bool RunKills(int kills, Figures& figures)
    {
        for (int w = 0; w < kWriters; ++w) {
            if (!Start(w))
                return false;
        }
        for (int k = 0; k < kills; ++k) {
            // Real time is the point here: the kill must fall at any moment of the writers' work.
            const int delay = kMinDelayMs + int(m_random() % (kMaxDelayMs - kMinDelayMs));
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            const int w = int(m_random() % kWriters);
            kill(m_pids[w], SIGKILL);
            if (!Reap(w, true))
                return false;
            ++figures.kills;
            if (!Start(w))
                return false;
        }
        std::ofstream(File() + ".stop").put('\n');
        bool clean = true;
        for (int w = 0; w < kWriters; ++w)
            clean = Reap(w, false) && clean;
        return clean;
    }

    std::string File() const { return m_dir + "/store.vdt"; }
    std::string Log(int w) const { return m_dir + "/writer" + std::to_string(w + 1) + ".log"; }
    static int Type(int w) { return w + 1; }

    /// Starts writer w and waits until it has checked its records and begins to work.
    bool Start(int w)
    {
        const std::vector<std::string> args = {STORE_CRASH_WRITER, File(), Log(w), std::to_string(Type(w)),
                                               std::to_string(m_seed * kWriters + unsigned(w))};
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&m_pids[w], argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            std::fprintf(stderr, "cannot start %s\n", argv[0]);
            m_pids[w] = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        if (line == "ready")
            return true;
        Reap(w, false);
        return false;
    }

    /// Waits for writer w; TRUE when it was killed (bKilled) or stopped cleanly.
    bool Reap(int w, bool bKilled)
    {
        int status = 0;
        if (m_pids[w] <= 0 || waitpid(m_pids[w], &status, 0) != m_pids[w])
            return false;
        m_pids[w] = -1;
        if (bKilled && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            return true;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return true;
        std::fprintf(stderr, "writer %d ended with status %d\n", w + 1, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return false;
    }

    /// The model's verdict on the file: "next N records M" when it finds nothing wrong.
    std::string Model() const
    {
        const std::string command = std::string("/usr/bin/python3 ") + VDT_FILE_MODEL + " check " + File() + " 2>&1";
        std::string verdict;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::array<char, 256> buffer{};
            while (fgets(buffer.data(), int(buffer.size()), pipe) != nullptr)
                verdict += buffer.data();
            pclose(pipe);
        }
        while (!verdict.empty() && verdict.back() == '\n')
            verdict.pop_back();
        return verdict;
    }

    std::string m_dir;
    unsigned m_seed;
    std::mt19937 m_random;
    std::array<pid_t, kWriters> m_pids{};
};

} // namespace

int main(int argc, char** argv)
{
    int kills = 30;
    unsigned seed = 1;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--kills" && i + 1 < argc)
            kills = atoi(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc)
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--keep")
            keep = true;
        else {
            std::fprintf(stderr, "usage: store_crash_campaign [--kills N] [--seed S] [--keep]\n");
            return 2;
        }
    }
    if (seed == 0)
        seed = std::random_device()() | 1u;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/store-crash-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }

    Campaign campaign(pattern, seed);
    Figures figures;
    const bool ran = campaign.Run(kills, figures);
    campaign.Check(figures);
    const bool modelAgrees = figures.model.rfind("next ", 0) == 0;
    std::printf("seed %u kills %d acknowledged %d lost %d wrong %d duplicate %d resurrected %d "
                "unacknowledged-kept %d unexplained %d model: %s\n",
                seed, figures.kills, figures.acknowledged, figures.lost, figures.wrong, figures.duplicate,
                figures.resurrected, figures.unacknowledged, figures.unexplained, figures.model.c_str());
    const bool clean = ran && modelAgrees && figures.lost == 0 && figures.wrong == 0 && figures.duplicate == 0 &&
                       figures.resurrected == 0 && figures.unexplained == 0;
    if (clean && !keep)
        std::filesystem::remove_all(pattern);
    else
        std::printf("work folder: %s\n", pattern.c_str());
    return clean ? 0 : 1;
}
