#include "platform/win32/user/message_box.h"

#include <memory>
#include <mutex>
#include <optional>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/system.h"
#include "platform/win32/user/host_modal.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_manager.h"

namespace platform::user {

namespace {

// Message boxes asked for on another thread are shown by the user-interface thread (the one
// running the host): a hidden window of the layer owned by that thread takes them by a blocking
// send, so the asking thread waits for the answer as it would on its own box.

constexpr char relay_class[] = "ScrivloMessageBoxRelay";
constexpr UINT relay_message = WM_USER + 0x4D42;

struct RelayedBox {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
};

LRESULT relay_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == relay_message) {
        const auto* box = reinterpret_cast<const RelayedBox*>(lParam);
        return show_message_box(box->owner, box->text, box->caption, box->type);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

/// The relay window of the user-interface thread; null when that thread has no queue (it never
/// ran the layer, or it ended). The window is made for that thread from here, since a window
/// belongs to the thread that runs its procedure; it needs no creation messages.
HWND relay_window()
{
    static std::mutex mutex;
    static HWND relay = nullptr;
    std::scoped_lock lock(mutex);
    const DWORD ui_thread = GetCurrentProcessId();
    std::shared_ptr<ThreadQueue> queue = queue_of_thread(ui_thread);
    if (!queue)
        return nullptr;
    if (relay != nullptr && IsWindow(relay) && GetWindowThreadProcessId(relay, nullptr) == ui_thread)
        return relay;
    if (!find_class(relay_class)) {
        WNDCLASSA window_class {};
        window_class.lpfnWndProc = relay_proc;
        window_class.lpszClassName = relay_class;
        RegisterClassA(&window_class);
    }
    auto w = std::make_shared<Window>();
    w->thread_id = ui_thread;
    w->queue = queue;
    w->window_class = find_class(relay_class);
    w->style = WS_POPUP;
    w->proc = relay_proc;
    w->parent = desktop_window();
    register_window(w);
    {
        auto user_lock = lock_user();
        ++w->window_class->windows;
        insert_new_window_locked(w.get());
    }
    relay = w->handle;
    return relay;
}

} // namespace

int show_message_box(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    if (GetCurrentThreadId() != GetCurrentProcessId()) {
        HWND relay = relay_window();
        if (relay == nullptr)
            return 0;
        RelayedBox box { owner, text, caption, type };
        return int(SendMessageA(relay, relay_message, 0, reinterpret_cast<LPARAM>(&box)));
    }
    host::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.style = type;
    // The answer outlives this call when a WM_QUIT ends the loop before the host answers.
    auto answer = std::make_shared<std::optional<int>>();
    run_host_modal(
        owner,
        [&request, answer](host::Host& host, host::NativeWindow native) {
            host.start_message_box(native, request, [answer](host::MessageBoxResult result) { *answer = result; });
        },
        [answer] { return answer->has_value(); }, "MessageBoxA");
    return message_box_result(type, answer->value_or(0));
}

} // namespace platform::user

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    using namespace platform;
    if (user::message_box_buttons(uType).empty()) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    // The German system's caption for a box without one.
    const std::string caption = lpCaption != nullptr ? base::ansi_to_utf8(lpCaption) : std::string("Fehler");
    return user::show_message_box(hWnd, base::ansi_to_utf8(lpText != nullptr ? lpText : ""), caption, uType);
}
