/*
 * Tests the bridge that carries registered window messages between this user's processes as
 * records over Unix sockets in a private runtime folder. A record holds a message name and two
 * 64-bit parameters; encoding and decoding are cross-checked against an independent Python client
 * that also sends records from a separate process. Listeners hand decoded records to an Inbox,
 * which guards them with a mutex and wakes the platform's wait so the test can block until a count
 * arrives. The BridgeWindow fixture creates a hidden top-level whose procedure logs messages in
 * the registered range, showing which incoming records were posted as window messages. Several
 * tests depend on ordering: sends connect in order and the listener handles connections in order,
 * so the arrival of a later record proves an earlier one was never sent.
 */
#include "platform/win32/user/process_bridge.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/base/waits.h"
#include "platform/win32/user/broadcast.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/registered_messages.h"
#include "platform/win32/user/window.h"
#include "tests/platform/win32/user/bridge_runtime.h"
#include "tests/support/environment.h"
#include "tests/support/oracle.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace platform::user {

// gtest finds this overload by argument-dependent lookup, so it must stay in BridgeRecord's
// namespace. Names print as hex because they can hold bytes that are not UTF-8.
void PrintTo(const BridgeRecord& record, std::ostream* out)
{
    *out << "{" << test_support::to_hex(record.name) << ", " << record.wparam << ", " << record.lparam << "}";
}

} // namespace platform::user

