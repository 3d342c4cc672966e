#pragma once

// Painting of the rich-edit window: the background (none when transparent), the visible lines of
// the document with the selection in the highlight colours, and a selected picture's frame with
// its resize handles.

#include "platform/win32/gdi/gdi_types.h"

namespace platform::richedit {

/// Paints the whole client area of a rich-edit window into `hdc`.
void rich_edit_paint(HWND hwnd, HDC hdc);

} // namespace platform::richedit
