#pragma once

// A folder whose disk can be made full and given space again. As root, a 64 KB tmpfs mounted in
// a mount namespace of the test process: Fill takes every free page with a filler file, so a
// write fails where the file would need a new page, inside it too. Otherwise RLIMIT_FSIZE at the
// end of the file's last page: only writes that grow the file fail, which is how a full disk
// meets an append.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace store_test {

class FullDisk {
public:
    static constexpr long kPage = 4096;

    FullDisk()
    {
        m_bTmpfs = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("tmpfs", m_dir.path().c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk()
    {
        Free();
        if (m_bTmpfs)
            umount(m_dir.path().c_str());
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    /// Whether writes inside a file can fail too (the tmpfs); see the top of the file.
    bool FailsInside() const { return m_bTmpfs; }
    std::string File(const std::string& name) const { return m_dir.file(name); }

    /// No more space: beyond the last page that `path` has, nothing can be written.
    void Fill(const std::string& path)
    {
        if (m_bTmpfs) {
            const int fd = open(File("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const std::vector<char> page(kPage, 'x');
            while (write(fd, page.data(), page.size()) > 0) {
            }
            close(fd);
            return;
        }
        struct stat status {};
        stat(path.c_str(), &status);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = rlim_t((status.st_size + kPage - 1) / kPage * kPage);
        setrlimit(RLIMIT_FSIZE, &limit);
        m_bLimited = true;
    }
    /// The space comes back.
    void Free()
    {
        if (m_bTmpfs)
            std::remove(File("filler").c_str());
        if (m_bLimited) {
            setrlimit(RLIMIT_FSIZE, &m_previous);
            signal(SIGXFSZ, m_previousHandler);
            m_bLimited = false;
        }
    }

private:
    test_support::TempDir m_dir;
    bool m_bTmpfs = false;
    bool m_bLimited = false;
    rlimit m_previous{};
    sighandler_t m_previousHandler = SIG_DFL;
};

} // namespace store_test
