#pragma once

// A real user locale for tests that must see the C library's translations and conventions: the
// build compiles the locale once from the system's sources into the folder SCRIVLO_USER_LOCALES
// (see this folder's CMakeLists.txt), and a test names it (LOCPATH, LC_ALL) in the process
// environment, which the C library and the tools the tests start read, and in the layer's own
// copy of it, which the layer's locale calls read. Nothing depends on the locales installed on
// the machine.

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "tests/support/environment.h"

namespace test_support {

/// Makes the build's compiled `name` ("de_DE") in UTF-8 the environment's locale until the scope
/// ends. Tests run one at a time and start no thread meanwhile, so changing the environment is
/// safe.
class ScopedUserLocale {
public:
    explicit ScopedUserLocale(const std::string& name)
    {
        const std::string folder = SCRIVLO_USER_LOCALES;
        struct stat info;
        if (stat((folder + "/" + name + ".UTF-8/LC_CTYPE").c_str(), &info) != 0)
            return;
        set("LOCPATH", folder.c_str());
        set("LC_ALL", (name + ".UTF-8").c_str());
        set("LANGUAGE", nullptr);
        m_active = true;
    }
    ~ScopedUserLocale()
    {
        for (const Saved& saved : m_saved) {
            if (saved.value)
                setenv(saved.name.c_str(), saved.value->c_str(), 1);
            else
                unsetenv(saved.name.c_str());
        }
    }
    ScopedUserLocale(const ScopedUserLocale&) = delete;
    ScopedUserLocale& operator=(const ScopedUserLocale&) = delete;

    /// False when the build could not compile the locale (no localedef or no locale sources).
    bool active() const { return m_active; }

private:
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    /// Sets (or with null removes) a variable in both environments. The layer's copy goes first:
    /// it is taken from the process environment at first use and must not keep these values.
    void set(const char* name, const char* value)
    {
        m_layer_environment.set(name, value);
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    ScopedEnvironment m_layer_environment;
    std::vector<Saved> m_saved;
    bool m_active = false;
};

/// The C library leaks a little on every newlocale while LOCPATH is set; allocations made in
/// this scope are not reported as leaks.
class ScopedLeakCheckPause {
public:
#if defined(__SANITIZE_ADDRESS__)
    ScopedLeakCheckPause() { __lsan_disable(); }
    ~ScopedLeakCheckPause() { __lsan_enable(); }
#else
    // Not trivial, so that a guard variable counts as used.
    ScopedLeakCheckPause() {}
    ~ScopedLeakCheckPause() {}
#endif
    ScopedLeakCheckPause(const ScopedLeakCheckPause&) = delete;
    ScopedLeakCheckPause& operator=(const ScopedLeakCheckPause&) = delete;
};

} // namespace test_support
