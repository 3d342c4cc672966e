// A record file that anything may have written, read by a store in read-only mode: the scan,
// loads by id and by block, and the header's next id must survive any bytes, and reading must
// leave the file and its log as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "framework/base/file_error.h"
#include "framework/base/var_base.h"
#include "tests/framework/base/test_record.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

// Records looked at per type and input: a 4 KB file holds at most 15.
constexpr int k_max_records = 16;
constexpr int k_object_types[] = {1, 2};

void ignore_file_error(const char*, const CString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FileErrorReporter previous = SetFileErrorReporter(ignore_file_error);
    (void)previous;
    const std::string path = fuzz_support::write_input("store.vdt", data, size);
    const std::string log_path = path + "-log.txt";

    CVarBase store;
    store.SetFileName(path.c_str());
    store.SetReadOnly(TRUE);
    const DWORD next_id = store.GetNextId();

    for (int type : k_object_types) {
        // The scanned ids, and the next id, which a sound file does not hold: looking for a
        // missing id rebuilds the index, so the edge ids stay few to keep an input cheap.
        std::vector<DWORD> ids = {next_id};
        CTestRecord scan(type, 0, &store);
        for (int n = 0; n < k_max_records && scan.ReadNext(); ++n)
            ids.push_back(scan.m_dwId);
        for (DWORD id : ids) {
            CTestRecord rec(type, 0, &store);
            if (store.LoadRecord(rec, id) && rec.m_dwId != id)
                std::abort();
        }
        for (int block = 0; block <= store.GetBlockCount(); ++block) {
            CTestRecord rec(type, 0, &store);
            store.ReadRecordAt(rec, block);
        }
    }

    if (test_support::read_file(path) != std::string(reinterpret_cast<const char*>(data), size))
        std::abort();
    struct stat status;
    if (::stat(log_path.c_str(), &status) == 0)
        std::abort();
    return 0;
}
