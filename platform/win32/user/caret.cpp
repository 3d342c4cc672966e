#include "platform/win32/user/caret.h"

#include <atomic>
#include <optional>

#include "platform/win32/base/system.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/input_state.h"
#include "platform/win32/user/message_queue.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_host.h"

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

/// -1: blink unless the host runs on a virtual clock, where a steady caret keeps renders stable.
std::atomic<int> g_blinking{ -1 };

/// The system timer id the caret blinks on.
constexpr UINT_PTR k_blink_timer = 0xFFFF;

bool blinking()
{
    const int setting = g_blinking.load();
    if (setting >= 0)
        return setting != 0;
    return !window_host().virtual_clock();
}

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

/// A visible caret shows at once and stays a full period before it blinks; a hidden one needs no
/// timer.
void restart_blink(const Caret& caret)
{
    const UINT period = g_blink_time.load();
    if (caret.hide_count == 0 && period != INFINITE && blinking())
        set_system_timer(caret.hwnd, k_blink_timer, period);
    else
        kill_system_timer(caret.hwnd, k_blink_timer);
}

void draw_if_visible(Caret& caret)
{
    if (caret.hide_count == 0 && !caret.drawn)
        invert(caret);
    restart_blink(caret);
}

/// Erases the caret for good: hidden, replaced or destroyed.
void retire(Caret& caret)
{
    erase(caret);
    kill_system_timer(caret.hwnd, k_blink_timer);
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

void blink_caret(HWND hwnd, UINT_PTR timer)
{
    if (timer != k_blink_timer)
        return;
    Caret* caret = caret_of(hwnd);
    if (caret == nullptr)
        kill_system_timer(hwnd, k_blink_timer);
    else if (caret->hide_count == 0)
        invert(*caret);
}

void set_caret_blinking(std::optional<bool> blink)
{
    g_blinking.store(blink ? int(*blink) : -1);
    if (t_caret)
        restart_blink(*t_caret);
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
        user::retire(*user::t_caret);
    user::t_caret = caret;
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!user::t_caret)
        return FALSE;
    user::retire(*user::t_caret);
    user::t_caret.reset();
    return TRUE;
}

BOOL HideCaret(HWND hWnd)
{
    user::Caret* caret = user::caret_of(hWnd);
    if (caret == nullptr)
        return FALSE;
    if (caret->hide_count++ == 0)
        user::retire(*caret);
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
    // Even in place, the caret shows at once and its blink period starts again.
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
    if (user::t_caret)
        user::restart_blink(*user::t_caret);
    return TRUE;
}
