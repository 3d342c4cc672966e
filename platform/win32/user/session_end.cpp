#include "platform/win32/user/session_end.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/system.h"
#include "platform/win32/user/messages.h"

namespace platform::user {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP};

/// The self-pipe: the handler writes one byte per signal, the watcher reads them.
int g_signalPipe[2] = {-1, -1};

void on_end_signal(int)
{
    // A handler may do no more than this: the watcher thread and the message loop do the work.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

void watch_signals(DWORD ui_thread)
{
    for (;;) {
        char byte = 0;
        const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        PostThreadMessageA(ui_thread, WM_ENDSESSION, TRUE, 0);
    }
}

BOOL collect_window(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

BOOL set_up_signals()
{
    if (::pipe2(g_signalPipe, O_CLOEXEC) != 0)
        return base::fail_errno();
    // A full pipe already holds a request: the handler must never block on it.
    ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
    try {
        std::thread(watch_signals, GetCurrentThreadId()).detach();
    } catch (const std::system_error&) {
        return base::fail_with(ERROR_NOT_ENOUGH_MEMORY);
    }
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndSignals) {
        if (sigaction(signal, &action, nullptr) != 0)
            return base::fail_errno();
    }
    return TRUE;
}

} // namespace

void end_session_of_thread()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), collect_window, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        if (IsWindow(window))
            SendMessageA(window, WM_QUERYENDSESSION, 0, 0);
    }
    for (HWND window : windows) {
        if (IsWindow(window))
            SendMessageA(window, WM_ENDSESSION, TRUE, 0);
    }
    PostQuitMessage(0);
}

} // namespace platform::user

BOOL AfxEndSessionOnSignals()
{
    static std::once_flag once;
    static BOOL installed = FALSE;
    std::call_once(once, [] { installed = platform::user::set_up_signals(); });
    return installed;
}
