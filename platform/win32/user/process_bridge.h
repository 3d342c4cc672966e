#pragma once

// Registered messages between the processes of one user. Each process that registered a message
// listens on a Unix socket of its own, <runtime>/Ostrevi/wm-<pid>.sock, where <runtime> is
// $XDG_RUNTIME_DIR, or /tmp/Ostrevi-<uid> without it. A connection carries one record, all
// numbers little-endian:
//     u16 name length, the name (Windows-1252, 1..255 bytes), i64 wParam, i64 lParam.
// Only names travel, never ids: each process maps the name to its own id, and a process that did
// not register the name ignores it. Only integers cross, so no pointer ever arrives from outside,
// and only peers of our own user id are heard.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace platform::user {

/// One message as it crosses between processes.
struct BridgeRecord {
    std::string name;
    std::int64_t wparam = 0;
    std::int64_t lparam = 0;

    bool operator==(const BridgeRecord&) const = default;
};

/// The largest record: length, 255 name bytes and both parameters.
inline constexpr std::size_t max_bridge_record = 2 + 255 + 8 + 8;

/// The bytes of a record; the name must hold 1..255 bytes.
std::string encode_bridge_record(const BridgeRecord& record);
/// The record in exactly these bytes; nullopt when they are not one well-formed record.
std::optional<BridgeRecord> decode_bridge_record(std::string_view bytes);

/// The folder of the sockets for the layer's current environment, created 0700 (with
/// /tmp/Ostrevi-<uid> when $XDG_RUNTIME_DIR is unset or relative). nullopt, with the reason in
/// *reason, when a folder on the way is a symlink, not a folder, not ours, or writable by group
/// or others: another user could then read or plant sockets.
std::optional<std::string> bridge_folder(std::string* reason);

/// The name of this process's socket in the folder.
std::string own_socket_name();

/// A listening socket with its thread, which accepts one connection at a time, checks that the
/// peer runs as `peer_uid`, reads one record and hands a well-formed one to `deliver` (on the
/// listener thread) before closing the connection. Destroying it stops the thread and removes
/// the socket file.
class BridgeListener {
public:
    using Deliver = std::function<void(const BridgeRecord&)>;

    /// Listens at socket_path, replacing a leftover file of that name; null with the reason in
    /// *error when the socket cannot be set up.
    static std::unique_ptr<BridgeListener> start(const std::string& socket_path, uid_t peer_uid, Deliver deliver,
                                                 std::string* error);
    ~BridgeListener();
    BridgeListener(const BridgeListener&) = delete;
    BridgeListener& operator=(const BridgeListener&) = delete;

private:
    BridgeListener(std::string socket_path, int socket, int wake_read, int wake_write, uid_t peer_uid,
                   Deliver deliver);
    void run();
    void serve(int connection);

    std::string m_socket_path;
    int m_socket = -1;
    int m_wake_read = -1;  ///< readable once the listener is to stop
    int m_wake_write = -1;
    uid_t m_peer_uid = 0;
    Deliver m_deliver;
    std::thread m_thread;
};

/// Writes a record to every socket "wm-<digits>.sock" in the folder but `own_name`, without
/// waiting for a slow peer. A socket nobody listens on any more (connection refused) is removed.
void send_bridge_record(const std::string& folder, const std::string& own_name, const BridgeRecord& record);

/// Starts this process's listener, once; registered messages that arrive are posted to every
/// top-level window. A refused folder or socket is reported on standard error, and the process
/// then hears no other process.
void start_process_bridge();

} // namespace platform::user
