/*
 * Relays registered window messages between processes of the same user through Unix seqpacket
 * sockets kept in a private per-user folder. Each process listens on a socket named after its pid.
 * BridgeListener's thread accepts one connection at a time, checks the peer's uid, reads one
 * record and hands it to a callback that posts the message to all top-level windows. Sending walks
 * the folder and connects to every other peer socket, writing the record as a length-prefixed name
 * and two little-endian 64-bit values. A wake pipe lets the destructor stop the thread before the
 * socket is closed and unlinked.
 */
#include "platform/win32/user/process_bridge.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/win32/base/system.h"
#include "platform/win32/base/types.h"
#include "platform/win32/user/broadcast.h"
#include "platform/win32/user/registered_messages.h"

namespace platform::user {
namespace {

/// How long a peer that connected may take to send its record before the next one is heard.
constexpr int record_wait_ms = 2000;

/// Owns a file descriptor.
class UniqueFd {
public:
    // Only a non-negative fd is closed on destruction.
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    ~UniqueFd()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    // Hands the fd over and leaves -1, so the destructor does not close it a second time.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// Formats "what: text", where text is the system's message for an errno value.
std::string error_text(const std::string& what, int error)
{
    return what + ": " + std::system_category().message(error);
}

// Creates the folder with mode 0700, or accepts one that already exists. It then checks that the
// path itself is a real directory owned by the effective user and not writable by group or others.
// On any failure it fills *reason and returns false.
bool make_private_folder(const std::string& path, std::string* reason)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *reason = error_text(path, errno);
        return false;
    }
    // lstat, not stat, so a symbolic link at the path is refused instead of followed.
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        *reason = error_text(path, errno);
        return false;
    }
    if (S_ISLNK(info.st_mode))
        *reason = path + " is a symbolic link";
    else if (!S_ISDIR(info.st_mode))
        *reason = path + " is not a folder";
    else if (info.st_uid != geteuid())
        *reason = path + " belongs to another user";
    else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        *reason = path + " is writable by other users";
    else
        return true;
    return false;
}

