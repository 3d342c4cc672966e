#pragma once

// A folder whose file system a test can fill up, to see what a writer leaves behind when the disk
// is full. When the process may mount (it runs as root), the folder is a small tmpfs of its own
// and fill() takes its last free byte, so writes fail with ENOSPC as on a real full disk.
// Otherwise the folder is a plain temporary one and fill() lowers RLIMIT_FSIZE with SIGXFSZ ignored:
// to 0, so that every write into a regular file fails with EFBIG, or to the end of a named file's
// last page, so that only writes that grow it fail, which is how a full disk meets an append. That
// limit holds for the whole process, which is why a test must free the space before it writes
// anything else.

#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <sys/resource.h>

#include "tests/support/temp_dir.h"

namespace test_support {

class SmallDisk {
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// The folder's path, without a trailing "/".
    const std::string& path() const { return m_path; }
    /// The path of a file below the folder.
    std::string file(std::string_view relative) const { return m_path + "/" + std::string(relative); }

    static constexpr long page_size = 4096;

    /// From now on no write below the folder can add a byte; given a file, writes within its last
    /// page still succeed.
    void fill(const std::string& growing_file = {});
    /// Whether a full disk also fails writes into holes inside a file (the tmpfs).
    bool fails_inside() const { return m_mounted; }
    /// Gives the space back.
    void free_space();

private:
    TempDir m_dir;
    std::string m_path;
    bool m_mounted = false;
    bool m_full = false;
    rlimit m_limit {};                  ///< the limit before fill(), without a mount
    sighandler_t m_on_limit = SIG_DFL; ///< SIGXFSZ's handling before fill(), without a mount
};

/// Runs `save` once on the full disk and once after the space is back: the first must fail and
/// leave `file` byte for byte and the names in its folder as they were (no temporary file
/// stays), the second must succeed.
void expect_full_disk_keeps_file(SmallDisk& disk, const std::string& file, const std::function<bool()>& save);

} // namespace test_support
