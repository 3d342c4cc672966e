/*
 * Runs the online peer as a child process and reads its JSON answers. The constructor spawns
 * Python with one pipe for standard input and one for standard output, sends standard error to a
 * file in the work folder, and keeps the first line only if it reports ok. After that, Command
 * writes one line and reads one line back, under a mutex. The destructor asks the peer to quit,
 * then reaps it or kills it. A small JSON scanner (SkipBlanks, ValueEnd, Unquote, ArrayElements)
 * backs the Reply* readers, which pull top-level members out of answer lines and out of the stored
 * ready line.
 */
#include "tests/support/online_peer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn passes this environment on, so the peer sees the variables the test main set before
// any test ran.
extern char** environ;

namespace test_support {
namespace {

// Upper bounds in milliseconds: the ready line, one command's answer, the wait for exit after
// "quit", and the poll step between waitpid checks.
constexpr int kReadyTimeoutMs = 10000;
constexpr int kCommandTimeoutMs = 90000;
constexpr int kQuitTimeoutMs = 5000;
constexpr int kExitPollMs = 50;

using Clock = std::chrono::steady_clock;

// Clamps at zero because poll treats a negative timeout as "wait forever"; a passed deadline has
// to turn into an immediate return instead.
int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

/// Writes all bytes to a pipe; a peer that has gone makes it fail instead of raising SIGPIPE.
bool WriteAll(int fd, std::string_view bytes)
{
    sigset_t pipe_signal, old_mask;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    // Blocking SIGPIPE on this thread alone makes a write to a closed pipe fail with EPIPE instead
    // of ending the process.
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
    bool ok = true;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes also counts as failure, so the loop cannot spin without making
        // progress.
        if (n <= 0) {
            ok = false;
            break;
        }
        bytes.remove_prefix(size_t(n));
    }
    if (!ok) {
        // Take the SIGPIPE that the failed write left pending, so that unblocking cannot raise it.
        const timespec no_wait = {0, 0};
        sigtimedwait(&pipe_signal, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    return ok;
}

/// The end of the JSON value that starts at `at` (after white space): one past its last byte.
size_t ValueEnd(std::string_view text, size_t at)
{
    // Examples: from the start of "ab",1 the result is 4, one past the closing quote. For [1,[2]]
    // it is 7. For 12, it is 2, where the comma sits. A bare number stops at a comma, a blank, a
    // newline or a closing bracket at depth zero, and that stop is not part of the value.
    int depth = 0;
    bool in_string = false;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // A backslash skips the next byte, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"') {
                in_string = false;
                if (depth == 0)
                    return i + 1;
            }
            continue;
        }
        if (c == '"')
            in_string = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']') {
            if (depth == 0)
                return i;
            if (--depth == 0)
                return i + 1;
        } else if (depth == 0 && (c == ',' || c == ' ' || c == '\n'))
            return i;
    }
    return text.size();
}

size_t SkipBlanks(std::string_view text, size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
        ++at;
    return at;
}

// Example: code 0xE9 takes the two-byte branch: 0xC0|(0xE9>>6) gives 0xC3, and 0x80|(0xE9&0x3F)
// gives 0xA9.
void AppendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

/// A JSON string literal (with its quotes) as UTF-8 text.
std::string Unquote(std::string_view literal)
{
    std::string out;
    // Starting at 1 and stopping one byte before the end leaves out the enclosing quotes.
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        if (literal[i] != '\\') {
            out += literal[i];
            continue;
        }
        const char escape = literal[++i];
        switch (escape) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
            unsigned code = unsigned(std::strtoul(std::string(literal.substr(i + 1, 4)).c_str(), nullptr, 16));
            i += 4;
            if (code >= 0xD800 && code < 0xDC00 && literal.substr(i + 1, 2) == "\\u") {
                const unsigned low = unsigned(std::strtoul(std::string(literal.substr(i + 3, 4)).c_str(), nullptr, 16));
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 6;
            }
            AppendUtf8(out, code);
            break;
        }
        default: out += escape; break;
        }
    }
    return out;
}

