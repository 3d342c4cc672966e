#pragma once

// Windows seen and driven through the headless host: renders and pixel probes of what a top-level
// shows, and a script of user actions aimed at windows. Tests, benches and the test programs use
// it; it needs the headless host to be the one in use.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/win32/user/window.h"

/// Writes what the window's top-level shows after its pending paints, as a PNG file: the client
/// area of the native window without a desktop frame, with layered overlays composited. FALSE
/// when the window has no native top-level or the file cannot be written.
BOOL RenderToPng(HWND hwnd, LPCSTR path);

/// The colour the window shows at a point of its client area after the pending paints, overlays
/// included; CLR_INVALID outside what its top-level shows.
COLORREF ProbePixel(HWND hwnd, int x, int y);

namespace platform::user {

/// Dispatches the calling thread's pending WM_PAINTs and presents what they changed.
void paint_and_present();

/// The headless host in use, installed when no host is yet; the run fails when another host is.
platform::host::HeadlessHost& headless_host();

/// User actions and dialog answers for the headless host. Each call appends to the host's script,
/// which runs a step whenever the UI thread's queue is empty, nested modal loops included. Points
/// on windows are turned into screen points when the action runs, so they may name windows that
/// move or that a step before creates.
namespace script {

using platform::host::Modifiers;
using platform::host::MouseButton;

void move_mouse(HWND hwnd, POINT client);
void click(HWND hwnd, POINT client, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
void double_click(HWND hwnd, POINT client, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
/// Wheel notches over a point of a window: positive away from the user.
void wheel(HWND hwnd, POINT client, int notches);
/// Presses and releases a key given by its virtual key (VK_RETURN, 'A', VK_F4...).
void press_key(UINT vk, Modifiers modifiers = {});
/// Types Windows-1252 text as input-method commits.
void type_text(LPCSTR text);
/// Answers the next message box with an ID* value.
void answer_message_box(int result);
/// Chooses a file-system path (UTF-8) in the next file dialog, or cancels it. A path the
/// dialog's check refuses leaves the dialog open for the next answer.
void answer_file_dialog(const std::string& path);
void cancel_file_dialog();
/// Runs code on the UI thread when the step before has been processed; actions it scripts run
/// next.
void then(std::function<void()> action);
/// Runs the UI thread's loop until every step scripted so far has been processed. A test that
/// scripted a key ending a modal loop calls it before it ends: the key's release comes after the
/// loop, and left pending it would reach whatever the next test shows, with the key held down
/// until then. False when a quit message ended the loop (it stays posted).
bool run_to_end();

/// The message boxes and file dialogs shown so far, with their answers.
std::vector<platform::host::MessageBoxRecord> message_boxes();
std::vector<platform::host::FileDialogRecord> file_dialogs();

/// The X keysym a virtual key names on the headless keyboard; 0 for none.
std::uint32_t keysym_of_virtual_key(UINT vk);

} // namespace script

} // namespace platform::user
