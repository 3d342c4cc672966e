// Record stores and settings files shared by several processes: other processes (store_peer, a
// Python lock holder) work on the same file while this one does, and Python's reading of the file
// checks the outcome.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/file_error.h"
#include "platform/win32/base/clock.h"
#include "tests/framework/base/ini_items_oracle.h"
#include "tests/framework/base/test_record.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {
namespace store_peers_test {
namespace {

using test_support::oracle_lines;
using test_support::oracle_output;
using test_support::TempDir;

/// Another process that the test talks to in lines through its standard input and output.
class Process {
public:
    explicit Process(const std::vector<std::string>& argv)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            finish();
        }
        if (m_out >= 0)
            close(m_out);
    }

    /// The next line the process prints, without its LF; "" when it ended first.
    std::string read_line()
    {
        std::string line;
        char c;
        while (read(m_out, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    void write_line(const std::string& line)
    {
        const std::string text = line + "\n";
        EXPECT_EQ(write(m_in, text.data(), text.size()), ssize_t(text.size()));
    }
    /// Sends a line and returns the process's answer.
    std::string ask(const std::string& line)
    {
        write_line(line);
        return read_line();
    }
    /// Closes the process's input and returns its exit status (-1 when it did not exit).
    int finish()
    {
        if (m_in >= 0)
            close(m_in);
        m_in = -1;
        int status = 0;
        if (m_pid <= 0 || waitpid(m_pid, &status, 0) != m_pid)
            return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};

std::vector<std::string> peer_command(std::vector<std::string> args)
{
    args.insert(args.begin(), STORE_PEER);
    return args;
}

std::vector<std::string> lock_holder_command(const std::string& file, bool readOnly = false)
{
    std::vector<std::string> args{"/usr/bin/python3", std::string(SCRIVLO_TEST_DIR) + "/oracles/lock_holder.py", file};
    if (readOnly)
        args.push_back("r");
    return args;
}

/// Builds a store file from the model's description lines.
void write_store_file(const std::string& file, const std::string& description)
{
    oracle_output("vdt_file.py", {"write", file}, description);
}

/// "id type first count" of every record, as the model finds them.
std::vector<std::string> model_records(const std::string& file)
{
    return oracle_lines("vdt_file.py", {"records", file});
}

/// Counts ShowFileError calls, which must not happen for lock conflicts.
class FileErrorCounter {
public:
    FileErrorCounter() { m_previous = SetFileErrorReporter(&count); s_calls = 0; }
    ~FileErrorCounter() { SetFileErrorReporter(m_previous); }
    int calls() const { return s_calls; }

private:
    static void count(const char*, const CString&) { ++s_calls; }
    static inline int s_calls = 0;
    FileErrorReporter m_previous;
};

/// The virtual clock for a test: lock waits then pass without taking real time.
class VirtualClock {
public:
    VirtualClock() { platform::base::use_virtual_clock(1000000, 1767225600000); }
    ~VirtualClock() { platform::base::use_real_clock(); }
};

TEST(StorePeers, ConcurrentInsertsAndSavesKeepEveryRecordOnce)
{
    TempDir dir;
    const std::string file = dir.file("shared.vdt");
    Process first(peer_command({"insert", file, "200", "1", "4"}));
    Process second(peer_command({"insert", file, "200", "2", "4"}));
    ASSERT_EQ(first.read_line(), "ready");
    ASSERT_EQ(second.read_line(), "ready");
    first.write_line("go");
    second.write_line("go");
    EXPECT_EQ(first.read_line(), "done");
    EXPECT_EQ(second.read_line(), "done");
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(second.finish(), 0);

    // 400 records with distinct ids below the next id 401 are ids 1..400 once each; the check also
    // finds blocks shared by two records and payloads that are not the record's.
    EXPECT_EQ(oracle_output("vdt_file.py", {"check", file}), "next 401 records 400\n");
}

TEST(StorePeers, HeaderHoldLocksExactlyTheHeaderBlock)
{
    TempDir dir;
    const std::string file = dir.file("shared.vdt");
    write_store_file(file, "header 3\nrecord 1 1 10\nrecord 2 1 300\n");
    Process peer(peer_command({"hold", file}));
    ASSERT_EQ(peer.read_line(), "holding");

    Process python(lock_holder_command(file));
    ASSERT_EQ(python.read_line(), "ready");
    const std::vector<std::pair<std::string, std::string>> while_held{
        {"query 0 1048576", "held w 0 256"}, // the only lock anywhere in the file
        {"query 256 1048576", "free"},
        {"lock 0 256", "busy EAGAIN"},
        {"lock 255 1", "busy EAGAIN"},
        {"lock 256 256", "locked 256 256"},
    };
    for (const auto& [command, answer] : while_held)
        EXPECT_EQ(python.ask(command), answer) << command;

    EXPECT_EQ(peer.ask("release"), "released");
    EXPECT_EQ(peer.finish(), 0);
    EXPECT_EQ(python.ask("lock 0 256"), "locked 0 256");
}

TEST(StorePeers, ForeignLockOnOneRecordDelaysOnlyThatRecord)
{
    TempDir dir;
    const std::string file = dir.file("shared.vdt");
    // Record 2 takes blocks 2 and 3, bytes [512, 1024).
    write_store_file(file, "header 4\nrecord 1 1 10\nrecord 2 1 400\nrecord 3 1 10\n");
    CVarBase store;
    store.SetFileName(file.c_str());
    FileErrorCounter errors;
    Process python(lock_holder_command(file));
    ASSERT_EQ(python.read_line(), "ready");
    CTestRecord record(1);

    {
        VirtualClock clock;
        ASSERT_TRUE(store.LoadRecord(record, 1)); // builds the index before the lock is taken
        ASSERT_EQ(python.ask("lock 512 512"), "locked 512 512");
        const DWORD start = GetTickCount();
        EXPECT_FALSE(store.LoadRecord(record, 2));
        EXPECT_GE(GetTickCount() - start, 5000u) << "gave up before the time limit";
        EXPECT_TRUE(store.LoadRecord(record, 3));
        EXPECT_EQ(record.m_dwId, 3u);
        ASSERT_EQ(python.ask("unlock 512 512"), "unlocked 512 512");
        ASSERT_TRUE(store.LoadRecord(record, 2));
        EXPECT_EQ(record.m_nLength, 400);
        EXPECT_TRUE(record.m_bIntact);
    }

    // With the real clock: the holder lets go after about a second, and a retry gets the record.
    // Real time is the point: another process's lock ends when it chooses, not at our clock's pace.
    record.Init();
    ASSERT_EQ(python.ask("lock 512 512"), "locked 512 512");
    python.write_line("sleep 1");
    python.write_line("unlock 512 512");
    EXPECT_TRUE(store.LoadRecord(record, 2));
    EXPECT_EQ(record.m_dwId, 2u);
    EXPECT_TRUE(record.m_bIntact);
    EXPECT_EQ(python.read_line(), "slept");
    EXPECT_EQ(python.read_line(), "unlocked 512 512");
    EXPECT_EQ(errors.calls(), 0);
}

TEST(StorePeers, ReadOnlyStoreSharesLocksOnlyWithReaders)
{
    TempDir dir;
    const std::string file = dir.file("shared.vdt");
    write_store_file(file, "header 3\nrecord 1 1 10\nrecord 2 1 300\n");
    const std::string before = test_support::read_file(file);
    FileErrorCounter errors;
    VirtualClock clock;
    CVarBase reader;
    reader.SetFileName(file.c_str());
    reader.SetReadOnly(TRUE);
    CVarBase writer;
    writer.SetFileName(file.c_str());

    {
        // A writer's hold keeps the reader out...
        Process peer(peer_command({"hold", file}));
        ASSERT_EQ(peer.read_line(), "holding");
        EXPECT_EQ(reader.GetNextId(), 0u);
        EXPECT_EQ(peer.ask("release"), "released");
        EXPECT_EQ(reader.GetNextId(), 3u);
    }
    {
        // ...a reader's hold keeps writers out and lets readers in.
        Process peer(peer_command({"hold", file, "readonly"}));
        ASSERT_EQ(peer.read_line(), "holding");
        Process python(lock_holder_command(file, true));
        ASSERT_EQ(python.read_line(), "ready");
        EXPECT_EQ(python.ask("query 0 1048576 w"), "held r 0 256");
        EXPECT_EQ(python.ask("lock 0 256 r"), "locked 0 256");
        EXPECT_EQ(reader.GetNextId(), 3u);
        CTestRecord record(1, 10, &writer);
        EXPECT_FALSE(writer.InsertRecord(record, TRUE));
        EXPECT_EQ(peer.ask("release"), "released");
    }
    EXPECT_EQ(test_support::read_file(file), before);
    EXPECT_EQ(errors.calls(), 0);
}

TEST(StorePeers, ReadOnlyStoreScansBesideAnInsertingPeer)
{
    TempDir dir;
    const std::string file = dir.file("shared.vdt");
    write_store_file(file, "header 1\n");
    CVarBase reader;
    reader.SetFileName(file.c_str());
    reader.SetReadOnly(TRUE);
    reader.m_dwLockRetry = 2;

    Process peer(peer_command({"insert", file, "300", "3", "0"}));
    ASSERT_EQ(peer.read_line(), "ready");
    std::atomic<bool> finished = false;
    std::string answer;
    std::thread waiter([&] {
        answer = peer.read_line();
        finished = true;
    });
    peer.write_line("go");
    // Records appended meanwhile are complete whenever a scan reaches them; a scan may end early
    // when it meets a record whose last blocks were not yet in the file when it began.
    do {
        CTestRecord record(1, 0, &reader);
        while (record.ReadNext())
            EXPECT_TRUE(record.m_bIntact) << "record " << record.m_dwId;
    } while (!finished);
    waiter.join();
    EXPECT_EQ(answer, "done");
    EXPECT_EQ(peer.finish(), 0);

    const std::string written = test_support::read_file(file);
    std::vector<std::string> found;
    CTestRecord record(1, 0, &reader);
    while (record.ReadNext()) {
        EXPECT_TRUE(record.m_bIntact);
        found.push_back(std::to_string(record.m_dwId) + " 1 " + std::to_string(record.m_nFirstBlock) + " " +
                        std::to_string(record.m_nBlockCount));
    }
    EXPECT_FALSE(record.ScanFailed());
    EXPECT_EQ(found, model_records(file));
    EXPECT_EQ(found.size(), 300u);
    EXPECT_EQ(test_support::read_file(file), written);
    EXPECT_TRUE(test_support::read_file(file + "-log.txt").empty());
}

/// The payload length of record `id` as a store that opens the file afresh finds it after the
/// repair of duplicates; -1 when it does not load whole.
int length_after_repair(const std::string& file, DWORD id)
{
    CVarBase store;
    store.SetFileName(file.c_str());
    store.RepairDuplicates();
    CTestRecord record(1, 0, &store);
    return store.LoadRecord(record, id) && record.m_bIntact ? record.m_nLength : -1;
}

// Two processes have record 1 loaded; the peer's grow, a move, dies once its new copy is whole
// and before its old copy is freed (a lock on the old copy's second block stops it there; its
// first block stays free for the save's look at it). The save of this
// process that follows, in place or moved to fewer blocks than the peer's copy, must not be
// acknowledged and then thrown away by the repair, which keeps the longer copy.
TEST(StorePeers, SaveAfterAnotherProcessDiedInAMoveIsNeverLost)
{
    struct Case {
        const char* name;
        int length; // this process's new payload length
    };
    // Record 1 has two blocks; the peer's copy has 9 (2,000 bytes).
    const Case cases[] = {
        {"in place", 30},
        {"moved to 3 blocks", 600},
    };
    constexpr int kPeerLength = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.file("shared.vdt");
        write_store_file(file, "header 3\nrecord 1 1 400\nrecord 2 1 10\n");
        CVarBase store;
        store.SetFileName(file.c_str());
        CTestRecord record(1, 0, &store);
        ASSERT_TRUE(store.LoadRecord(record, 1));
        {
            // Declared first, ended last: the peer must be dead before the lock goes.
            Process python(lock_holder_command(file));
            ASSERT_EQ(python.read_line(), "ready");
            Process peer(peer_command({"resize", file, "1", std::to_string(kPeerLength)}));
            ASSERT_EQ(peer.read_line(), "loaded");
            ASSERT_EQ(python.ask("lock 512 256"), "locked 512 256");
            peer.write_line("go");
            // The peer's new copy goes to the end of the file, blocks 4 to 12.
            const std::vector<std::string> both{"1 1 1 2", "2 1 3 1", "1 1 4 9"};
            for (int poll = 0; poll < 3000 && model_records(file) != both; ++poll)
                usleep(10000);
            ASSERT_EQ(model_records(file), both);
        }

        record.m_nLength = c.length;
        const BOOL saved = store.SaveRecord(record);
        EXPECT_EQ(length_after_repair(file, 1), saved ? c.length : kPeerLength) << "saved " << saved;
        // A load in this process takes the peer's copy.
        CTestRecord reloaded(1, 0, &store);
        ASSERT_TRUE(store.LoadRecord(reloaded, 1));
        EXPECT_EQ(reloaded.m_nLength, kPeerLength);
        EXPECT_EQ(reloaded.m_nFirstBlock, 4);
        EXPECT_TRUE(reloaded.m_bIntact);
        EXPECT_NE(test_support::read_file(file + "-log.txt").find("SAVE(1) - NEWER COPY AT 4\r\n"), std::string::npos);
        EXPECT_EQ(oracle_output("vdt_file.py", {"check", file}), "next 3 records 2\n");
    }
}

TEST(StorePeers, ConcurrentSettingsWritesLoseNothing)
{
    TempDir dir;
    const std::string ini = dir.file("data.ini");
    Process first(peer_command({"setint", ini, "first", "200"}));
    Process second(peer_command({"setint", ini, "second", "200"}));
    ASSERT_EQ(first.read_line(), "ready");
    ASSERT_EQ(second.read_line(), "ready");
    first.write_line("go");
    second.write_line("go");
    EXPECT_EQ(first.read_line(), "done");
    EXPECT_EQ(second.read_line(), "done");
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(second.finish(), 0);

    std::map<std::string, std::string> found;
    for (const auto& [section, name, value] : configparser_items(ini)) {
        EXPECT_EQ(section, "GLOBAL");
        EXPECT_TRUE(found.emplace(name, value).second) << name;
    }
    std::map<std::string, std::string> expected;
    for (int k = 0; k < 200; ++k) {
        expected["first" + std::to_string(k)] = std::to_string(7 * k + 1);
        expected["second" + std::to_string(k)] = std::to_string(7 * k + 1);
    }
    EXPECT_EQ(found, expected);
}

} // namespace

} // namespace store_peers_test
} // namespace
