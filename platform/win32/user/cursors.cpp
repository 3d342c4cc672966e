/*
 * Implements cursors on one process-wide CursorState guarded by a mutex. It holds caches of shared
 * system and resource cursors, the current cursor, the show count and the native window under the
 * pointer. Cursor handles are CursorObject entries in the base handle table, so any handle is
 * resolved back to its shape and pixels through find_handle. SetCursor, ShowCursor and
 * pointer_over_native_window change the state under the lock and then call show_current.
 * show_current takes a snapshot and calls the host with the lock released. parse_cursor checks the
 * stored layout for both LoadCursorA and read_cursor_image.
 */
#include "platform/win32/user/cursors.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/host/host.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/handle_table.h"
#include "platform/win32/user/cursor_display.h"
#include "platform/win32/user/icons.h"
#include "platform/win32/user/input_sink.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_manager.h"

namespace platform::user {

namespace {

/// A loaded cursor: a system shape, or pixels with a hotspot.
class CursorObject final : public base::HandleObject {
public:
    // A system-shape cursor carries no pixels, so image() returns null for it.
    explicit CursorObject(host::CursorShape shape) : m_shape(shape) {}
    explicit CursorObject(host::CursorImage image) : m_shape(host::CursorShape::Image), m_image(std::move(image)) {}

    host::CursorShape shape() const { return m_shape; }
    // The pointer points into the object's own optional member, so it stays valid only while the
    // object lives. Cached cursors are kept for the whole run.
    const host::CursorImage* image() const { return m_image ? &*m_image : nullptr; }

private:
    host::CursorShape m_shape;
    std::optional<host::CursorImage> m_image;
};

// show_count starts at 0, so the cursor shows until ShowCursor(FALSE) takes it below zero. window
// 0 means the pointer is over none of the layer's native windows.
struct CursorState {
    std::mutex mutex;
    std::map<WORD, HCURSOR> system;
    std::map<std::pair<HINSTANCE, WORD>, HCURSOR> loaded;
    HCURSOR current = nullptr;
    int show_count = 0;
    host::NativeWindow window = 0;
};

CursorState& state()
{
    // A function-local static, built on first use; C++ makes that first initialisation
    // thread-safe.
    static CursorState instance;
    return instance;
}

// Maps the numeric IDC_* ids to host shapes. Any other id gives nullopt, which makes LoadCursorA
// with a null module fail with ERROR_RESOURCE_NAME_NOT_FOUND.
std::optional<host::CursorShape> system_shape(WORD id)
{
    switch (id) {
    case 32512: return host::CursorShape::Arrow;
    case 32513: return host::CursorShape::IBeam;
    case 32514: return host::CursorShape::Wait;
    case 32515: return host::CursorShape::Cross;
    case 32644: return host::CursorShape::SizeWE;
    case 32645: return host::CursorShape::SizeNS;
    case 32646: return host::CursorShape::SizeAll;
    case 32648: return host::CursorShape::No;
    case 32649: return host::CursorShape::Hand;
    case 32650: return host::CursorShape::AppStarting;
    case 32642: return host::CursorShape::SizeNWSE;
    case 32643: return host::CursorShape::SizeNESW;
    default: return std::nullopt;
    }
}

/// The stored layout: width, height, hotspot x and y as little-endian DWORDs, then the rows.
std::optional<host::CursorImage> parse_cursor(const BYTE* data, DWORD size)
{
    // memcpy reads a DWORD at any offset without requiring data + offset to be aligned.
    auto dword_at = [data](std::size_t offset) {
        DWORD value;
        std::memcpy(&value, data + offset, sizeof value);
        return value;
    };
    // The four header DWORDs need 16 bytes, and this check runs before any read.
    if (data == nullptr || size < 16)
        return std::nullopt;
    const DWORD width = dword_at(0);
    const DWORD height = dword_at(4);
    const DWORD hot_x = dword_at(8);
    const DWORD hot_y = dword_at(12);
    // Width and height are capped at 256 before the size product is computed, so it stays small. A
    // 32x32 cursor, for example, needs at least 16 + 32*32*4 = 4112 bytes, and any trailing bytes
    // are ignored. The hotspot must fall inside the image.
    if (width == 0 || height == 0 || width > 256 || height > 256 || hot_x >= width || hot_y >= height ||
        size < 16 + std::size_t(width) * height * 4)
        return std::nullopt;
    host::CursorImage image;
    image.width = int(width);
    image.height = int(height);
    image.hotspot = { int(hot_x), int(hot_y) };
    image.argb.resize(std::size_t(width) * height);
    // Copies width*height four-byte pixels straight into argb, in stored order.
    std::memcpy(image.argb.data(), data + 16, image.argb.size() * 4);
    return image;
}

HCURSOR to_cursor(HANDLE handle) { return static_cast<HCURSOR>(handle); }

/// Shows the current cursor on the native window under the pointer. The state lock is not held
/// while the host runs.
void show_current()
{
    CursorState& s = state();
    host::NativeWindow window;
    std::shared_ptr<CursorObject> cursor;
    int show_count;
    {
        std::scoped_lock lock(s.mutex);
        window = s.window;
        show_count = s.show_count;
        // A handle that is no longer registered, or that is not a cursor, gives a null pointer
        // here and is then shown as no cursor.
        if (s.current != nullptr)
            cursor = std::dynamic_pointer_cast<CursorObject>(base::find_handle(s.current));
    }
    // With the pointer over none of the layer's windows there is nowhere to show a cursor.
    if (window == 0)
        return;
    host::Host& shown_by = window_host();
    // A negative show count hides even a valid cursor.
    if (cursor == nullptr || show_count < 0) {
        // No cursor: a fully transparent one, since the host has no hidden shape.
        const host::CursorImage blank{ 1, 1, { 0 }, {} };
        shown_by.set_cursor(window, host::CursorShape::Image, &blank);
        return;
    }
    // The shared_ptr keeps the object and its pixels alive during the host call, even if the
    // handle is released meanwhile.
    shown_by.set_cursor(window, cursor->shape(), cursor->image());
}

} // namespace

// Moving within the same native window does not redraw; only a change of window shows the cursor
// again.
void pointer_over_native_window(host::NativeWindow window)
{
    CursorState& s = state();
    {
        std::scoped_lock lock(s.mutex);
        if (s.window == window)
            return;
        s.window = window;
    }
    show_current();
}

std::optional<CursorLook> cursor_look(HCURSOR cursor)
{
    // Returns nullopt for handles that are not cursors; the image pointer is borrowed from the
    // object.
    std::shared_ptr<CursorObject> object = std::dynamic_pointer_cast<CursorObject>(base::find_handle(cursor));
    if (!object)
        return std::nullopt;
    return CursorLook{ object->shape(), object->image() };
}

std::optional<host::CursorImage> read_cursor_image(const BYTE* data, DWORD size)
{
    return parse_cursor(data, size);
}

HCURSOR create_image_cursor(host::CursorImage image)
{
    // Each call registers a fresh handle, kept out of both caches, so it is never handed out by
    // LoadCursorA.
    return to_cursor(base::register_handle(std::make_shared<CursorObject>(std::move(image))));
}

} // namespace platform::user

