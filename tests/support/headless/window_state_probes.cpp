// The window layer's process-wide state, probed around every test of a binary that links the
// headless tools (tests/support/state_probes.h).

#include <cstdio>
#include <memory>
#include <string>

#include "platform/host/headless/headless_host.h"
#include "platform/win32/base/system.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/message_queue.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_host.h"
#include "tests/support/state_probes.h"

namespace {

std::string message_line(const char* kind, const MSG& msg)
{
    char line[96];
    std::snprintf(line, sizeof line, "%s message 0x%04X to %p", kind, msg.message, static_cast<void*>(msg.hwnd));
    return line;
}

/// What waits in the calling thread's queue: posted and input messages, sends from other threads
/// and a quit, which would end the next test's modal loop or menu at once.
std::string queued_messages()
{
    const std::shared_ptr<platform::user::ThreadQueue> queue = platform::user::queue_of_thread(GetCurrentThreadId());
    if (!queue)
        return {};
    std::string text;
    auto lock = platform::user::lock_user();
    for (const MSG& msg : queue->posted)
        text += message_line("posted", msg) + "\n";
    for (const MSG& msg : queue->input)
        text += message_line("input", msg) + "\n";
    for (const std::shared_ptr<platform::user::SentMessage>& sent : queue->sent)
        text += message_line("sent", MSG { sent->hwnd, sent->message, sent->wParam, sent->lParam, 0, {} }) + "\n";
    if (queue->quit)
        text += "WM_QUIT with exit code " + std::to_string(queue->quit_code) + "\n";
    return text;
}

/// The layer takes the primary monitor from the host when it first needs the host. The probe wires
/// the host first, as a program's first window does; otherwise the first test to show a window
/// would seem to change the monitor for every test after it.
std::string primary_monitor()
{
    platform::user::window_host();
    const platform::user::PrimaryMonitor monitor = platform::user::primary_monitor();
    char text[160];
    std::snprintf(text, sizeof text, "%dx%d at %d DPI, work area %ld,%ld-%ld,%ld", monitor.width, monitor.height,
                  monitor.dpi, static_cast<long>(monitor.work_area.left), static_cast<long>(monitor.work_area.top),
                  static_cast<long>(monitor.work_area.right), static_cast<long>(monitor.work_area.bottom));
    return text;
}

/// Steps of the headless host's script (input, dialog answers, code) that no wait has run yet.
std::string pending_script_steps()
{
    auto* host = dynamic_cast<platform::host::HeadlessHost*>(platform::host::current_host());
    const std::size_t steps = host ? host->pending_steps() : 0;
    return steps == 0 ? std::string() : std::to_string(steps) + " steps pending";
}

/// The keys the layer takes as held down: a press whose release never came holds its key for
/// every test after it, and a held Shift makes Ctrl+N into Ctrl+Shift+N.
std::string keys_held_down()
{
    constexpr int kVirtualKeyCount = 256;
    std::string text;
    for (int nKey = 1; nKey < kVirtualKeyCount; ++nKey)
    {
        // The host's state now, and the UI thread's as its messages so far said.
        if (GetAsyncKeyState(nKey) & 0x8000)
            text += "virtual key " + std::to_string(nKey) + " down on the host\n";
        if (GetKeyState(nKey) & 0x8000)
            text += "virtual key " + std::to_string(nKey) + " down for the UI thread\n";
    }
    return text;
}

const test_support::StateProbeRegistration g_queueProbe("the messages in the UI thread's queue", queued_messages);
const test_support::StateProbeRegistration g_monitorProbe("the primary monitor and its work area", primary_monitor);
const test_support::StateProbeRegistration g_scriptProbe("the pending headless script steps", pending_script_steps);
const test_support::StateProbeRegistration g_keysProbe("the keys held down", keys_held_down);

} // namespace

// Named as undefined in the link of every program linking the headless tools (CMakeLists.txt), so
// that the linker takes this file, which nothing calls, out of the library with its registrations.
extern "C" void scrivlo_window_state_probes() {}
