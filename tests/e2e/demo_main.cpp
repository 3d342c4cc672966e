// A small window tree for the end-to-end test: a captioned top-level with a gradient and prefix
// text, a clipped and an unclipped child (one showing a resource bitmap through TransparentBlt)
// and a layered overlay that F2 toggles. It logs what its windows receive, one line each.
//
//   demo --gtk                   shows the tree on the desktop host and runs until closed
//   demo --render PNG [--overlay] renders the same tree headless into a PNG file
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/host/gtk/gtk_host.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/host/host.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/window.h"
#include "platform/win32/windows.h"
#include "tests/e2e/fixtures/demo.h"
#include "tests/support/headless/headless_render.h"

namespace {

// Where the windows lie; the driver reads these from the log's "layout" lines.
constexpr int main_x = 100;
constexpr int main_y = 80;
constexpr int main_width = 360;
constexpr int main_height = 240;
// Both children are in the main window's client coordinates; they overlap at x 120..170, y
// 90..150, and only the first clips its siblings.
constexpr RECT clipped_child { 20, 50, 170, 150 };
constexpr RECT unclipped_child { 120, 90, 270, 190 };

// Shared by the window procedure, which tells the windows apart by comparing handles.
HWND g_main = nullptr;
HWND g_clipped = nullptr;
HWND g_unclipped = nullptr;
HWND g_overlay = nullptr;

const char* name_of(HWND hwnd)
{
    if (hwnd == g_main)
        return "main";
    if (hwnd == g_clipped)
        return "clipped";
    if (hwnd == g_unclipped)
        return "unclipped";
    if (hwnd == g_overlay)
        return "overlay";
    // Any window other than the four created here is logged as "other".
    return "other";
}

void log_line(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

void fill(HDC hdc, const RECT& rect, COLORREF colour)
{
    // A fresh brush is made and deleted for each fill, so no GDI object outlives the call.
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void paint_main(HDC hdc)
{
    RECT client {};
    GetClientRect(g_main, &client);
    // TRIVERTEX channels are 16-bit, and the vertical mode blends the colour from the top edge
    // (dark blue) down to the bottom edge (pale blue).
    TRIVERTEX vertices[2] = {
        { 0, 0, 0x2000, 0x4000, 0x8000, 0 },
        { client.right, client.bottom, 0xE000, 0xF000, 0xFF00, 0 },
    };
    GRADIENT_RECT mesh { 0, 1 };
    GradientFill(hdc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    RECT text { 10, 10, client.right - 10, 40 };
    // Without DT_NOPREFIX, "&D" underlines the D and "&&" draws a single ampersand, giving "Datei
    // & Ansicht".
    DrawTextA(hdc, "&Datei && Ansicht", -1, &text, DT_SINGLELINE | DT_LEFT | DT_TOP);
}

void paint_clipped(HDC hdc)
{
    // The child's client area is 150 by 100, from its rectangle 20..170 by 50..150.
    fill(hdc, { 0, 0, 150, 100 }, RGB(255, 250, 200));
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_DEMO_DIAMOND));
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Stretches the 16 by 12 source to 40 by 30 and leaves out the source pixels of colour
    // RGB(128, 0, 128).
    TransparentBlt(hdc, 10, 10, 40, 30, memory, 0, 0, 16, 12, RGB(128, 0, 128));
    // The old object is selected back before the DC and the bitmap are deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void paint_unclipped(HDC hdc)
{
    fill(hdc, { 0, 0, 150, 100 }, RGB(200, 240, 200));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    // 6 is the length of "Kind 2".
    TextOutA(hdc, 8, 60, "Kind 2", 6);
}

void paint_overlay(HDC hdc)
{
    // Dark everywhere but a cut-out in the key colour, which stays fully transparent.
    fill(hdc, { 0, 0, main_width, main_height }, RGB(2, 2, 2));
    // The 140 by 60 cut-out is drawn in RGB(0, 0, 0), the key that build_tree sets. The
    // surrounding RGB(2, 2, 2) differs from that key only so that it is not keyed out and shows at
    // alpha 160.
    fill(hdc, { 200, 20, 340, 80 }, RGB(0, 0, 0));
}

void toggle_overlay()
{
    if (IsWindowVisible(g_overlay)) {
        ShowWindow(g_overlay, SW_HIDE);
        log_line("overlay hidden");
    } else {
        // SW_SHOWNA does not activate the overlay, so the main window keeps the keyboard and F2
        // keeps reaching it.
        ShowWindow(g_overlay, SW_SHOWNA);
        log_line("overlay shown");
    }
}

// One procedure serves all four windows and chooses what to paint by handle.
LRESULT demo_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hwnd == g_main)
            paint_main(hdc);
        else if (hwnd == g_clipped)
            paint_clipped(hdc);
        else if (hwnd == g_unclipped)
            paint_unclipped(hdc);
        else if (hwnd == g_overlay)
            paint_overlay(hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Returning 1 reports the background as erased; each paint function fills its whole area
        // itself.
        return 1;
    case WM_LBUTTONDOWN:
        // The coordinates are in the receiving window's client space.
        log_line(std::string("WM_LBUTTONDOWN ") + name_of(hwnd) + " " + std::to_string(GET_X_LPARAM(lParam)) + " "
            + std::to_string(GET_Y_LPARAM(lParam)));
        return 0;
    case WM_MOUSEWHEEL:
        // One wheel notch is 120, negative when the wheel is turned towards the user.
        log_line(std::string("WM_MOUSEWHEEL ") + name_of(hwnd) + " " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam)));
        return 0;
    case WM_CHAR: {
        char hex[8];
        // Only the low byte is logged; 'A' logs "0x41".
        std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned>(wParam & 0xFF));
        log_line(std::string("WM_CHAR ") + name_of(hwnd) + " " + hex);
        return 0;
    }
    case WM_KEYDOWN:
        // F2 pressed before the overlay exists is ignored.
        if (wParam == VK_F2 && g_overlay)
            toggle_overlay();
        return 0;
    case WM_DESTROY:
        // Only the main window ends the loop; the children are destroyed along with it.
        if (hwnd == g_main)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

