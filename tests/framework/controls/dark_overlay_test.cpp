/*
 * Tests CreateDarkOverlay and EraseDarkOverlay. CreateDarkOverlay puts a window over a main window
 * and dims it to grey, except in cut-out rectangles given in screen coordinates. EraseDarkOverlay
 * lets a window procedure erase the overlay with its own cut-outs. The fixture makes a white
 * captioned main window and activates it. Each case creates an overlay and checks its placement,
 * owner, the active window, and the main window's client pixels, read through ProbePixel and once
 * through a PNG decoded by a Python script. The main window's procedure logs clicks, so a case can
 * see where a click went.
 */
#include "framework/controls/dark_overlay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/user/nested_loop.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace dark_overlay_test {
namespace {

using namespace platform::user;

constexpr COLORREF WHITE = RGB(255, 255, 255);

// Windows that received WM_LBUTTONDOWN, in order; kept in a function-local static and cleared in
// SetUp.
std::vector<HWND>& clicked()
{
    static std::vector<HWND> log;
    return log;
}

LRESULT MainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN)
        clicked().push_back(hWnd);
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

/// Within one step of the grey the overlay makes of white: 2 at 160/255 over 255.
bool IsDimmedWhite(COLORREF color)
{
    for (int value : { GetRValue(color), GetGValue(color), GetBValue(color) }) {
        // Every channel must lie within 1 of 96.
        if (std::abs(value - 96) > 1)
            return false;
    }
    return true;
}

/// One pixel of the text png_pixels.py prints for a PNG.
COLORREF PngPixel(const std::string& decoded, int x, int y)
{
    std::istringstream in(decoded);
    std::string line;
    // Reads y + 2 lines, so line ends up holding row y; the first line is the size header.
    for (int row = 0; row <= y + 1; ++row)
        std::getline(in, line);
    // Each pixel takes 7 characters, six hex digits RRGGBB and one more; pixel x = 3 starts at
    // character 21.
    const unsigned long rgb = std::stoul(line.substr(std::size_t(x) * 7, 6), nullptr, 16);
    // Splits RRGGBB into red, green and blue for RGB.
    return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

/// A white captioned main window whose client area does not start at its window's corner, so a
/// cut-out only lands right when its screen coordinates are converted.
class DarkOverlayTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc {};
        // The class is registered only once per process, because SetUp runs again for every case.
        if (!GetClassInfoA(nullptr, "DarkOverlayTestMain", &wc)) {
            wc.lpfnWndProc = MainWndProc;
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = "DarkOverlayTestMain";
            ASSERT_TRUE(RegisterClassA(&wc));
        }
        // A 160 by 120 window at 200,150 with a caption, so its client area starts inside its
        // window rectangle.
        m_hMain = CreateWindowExA(0, "DarkOverlayTestMain", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 160,
            120, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hMain, nullptr);
        // Activated so the cases can check that the overlay leaves the activation with the main
        // window.
        SetActiveWindow(m_hMain);
        clicked().clear();
    }

    void TearDown() override
    {
        // Handles a case did not set are still null, and DestroyWindow simply fails on them.
        for (HWND hWnd : { m_hOverlay, m_hDialog, m_hMain })
            DestroyWindow(hWnd);
    }

    /// A rectangle of the main window's client area in screen coordinates.
    RECT ScreenRect(RECT rcClient) const
    {
        // The RECT's two corners are mapped as two POINTs from client to screen coordinates.
        MapWindowPoints(m_hMain, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
        return rcClient;
    }

    HWND m_hMain = nullptr;
    HWND m_hDialog = nullptr;
    HWND m_hOverlay = nullptr;
};

