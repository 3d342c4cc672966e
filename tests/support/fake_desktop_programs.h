#pragma once

// Fake desktop openers for tests of code that opens addresses and starts mails: "xdg-open" and
// "xdg-email" scripts in a folder put first on the PATH of the layer's environment. Each start
// writes the arguments it got, one a line, into a record file of its own (under a temporary name
// first, so that a record is complete once it is there). Started programs run on their own time,
// so reading the records waits for them. Header-only: it calls the layer, which every test binary
// links and the support library does not.

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/win32/base/system.h"
#include "tests/support/environment.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace test_support {

class FakeDesktopPrograms {
public:
    FakeDesktopPrograms()
    {
        m_records = m_dir.path() + "/records";
        mkdir(m_records.c_str(), 0700);
        for (const char* name : {"xdg-open", "xdg-email"}) {
            const std::string path = m_dir.write(std::string("bin/") + name,
                                                 std::string("#!/bin/sh\nout=\"$SCRIVLO_TEST_RECORDS/") + name
                                                     + ".$$\"\nprintf '%s\\n' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" "
                                                       "\"$out\"\n");
            chmod(path.c_str(), 0755);
        }
        const std::string path = platform::base::environment_value("PATH");
        m_environment.set("PATH", (bin() + ":" + (path.empty() ? "/usr/bin:/bin" : path)).c_str());
        m_environment.set("SCRIVLO_TEST_RECORDS", m_records.c_str());
    }

    /// The folder of the fakes.
    std::string bin() const { return m_dir.path() + "/bin"; }
    /// Leaves only the fakes' folder on PATH, so that a removed fake is missing, not replaced by
    /// the machine's own program.
    void use_only_fakes() { m_environment.set("PATH", bin().c_str()); }
    /// Takes a fake away ("xdg-email").
    void remove(const std::string& name) { unlink((bin() + "/" + name).c_str()); }

    /// The argument lists of the starts of a fake, once there are at least `count` of them (at
    /// most 30 seconds of waiting); `count` 0 gives what is there now.
    std::vector<std::vector<std::string>> records(const std::string& name, size_t count) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            std::vector<std::vector<std::string>> found = read_records(name);
            if (found.size() >= count || std::chrono::steady_clock::now() > deadline) {
                EXPECT_GE(found.size(), count) << name << " started fewer times than expected";
                return found;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    std::vector<std::vector<std::string>> read_records(const std::string& name) const
    {
        std::vector<std::vector<std::string>> found;
        DIR* dir = opendir(m_records.c_str());
        while (dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
            const std::string file = entry->d_name;
            if (file.rfind(name + ".", 0) == 0 && file.find(".tmp") == std::string::npos)
                found.push_back(split_lines(read_file(m_records + "/" + file)));
        }
        if (dir != nullptr)
            closedir(dir);
        return found;
    }

    TempDir m_dir;
    std::string m_records;
    ScopedEnvironment m_environment;
};

} // namespace test_support
