#include "platform/win32/user/caret.h"

#include <atomic>
#include <optional>

#include "platform/win32/base/system.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/input_state.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window.h"

namespace platform::user {

namespace {

struct Caret {
    HWND hwnd = nullptr;
    HBITMAP bitmap = nullptr; ///< the caller's; null for a solid or grey caret
    int width = 0;
    int height = 0;
    POINT position{};
    int hide_count = 1;
    bool drawn = false; ///< its rectangle is inverted in the window now
};

thread_local std::optional<Caret> t_caret;

std::atomic<UINT> g_blink_time{ 530 };

/// Inverting twice restores the pixels, so drawing and erasing are the same operation.
void invert(Caret& caret)
{
    HDC dc = GetDC(caret.hwnd);
    if (dc == nullptr)
        return;
    if (caret.bitmap != nullptr) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, caret.bitmap);
        BitBlt(dc, caret.position.x, caret.position.y, caret.width, caret.height, source, 0, 0, SRCINVERT);
        SelectObject(source, old);
        DeleteDC(source);
    } else {
        PatBlt(dc, caret.position.x, caret.position.y, caret.width, caret.height, DSTINVERT);
    }
    ReleaseDC(caret.hwnd, dc);
    caret.drawn = !caret.drawn;
}

void erase(Caret& caret)
{
    if (caret.drawn)
        invert(caret);
}

void draw_if_visible(Caret& caret)
{
    if (caret.hide_count == 0 && !caret.drawn)
        invert(caret);
}

/// The thread's caret when hWnd is null or its window.
Caret* caret_of(HWND hwnd)
{
    // No last error: painting calls HideCaret for every window it paints, caret or not.
    if (!t_caret || (hwnd != nullptr && hwnd != t_caret->hwnd))
        return nullptr;
    return &*t_caret;
}

} // namespace

void forget_caret_window(HWND hwnd)
{
    if (t_caret && t_caret->hwnd == hwnd)
        t_caret.reset();
}

} // namespace platform::user

using namespace platform;

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight)
{
    if (!IsWindow(hWnd))
        return FALSE;
    if (GetWindowThreadProcessId(hWnd, nullptr) != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    user::Caret caret;
    caret.hwnd = hWnd;
    const bool grey = hBitmap == reinterpret_cast<HBITMAP>(1);
    if (hBitmap != nullptr && !grey) {
        BITMAP info{};
        if (GetObjectA(hBitmap, sizeof info, &info) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        caret.bitmap = hBitmap;
        caret.width = info.bmWidth;
        caret.height = info.bmHeight;
    } else {
        caret.width = nWidth > 0 ? nWidth : GetSystemMetrics(SM_CXBORDER);
        caret.height = nHeight > 0 ? nHeight : GetSystemMetrics(SM_CYBORDER);
    }
    if (user::t_caret)
        user::erase(*user::t_caret);
    user::t_caret = caret;
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!user::t_caret)
        return FALSE;
    user::erase(*user::t_caret);
    user::t_caret.reset();
    return TRUE;
}

BOOL HideCaret(HWND hWnd)
{
    user::Caret* caret = user::caret_of(hWnd);
    if (caret == nullptr)
        return FALSE;
    if (caret->hide_count++ == 0)
        user::erase(*caret);
    return TRUE;
}

BOOL ShowCaret(HWND hWnd)
{
    user::Caret* caret = user::caret_of(hWnd);
    if (caret == nullptr)
        return FALSE;
    if (caret->hide_count > 0 && --caret->hide_count == 0)
        user::draw_if_visible(*caret);
    return TRUE;
}

BOOL SetCaretPos(int X, int Y)
{
    user::Caret* caret = user::caret_of(nullptr);
    if (caret == nullptr)
        return FALSE;
    if (caret->position.x == X && caret->position.y == Y)
        return TRUE;
    user::erase(*caret);
    caret->position = { X, Y };
    user::draw_if_visible(*caret);
    return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint)
{
    user::Caret* caret = user::caret_of(nullptr);
    if (caret == nullptr || lpPoint == nullptr)
        return FALSE;
    *lpPoint = caret->position;
    return TRUE;
}

UINT GetCaretBlinkTime() { return user::g_blink_time.load(); }

BOOL SetCaretBlinkTime(UINT uMSeconds)
{
    user::g_blink_time.store(uMSeconds);
    return TRUE;
}