/// The raw elements of a JSON array text.
std::vector<std::string> ArrayElements(std::string_view array)
{
    std::vector<std::string> elements;
    // A missing member arrives here as "" and gives no elements.
    if (array.size() < 2 || array.front() != '[')
        return elements;
    size_t at = SkipBlanks(array, 1);
    while (at < array.size() && array[at] != ']') {
        const size_t end = ValueEnd(array, at);
        elements.emplace_back(array.substr(at, end - at));
        at = SkipBlanks(array, end);
        if (at < array.size() && array[at] == ',')
            at = SkipBlanks(array, at + 1);
    }
    return elements;
}

} // namespace

OnlinePeer::OnlinePeer()
{
    int in[2], out[2];
    // Both pipes carry O_CLOEXEC. On a failure here m_pid stays -1 and m_ready stays empty, so
    // started() is false.
    if (pipe2(in, O_CLOEXEC) != 0)
        return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    // The peer's complaints go to a file of its work folder: nobody reads a pipe for them.
    const std::string errors = m_folder.file("peer-stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child opens the file itself; the parent never holds it.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv = {"/usr/bin/python3", "-B", SCRIVLO_ONLINE_PEER_SCRIPT, "--workdir",
                                     m_folder.path()};
    // The pointers point into argv, which outlives the posix_spawn call.
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    const int spawned = posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the child's ends, so a read on m_out sees end of file once the peer exits.
    close(in[0]);
    close(out[1]);
    m_in = in[1];
    m_out = out[0];
    // If the spawn failed, the parent's pipe ends are already in m_in and m_out, and the
    // destructor closes them.
    if (spawned != 0) {
        m_pid = -1;
        return;
    }
    const std::string line = ReadLine(kReadyTimeoutMs);
    if (ReplyOk(line))
        m_ready = line;
}

OnlinePeer::~OnlinePeer()
{
    if (m_pid > 0) {
        // "quit" is answered with a line; closing m_in afterwards also gives the peer end of
        // input.
        if (WriteAll(m_in, "quit\n"))
            ReadLine(kQuitTimeoutMs);
        close(m_in);
        m_in = -1;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kQuitTimeoutMs);
        int status = 0;
        pid_t ended = 0;
        // Checks every 50 ms, without blocking, until the 5 s deadline.
        while ((ended = waitpid(m_pid, &status, WNOHANG)) == 0 && MillisecondsLeft(deadline) > 0)
            poll(nullptr, 0, kExitPollMs);
        // The child is still running: SIGKILL, then a blocking waitpid so that no zombie remains.
        if (ended == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
    }
    if (m_in >= 0)
        close(m_in);
    if (m_out >= 0)
        close(m_out);
}

OnlinePeer& OnlinePeer::Shared()
{
    // A function-local static is started on the first call and destroyed at exit. EXPECT instead
    // of ASSERT lets the call still return the peer, and the failure message carries the peer's
    // error file.
    static OnlinePeer peer;
    EXPECT_TRUE(peer.started()) << "the online peer did not start: "
                                << read_file(peer.m_folder.file("peer-stderr.txt"));
    return peer;
}

