// One writer of the crash campaign (store_crash_campaign), which kills it at random moments and
// starts it again.
//
//   store_crash_writer FILE LOG TYPE SEED
//
// Inserts, saves (with a new length: records grow, move and shrink) and deletes test records of
// object type TYPE in the store FILE until the file FILE.stop exists, and keeps the
// acknowledgement log LOG (crash_log.h), synced to disk after every successful call. At every
// start it first settles the call the last kill cut off and checks each of its records against
// the log: a live record loads with its logged length and payload, a deleted one does not load.
// Prints "ready" when the checks are done. Exit status: 0 when stopped, 3 when the store lost or changed a record (a line on standard
// error says which), 4 when a call failed.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

#include "framework/base/var_base.h"
#include "framework/base/var_stream.h"
#include "tests/framework/base/crash_log.h"
#include "tests/framework/base/test_record.h"

namespace {

using crash_campaign::CrashLog;

constexpr int kMinLength = 20;
/// Records of one to forty blocks: most writes span a page of the file, where a kill can cut them.
constexpr int kMaxBlocks = 40;
constexpr int kLengthRange = kMaxBlocks * CVarStream::BlockPayloadSize - int(sizeof(int32_t)) - kMinLength + 1;
/// Below this many live records a writer only inserts; above the upper mark it deletes more than
/// it inserts.
constexpr size_t kFewRecords = 5;
constexpr size_t kManyRecords = 60;

class Writer {
public:
    Writer(const char* file, const char* log, int type, unsigned seed)
        : m_strStop(std::string(file) + ".stop")
        , m_nType(type)
        , m_log(CrashLog::Read(log))
        , m_random(seed + unsigned(m_log.acknowledged) * 7919u)
    {
        m_store.SetFileName(file);
        // Two writers contend for the header all the time: short retries, and no giving up.
        m_store.m_dwLockRetry = 2;
        m_store.m_dwLockTimeout = 120000;
        m_fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    ~Writer()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    int Run()
    {
        if (m_fd < 0)
            return Fail("cannot open the log");
        if (int status = Settle(); status != 0)
            return status;
        for (const auto& [id, length] : m_log.live) {
            if (int status = Expect(id, length); status != 0)
                return status;
        }
        // Deleted records are looked for by one scan: a load of a missing id reads the whole file.
        CTestRecord scanned(m_nType, 0, &m_store);
        while (scanned.ReadNext()) {
            if (m_log.deleted.count(scanned.m_dwId) != 0)
                return Wrong(scanned.m_dwId, scanned.m_nLength, -1);
        }
        std::printf("ready\n");
        std::fflush(stdout);
        while (access(m_strStop.c_str(), F_OK) != 0) {
            const unsigned roll = m_random() % 100;
            int status = 0;
            const bool many = m_log.live.size() > kManyRecords;
            if (m_log.live.size() < kFewRecords || roll < (many ? 20u : 45u))
                status = Insert();
            else if (roll < (many ? 50u : 80u))
                status = Save(PickLive(), RandomLength());
            else
                status = Delete(PickLive());
            if (status != 0)
                return status;
        }
        return 0;
    }

private:
    /// What the cut-off save or delete left is one of its two outcomes; the log learns which.
    int Settle()
    {
        if (!m_log.pending || m_log.pending->op == "insert")
            return 0;
        const crash_campaign::PendingCall call = *m_log.pending;
        const auto it = m_log.live.find(call.id);
        const int before = it != m_log.live.end() ? it->second : -1;
        const int found = Load(call.id);
        const int after = call.op == "delete" ? -1 : call.length;
        if (found != before && found != after)
            return Wrong(call.id, found, before);
        Note("seen " + std::to_string(call.id) + " " + (found < 0 ? std::string("deleted") : std::to_string(found)));
        return 0;
    }

    int Insert()
    {
        const int length = RandomLength();
        Note("begin insert " + std::to_string(length));
        CTestRecord record(m_nType, length, &m_store);
        if (!m_store.InsertRecord(record, TRUE))
            return Fail("insert");
        Note("ack insert " + std::to_string(record.m_dwId) + " " + std::to_string(length));
        return 0;
    }

    int Save(DWORD id, int length)
    {
        CTestRecord record(m_nType, 0, &m_store);
        if (int status = LoadExpected(record, id); status != 0)
            return status;
        Note("begin save " + std::to_string(id) + " " + std::to_string(length));
        record.m_nLength = length;
        if (!m_store.SaveRecord(record))
            return Fail("save " + std::to_string(id));
        Note("ack save " + std::to_string(id) + " " + std::to_string(length));
        return 0;
    }

    int Delete(DWORD id)
    {
        CTestRecord record(m_nType, 0, &m_store);
        if (int status = LoadExpected(record, id); status != 0)
            return status;
        Note("begin delete " + std::to_string(id));
        record.m_bInUse = FALSE;
        if (!m_store.SaveRecord(record))
            return Fail("delete " + std::to_string(id));
        Note("ack delete " + std::to_string(id));
        return 0;
    }

    int LoadExpected(CTestRecord& record, DWORD id)
    {
        const int expected = m_log.live[id];
        if (!m_store.LoadRecord(record, id))
            return Wrong(id, -1, expected);
        if (!record.m_bIntact || record.m_nLength != expected)
            return Wrong(id, record.m_bIntact ? record.m_nLength : -2, expected);
        return 0;
    }

    /// The record's length, -1 when it does not load; -2 when it loads with a payload that is not
    /// its own.
    int Load(DWORD id)
    {
        CTestRecord record(m_nType, 0, &m_store);
        if (!m_store.LoadRecord(record, id))
            return -1;
        return record.m_bIntact ? record.m_nLength : -2;
    }

    int Expect(DWORD id, int length)
    {
        const int found = Load(id);
        return found == length ? 0 : Wrong(id, found, length);
    }

    DWORD PickLive()
    {
        auto it = m_log.live.begin();
        std::advance(it, m_random() % m_log.live.size());
        return it->first;
    }

    int RandomLength() { return kMinLength + int(m_random() % kLengthRange); }

    /// Appends the line to the log and to the state; "ack" lines reach the disk before the next
    /// call. A kill only loses what a process has not written, so other lines need no sync.
    void Note(const std::string& line)
    {
        const std::string text = line + "\n";
        if (write(m_fd, text.data(), text.size()) != ssize_t(text.size()))
            std::fprintf(stderr, "log write failed\n");
        if (line.compare(0, 3, "ack") == 0)
            fsync(m_fd);
        m_log.Apply(line);
    }

    int Wrong(DWORD id, int found, int expected)
    {
        std::fprintf(stderr, "type %d record %lu: found %d, expected %d (-1: absent, -2: wrong payload)\n", m_nType,
                     static_cast<unsigned long>(id), found, expected);
        return 3;
    }

    int Fail(const std::string& what)
    {
        std::fprintf(stderr, "type %d: %s failed\n", m_nType, what.c_str());
        return 4;
    }

    std::string m_strStop;
    int m_nType;
    CrashLog m_log;
    std::mt19937 m_random;
    CVarBase m_store;
    int m_fd = -1;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: store_crash_writer FILE LOG TYPE SEED\n");
        return 2;
    }
    Writer writer(argv[1], argv[2], atoi(argv[3]), unsigned(std::strtoul(argv[4], nullptr, 10)));
    return writer.Run();
}
