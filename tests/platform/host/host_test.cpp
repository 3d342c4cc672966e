/*
 * Checks the process-wide host registry with a stub host whose methods do nothing or return fixed
 * values. The first test starts from an empty registry. Eight threads then race through
 * current_host_or_install, and the factory must run exactly once. install_host then replaces the
 * host, while the pointer to the replaced one stays callable. The second test runs in a death-test
 * child that begins with no host installed. There it checks that current_host_or_fallback gives
 * nullptr without a factory, builds the fallback once under the same race, and defers to a host
 * installed later.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/host/host.h"

namespace {
namespace host_test {
namespace {

using namespace platform::host;

/// A host that only has to exist: the registry never calls into it.
class InertHost final : public Host {
public:
    void set_sink(EventSink*) override {}
    NativeWindow create_window(const NativeWindowSpec&) override { return 0; }
    void move_window(NativeWindow, const Rect&) override {}
    void show_window(NativeWindow, bool, bool) override {}
    void raise_window(NativeWindow) override {}
    void set_title(NativeWindow, const std::string&) override {}
    void set_state(NativeWindow, WindowState) override {}
    void destroy_window(NativeWindow) override {}
    void present(NativeWindow, cairo_surface_t*, const cairo_region_t*) override {}
    void set_cursor(NativeWindow, CursorShape, const CursorImage*) override {}
    void beep() override {}
    WaitResult wait_events(std::optional<std::uint32_t>, const char*) override { return WaitResult::Timeout; }
    void wake() override {}
    bool virtual_clock() const override { return true; }
    std::vector<Monitor> monitors() override { return {}; }
    // The fixed 96 is what the check after replacement reads back through the old pointer.
    int dpi() override { return 96; }
    KeyboardRepeat keyboard_repeat() override { return {}; }
    InputState input_state() override { return {}; }
    Point cursor_position() override { return {}; }
    void set_cursor_position(Point) override {}
    void start_file_dialog(NativeWindow, const FileDialogRequest&, std::function<void(const FileDialogResult&)>) override {}
    void start_message_box(NativeWindow, const MessageBoxRequest&, std::function<void(MessageBoxResult)>) override {}
};

// One binary, one process-wide registry: the order of these steps is the test.
TEST(HostRegistryTest, InstallsOnceUnderRacingThreadsAndKeepsReplacedHostsAlive)
{
    // The race below proves single construction only if nothing is installed yet, so this test
    // must run before anything else in the process installs a host.
    ASSERT_EQ(current_host(), nullptr);

    // Atomic because the factory may run on several threads at once; the final count tells how
    // many times it actually ran.
    std::atomic<int> made = 0;
    // Sized before any thread starts and written one slot per thread, so it never reallocates and
    // needs no lock.
    std::vector<Host*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            seen[i] = current_host_or_install([&] {
                ++made;
                return std::make_unique<InertHost>();
            });
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // A count of 1 shows that the losing threads never ran their factories, not merely that their
    // hosts were discarded.
    EXPECT_EQ(made.load(), 1);
    for (Host* host : seen)
        EXPECT_EQ(host, current_host());

    // A program's own host replaces the fallback; whoever still holds the old one may use it.
    Host* first = current_host();
    install_host(std::make_unique<InertHost>());
    EXPECT_NE(current_host(), first);
    // Calling through the old pointer after replacement only works if install_host keeps replaced
    // hosts alive.
    EXPECT_EQ(first->dpi(), 96);
    // With a host installed the factory is not consulted, so its empty result never reaches the
    // registry.
    EXPECT_EQ(current_host_or_install([] { return std::unique_ptr<Host>(); }), current_host());
}

// The registry is per process, so the fallback runs in a child of its own, which starts with no
// host installed.
TEST(HostRegistryTest, InstallsTheFallbackOnceOnlyWhenNoHostIsInstalled)
{
    // The threadsafe style re-runs this binary for the child, so its registry starts empty even
    // after the first test has installed hosts in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code and one stderr line; both must match.
    EXPECT_EXIT(
        {
            set_fallback_host_factory(nullptr);
            const bool none_without_factory = current_host_or_fallback() == nullptr && current_host() == nullptr;
            std::atomic<int> made = 0;
            set_fallback_host_factory([&] {
                ++made;
                return std::make_unique<InertHost>();
            });
            std::vector<Host*> seen(8, nullptr);
            std::vector<std::thread> threads;
            for (std::size_t i = 0; i < seen.size(); ++i)
                threads.emplace_back([&, i] { seen[i] = current_host_or_fallback(); });
            for (std::thread& thread : threads)
                thread.join();
            bool all_the_installed_one = true;
            for (Host* host : seen)
                all_the_installed_one = all_the_installed_one && host != nullptr && host == current_host();
            // A host the program installed wins over the fallback.
            install_host(std::make_unique<InertHost>());
            const bool installed_wins = current_host_or_fallback() == current_host() && made.load() == 1;
            std::fprintf(stderr, "without factory %d, made %d, shared %d, installed wins %d\n", none_without_factory,
                made.load(), all_the_installed_one, installed_wins);
            std::exit(none_without_factory && all_the_installed_one && installed_wins ? 0 : 1);
        },
        testing::ExitedWithCode(0), "without factory 1, made 1, shared 1, installed wins 1");
}

} // namespace

} // namespace host_test
} // namespace