// The path must leave room for a terminating NUL in sun_path, which the zero-initialised address
// supplies; a longer path gives nullopt.
std::optional<sockaddr_un> socket_address(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

// Accepts "wm-<digits>.sock" with at least one digit. "wm-.sock" fails the length test, and
// "wm-12a.sock" fails the digit test.
bool is_peer_socket_name(std::string_view name)
{
    constexpr std::string_view prefix = "wm-";
    constexpr std::string_view suffix = ".sock";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// Appends the low size bytes of value, least significant first.
void put_le(std::string& bytes, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads size bytes starting at offset, least significant first; the caller must make sure they lie
// inside bytes.
std::uint64_t get_le(std::string_view bytes, std::size_t offset, int size)
{
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

} // namespace

// Layout: a 2-byte name length, the name bytes, then wparam and lparam as 8 bytes each. Example:
// name "X" gives 2+1+16 = 19 bytes.
std::string encode_bridge_record(const BridgeRecord& record)
{
    std::string bytes;
    put_le(bytes, record.name.size(), 2);
    bytes += record.name;
    put_le(bytes, static_cast<std::uint64_t>(record.wparam), 8);
    put_le(bytes, static_cast<std::uint64_t>(record.lparam), 8);
    return bytes;
}

// Accepts only an exact fit. An empty or oversized name, or any total length other than 2 + name +
// 16, gives nullopt, so both trailing and missing bytes are refused. The 64-bit values come back
// signed by reinterpreting their bits.
std::optional<BridgeRecord> decode_bridge_record(std::string_view bytes)
{
    if (bytes.size() < 2)
        return std::nullopt;
    const std::size_t name_size = get_le(bytes, 0, 2);
    if (name_size == 0 || name_size > max_registered_name || bytes.size() != 2 + name_size + 16)
        return std::nullopt;
    BridgeRecord record;
    record.name = std::string(bytes.substr(2, name_size));
    record.wparam = static_cast<std::int64_t>(get_le(bytes, 2 + name_size, 8));
    record.lparam = static_cast<std::int64_t>(get_le(bytes, 2 + name_size + 8, 8));
    return record;
}

// Uses XDG_RUNTIME_DIR when it is an absolute path, else a per-uid folder under /tmp. A subfolder
// inside it is created and checked the same way, and its path is returned.
std::optional<std::string> bridge_folder(std::string* reason)
{
    std::string runtime = platform::base::environment_value("XDG_RUNTIME_DIR");
    if (runtime.empty() || runtime.front() != '/') {
        // /tmp is shared by every user: the per-user folder must be checked as strictly.
        runtime = "/tmp/Ostrevi-" + std::to_string(geteuid());
        if (!make_private_folder(runtime, reason))
            return std::nullopt;
    }
    std::string folder = runtime + "/Ostrevi";
    if (!make_private_folder(folder, reason))
        return std::nullopt;
    return folder;
}

// Pid-based, so it matches is_peer_socket_name and lets send_bridge_record skip the sender's own
// socket.
std::string own_socket_name()
{
    return "wm-" + std::to_string(getpid()) + ".sock";
}

// Sets up the listening socket and the wake pipe before constructing, so the thread starts only
// with valid descriptors. On failure it fills *error and returns null, and UniqueFd closes the
// listening socket.
std::unique_ptr<BridgeListener> BridgeListener::start(const std::string& socket_path, uid_t peer_uid, Deliver deliver,
                                                      std::string* error)
{
    const std::optional<sockaddr_un> address = socket_address(socket_path);
    if (!address) {
        *error = socket_path + ": path too long for a socket";
        return nullptr;
    }
    UniqueFd listening(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (listening.get() < 0) {
        *error = error_text("socket", errno);
        return nullptr;
    }
    // A socket file of our name is left from an earlier process that had our pid.
    struct stat info;
    // Only a socket is removed; any other file at the path stays, and bind then fails.
    if (lstat(socket_path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
        unlink(socket_path.c_str());
    // The backlog of 16 bounds how many peers can wait while serve handles one connection.
    if (bind(listening.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0
        || listen(listening.get(), 16) != 0) {
        *error = error_text(socket_path, errno);
        return nullptr;
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        *error = error_text("pipe", errno);
        // The socket file is already bound at this point, so it is removed before giving up.
        unlink(socket_path.c_str());
        return nullptr;
    }
    // From here the listener owns the listening socket and both pipe ends.
    return std::unique_ptr<BridgeListener>(
        new BridgeListener(socket_path, listening.release(), wake[0], wake[1], peer_uid, std::move(deliver)));
}

// run() reads m_socket, m_wake_read, m_peer_uid and m_deliver, so these must be set before
// m_thread starts.
BridgeListener::BridgeListener(std::string socket_path, int socket, int wake_read, int wake_write, uid_t peer_uid,
                               Deliver deliver)
    : m_socket_path(std::move(socket_path)), m_socket(socket), m_wake_read(wake_read), m_wake_write(wake_write),
      m_peer_uid(peer_uid), m_deliver(std::move(deliver)), m_thread([this] { run(); })
{
}

// The thread is joined before anything is closed, so it never polls or accepts on a closed
// descriptor. The socket file is unlinked last.
BridgeListener::~BridgeListener()
{
    // Closing the write end makes the read end readable, which ends the thread's polls.
    close(m_wake_write);
    m_thread.join();
    close(m_wake_read);
    close(m_socket);
    unlink(m_socket_path.c_str());
}

// Waits without a timeout on the listening socket and the wake pipe. Any event on the pipe, or an
// error on the socket, ends the thread, and EINTR retries. Connections are served one at a time on
// this thread.
void BridgeListener::run()
{
    for (;;) {
        pollfd fds[2] = { { m_socket, POLLIN, 0 }, { m_wake_read, POLLIN, 0 } };
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLNVAL)) != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        // A failed accept is ignored, and the loop polls again.
        UniqueFd connection(accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.get() >= 0)
            serve(connection.get());
    }
}

// Handles at most one record per connection; the caller's UniqueFd then closes it.
void BridgeListener::serve(int connection)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // A connection from any other uid is dropped without reading.
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != m_peer_uid)
        return;
    // A peer that connects and says nothing must hold up neither the next peer nor the stop.
    pollfd fds[2] = { { connection, POLLIN, 0 }, { m_wake_read, POLLIN, 0 } };
    // A timeout, a poll error, a stop request or no readable data all drop the connection unread.
    if (poll(fds, 2, record_wait_ms) <= 0 || fds[1].revents != 0 || (fds[0].revents & POLLIN) == 0)
        return;
    // One byte more than the largest record, so that a longer one shows as too long.
    char buffer[max_bridge_record + 1];
    // SEQPACKET keeps message boundaries, so one recv yields one record, and a longer one fills
    // the buffer and then fails the exact-size check in decode.
    const ssize_t received = recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
    if (received <= 0)
        return;
    const std::optional<BridgeRecord> record = decode_bridge_record(std::string_view(buffer, received));
    if (!record)
        return;
    // m_deliver runs on the listener thread; an exception is reported and swallowed so the thread
    // keeps serving.
    try {
        m_deliver(*record);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "message from another process lost: %s\n", error.what());
    }
}

// Opens a fresh non-blocking connection to each peer-named socket in the folder except own_name
// and sends the record once on it, matching the single record serve reads.
void send_bridge_record(const std::string& folder, const std::string& own_name, const BridgeRecord& record)
{
    const std::string bytes = encode_bridge_record(record);
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr)
        return;
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name == own_name || !is_peer_socket_name(name))
            continue;
        const std::string path = folder + "/" + name;
        struct stat info;
        const std::optional<sockaddr_un> address = socket_address(path);
        // Skips paths too long for a socket and anything that is not a socket, including symbolic
        // links.
        if (!address || lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
            continue;
        UniqueFd peer(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        // Without a socket nothing more can be sent, so the scan stops.
        if (peer.get() < 0)
            break;
        if (connect(peer.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0)
            send(peer.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        else if (errno == ECONNREFUSED)
            unlink(path.c_str());
        // A peer whose queue is full (EAGAIN) misses this message rather than stalling ours.
    }
    closedir(entries);
}

// call_once starts at most one listener per process. A failure only prints the reason and leaves
// the process without incoming messages.
void start_process_bridge()
{
    static std::once_flag started;
    std::call_once(started, [] {
        std::string reason;
        const std::optional<std::string> folder = bridge_folder(&reason);
        if (!folder) {
            std::fprintf(stderr, "messages from other processes are off: %s\n", reason.c_str());
            return;
        }
        auto deliver = [](const BridgeRecord& record) {
            // The name is mapped back to this process's message id, and names it does not know are
            // dropped.
            if (const std::optional<UINT> id = find_registered_message(record.name))
                post_to_all_top_levels(*id, static_cast<WPARAM>(record.wparam), static_cast<LPARAM>(record.lparam));
        };
        // Created here, so that it stops at exit before what existed before it is torn down.
        static const std::unique_ptr<BridgeListener> listener =
            BridgeListener::start(*folder + "/" + own_socket_name(), geteuid(), deliver, &reason);
        if (!listener)
            std::fprintf(stderr, "messages from other processes are off: %s\n", reason.c_str());
    });
}

// Only registered messages cross processes, and they are sent by name; other messages and folder
// errors are dropped silently. The folder is looked up and checked again on every send.
void send_to_other_processes(UINT message, WPARAM wParam, LPARAM lParam)
{
    std::optional<std::string> name = registered_message_name(message);
    if (!name)
        return;
    std::string reason;
    const std::optional<std::string> folder = bridge_folder(&reason);
    if (!folder)
        return;
    send_bridge_record(*folder, own_socket_name(),
                       BridgeRecord{ std::move(*name), static_cast<std::int64_t>(wParam), static_cast<std::int64_t>(lParam) });
}

} // namespace platform::user
