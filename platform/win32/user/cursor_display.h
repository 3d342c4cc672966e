#pragma once

// The cursors as the host sees them: where the pointer is, so that the current cursor is shown on
// the native window under it, and what a cursor handle shows.

#include <optional>

#include "platform/host/host.h"
#include "platform/win32/user/user_types.h"

namespace platform::user {

/// The pointer moved over a native window (0: over none of ours); the current cursor follows it.
void pointer_over_native_window(host::NativeWindow window);

/// What a cursor shows: a system shape, or pixels (shape Image). Loaded cursors live as long as
/// the program, and so do their pixels.
struct CursorLook {
    host::CursorShape shape = host::CursorShape::Arrow;
    const host::CursorImage* image = nullptr;
};
std::optional<CursorLook> cursor_look(HCURSOR cursor);

/// A cursor or icon resource in its stored layout; nullopt when the bytes are malformed.
std::optional<host::CursorImage> read_cursor_image(const BYTE* data, DWORD size);
/// A new cursor handle showing `image`, shared by nobody: the icon code releases it.
HCURSOR create_image_cursor(host::CursorImage image);

} // namespace platform::user