TEST_F(DarkOverlayTest, DimsTheMainWindowExceptItsCutOutsUntilHidden)
{
    CRectArray rcCutOuts;
    // The cut-out covers client x 20..59 and y 30..49; CreateDarkOverlay takes it in screen
    // coordinates.
    rcCutOuts.Add(ScreenRect({ 20, 30, 60, 50 }));
    m_hOverlay = CreateDarkOverlay(m_hMain, nullptr, &rcCutOuts);
    ASSERT_NE(m_hOverlay, nullptr);

    RECT rcMain {}, rcOverlay {};
    GetWindowRect(m_hMain, &rcMain);
    GetWindowRect(m_hOverlay, &rcOverlay);
    EXPECT_TRUE(EqualRect(&rcMain, &rcOverlay));
    EXPECT_EQ(GetWindow(m_hOverlay, GW_OWNER), m_hMain);
    EXPECT_TRUE(IsWindowVisible(m_hOverlay));
    EXPECT_EQ(GetActiveWindow(), m_hMain) << "the overlay never takes the keyboard";

    // The render goes through a decoder we did not write.
    test_support::TempDir folder;
    ASSERT_TRUE(RenderToPng(m_hMain, folder.file("dimmed.png").c_str()));
    const auto decoded = test_support::run_python(
        SCRIVLO_SOURCE_DIR "/tests/platform/win32/user/png_pixels.py", { folder.file("dimmed.png") });
    ASSERT_EQ(decoded.exit_status, 0) << decoded.err;
    RECT rcClient {};
    GetClientRect(m_hMain, &rcClient);
    EXPECT_EQ(decoded.out.substr(0, decoded.out.find('\n')),
        std::to_string(rcClient.right) + " " + std::to_string(rcClient.bottom));

    struct Case {
        POINT pt;
        bool bCutOut;
    };
    // Points on both sides of the cut-out's edges; right and bottom are exclusive, so 59,49 is
    // inside while 60,49 and 40,50 are outside.
    const Case cases[] = {
        { { 0, 0 }, false },
        { { 19, 40 }, false },
        { { 20, 30 }, true },
        { { 59, 49 }, true },
        { { 60, 49 }, false },
        { { 40, 50 }, false },
        { { rcClient.right - 1, rcClient.bottom - 1 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << ", " << c.pt.y);
        const COLORREF crPng = PngPixel(decoded.out, c.pt.x, c.pt.y);
        if (c.bCutOut)
            EXPECT_EQ(crPng, WHITE);
        else
            EXPECT_PRED1(IsDimmedWhite, crPng);
        // The on-screen pixel must equal the PNG's, so both ways of reading agree.
        EXPECT_EQ(ProbePixel(m_hMain, c.pt.x, c.pt.y), crPng);
    }

    // Hiding the overlay alone brings back the undimmed white.
    ShowWindow(m_hOverlay, SW_HIDE);
    EXPECT_EQ(ProbePixel(m_hMain, 0, 0), WHITE);
    EXPECT_EQ(ProbePixel(m_hMain, 40, 50), WHITE);
}

TEST_F(DarkOverlayTest, ClicksOnTheDimmedAreaReachTheMainWindow)
{
    m_hOverlay = CreateDarkOverlay(m_hMain, nullptr);
    ASSERT_NE(m_hOverlay, nullptr);
    ASSERT_PRED1(IsDimmedWhite, ProbePixel(m_hMain, 30, 30));

    bool bFinished = false;
    // run_nested_loop pumps messages until the flag set in script::then is true; the test fails if
    // it returns false.
    script::click(m_hMain, { 30, 30 });
    script::then([&] { bFinished = true; });
    ASSERT_TRUE(run_nested_loop([&] { return bFinished; }, "dark overlay click"));
    // Only the main window got the button-down; the overlay did not take it.
    EXPECT_EQ(clicked(), std::vector<HWND> { m_hMain });
}

TEST_F(DarkOverlayTest, CoversTheMainWindowWhateverItsOwner)
{
    // A dialog of its own elsewhere on the screen owns the overlay; the main window is dimmed.
    m_hDialog = CreateWindowExA(0, "DarkOverlayTestMain", "Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 500, 400, 100,
        80, m_hMain, nullptr, nullptr, nullptr);
    ASSERT_NE(m_hDialog, nullptr);
    SetActiveWindow(m_hDialog);
    // The second argument sets the overlay's owner, while the first still decides what it covers.
    m_hOverlay = CreateDarkOverlay(m_hMain, m_hDialog);
    ASSERT_NE(m_hOverlay, nullptr);

    RECT rcMain {}, rcOverlay {};
    GetWindowRect(m_hMain, &rcMain);
    GetWindowRect(m_hOverlay, &rcOverlay);
    EXPECT_TRUE(EqualRect(&rcMain, &rcOverlay));
    EXPECT_EQ(GetWindow(m_hOverlay, GW_OWNER), m_hDialog);
    EXPECT_EQ(GetActiveWindow(), m_hDialog);
    EXPECT_PRED1(IsDimmedWhite, ProbePixel(m_hMain, 10, 10));
    // The dialog lies outside the main window's rectangle, so it stays white.
    EXPECT_EQ(ProbePixel(m_hDialog, 10, 10), WHITE);
}

TEST_F(DarkOverlayTest, AWindowProcedureCanEraseWithItsOwnCutOuts)
{
    // How a window object that keeps the cut-outs itself takes over the erasing.
    static CRectArray rcCutOuts;
    // These are statics because the procedure is a captureless lambda turned into a plain function
    // pointer.
    static WNDPROC pfnClass = nullptr;
    // Static storage survives repeated runs of the case, so the array is emptied first.
    rcCutOuts.RemoveAll();
    rcCutOuts.Add(ScreenRect({ 0, 0, 10, 10 }));
    m_hOverlay = CreateDarkOverlay(m_hMain, nullptr);
    ASSERT_NE(m_hOverlay, nullptr);
    pfnClass = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(m_hOverlay, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_ERASEBKGND)
                return EraseDarkOverlay(hWnd, reinterpret_cast<HDC>(wParam), rcCutOuts);
            return CallWindowProcA(pfnClass, hWnd, message, wParam, lParam);
        })));
    // Forces a WM_ERASEBKGND through the replacement procedure.
    InvalidateRect(m_hOverlay, nullptr, TRUE);

    // Point 5,5 lies inside the 0..9 cut-out and 10,10 just outside it.
    EXPECT_EQ(ProbePixel(m_hMain, 5, 5), WHITE);
    EXPECT_PRED1(IsDimmedWhite, ProbePixel(m_hMain, 10, 10));
}

TEST_F(DarkOverlayTest, FailsWithoutAMainWindow)
{
    DestroyWindow(m_hMain);
    const HWND hDead = m_hMain;
    m_hMain = nullptr;
    for (HWND hMain : { HWND(nullptr), hDead }) {
        // Cleared first, so the check sees the error that the call itself set.
        SetLastError(0);
        EXPECT_EQ(CreateDarkOverlay(hMain, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    }
}

} // namespace

} // namespace dark_overlay_test
} // namespace
