// A second process for the tests of files that several processes share. It works on a record
// store or a settings file as its arguments say and talks to the test in lines on its standard
// output; where it waits, it waits for one line on its standard input.
//
//   store_peer insert FILE COUNT SEED SAVE_EVERY
//       "ready", waits, inserts COUNT test records of 1 to 3 blocks (new ids); after every
//       SAVE_EVERY-th insert (never when 0) it saves the record inserted two before with another
//       length, which moves or shrinks it; then "done"
//   store_peer hold FILE [readonly]
//       takes a hold of the header block, "holding", waits, ends the hold without writing,
//       "released"
//   store_peer resize FILE ID LENGTH
//       loads test record ID, "loaded", waits, saves it with a payload of LENGTH bytes (a move
//       when it grows), "saved"
//   store_peer insert-within FILE LENGTH BYTES
//       inserts one test record of LENGTH payload bytes (a new id) with the file size limit at
//       BYTES and the signal of a write past it left to end the process, as a kill would; prints
//       the id when the insert returns
//   store_peer setint INI PREFIX COUNT
//       "ready", waits, stores PREFIX<k> = 7k + 1 for k < COUNT in the default section, "done"
//
// The store's lock retry interval is shortened and its time limit raised, so that peers that
// contend for the header take turns quickly and never give up. A failed operation prints
// "failed ..." and ends with status 1.

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/uni_stammdaten.h"
#include "tests/framework/base/test_record.h"

namespace {

void say(const std::string& line)
{
    std::cout << line << std::endl;
}

void wait_for_line()
{
    std::string line;
    std::getline(std::cin, line);
}

int fail(const std::string& what)
{
    say("failed " + what);
    return 1;
}

void prepare(CVarBase& store, const char* file)
{
    store.SetFileName(file);
    store.m_dwLockRetry = 2;
    store.m_dwLockTimeout = 120000;
}

int insert(const char* file, int count, int seed, int saveEvery)
{
    CVarBase store;
    prepare(store, file);
    std::vector<std::unique_ptr<CTestRecord>> records;
    say("ready");
    wait_for_line();
    for (int k = 0; k < count; ++k) {
        // Payloads of 20 to 719 bytes: records of one, two and three blocks.
        auto& record = records.emplace_back(std::make_unique<CTestRecord>(1, 20 + (k * 137 + seed * 59) % 700, &store));
        if (!store.InsertRecord(*record, TRUE))
            return fail("insert " + std::to_string(k));
        if (saveEvery > 0 && k >= 2 && k % saveEvery == 0) {
            CTestRecord& earlier = *records[k - 2];
            earlier.m_nLength = 20 + (earlier.m_nLength * 3) % 700;
            if (!store.SaveRecord(earlier))
                return fail("save " + std::to_string(earlier.m_dwId));
        }
    }
    say("done");
    return 0;
}

int resize(const char* file, DWORD id, int length)
{
    CVarBase store;
    prepare(store, file);
    CTestRecord record(1, 0, &store);
    if (!store.LoadRecord(record, id))
        return fail("load");
    say("loaded");
    wait_for_line();
    record.m_nLength = length;
    if (!store.SaveRecord(record))
        return fail("save");
    say("saved");
    return 0;
}

int insert_within(const char* file, int length, long bytes)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit size{rlim_t(bytes), rlim_t(bytes)};
    setrlimit(RLIMIT_FSIZE, &size);
    signal(SIGXFSZ, SIG_DFL);
    CVarBase store;
    prepare(store, file);
    CTestRecord record(1, length, &store);
    if (!store.InsertRecord(record, TRUE))
        return fail("insert");
    say(std::to_string(record.m_dwId));
    return 0;
}

int hold(const char* file, bool readOnly)
{
    CVarBase store;
    prepare(store, file);
    store.SetReadOnly(readOnly);
    BYTE header[256];
    if (!store.Open() || !store.ReadHeader(header))
        return fail("hold");
    say("holding");
    wait_for_line();
    store.WriteHeader(header, FALSE);
    store.Close();
    say("released");
    return 0;
}

int set_ints(const char* ini, const std::string& prefix, int count)
{
    say("ready");
    wait_for_line();
    for (int k = 0; k < count; ++k) {
        CUniStammdaten settings(ini);
        if (!settings.SetInt((prefix + std::to_string(k)).c_str(), 7 * k + 1))
            return fail("setint " + std::to_string(k));
    }
    say("done");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "insert" && argc == 6)
        return insert(argv[2], atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    if (mode == "resize" && argc == 5)
        return resize(argv[2], DWORD(atol(argv[3])), atoi(argv[4]));
    if (mode == "insert-within" && argc == 5)
        return insert_within(argv[2], atoi(argv[3]), atol(argv[4]));
    if (mode == "hold" && (argc == 3 || argc == 4))
        return hold(argv[2], argc == 4);
    if (mode == "setint" && argc == 5)
        return set_ints(argv[2], argv[3], atoi(argv[4]));
    std::fprintf(stderr, "usage: store_peer insert FILE COUNT SEED SAVE_EVERY | resize FILE ID LENGTH | "
                         "insert-within FILE LENGTH BYTES | "
                         "hold FILE [readonly] | setint INI PREFIX COUNT\n");
    return 2;
}
