/*
 * Wraps one host modal dialog: it disables the owner's root window only if that window was
 * enabled, starts the dialog through the host, runs a nested loop until `finished` holds or a quit
 * arrives, and then enables again just what it disabled.
 */
#include "platform/win32/user/host_modal.h"

#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_host.h"

namespace platform::user {

bool run_host_modal(HWND owner, const std::function<void(host::Host&, host::NativeWindow)>& start,
                    const std::function<bool()>& finished, const char* loop_name)
{
    const HWND top_level = owner != nullptr && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
    // An owner that was already disabled is left as it is and stays disabled afterwards.
    const bool disable = top_level != nullptr && IsWindowEnabled(top_level);
    if (disable)
        EnableWindow(top_level, FALSE);
    // Without a valid owner the host gets native window 0.
    start(window_host(), top_level != nullptr ? native_of_window(top_level) : 0);
    const bool ended = run_nested_loop(finished, loop_name);
    // The owner comes back before the caller continues, so that focus can return to it.
    if (disable && IsWindow(top_level))
        EnableWindow(top_level, TRUE);
    return ended;
}

} // namespace platform::user