bool build_tree()
{
    WNDCLASSA window_class {};
    window_class.lpfnWndProc = demo_proc;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // All four windows share this class and therefore demo_proc.
    window_class.lpszClassName = "ScrivloDemo";
    if (!RegisterClassA(&window_class))
        return false;

    RECT frame { 0, 0, main_width, main_height };
    // Grows the rectangle by the caption and borders, so that the client area is exactly 360 by
    // 240.
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    g_main = CreateWindowExA(0, "ScrivloDemo", "Scrivlo demo", WS_OVERLAPPEDWINDOW, main_x, main_y,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, window_class.hInstance, nullptr);
    // Child positions are relative to the main window's client area.
    g_clipped = CreateWindowExA(0, "ScrivloDemo", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, clipped_child.left,
        clipped_child.top, clipped_child.right - clipped_child.left, clipped_child.bottom - clipped_child.top, g_main,
        nullptr, window_class.hInstance, nullptr);
    g_unclipped = CreateWindowExA(0, "ScrivloDemo", "", WS_CHILD | WS_VISIBLE, unclipped_child.left,
        unclipped_child.top, unclipped_child.right - unclipped_child.left, unclipped_child.bottom - unclipped_child.top,
        g_main, nullptr, window_class.hInstance, nullptr);
    if (!g_main || !g_clipped || !g_unclipped)
        return false;

    POINT origin { 0, 0 };
    ClientToScreen(g_main, &origin);
    // A popup over the main window's client area in screen coordinates, owned by the main window
    // and created without WS_VISIBLE. WS_EX_TRANSPARENT lets mouse input pass through it.
    g_overlay = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT, "ScrivloDemo", "", WS_POPUP, origin.x, origin.y,
        main_width, main_height, g_main, nullptr, window_class.hInstance, nullptr);
    if (!g_overlay)
        return false;
    // Alpha 160 of 255 for the whole overlay, with black pixels keyed fully transparent.
    SetLayeredWindowAttributes(g_overlay, RGB(0, 0, 0), 160, LWA_ALPHA | LWA_COLORKEY);

    // The driver computes its click targets from these three lines.
    log_line("layout main " + std::to_string(main_width) + " " + std::to_string(main_height));
    log_line("layout clipped " + std::to_string(clipped_child.left) + " " + std::to_string(clipped_child.top));
    log_line("layout unclipped " + std::to_string(unclipped_child.left) + " " + std::to_string(unclipped_child.top));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool gtk = argc >= 2 && std::strcmp(argv[1], "--gtk") == 0;
    const bool render = argc >= 3 && std::strcmp(argv[1], "--render") == 0;
    if (!gtk && !render) {
        std::fprintf(stderr, "usage: %s --gtk | --render PNG [--overlay]\n", argv[0]);
        // A usage error exits with 2, distinct from the failure exit 1.
        return 2;
    }
    // --render draws the tree on the headless host.
    platform::host::use_headless_fallback();
    if (gtk) {
        std::string error;
        std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
        if (!host) {
            std::fprintf(stderr, "demo: %s\n", error.c_str());
            return 1;
        }
        platform::host::install_host(std::move(host));
    }
    if (!build_tree()) {
        std::fprintf(stderr, "demo: the window tree could not be built\n");
        return 1;
    }
    // Shows and paints the main window before the render or the loop; the overlay stays hidden
    // unless asked for.
    ShowWindow(g_main, SW_SHOW);
    UpdateWindow(g_main);
    if (render) {
        // --overlay counts only as the argument after the PNG path.
        if (argc >= 4 && std::strcmp(argv[3], "--overlay") == 0)
            ShowWindow(g_overlay, SW_SHOWNA);
        // Render mode returns without a message loop, exiting 0 when the PNG was written.
        return RenderToPng(g_main, argv[2]) ? 0 : 1;
    }
    // Printed once the window is shown, so the driver knows it may send input.
    log_line("ready");
    MSG message;
    // GetMessage returns 0 for WM_QUIT and -1 on error, and either one ends the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Turns key messages into WM_CHAR, which is what the character logging above receives.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    log_line("quit");
    return 0;
}