namespace {
namespace process_bridge_test {
namespace {

using platform::user::BridgeListener;
using platform::user::BridgeRecord;
using Records = std::vector<BridgeRecord>;

/// The records a listener delivered, readable from the test thread.
class Inbox {
public:
    // The callback captures `this`, so the Inbox must outlive the listener. The tests declare the
    // listener after the Inbox, so it is destroyed first.
    BridgeListener::Deliver deliver()
    {
        return [this](const BridgeRecord& record) {
            {
                std::scoped_lock lock(m_mutex);
                m_records.push_back(record);
            }
            // The lock is released before notifying, so a waiting wait_for can re-check the count
            // and take the lock at once.
            platform::base::notify_wait_change();
        };
    }
    std::vector<BridgeRecord> records()
    {
        std::scoped_lock lock(m_mutex);
        // A copy is returned under the lock, so callers compare a snapshot that later deliveries
        // cannot change.
        return m_records;
    }
    /// Waits (up to a limit far beyond any delay) until `count` records arrived.
    bool wait_for(std::size_t count)
    {
        // wait_until returns false when the limit passes, so ASSERT_TRUE(wait_for(n)) fails
        // instead of hanging the test.
        return platform::base::wait_until([&] { return records().size() >= count; }, 10000);
    }

private:
    std::mutex m_mutex;
    std::vector<BridgeRecord> m_records;
};

std::unique_ptr<BridgeListener> listen_at(const std::string& path, uid_t peer_uid, Inbox& inbox)
{
    std::string error;
    // Only connections whose peer has `peer_uid` are handled. On failure start returns null and
    // fills `error`, which the failed expectation prints.
    std::unique_ptr<BridgeListener> listener = BridgeListener::start(path, peer_uid, inbox.deliver(), &error);
    EXPECT_TRUE(listener) << error;
    return listener;
}

/// Sends records from another process, one connection each; returns once the listener closed
/// every connection, that is once it has handled them all.
void send_from_python(const std::string& socket_path, const std::vector<std::string>& records)
{
    // Each record is one argument: "name:wparam:lparam" text or "hex:" followed by raw bytes. The
    // client prints one line per record, so the size check catches a connection that was not
    // handled.
    std::vector<std::string> args = { "send", socket_path };
    args.insert(args.end(), records.begin(), records.end());
    EXPECT_EQ(test_support::oracle_lines("bridge_client.py", args).size(), records.size());
}

/// Leaves a socket file that nobody listens on, as a process that died does.
void make_stale_socket(const std::string& path)
{
    // bind creates the socket file, and closing without unlinking leaves a file that nobody
    // accepts on. strncpy keeps the zero at the end of sun_path from the zero-initialised address.
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

TEST(ProcessBridgeTest, RecordsMatchAnIndependentDecoder)
{
    // The records cover a plain name, a name with bytes above 0x7F with a negative and a
    // wider-than-32-bit parameter, and a 255-byte name with the int64 extremes.
    const BridgeRecord records[] = {
        { "MSG_OSTREVI", 1, 0 },
        { "Gr\xFC\xDF" "e", -1, 0x123456789A },
        { std::string(255, 'n'), std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max() },
    };
    for (const BridgeRecord& record : records) {
        SCOPED_TRACE(record.name);
        const std::string bytes = platform::user::encode_bridge_record(record);
        EXPECT_EQ(platform::user::decode_bridge_record(bytes), record);
        const std::string expected =
            test_support::to_hex(record.name) + " " + std::to_string(record.wparam) + " " + std::to_string(record.lparam);
        // The oracle prints the name in hex and both parameters in decimal, separated by spaces
        // and ended by a newline; this has to match field for field.
        EXPECT_EQ(test_support::oracle_output("bridge_client.py", { "decode", test_support::to_hex(bytes) }),
                  expected + "\n");
    }

    const std::string good = platform::user::encode_bridge_record({ "abc", 2, 3 });
    // The malformed inputs are: empty, one byte, the valid encoding minus its last byte, plus one
    // trailing byte, and two built by hand. The last one carries 256 name bytes, where the
    // 255-byte name above decodes.
    const std::string malformed[] = {
        "",
        "\x03",
        good.substr(0, good.size() - 1),
        good + "x",
        std::string("\0\0", 2) + std::string(16, '\0'),
        std::string("\x00\x01", 2) + std::string(256, 'n') + std::string(16, '\0'),
    };
    for (const std::string& bytes : malformed) {
        SCOPED_TRACE(test_support::to_hex(bytes));
        EXPECT_FALSE(platform::user::decode_bridge_record(bytes));
        EXPECT_EQ(test_support::oracle_output("bridge_client.py", { "decode", test_support::to_hex(bytes) }),
                  "malformed\n");
    }
}

TEST(ProcessBridgeTest, ListenerHandsOnWellFormedRecordsOnly)
{
    test_support::TempDir folder;
    Inbox inbox;
    auto listener = listen_at(folder.file("wm-1.sock"), geteuid(), inbox);
    // Each record goes over its own connection; only the first and last are well formed.
    // send_from_python returns after every connection was handled, so no waiting is needed before
    // the check.
    send_from_python(folder.file("wm-1.sock"), {
                                                   "MSG_FIRST:7:-9",
                                                   "hex:0300616263",               // cut short
                                                   "hex:0000" + std::string(32, '0'), // empty name
                                                   "hex:0100" "61" + std::string(32, '0') + "00", // one byte too many
                                                   "Gr\xC3\xBC\xC3\x9F" "e:1:2",    // UTF-8 here, cp1252 on the wire
                                               });
    // The last record's name is sent in cp1252, so it arrives with the same bytes as the second
    // round-trip record.
    EXPECT_EQ(inbox.records(), (Records{ { "MSG_FIRST", 7, -9 }, { "Gr\xFC\xDF" "e", 1, 2 } }));
}

TEST(ProcessBridgeTest, ListenerIgnoresPeersOfAnotherUser)
{
    test_support::TempDir folder;
    Inbox inbox;
    // The Python peer runs as this user, so an expected uid of geteuid() + 1 never matches and its
    // record is dropped. The connection is still closed, so send_from_python returns.
    auto listener = listen_at(folder.file("wm-1.sock"), geteuid() + 1, inbox);
    send_from_python(folder.file("wm-1.sock"), { "MSG_OSTREVI:1:0" });
    EXPECT_TRUE(inbox.records().empty());
}

TEST(ProcessBridgeTest, StoppingTheListenerRemovesItsSocket)
{
    test_support::TempDir folder;
    Inbox inbox;
    auto listener = listen_at(folder.file("wm-1.sock"), geteuid(), inbox);
    EXPECT_TRUE(std::filesystem::is_socket(folder.file("wm-1.sock")));
    // Destroying the listener unlinks its socket file.
    listener.reset();
    EXPECT_FALSE(std::filesystem::exists(folder.file("wm-1.sock")));
}

TEST(ProcessBridgeTest, BroadcastSkipsItselfAndRemovesStaleSockets)
{
    test_support::TempDir folder;
    Inbox inbox;
    auto listener = listen_at(folder.file("wm-2.sock"), geteuid(), inbox);
    // Our own socket is stale here, so writing to it would remove it.
    make_stale_socket(folder.file("wm-3.sock"));
    make_stale_socket(folder.file("wm-4.sock"));
    make_stale_socket(folder.file("other.sock"));
    folder.write("wm-5.sock", "not a socket");

    // Sending under the own name "wm-3.sock" skips that socket. wm-2 receives the record, and the
    // stale wm-4 is removed. other.sock, which does not match the wm- names, and the regular file
    // wm-5 are left in place.
    platform::user::send_bridge_record(folder.path(), "wm-3.sock", { "MSG_OSTREVI", 4, 5 });
    ASSERT_TRUE(inbox.wait_for(1));
    EXPECT_EQ(inbox.records(), (Records{ { "MSG_OSTREVI", 4, 5 } }));
    EXPECT_TRUE(std::filesystem::exists(folder.file("wm-3.sock")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("wm-4.sock")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("other.sock")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("wm-5.sock")));
}

TEST(ProcessBridgeTest, FolderIsPrivateAndRefusedWhenOthersCouldReachIt)
{
    struct Case {
        const char* name;
        // `prepare` builds the folder's state under the temporary runtime folder before
        // bridge_folder looks at it.
        void (*prepare)(const std::string& ostrevi);
        bool accepted;
    };
    const Case cases[] = {
        { "created", [](const std::string&) {}, true },
        { "existing private", [](const std::string& path) { mkdir(path.c_str(), 0700); }, true },
        { "symbolic link to a private folder",
          [](const std::string& path) {
              mkdir((path + "-target").c_str(), 0700);
              // A link is refused even when its target is private, so the check must look at the
              // path itself and not follow it.
              symlink((path + "-target").c_str(), path.c_str());
          },
          false },
        { "group-writable",
          [](const std::string& path) {
              mkdir(path.c_str(), 0700);
              chmod(path.c_str(), 0770);
          },
          false },
        { "world-writable",
          [](const std::string& path) {
              mkdir(path.c_str(), 0700);
              chmod(path.c_str(), 0703);
          },
          false },
        { "a file", [](const std::string& path) { std::ofstream(path) << "x"; }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir runtime;
        // ScopedEnvironment puts XDG_RUNTIME_DIR back after each case, so cases do not leak into
        // each other or later tests.
        test_support::ScopedEnvironment environment;
        environment.set("XDG_RUNTIME_DIR", runtime.path().c_str());
        const std::string ostrevi = runtime.file("Ostrevi");
        c.prepare(ostrevi);

        std::string reason;
        const std::optional<std::string> folder = platform::user::bridge_folder(&reason);
        EXPECT_EQ(folder.has_value(), c.accepted) << reason;
        if (folder) {
            EXPECT_EQ(*folder, ostrevi);
            struct stat info;
            ASSERT_EQ(lstat(ostrevi.c_str(), &info), 0);
            // lstat is used so that a link could not pass through its target's mode; an accepted
            // folder must have exactly mode 0700.
            EXPECT_EQ(info.st_mode & 0777, 0700u);
        } else {
            // A refusal has to name the folder's path in its reason.
            EXPECT_NE(reason.find(ostrevi), std::string::npos);
        }
    }
}

TEST(ProcessBridgeTest, OnlyRegisteredMessagesLeaveTheProcess)
{
    bridge_test::ScopedBridgeRuntime runtime;
    const UINT registered = RegisterWindowMessageA("Scrivlo.BridgeTest");
    ASSERT_NE(registered, 0u);

    // Another process of ours, as far as this one can tell.
    std::string reason;
    const std::optional<std::string> folder = platform::user::bridge_folder(&reason);
    ASSERT_TRUE(folder) << reason;
    Inbox inbox;
    auto other = listen_at(*folder + "/wm-1.sock", geteuid(), inbox);
    // Only the third value was returned by RegisterWindowMessageA, and only its name is expected
    // to reach the other socket.
    platform::user::send_to_other_processes(0x0033, 1, 2);
    platform::user::send_to_other_processes(0xFFFF, 3, 4);
    platform::user::send_to_other_processes(registered, 5, -6);
    // Sends connect in order and the listener takes connections in order: had either of the
    // first two been sent, it would have arrived first.
    ASSERT_TRUE(inbox.wait_for(1));
    EXPECT_EQ(inbox.records(), (Records{ { "Scrivlo.BridgeTest", 5, -6 } }));
}

/// A hidden top-level that records the registered messages it receives.
class BridgeWindow : public ::testing::Test {
protected:
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Seen&) const = default;
    };

    void SetUp() override
    {
        // RegisterWindowMessageA returns the same number for the same name, so records named
        // "MSG_OSTREVI" are posted as this value.
        ostrevi = RegisterWindowMessageA("MSG_OSTREVI");
        ASSERT_NE(ostrevi, 0u);
        std::string reason;
        const std::optional<std::string> found = platform::user::bridge_folder(&reason);
        ASSERT_TRUE(found) << reason;
        folder = *found;
        // This is the socket this process's own listener serves, so records sent to it arrive as
        // window messages here.
        own_socket = folder + "/" + platform::user::own_socket_name();

        WNDCLASSA wc{};
        wc.lpfnWndProc = spy_proc;
        wc.lpszClassName = "BridgeSpy";
        WNDCLASSA existing{};
        // The class survives between tests, and registering it a second time would fail, so it is
        // registered only when the lookup finds no such class.
        if (!GetClassInfoA(nullptr, wc.lpszClassName, &existing)) {
            ASSERT_NE(RegisterClassA(&wc), 0);
        }
        top = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top, nullptr);
        // The log is static and shared by all tests, so it is cleared at both setup and teardown.
        received().clear();
    }
    void TearDown() override
    {
        DestroyWindow(top);
        received().clear();
    }

