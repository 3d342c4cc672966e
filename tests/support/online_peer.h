#pragma once

// The online tests' peer (tests/support/peers/online_peer.py, Debian's Python): a cloud drive over
// HTTPS and a live change channel over WSS on 127.0.0.1, which the program's HTTP, drive and
// WebSocket clients are tested against. It shares no code with them.
//
// Life. Started with `--workdir DIR`; it writes a fresh test CA and certificates there: "good" for
// 127.0.0.1 and "localhost", one from an unknown CA, one for another host ("elsewhere.invalid") and
// an expired one. Every service binds 127.0.0.1 on a port of its own and prints one ready line:
//   {"ok":true,"ca_file":"DIR/ca.pem","drive_port":P,"plain_port":P,"unknown_ca_port":P,
//    "wrong_host_port":P,"expired_port":P,"live_port":P}
// drive: HTTPS with the good certificate. plain: the same drive over plain HTTP (for "HTTPS to a
// plain port fails" and plain requests). unknown_ca, wrong_host, expired: the same drive behind
// those certificates (a request that gets through is recorded with that service's name). live: WSS
// with the good certificate. It then reads one command per line on standard input and answers each
// with exactly one JSON line; it ends on "quit" (answered {"ok":true}), at the end of its input, or
// after 15 minutes. Every wait inside is bounded.
//
// Commands: a name, optionally a blank and a JSON object of arguments. Every answer has "ok"
// (false with "error" for an unknown command or bad arguments) and the fields listed.
//   reset                   back to the start state: the one account "test-user"/"test-pass", no
//                           tokens, tables, files, faults or records, time "2026-03-02 09:00:00",
//                           every service up, live connections dropped. Ports and certificates stay.
//   account_add {"user","password"}, account_remove {"user"}
//   tokens                  -> "tokens": the valid login tokens, in issue order
//   token_add {"token"?}    makes that token (or a new one) valid without a login -> "token"
//   expire_tokens           every token issued so far answers 408 {"error"} from now on
//   time {"set":"YYYY-MM-DD hh:mm:ss"} or {"advance":seconds} -> "now": the server time, which
//                           stamps every written row and is "now" of the items replies
//   table_set {"table","rows":[...],"size":n?}  replaces a table; rows keep a given "stamp", others
//                           get the server time; "size" fixes the size its status reports
//   table_generate {"table","count","seed"}     that many customer rows (umlauts, fixed per seed)
//   kunden10_generate {"table","count","seed"}  that many rows of the invoicing customers' layout
//                           (every field Kunden10 reads; umlauts, realistic sizes, fixed per seed)
//   table_get {"table"}     -> "rows" in order, "status" {"rows","size","time","next"}
//   row_put {"table","row"} upsert as a client's PUT would (stamped now) -> "row"
//   row_delete {"table","ids":[...]} -> "removed"
//   file_put {"folder","name","data64"|"text","stamp"?,"alphabet":"std"|"url"} -> "data64" served
//   fault {"route","kind","count"?,"method"?,...}  the next "count" requests (1; -1 for all) of the
//                           route answer so. Routes: "login", "health", "items", "tables", "files",
//                           "other", "*" (any), and "live" for the live port. Kinds:
//                             status {"status","error"?,"headers"?:[[name,value]]}: that status,
//                               body {"error":...} when given, else empty
//                             reply {"status"?,"body"|"body64","headers"?}: exactly these bytes
//                             no_token: login 200 with "drive" but without "token"
//                             malformed: 200 with a JSON text cut short
//                             redirect {"location"?}: 302 to the plain port's same path
//                             delay {"ms"}: waits (at most 60 s), then answers normally
//                             rst: a 200 head promising more body than sent, then a TCP reset
//                             close: the connection closes without any answer
//                             raw {"body64"}: exactly these bytes, no status line or headers, then
//                               the connection closes
//                             found_beyond {"add"}: an items reply's "found" grows by "add"
//                             wrong_rows {"rows"}: an items reply's "rows" is that number
//                             live: non101 (403, body "no upgrade here"), bad_accept (101 with a wrong
//                               Sec-WebSocket-Accept), ignore_close (a good handshake, then no
//                               answer to anything, the close frame included)
//   faults_clear
//   requests {"since":n?}   -> "requests": every HTTP request after number n, each {"n","service",
//                           "port" (the client's), "line", "method", "path", "headers" (the raw
//                           header lines in order, "apikey:tok" stays without a blank), "body"
//                           (UTF-8 text), "body64" (the exact bytes)}; "tls_failures": handshakes
//                           that failed
//   request_lines           -> "lines": the request lines in order
//   requests_clear
//   wait_requests {"count","timeout_ms"?} -> "reached", "count": waits until that many are recorded
//   down {"service":"drive"|"live"|"all"?}   the port refuses connections, open ones are reset
//   up {"service"?}         listens again on the same port
//   live_push {"channel"?:42,"channel_text"?,"from"?,"data","fragments"?,"everyone"?} sends
//                           {"channelName":channel,"data":data+{"from"}} to every subscribed
//                           connection (every connection with "everyone"), in that many
//                           fragments -> "sent", "stamp_ns" (CLOCK_MONOTONIC before sending)
//   live_send {"text","fragments"?} any text to every connection -> "sent"
//   live_withdraw           {"operation":"unsubscribe"} to every subscribed connection -> "withdrawn"
//   live_ping {"payload","timeout_ms"?}   a server ping to every connection -> "answered" pongs,
//                           "round_trip_ns" (ping sent to pong read, CLOCK_MONOTONIC, per pong)
//   live_close {"code"?:1000,"reason"?,"timeout_ms"?:2000}  a close frame to every connection;
//                           waits that long for the clients' answers -> "closed", "answered"
//   live_drop               every live connection ends without a close frame
//   live_state              -> "connections" (accepted handshakes so far), "open", "subscribed",
//                           "subscriptions" [{"token","accepted"}], "pings" (client ping payloads),
//                           "close_codes" (of the client's close frames), "received" (texts)
//   live_wait {"what","count","timeout_ms"?}  waits until that list ("connections",
//                           "subscriptions", "pings", "close_codes", "received") has "count"
//                           entries -> live_state's fields and "reached"
//
// The drive. POST /drive/login {"user","password","from"} -> 200 {"token","drive":{"id":42,
// "url":"https://127.0.0.1:<drive_port>/d/42/"}}, or 401 {"error"}. Below /d/42/ every request
// needs the header apikey:<token> (401 without a valid one, 408 once expired):
//   GET health -> {"success":1}
//   GET items/<table>?q=<filter>&limit=<offset>,<count>&fields=<a,b> -> {"found","rows","now",
//     "items"}. Each value is decoded with urllib.parse.unquote; "q" is JSON: {"field":
//     {"gte"|"gt"|"lte"|"lt"|"eq"|"ne": value}} or {"field": value}. "found" counts the matching
//     rows, "rows" all rows. An unknown table is 404.
//   GET items/<table>/<id> -> the row, or 404
//   PUT items/<table> [rows] (upsert by "id") and POST items/<table> [rows] (new ids) -> [{"id",
//     "stamp"}] per row, every stamp the server time ("now()" included)
//   DELETE items/<table> [ids] -> [the ids that existed]; without a body every row goes
//   POST tables {"<table>":schema,...} -> {"<table>":{"status":{"rows","size","time","next"}}}
//   GET files/<folder> -> [{"name","stamp"}]; GET files/<folder>/<encoded name> -> {"data64",
//     "stamp"}; unknown ones 404
//
// A WSS client meets the bad certificates on the unknown_ca, wrong_host and expired ports: its TLS
// handshake fails there before any upgrade request.
//
// The live channel. A client sends {"op":"subscribe","token":<token>}; a valid token is answered
// {"operation":"subscribe","success":true} and subscribes the connection, another one
// {"operation":"error","error":"invalid token"}. Client pings are answered and recorded.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "tests/support/temp_dir.h"

