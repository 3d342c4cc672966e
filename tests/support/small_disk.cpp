/*
 * Builds a folder inside a TempDir and tries to mount a 256 KiB tmpfs on it. Whether the mount
 * worked decides how fill() and free_space() act, and m_full keeps each of them from acting twice
 * in a row. The destructor frees the space before a lazy unmount. expect_full_disk_keeps_file runs
 * one save on the full disk and one after the space is back.
 */
#include "tests/support/small_disk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {
namespace {

// Enough for the few small files a test writes before it fills the rest.
constexpr const char* k_mount_options = "size=256k,mode=0700";
constexpr const char* k_filler = "/.filler";

/// Writes until the file system refuses another byte.
void write_until_full(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create the filler file");
    static const char block[4096] = {};
    // Halving on ENOSPC takes the last partial blocks too: 4096, 2048, down to 1. A refused single
    // byte then makes size 0, which ends the loop.
    size_t size = sizeof block;
    while (size > 0) {
        const ssize_t written = write(fd, block, size);
        if (written < 0 && errno == ENOSPC)
            size /= 2;
        else if (written < 0 && errno != EINTR)
            break;
    }
    close(fd);
}

std::set<std::string> folder_names(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

// m_dir is declared before m_path, so it already exists when file() is called here.
SmallDisk::SmallDisk() : m_path(m_dir.file("disk"))
{
    if (mkdir(m_path.c_str(), 0700) != 0)
        throw std::runtime_error("cannot create " + m_path);
    // Mounting needs privilege; when it fails, fill() falls back to the file size limit.
    m_mounted = mount("scrivlo-small-disk", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, k_mount_options) == 0;
}

SmallDisk::~SmallDisk()
{
    free_space();
    if (m_mounted)
        umount2(m_path.c_str(), MNT_DETACH);
}

void SmallDisk::fill(const std::string& growing_file)
{
    if (m_full)
        return;
    if (m_mounted) {
        write_until_full(m_path + k_filler);
    } else {
        struct stat status {};
        if (!growing_file.empty() && stat(growing_file.c_str(), &status) != 0)
            throw std::runtime_error("cannot find " + growing_file);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // process.
        m_on_limit = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_limit);
        rlimit none = m_limit;
        // Rounded up to whole pages: a 5000-byte file gives 8192, and no file (status zeroed)
        // gives 0.
        none.rlim_cur = rlim_t((status.st_size + page_size - 1) / page_size * page_size);
        if (setrlimit(RLIMIT_FSIZE, &none) != 0)
            throw std::runtime_error("cannot lower RLIMIT_FSIZE");
    }
    m_full = true;
}

void SmallDisk::free_space()
{
    if (!m_full)
        return;
    if (m_mounted) {
        unlink((m_path + k_filler).c_str());
    } else {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        signal(SIGXFSZ, m_on_limit);
    }
    m_full = false;
}

void expect_full_disk_keeps_file(SmallDisk& disk, const std::string& file, const std::function<bool()>& save)
{
    const std::string before = read_file(file);
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    const std::set<std::string> names = folder_names(folder);
    disk.fill();
    const bool saved_when_full = save();
    // Freed before the checks, because the limit holds for the whole process.
    disk.free_space();
    EXPECT_FALSE(saved_when_full) << file;
    EXPECT_EQ(read_file(file), before) << file;
    EXPECT_EQ(folder_names(folder), names) << file;
    EXPECT_TRUE(save()) << file;
    EXPECT_NE(read_file(file), before) << file;
}

} // namespace test_support