std::string OnlinePeer::ReadLine(int timeout_ms)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    size_t end;
    // Bytes after a newline stay in m_pending for the next call. A timeout, end of file or read
    // error gives "", just like an empty line would. One deadline covers every poll, so the total
    // wait stays bounded.
    while ((end = m_pending.find('\n')) == std::string::npos) {
        pollfd fd = {m_out, POLLIN, 0};
        const int ready = poll(&fd, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        char buffer[65536];
        const ssize_t n = read(m_out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        m_pending.append(buffer, size_t(n));
    }
    std::string line = m_pending.substr(0, end);
    m_pending.erase(0, end + 1);
    return line;
}

std::string OnlinePeer::Command(const std::string& line)
{
    // The lock covers both the write and the read, so each answer is paired with its own command.
    const std::scoped_lock lock(m_command_lock);
    if (m_pid <= 0 || !WriteAll(m_in, line + "\n"))
        return {};
    return ReadLine(kCommandTimeoutMs);
}

std::string OnlinePeer::Command(const std::string& name, const std::string& json_arguments)
{
    return Command(name + " " + json_arguments);
}

bool OnlinePeer::Reset()
{
    return ReplyOk(Command("reset"));
}

// Each getter parses the ready line again. A missing port comes back as -1 from ReplyNumber's
// default.
std::string OnlinePeer::ca_file() const { return ReplyText(m_ready, "ca_file"); }
int OnlinePeer::drive_port() const { return int(ReplyNumber(m_ready, "drive_port")); }
int OnlinePeer::plain_port() const { return int(ReplyNumber(m_ready, "plain_port")); }
int OnlinePeer::unknown_ca_port() const { return int(ReplyNumber(m_ready, "unknown_ca_port")); }
int OnlinePeer::wrong_host_port() const { return int(ReplyNumber(m_ready, "wrong_host_port")); }
int OnlinePeer::expired_port() const { return int(ReplyNumber(m_ready, "expired_port")); }
int OnlinePeer::live_port() const { return int(ReplyNumber(m_ready, "live_port")); }

std::string OnlinePeer::drive_base_url() const
{
    return "https://127.0.0.1:" + std::to_string(drive_port());
}

std::string OnlinePeer::live_url() const
{
    return "wss://127.0.0.1:" + std::to_string(live_port());
}

void OnlinePeerTestBase::SetUp()
{
    ASSERT_TRUE(OnlinePeer::Shared().Reset()) << "the online peer did not reset";
}

// Only members of the outermost object are visited. With {"ok":true,"n":3}, key "n" gives "3" and
// key "x" gives "". A string member is returned with its quotes. A member without a colon ends the
// search.
std::string ReplyField(std::string_view reply, std::string_view key)
{
    size_t at = SkipBlanks(reply, 0);
    if (at >= reply.size() || reply[at] != '{')
        return {};
    at = SkipBlanks(reply, at + 1);
    while (at < reply.size() && reply[at] == '"') {
        const size_t name_end = ValueEnd(reply, at);
        // The name is unquoted first, so a key written with escapes still matches.
        const bool wanted = Unquote(reply.substr(at, name_end - at)) == key;
        at = SkipBlanks(reply, name_end);
        if (at >= reply.size() || reply[at] != ':')
            return {};
        at = SkipBlanks(reply, at + 1);
        const size_t value_end = ValueEnd(reply, at);
        if (wanted)
            return std::string(reply.substr(at, value_end - at));
        at = SkipBlanks(reply, value_end);
        if (at < reply.size() && reply[at] == ',')
            at = SkipBlanks(reply, at + 1);
    }
    return {};
}

std::string ReplyText(std::string_view reply, std::string_view key)
{
    const std::string value = ReplyField(reply, key);
    return value.size() >= 2 && value.front() == '"' ? Unquote(value) : std::string();
}

long long ReplyNumber(std::string_view reply, std::string_view key, long long fallback)
{
    const std::string value = ReplyField(reply, key);
    // A leading minus sign or digit is required, so "true" and "null" give the fallback. strtoll
    // stops at '.', so 1.5 gives 1.
    if (value.empty() || !(value[0] == '-' || (value[0] >= '0' && value[0] <= '9')))
        return fallback;
    return std::strtoll(value.c_str(), nullptr, 10);
}

bool ReplyOk(std::string_view reply)
{
    // The comparison is with the raw text, so "ok":"true" as a string does not count.
    return ReplyField(reply, "ok") == "true";
}

std::vector<std::string> ReplyTexts(std::string_view reply, std::string_view key)
{
    std::vector<std::string> texts;
    for (const std::string& element : ArrayElements(ReplyField(reply, key)))
        texts.push_back(element.size() >= 2 && element.front() == '"' ? Unquote(element) : element);
    return texts;
}

std::vector<std::string> ReplyElements(std::string_view reply, std::string_view key)
{
    return ArrayElements(ReplyField(reply, key));
}

std::string JsonQuote(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace test_support
