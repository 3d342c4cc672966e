// Dragging an image-list image: one drag per process, its image in a layered popup that the
// window layer composites over the lock window's top-level when it presents the surface.

#include <mutex>
#include <optional>

#include "platform/win32/controls/image_list.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_styles.h"

namespace platform::controls {
namespace {

constexpr const char* k_overlay_class = "ImageListDragOverlay";

struct Drag {
    HIMAGELIST list = nullptr; ///< the copy of the dragged image
    COLORREF key = 0; ///< keys the overlay's transparent pixels
    POINT hotspot {};
    HWND lock = nullptr;
    POINT position {}; ///< of the hot spot, relative to the lock window's window rectangle
    bool shown = false;
    HWND overlay = nullptr;
};

std::mutex& drag_mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<Drag>& drag_state()
{
    static std::optional<Drag> drag;
    return drag;
}

/// The running drag, copied out so that no window call happens under the lock.
std::optional<Drag> current_drag()
{
    std::scoped_lock lock(drag_mutex());
    return drag_state();
}

/// Changes the running drag; false when there is none.
template <class Change>
bool change_drag(Change change)
{
    std::scoped_lock lock(drag_mutex());
    if (!drag_state())
        return false;
    change(*drag_state());
    return true;
}

LRESULT overlay_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint {};
        HDC dc = BeginPaint(hwnd, &paint);
        if (std::optional<Drag> drag = current_drag()) {
            HBRUSH key = CreateSolidBrush(drag->key);
            FillRect(dc, &paint.rcPaint, key);
            DeleteObject(key);
            ImageList_Draw(drag->list, 0, dc, 0, 0, ILD_TRANSPARENT);
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

const char* overlay_class()
{
    static const bool registered = [] {
        WNDCLASSA window_class {};
        window_class.lpfnWndProc = overlay_proc;
        window_class.lpszClassName = k_overlay_class;
        return RegisterClassA(&window_class) != 0;
    }();
    return registered ? k_overlay_class : nullptr;
}

/// Where the drag image's top-left corner goes on the screen.
POINT image_origin(const Drag& drag)
{
    RECT lock {};
    if (drag.lock != nullptr)
        GetWindowRect(drag.lock, &lock);
    return POINT { lock.left + drag.position.x - drag.hotspot.x, lock.top + drag.position.y - drag.hotspot.y };
}

HWND create_overlay(const Drag& drag)
{
    int cx = 0;
    int cy = 0;
    const char* window_class = overlay_class();
    if (window_class == nullptr || !ImageList_GetIconSize(drag.list, &cx, &cy))
        return nullptr;
    // Owned by the lock window's top-level, so the layer lands on that surface.
    HWND owner = drag.lock != nullptr ? GetAncestor(drag.lock, GA_ROOT) : nullptr;
    const POINT origin = image_origin(drag);
    HWND overlay = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                   window_class, "", WS_POPUP, origin.x, origin.y, cx, cy, owner, nullptr, nullptr,
                                   nullptr);
    if (overlay != nullptr && !SetLayeredWindowAttributes(overlay, drag.key, 255, LWA_COLORKEY)) {
        DestroyWindow(overlay);
        return nullptr;
    }
    return overlay;
}

/// Brings the overlay in line with the drag: created on first show, placed at the hot spot, shown
/// or hidden.
BOOL update_overlay()
{
    std::optional<Drag> drag = current_drag();
    if (!drag)
        return FALSE;
    if (drag->overlay == nullptr) {
        if (!drag->shown)
            return TRUE;
        HWND overlay = create_overlay(*drag);
        if (overlay == nullptr)
            return FALSE;
        const bool kept = change_drag([&](Drag& running) { running.overlay = overlay; });
        if (!kept) {
            DestroyWindow(overlay);
            return FALSE;
        }
        drag->overlay = overlay;
    }
    const POINT origin = image_origin(*drag);
    const UINT show = drag->shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    return SetWindowPos(drag->overlay, HWND_TOP, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | show);
}

} // namespace
} // namespace platform::controls

using platform::controls::Drag;

BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot)
{
    if (platform::controls::current_drag())
        return FALSE;
    std::optional<platform::controls::ImageCopy> copy = platform::controls::copy_image(himlTrack, iTrack);
    if (!copy)
        return FALSE;
    {
        std::scoped_lock lock(platform::controls::drag_mutex());
        std::optional<Drag>& drag = platform::controls::drag_state();
        if (!drag) {
            drag = Drag {};
            drag->list = copy->list;
            drag->key = copy->free_colour;
            drag->hotspot = POINT { dxHotspot, dyHotspot };
            return TRUE;
        }
    }
    // Another thread started a drag in the meantime.
    ImageList_Destroy(copy->list);
    return FALSE;
}

BOOL ImageList_DragEnter(HWND hwndLock, int x, int y)
{
    const bool changed = platform::controls::change_drag([&](Drag& drag) {
        drag.lock = hwndLock;
        drag.position = POINT { x, y };
        drag.shown = true;
    });
    return changed ? platform::controls::update_overlay() : FALSE;
}

BOOL ImageList_DragMove(int x, int y)
{
    const bool changed = platform::controls::change_drag([&](Drag& drag) { drag.position = POINT { x, y }; });
    return changed ? platform::controls::update_overlay() : FALSE;
}

BOOL ImageList_DragShowNolock(BOOL fShow)
{
    const bool changed = platform::controls::change_drag([&](Drag& drag) { drag.shown = fShow != FALSE; });
    return changed ? platform::controls::update_overlay() : FALSE;
}

BOOL ImageList_DragLeave(HWND)
{
    const bool changed = platform::controls::change_drag([&](Drag& drag) { drag.shown = false; });
    return changed ? platform::controls::update_overlay() : FALSE;
}

void ImageList_EndDrag()
{
    std::optional<Drag> ended;
    {
        std::scoped_lock lock(platform::controls::drag_mutex());
        ended.swap(platform::controls::drag_state());
    }
    if (!ended)
        return;
    if (ended->overlay != nullptr)
        DestroyWindow(ended->overlay);
    ImageList_Destroy(ended->list);
}

HIMAGELIST ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot)
{
    std::optional<Drag> drag = platform::controls::current_drag();
    if (!drag)
        return nullptr;
    if (ppt != nullptr)
        *ppt = drag->position;
    if (pptHotspot != nullptr)
        *pptHotspot = drag->hotspot;
    return drag->list;
}
