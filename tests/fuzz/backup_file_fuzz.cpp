// A backup chosen for a restore may hold any bytes: the scan must read them without crashing and
// accept only entries that lie inside the file, one after the other, with names a backup of the
// program holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/options/backup_file.h"

namespace {

/// The version the program writes; the mutations find other ones in the seeds.
constexpr int k_version = 25;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMemFile backup;
    backup.Write(data, UINT(size));
    std::vector<BackupEntry> entries;
    if (ScanBackup(backup, k_version, entries) != BackupScan::Valid) {
        if (!entries.empty())
            std::abort();
        return 0;
    }
    if (entries.empty())
        std::abort();
    ULONGLONG nEnd = 0;
    for (const BackupEntry& entry : entries) {
        if (entry.nOffset != nEnd + BackupHeaderSize || entry.nOffset + entry.nLength > size
            || !IsBackupFileName(entry.nKind, entry.strName))
            std::abort();
        nEnd = entry.nOffset + entry.nLength;
    }
    return 0;
}
