#include "tests/support/headless/headless_render.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "platform/win32/base/codepage.h"
#include "platform/win32/gdi/gdi_types.h"
#include "platform/win32/user/key_map.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/virtual_keys.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_tree.h"

namespace platform::user {

namespace {

using platform::host::HeadlessHost;
using platform::host::NativeWindow;

/// The native window that shows a window: its top-level's, or for a layered popup (which has
/// none) the one of the first owner that has one.
NativeWindow showing_native(HWND hwnd)
{
    for (HWND top = top_level_of(hwnd); top; top = GetWindow(top, GW_OWNER)) {
        if (const NativeWindow native = native_of_window(top))
            return native;
    }
    return 0;
}

std::string describe(HWND hwnd)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(hwnd));
    return text;
}

/// Where a client point of a window lies on the screen when the step runs.
platform::host::Point screen_point(HWND hwnd, POINT client, const char* action)
{
    if (!IsWindow(hwnd))
        HeadlessHost::fail_run(std::string("the script ") + action + " window " + describe(hwnd) + ", which does not exist");
    POINT point = client;
    ClientToScreen(hwnd, &point);
    return { point.x, point.y };
}

} // namespace

void paint_and_present()
{
    // Only the paints: whatever else waits in the queue is the caller's to process.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageA(&msg);
    present_pending();
}

platform::host::HeadlessHost& headless_host()
{
    // Benches and test programs reach for the headless host before any window needs one.
    platform::host::current_host_or_install([] { return std::make_unique<HeadlessHost>(); });
    auto* host = dynamic_cast<HeadlessHost*>(&window_host());
    if (!host)
        HeadlessHost::fail_run("a headless script or probe runs while another host is in use");
    return *host;
}

namespace script {

void move_mouse(HWND hwnd, POINT client)
{
    then([hwnd, client] { headless_host().move_mouse(screen_point(hwnd, client, "moves the mouse over")); });
}

void click(HWND hwnd, POINT client, MouseButton button, Modifiers modifiers)
{
    then([hwnd, client, button, modifiers] {
        headless_host().click(screen_point(hwnd, client, "clicks"), button, modifiers);
    });
}

void double_click(HWND hwnd, POINT client, MouseButton button, Modifiers modifiers)
{
    then([hwnd, client, button, modifiers] {
        headless_host().double_click(screen_point(hwnd, client, "double-clicks"), button, modifiers);
    });
}

void wheel(HWND hwnd, POINT client, int notches)
{
    then([hwnd, client, notches] { headless_host().wheel(screen_point(hwnd, client, "turns the wheel over"), notches); });
}

std::uint32_t keysym_of_virtual_key(UINT vk)
{
    // The modifiers by the keys the headless keyboard holds them with.
    switch (vk) {
    case VK_SHIFT:
    case VK_LSHIFT: return 0xffe1;
    case VK_CONTROL:
    case VK_LCONTROL: return 0xffe3;
    case VK_MENU:
    case VK_LMENU: return 0xffe9;
    default: break;
    }
    if (vk >= 'A' && vk <= 'Z')
        return vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9')
        return vk;
    // Ask the keyboard map which keysym gives the key: the dedicated keys before the Latin-1
    // symbols, and the keypad last, so that VK_DELETE is Delete and VK_SPACE the space bar.
    const std::pair<std::uint32_t, std::uint32_t> ranges[] = {
        { 0xff00, 0xff80 }, { 0xffbe, 0x10000 }, { 0x20, 0x100 }, { 0xff80, 0xffbe },
    };
    for (const auto& [first, end] : ranges) {
        for (std::uint32_t keysym = first; keysym < end; ++keysym) {
            const MappedKey key = map_key(keysym, keysym, 0);
            if (key.vk != 0 && (key.vk == vk || generic_virtual_key(key.vk) == vk))
                return keysym;
        }
    }
    return 0;
}

void press_key(UINT vk, Modifiers modifiers)
{
    const std::uint32_t keysym = keysym_of_virtual_key(vk);
    if (keysym == 0)
        HeadlessHost::fail_run("the script presses virtual key " + std::to_string(vk) + ", which the headless keyboard lacks");
    headless_host().key(keysym, modifiers);
}

void type_text(LPCSTR text)
{
    headless_host().type_text(platform::base::ansi_to_utf8(text));
}

void answer_message_box(int result)
{
    headless_host().answer_message_box(result);
}

void answer_file_dialog(const std::string& path)
{
    headless_host().answer_file_dialog(path);
}

void cancel_file_dialog()
{
    headless_host().cancel_file_dialog();
}

void then(std::function<void()> action)
{
    headless_host().then(std::move(action));
}

bool run_to_end()
{
    if (headless_host().pending_steps() == 0)
        return true;
    bool done = false;
    then([&] { done = true; });
    return run_nested_loop([&] { return done; }, "the rest of the script");
}

std::vector<platform::host::MessageBoxRecord> message_boxes()
{
    return headless_host().message_boxes();
}

std::vector<platform::host::FileDialogRecord> file_dialogs()
{
    return headless_host().file_dialogs();
}

} // namespace script

} // namespace platform::user

BOOL RenderToPng(HWND hwnd, LPCSTR path)
{
    auto& host = platform::user::headless_host();
    platform::user::paint_and_present();
    const platform::host::NativeWindow native = platform::user::showing_native(hwnd);
    return native != 0 && path && host.write_png(native, path);
}

COLORREF ProbePixel(HWND hwnd, int x, int y)
{
    auto& host = platform::user::headless_host();
    platform::user::paint_and_present();
    const platform::host::NativeWindow native = platform::user::showing_native(hwnd);
    const auto shown = native ? host.window(native) : std::nullopt;
    if (!shown)
        return CLR_INVALID;
    POINT point { x, y };
    ClientToScreen(hwnd, &point);
    const auto pixel = host.pixel(native, { point.x - shown->client.left, point.y - shown->client.top });
    if (!pixel)
        return CLR_INVALID;
    return RGB((*pixel >> 16) & 0xFF, (*pixel >> 8) & 0xFF, *pixel & 0xFF);
}