    /// Dispatches what the queue holds; returns what the window received so far.
    static std::vector<Seen> pump()
    {
        MSG msg;
        // No window or message filter is given, so every posted message for this thread is
        // dispatched, including those the bridge posted.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        return received();
    }

    UINT ostrevi = 0;
    std::string folder;
    std::string own_socket;
    HWND top = nullptr;

private:
    // The window procedure is a plain static function without access to the fixture object, hence
    // the function-local static log.
    static std::vector<Seen>& received()
    {
        static std::vector<Seen> log;
        return log;
    }
    static LRESULT spy_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // 0xC000 is where the registered-message range begins, so only messages numbered like
        // ostrevi are logged.
        if (message >= 0xC000)
            received().push_back({ message, wParam, lParam });
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    bridge_test::ScopedBridgeRuntime m_runtime;
};

TEST_F(BridgeWindow, RegisteredNameFromAnotherProcessReachesTheTopLevels)
{
    // A record cut short is dropped, and so is an unregistered name. The lower-case name still
    // matches MSG_OSTREVI, so name lookup ignores case.
    send_from_python(own_socket, {
                                     "hex:0b004d53475f4f535452455649", // cut short
                                     "never.registered:1:2",
                                     "msg_ostrevi:42:-1", // the name in another case
                                 });
    EXPECT_EQ(pump(), (std::vector<Seen>{ { ostrevi, 42, -1 } }));
}

TEST_F(BridgeWindow, BroadcastOfARegisteredMessageReachesHereAndOtherProcesses)
{
    Inbox inbox;
    auto other = listen_at(folder + "/wm-1.sock", geteuid(), inbox);
    // Broadcasting a registered message must post it to this process's top-levels and send it to
    // the other process's socket.
    EXPECT_TRUE(PostMessageA(HWND_BROADCAST, ostrevi, 5, 6));
    ASSERT_TRUE(inbox.wait_for(1));
    EXPECT_EQ(inbox.records(), (Records{ { "MSG_OSTREVI", 5, 6 } }));

    // Had the broadcast also gone to our own socket, it would be posted a second time before the
    // marker: the listener takes connections in order.
    const UINT marker = RegisterWindowMessageA("Scrivlo.Marker");
    send_from_python(own_socket, { "Scrivlo.Marker:0:0" });
    // The expected log holds the broadcast once, followed by the marker. A second copy from the
    // own socket would have appeared between them.
    EXPECT_EQ(pump(), (std::vector<Seen>{ { ostrevi, 5, 6 }, { marker, 0, 0 } }));
}

} // namespace

} // namespace process_bridge_test
} // namespace
