/*
 * Starts an outside program with posix_spawnp, with its standard input, output and error tied to
 * three pipes. It then writes the input and reads both outputs in one poll loop until both outputs
 * end, and reaps the process for its exit code. tool_output, pdf_info and run_python build on
 * run_tool: the first word of the output, one field of pdfinfo's listing, and a script under a
 * fixed interpreter path.
 */
#include "tests/support/run_tool.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test_support {
namespace {

// Both ends carry O_CLOEXEC, so the child keeps only the ends that its dup2 actions copy onto 0, 1
// and 2. close_end marks a closed end -1, which the poll loop reads as done.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { if (pipe2(fd, O_CLOEXEC) != 0) fd[0] = fd[1] = -1; }
    ~Pipe() { close_end(0); close_end(1); }
    void close_end(int i) { if (fd[i] >= 0) { close(fd[i]); fd[i] = -1; } }
};

} // namespace

ToolResult run_tool(const std::vector<std::string>& argv, std::string_view input)
{
    ToolResult result;
    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);

    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed in the parent: while the parent still held the write ends of out
    // and err, their reads would never see end of file.
    in.close_end(0);
    out.close_end(1);
    err.close_end(1);
    if (spawned != 0) {
        result.err = "cannot start " + argv[0];
        return result;
    }

    // Feed the input and drain both outputs together, so that a tool that writes much before
    // reading all of its input cannot block either side.
    size_t written = 0;
    // With no input the tool sees end of input at once.
    if (input.empty())
        in.close_end(1);
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        pollfd fds[3];
        int count = 0;
        auto add = [&](int fd, short events) { if (fd >= 0) fds[count++] = {fd, events, 0}; };
        add(in.fd[1], POLLOUT);
        add(out.fd[0], POLLIN);
        add(err.fd[0], POLLIN);
        // On EINTR no revents were set, so the loop just polls again.
        if (poll(fds, count, -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < count; ++i) {
            if (fds[i].revents == 0)
                continue;
            if (fds[i].fd == in.fd[1]) {
                ssize_t n = write(in.fd[1], input.data() + written, input.size() - written);
                if (n > 0)
                    written += size_t(n);
                // A failed write, for example after the tool closed its input, drops the rest of
                // the input.
                if (n < 0 || written == input.size())
                    in.close_end(1);
                continue;
            }
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            std::string& target = fds[i].fd == out.fd[0] ? result.out : result.err;
            // A read of 0 (end of file) or an error closes that output, and the loop ends once
            // both are closed.
            if (n > 0)
                target.append(buffer, size_t(n));
            else if (fds[i].fd == out.fd[0])
                out.close_end(0);
            else
                err.close_end(0);
        }
    }
    // Input can still be open when the tool closed both outputs before reading all of it.
    in.close_end(1);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A tool ended by a signal reports -1, like one that never started.
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string tool_output(const std::vector<std::string>& argv, const std::string& input)
{
    const ToolResult result = run_tool(argv, input);
    EXPECT_EQ(result.exit_status, 0) << argv[0] << ": " << result.err;
    // The output up to the first space or LF: abc followed by two spaces and a dash gives abc, and
    // output with neither gives all of it.
    return result.out.substr(0, result.out.find_first_of(" \n"));
}

std::string pdf_info(const std::string& pdf_path, const std::string& key)
{
    const ToolResult result = run_tool({"pdfinfo", pdf_path});
    EXPECT_EQ(result.exit_status, 0) << "pdfinfo: " << result.err;
    // The leading LF lets the first line match the same pattern as the rest. For the line Pages:
    // followed by spaces and 3, at + key.size() + 2 is just past the colon, the spaces are
    // skipped, and the value runs to the next LF, giving 3.
    const std::string lines = "\n" + result.out;
    const size_t at = lines.find("\n" + key + ":");
    if (at == std::string::npos)
        return {};
    const size_t start = lines.find_first_not_of(' ', at + key.size() + 2);
    return lines.substr(start, lines.find('\n', start) - start);
}

ToolResult run_python(const std::string& script_path, const std::vector<std::string>& args,
                      std::string_view input)
{
    std::vector<std::string> argv = {"/usr/bin/python3", script_path};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_tool(argv, input);
}

} // namespace test_support