namespace test_support {

/// The peer process of one test suite: started with its own work folder, stopped with the object.
class OnlinePeer {
public:
    /// Starts the peer and waits at most 10 s for its ready line; started() tells whether it came.
    OnlinePeer();
    /// Sends "quit", waits at most 5 s for the end, then kills the process.
    ~OnlinePeer();
    OnlinePeer(const OnlinePeer&) = delete;
    OnlinePeer& operator=(const OnlinePeer&) = delete;

    /// The peer of the test binary, started at the first call and stopped at the exit; a test that
    /// calls it while the peer did not start fails. Tests reset it first (OnlinePeerTestBase).
    static OnlinePeer& Shared();

    bool started() const { return !m_ready.empty(); }
    /// The ready line as printed.
    const std::string& ready_line() const { return m_ready; }
    std::string ca_file() const;
    int drive_port() const;
    int plain_port() const;
    int unknown_ca_port() const;
    int wrong_host_port() const;
    int expired_port() const;
    int live_port() const;
    /// "https://127.0.0.1:<drive_port>", the address the login is posted under.
    std::string drive_base_url() const;
    /// "wss://127.0.0.1:<live_port>".
    std::string live_url() const;

    /// Sends one command line and gives back its answer line, without the newline; empty when the
    /// peer gave none within 90 s (its own waits are shorter). Any thread may call it: a test's
    /// second thread (a server ping while the first reads) waits for the answer before it.
    std::string Command(const std::string& line);
    /// A command with its arguments as a JSON object text.
    std::string Command(const std::string& name, const std::string& json_arguments);
    /// "reset"; TRUE when the peer answered ok.
    bool Reset();

private:
    TempDir m_folder;
    std::mutex m_command_lock; ///< one command on the pipes at a time
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_pending;
    std::string m_ready;

    std::string ReadLine(int timeout_ms);
};

/// A fixture base whose every test starts with the shared peer reset.
class OnlinePeerTestBase : public ::testing::Test {
protected:
    void SetUp() override;
    static OnlinePeer& peer() { return OnlinePeer::Shared(); }
};

/// A tiny reader of the peer's answers: the raw JSON text of the member `key` of the outermost
/// object ("" when missing). Strings, arrays and nested objects are skipped whole.
std::string ReplyField(std::string_view reply, std::string_view key);
/// The member as a text with its escapes resolved (UTF-8); "" when missing or not a text.
std::string ReplyText(std::string_view reply, std::string_view key);
/// The member as a whole number; `fallback` when missing or not a number.
long long ReplyNumber(std::string_view reply, std::string_view key, long long fallback = -1);
/// The member "ok" is true.
bool ReplyOk(std::string_view reply);
/// The texts of an array member ("lines", "pings", "tokens"); empty when missing.
std::vector<std::string> ReplyTexts(std::string_view reply, std::string_view key);
/// The elements of an array member as raw JSON texts ("requests"), for ReplyField on each.
std::vector<std::string> ReplyElements(std::string_view reply, std::string_view key);
/// A text as a JSON string literal with its quotes, for building command arguments.
std::string JsonQuote(std::string_view text);

} // namespace test_support
