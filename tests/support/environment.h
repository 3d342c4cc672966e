#pragma once

// Scoped changes of the environment for tests: variables of the layer's environment, the C
// library's TZ and the current directory, each put back as it was when the scope ends.
// Header-only: it calls the layer, which every test binary links and the support library does not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "platform/win32/base/system.h"

namespace test_support {

/// Sets variables of the layer's environment and restores their old values (or their absence).
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved)
            SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
    }

    /// Sets (or with null removes) a variable of the layer's environment.
    void set(const std::string& name, const char* value)
    {
        if (!m_saved.count(name)) {
            std::optional<std::string> old;
            const DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
            if (size != 0) {
                std::string buffer(size, '\0');
                buffer.resize(GetEnvironmentVariableA(name.c_str(), buffer.data(), size));
                old = buffer;
            }
            m_saved.emplace(name, old);
        }
        SetEnvironmentVariableA(name.c_str(), value);
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

/// Switches the C library's time zone (TZ), which it reads again only on tzset(), for a scope.
/// Tests run one at a time, and no other thread reads the environment meanwhile.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_old;
};

/// Makes a folder the process's current directory for a scope.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentDirectory()
    {
        std::error_code error;
        std::filesystem::current_path(m_previous, error);
        EXPECT_FALSE(error) << "cannot go back to " << m_previous << ": " << error.message();
    }
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace test_support
