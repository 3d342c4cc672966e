#pragma once

// Fake desktop openers for tests of code that opens addresses and starts mails: "xdg-open" and
// "xdg-email" scripts in a folder put first on the PATH of the layer's environment. Each start
// writes the arguments it got, each ended by a NUL byte, into a record file of its own named
// after the fake and its process id (under a temporary name first, so that a record is complete
// once it is there), then exits with the code the test chose, or keeps running until the test
// ends. Started programs run on their own time, so reading the records waits for them. A test of
// the real mail composer keeps the fake opener and lets the machine's xdg-email hand its address
// to a fake hook instead.
// Header-only: it calls the layer, which every test binary links and the support library does
// not.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/win32/base/system.h"
#include "tests/support/environment.h"
#include "tests/support/run_tool.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace test_support {

class FakeDesktopPrograms {
public:
    FakeDesktopPrograms()
    {
        m_records = m_dir.path() + "/records";
        mkdir(m_records.c_str(), 0700);
        for (const char* name : {"xdg-open", "xdg-email"})
            install(name);
        const std::string path = platform::base::environment_value("PATH");
        m_environment.set("PATH", (bin() + ":" + (path.empty() ? "/usr/bin:/bin" : path)).c_str());
        m_environment.set("SCRIVLO_TEST_RECORDS", m_records.c_str());
    }

    ~FakeDesktopPrograms()
    {
        // Fakes told to keep running are ended here, each by its own process id.
        if (m_hanging)
            for (const char* name : {"xdg-open", "xdg-email", mail_hook})
                for (const auto& [pid, arguments] : read_records(name))
                    kill(pid, SIGKILL);
    }

    /// The program that the machine's own xdg-email hands its finished "mailto:" address to, as its
    /// one argument, instead of starting a mail program.
    static constexpr const char* mail_hook = "xdg-email-hook.sh";

    /// The folder of the fakes.
    std::string bin() const { return m_dir.path() + "/bin"; }
    /// Leaves only the fakes' folder on PATH, so that a removed fake is missing, not replaced by
    /// the machine's own program.
    void use_only_fakes() { m_environment.set("PATH", bin().c_str()); }
    /// Takes a fake away ("xdg-email").
    void remove(const std::string& name) { unlink((bin() + "/" + name).c_str()); }
    /// Mails go to the machine's own xdg-email (from PATH after the fakes' folder), which hands the
    /// address it builds to a fake mail_hook, whose records() then hold it.
    void use_real_mail_composer()
    {
        remove("xdg-email");
        install(mail_hook);
    }
    /// The exit code of the next starts.
    void exit_with(int code) { m_environment.set("SCRIVLO_TEST_FAKE_EXIT", std::to_string(code).c_str()); }
    /// The next starts keep running until this object ends.
    void never_end()
    {
        m_hanging = true;
        m_environment.set("SCRIVLO_TEST_FAKE_HANGS", "1");
    }

    /// The argument lists of the starts of a fake, once there are at least `count` of them (at
    /// most 30 seconds of waiting); `count` 0 gives what is there now.
    std::vector<std::vector<std::string>> records(const std::string& name, size_t count) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            std::vector<std::vector<std::string>> found;
            for (auto& [pid, arguments] : read_records(name))
                found.push_back(std::move(arguments));
            if (found.size() >= count || std::chrono::steady_clock::now() > deadline) {
                EXPECT_GE(found.size(), count) << name << " started fewer times than expected";
                return found;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    /// Writes the fake program `name` into the fakes' folder.
    void install(const std::string& name)
    {
        const std::string path = m_dir.write("bin/" + name,
                                             "#!/bin/sh\nout=\"$SCRIVLO_TEST_RECORDS/" + name
                                                 + ".$$\"\nprintf '%s\\0' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" "
                                                   "\"$out\"\n"
                                                   "[ -z \"$SCRIVLO_TEST_FAKE_HANGS\" ] || exec /bin/sleep 600\n"
                                                   "exit \"${SCRIVLO_TEST_FAKE_EXIT:-0}\"\n");
        chmod(path.c_str(), 0755);
    }

    /// The process id and the arguments of each start of the fake.
    std::vector<std::pair<pid_t, std::vector<std::string>>> read_records(const std::string& name) const
    {
        std::vector<std::pair<pid_t, std::vector<std::string>>> found;
        DIR* dir = opendir(m_records.c_str());
        while (dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
            const std::string file = entry->d_name;
            if (file.rfind(name + ".", 0) != 0 || file.find(".tmp") != std::string::npos)
                continue;
            std::vector<std::string> arguments;
            const std::string bytes = read_file(m_records + "/" + file);
            for (size_t start = 0; start < bytes.size();) {
                const size_t end = bytes.find('\0', start);
                arguments.push_back(bytes.substr(start, end - start));
                start = end == std::string::npos ? bytes.size() : end + 1;
            }
            found.emplace_back(pid_t(std::stol(file.substr(name.size() + 1))), std::move(arguments));
        }
        if (dir != nullptr)
            closedir(dir);
        return found;
    }

    TempDir m_dir;
    std::string m_records;
    ScopedEnvironment m_environment;
    bool m_hanging = false;
};

/// What a "mailto:" address says, as the oracle tests/oracles/mailto_fields.py decodes it with
/// Python's urllib: ("to", address) for each recipient, then ("name", value) for each field in
/// the order written, values as UTF-8. An address that is not well-formed fails the calling test.
inline std::vector<std::pair<std::string, std::string>> mailto_fields(const std::string& address)
{
    const ToolResult result = run_python(SCRIVLO_SOURCE_DIR "/tests/oracles/mailto_fields.py", {address});
    EXPECT_EQ(result.exit_status, 0) << address << ": " << result.err;
    std::vector<std::pair<std::string, std::string>> fields;
    for (const std::string& line : split_lines(result.out)) {
        const std::vector<std::string> parts = split_fields(line);
        if (parts.size() == 2)
            fields.emplace_back(parts[0], from_hex(parts[1]));
        else
            ADD_FAILURE() << "the oracle printed " << line;
    }
    return fields;
}

} // namespace test_support