using namespace platform;

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    // Only integer resource ids are supported; a string name fails at once.
    if (!IS_INTRESOURCE(lpCursorName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const WORD id = LOWORD(reinterpret_cast<ULONG_PTR>(lpCursorName));
    user::CursorState& s = user::state();
    if (hInstance == nullptr) {
        const std::optional<host::CursorShape> shape = user::system_shape(id);
        if (!shape) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        std::scoped_lock lock(s.mutex);
        // operator[] inserts a null entry the first time, so the first caller for an id creates
        // the shared handle and later callers get it back.
        HCURSOR& cursor = s.system[id];
        if (cursor == nullptr)
            cursor = user::to_cursor(base::register_handle(std::make_shared<user::CursorObject>(*shape)));
        return cursor;
    }

    {
        // This checks the cache first under the lock. Reading and parsing the resource then happen
        // with the lock released.
        std::scoped_lock lock(s.mutex);
        if (auto found = s.loaded.find({ hInstance, id }); found != s.loaded.end())
            return found->second;
    }
    HRSRC resource = FindResourceA(hInstance, lpCursorName, RT_CURSOR);
    if (resource == nullptr)
        return nullptr;
    // If LoadResource or LockResource yields null, parse_cursor's null check turns that into
    // nullopt.
    std::optional<host::CursorImage> image = user::parse_cursor(
        static_cast<const BYTE*>(LockResource(LoadResource(hInstance, resource))), SizeofResource(hInstance, resource));
    if (!image) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    std::scoped_lock lock(s.mutex);
    HCURSOR& cursor = s.loaded[{ hInstance, id }];
    // Checked again: another thread may have registered this module and id meanwhile. Its handle
    // is kept and this image is dropped, so every caller sees one shared handle.
    if (cursor == nullptr)
        cursor = user::to_cursor(base::register_handle(std::make_shared<user::CursorObject>(std::move(*image))));
    return cursor;
}

BOOL DestroyCursor(HCURSOR hCursor)
{
    // Cursors made by LoadImage are released with icons; shared ones stay either way.
    return DestroyIcon(hCursor);
}

// Setting the same handle again returns it without asking the host to redraw.
HCURSOR SetCursor(HCURSOR hCursor)
{
    user::CursorState& s = user::state();
    HCURSOR previous;
    {
        std::scoped_lock lock(s.mutex);
        previous = s.current;
        s.current = hCursor;
    }
    if (previous != hCursor)
        user::show_current();
    return previous;
}

HCURSOR GetCursor()
{
    user::CursorState& s = user::state();
    std::scoped_lock lock(s.mutex);
    return s.current;
}

// The host is told only when the count crosses zero. For example, 0 to -1 hides, -1 to -2 changes
// nothing visible, and -1 to 0 shows again.
int ShowCursor(BOOL bShow)
{
    user::CursorState& s = user::state();
    int count;
    bool changed;
    {
        std::scoped_lock lock(s.mutex);
        const int before = s.show_count;
        s.show_count += bShow ? 1 : -1;
        count = s.show_count;
        changed = (before >= 0) != (count >= 0);
    }
    if (changed)
        user::show_current();
    return count;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (lpPoint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The position comes from the host, in its screen coordinates.
    const host::Point point = user::window_host().cursor_position();
    *lpPoint = { point.x, point.y };
    return TRUE;
}

BOOL SetCursorPos(int X, int Y)
{
    host::Host& shown_by = user::window_host();
    // Always reports success once the host has been asked to move the pointer.
    shown_by.set_cursor_position({ X, Y });
    // A desktop reports the moved pointer as motion of its own. A host without one (headless) gets
    // the move here, by the route real motion takes, on the thread that delivers host events.
    if (shown_by.virtual_clock() && user::claim_host_thread()) {
        host::MouseEvent move;
        move.screen = { X, Y };
        move.state = shown_by.input_state();
        // The synthetic move goes to the native window of the top-level window found under the new
        // point.
        const HWND under = user::window_at_screen_point({ X, Y }, false);
        user::input_event_sink().mouse(user::native_of_window(user::top_level_of(under)), move);
    }
    return TRUE;
}
