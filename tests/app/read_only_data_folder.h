#pragma once

// A data folder that refuses writes, for the tests of failed saves.

#include <string>
#include <utility>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/temp_base_folder.h"

namespace app_test {

/// Makes the data folder read-only for the test's lifetime. Root writes through permissions, so
/// as root the folder is bound over itself read-only.
class ReadOnlyDataFolder {
public:
    ReadOnlyDataFolder() : ReadOnlyDataFolder(app_test::data_file("")) {}
    /// Any other folder, for writers that take their folders as arguments.
    explicit ReadOnlyDataFolder(std::string path) : m_path(std::move(path))
    {
        if (geteuid() == 0) {
            m_mounted = mount(m_path.c_str(), m_path.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                        mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        } else {
            m_chmodded = chmod(m_path.c_str(), 0555) == 0;
        }
    }
    ~ReadOnlyDataFolder()
    {
        if (m_mounted)
            umount2(m_path.c_str(), MNT_DETACH);
        if (m_chmodded)
            chmod(m_path.c_str(), 0755);
    }
    ReadOnlyDataFolder(const ReadOnlyDataFolder&) = delete;
    ReadOnlyDataFolder& operator=(const ReadOnlyDataFolder&) = delete;
    bool active() const { return m_mounted || m_chmodded; }

private:
    std::string m_path;
    bool m_mounted = false;
    bool m_chmodded = false;
};

} // namespace app_test
