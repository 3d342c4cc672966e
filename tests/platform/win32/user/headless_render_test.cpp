/*
 * Drives headless windows end to end: pixel probes and PNG rendering of a top-level composited
 * with its owned layered overlays, scripted clicks, keys and text, scripted message-box answers,
 * and the round trip from virtual keys to keysyms and back. A spy window procedure logs only
 * button, key-down and char messages into a shared static vector. The fixture clears that vector
 * after creating a white 16 x 10 popup with a red 4 x 4 child. Script steps are queued and take
 * effect while a loop such as run_script's or a message box's runs on the UI thread.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/gdi/objects.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/key_map.h"
#include "platform/win32/user/message_box.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/virtual_keys.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace headless_render_test {
namespace {

using namespace platform::user;

// One logged message; the defaulted equality lets whole logs be compared with a single EXPECT_EQ.
struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Received&) const = default;
};

// Found by gtest through argument-dependent lookup, so failed comparisons print message, wParam
// and lParam in hex; std::dec restores the stream afterwards.
void PrintTo(const Received& r, std::ostream* out)
{
    *out << r.hwnd << " message 0x" << std::hex << r.message << " wParam 0x" << r.wParam << " lParam 0x" << r.lParam
         << std::dec;
}

std::vector<Received>& received()
{
    // Function-local static, so the log outlives each test; SetUp clears it.
    static std::vector<Received> log;
    return log;
}

LRESULT spy_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only these four messages are logged, so expectations list no creation, paint or focus
    // traffic; every message still reaches DefWindowProcA.
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_CHAR:
        received().push_back({ hwnd, message, wParam, lParam });
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

/// A class whose windows erase to one colour.
const char* colour_class(const char* name, COLORREF colour)
{
    WNDCLASSA window_class {};
    window_class.lpfnWndProc = spy_proc;
    window_class.hbrBackground = CreateSolidBrush(colour);
    window_class.lpszClassName = name;
    // The result is not checked; the name is returned either way so SetUp can pass it straight to
    // CreateWindowExA.
    RegisterClassA(&window_class);
    return name;
}

/// Runs the UI thread's loop until every step scripted so far has been processed.
void run_script()
{
    bool finished = false;
    // Queued behind every earlier step, so the flag flips only after they have run.
    script::then([&] { finished = true; });
    // An ASSERT in a void helper only returns from run_script; the calling test carries on.
    ASSERT_TRUE(run_nested_loop([&] { return finished; }, "headless script test"));
}

class HeadlessRenderTest : public testing::Test {
protected:
    void SetUp() override
    {
        white = colour_class("HeadlessWhite", RGB(255, 255, 255));
        red = colour_class("HeadlessRed", RGB(255, 0, 0));
        blue = colour_class("HeadlessBlue", RGB(0, 0, 255));
        // Screen (200, 150), 16 x 10; the probes and the PNG below use this window's client space.
        main = CreateWindowExA(0, white, "", WS_POPUP | WS_VISIBLE, 200, 150, 16, 10, nullptr, nullptr, nullptr, nullptr);
        // Covers main's (2, 2) to (5, 5), the red square drawn into the expected PNG.
        child = CreateWindowExA(0, red, "", WS_CHILD | WS_VISIBLE, 2, 2, 4, 4, main, nullptr, nullptr, nullptr);
        ASSERT_TRUE(main && child);
        received().clear();
    }
    // Destroying main also destroys its child.
    void TearDown() override { DestroyWindow(main); }

    const char* white = nullptr;
    const char* red = nullptr;
    const char* blue = nullptr;
    HWND main = nullptr;
    HWND child = nullptr;
};

TEST_F(HeadlessRenderTest, RendersWhatTheTopLevelShowsWithItsOverlays)
{
    // An opaque overlay and one whose key colour hides it entirely, both owned by the main
    // window and composited into what it shows.
    HWND overlay = CreateWindowExA(WS_EX_LAYERED, blue, "", WS_POPUP, 210, 150, 6, 4, main, nullptr, nullptr, nullptr);
    // Alpha 255 makes this overlay fully opaque over main's columns 10 to 15, rows 0 to 3.
    SetLayeredWindowAttributes(overlay, 0, 255, LWA_ALPHA);
    ShowWindow(overlay, SW_SHOWNOACTIVATE);
    HWND keyed = CreateWindowExA(WS_EX_LAYERED, blue, "", WS_POPUP, 200, 156, 16, 4, main, nullptr, nullptr, nullptr);
    // The key is the class's own blue, so every pixel of this overlay over main's rows 6 to 9
    // drops out and main's white shows.
    SetLayeredWindowAttributes(keyed, RGB(0, 0, 255), 255, LWA_COLORKEY);
    ShowWindow(keyed, SW_SHOWNOACTIVATE);

    // The probes see the paints still pending.
    EXPECT_EQ(ProbePixel(main, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(ProbePixel(main, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(ProbePixel(child, 3, 3), RGB(255, 0, 0));
    // Child (4, 4) is just past the 4 x 4 child, at main's (6, 6), so it reads main's white rather
    // than CLR_INVALID.
    EXPECT_EQ(ProbePixel(child, 4, 4), RGB(255, 255, 255));
    // The overlay starts at screen x 210 = 200 + 10, so main (10, 0) is under it.
    EXPECT_EQ(ProbePixel(main, 10, 0), RGB(0, 0, 255));
    EXPECT_EQ(ProbePixel(overlay, 5, 3), RGB(0, 0, 255));
    // Row 4 is just below the 4-row overlay.
    EXPECT_EQ(ProbePixel(main, 10, 4), RGB(255, 255, 255));
    // Inside the keyed overlay, yet white because its key removes all of it.
    EXPECT_EQ(ProbePixel(main, 15, 9), RGB(255, 255, 255));
    // Column 16 is one past main's 16-pixel width.
    EXPECT_EQ(ProbePixel(main, 16, 0), CLR_INVALID);

    test_support::TempDir folder;
    ASSERT_TRUE(RenderToPng(main, folder.file("main.png").c_str()));
    // The script prints "width height" and then one line per row of space-separated RRGGBB values,
    // the format built into expected below.
    const auto decoded = test_support::run_python(SCRIVLO_TEST_DIR "/png_pixels.py", { folder.file("main.png") });
    ASSERT_EQ(decoded.exit_status, 0) << decoded.err;
    std::string expected = "16 10\n";
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char* colour = "FFFFFF";
            // The overlay region and the child square do not overlap, so the order of these two
            // tests does not change the result.
            if (x >= 10 && y < 4)
                colour = "0000FF";
            else if (x >= 2 && x < 6 && y >= 2 && y < 6)
                colour = "FF0000";
            expected += colour;
            expected += x < 15 ? " " : "\n";
        }
    }
    EXPECT_EQ(decoded.out, expected);

    // Hiding the overlay uncovers the content again.
    ShowWindow(overlay, SW_HIDE);
    // With the overlay hidden, main (10, 0) shows main's own white background.
    EXPECT_EQ(ProbePixel(main, 10, 0), RGB(255, 255, 255));
    DestroyWindow(overlay);
    DestroyWindow(keyed);
}

TEST_F(HeadlessRenderTest, ScriptedClicksAndKeysReachTheWindowsAsTheUserWouldSend)
{
    // Keyboard steps go to the focus window, so child receives them.
    SetFocus(child);
    script::click(child, { 3, 2 });
    // Expected below: a VK_CONTROL key-down before the press and MK_CONTROL in both button
    // messages; the key-up is not logged by spy_proc.
    script::click(child, { 1, 2 }, script::MouseButton::Left, { .control = true });
    script::press_key(VK_DELETE);
    // Arrives as one WM_CHAR with wParam 0xE4 and repeat count 1, with no logged key-down.
    script::type_text("\xE4"); // a-umlaut
    run_script();

    // Key messages' lParam is the keyboard's business; here only who gets what.
    std::vector<Received> seen = received();
    // A copy, so the shared log itself keeps the real key-down lParams.
    for (Received& message : seen) {
        if (message.message == WM_KEYDOWN)
            message.lParam = 0;
    }
    const std::vector<Received> expected = {
        { child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 2) },
        { child, WM_LBUTTONUP, 0, MAKELPARAM(3, 2) },
        { child, WM_KEYDOWN, VK_CONTROL, 0 },
        { child, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(1, 2) },
        { child, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(1, 2) },
        { child, WM_KEYDOWN, VK_DELETE, 0 },
        { child, WM_CHAR, 0xE4, 1 },
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(HeadlessRenderTest, ScriptAnswersMessageBoxesAndAimsAtWindowsThatExistOnlyLater)
{
    // The answer comes from inside the box's own loop; the click that follows is aimed when it
    // runs, at a window the step before created.
    HWND later = nullptr;
    // Queued first, so it is consumed by the MessageBoxA call below, which returns IDNO.
    script::answer_message_box(IDNO);
    // later is captured by reference and read only when the step runs, after CreateWindowExA has
    // set it.
    script::then([&] {
        later = CreateWindowExA(0, red, "", WS_CHILD | WS_VISIBLE, 8, 6, 6, 3, main, nullptr, nullptr, nullptr);
        script::click(later, { 2, 2 });
    });
    EXPECT_EQ(MessageBoxA(main, "Save changes?", "Scrivlo", MB_YESNO | MB_ICONQUESTION), IDNO);
    run_script();

    // The last record holds this box's request and the answer given to it.
    const auto boxes = script::message_boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().request.text, "Save changes?");
    EXPECT_EQ(boxes.back().request.caption, "Scrivlo");
    EXPECT_EQ(boxes.back().request.style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes.back().answer, IDNO);
    // Only the click's down and up are logged, since SetUp cleared the log.
    ASSERT_EQ(received().size(), 2u);
    // Coordinates (2, 2) are relative to later, not to main.
    EXPECT_EQ(received()[0], (Received { later, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2) }));
}

TEST(HeadlessKeyboardTest, EveryVirtualKeyOfTheKeyboardMapHasAKeysymThatMapsBack)
{
    struct Case {
        UINT vk;
        std::uint32_t keysym;
    };
    const Case cases[] = {
        { 'Q', 'q' }, { '7', '7' }, { VK_RETURN, 0xff0d }, { VK_DELETE, 0xffff }, { VK_SPACE, 0x20 },
        { VK_NUMPAD5, 0xffb5 }, { VK_F10, 0xffc7 }, { VK_MENU, 0xffe9 }, { VK_OEM_PERIOD, '.' },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(script::keysym_of_virtual_key(c.vk), c.keysym);
    }
    // Round trip over every virtual-key code from 1 to 254; codes whose keysym is 0 are skipped.
    for (UINT vk = 1; vk < 255; ++vk) {
        const std::uint32_t keysym = script::keysym_of_virtual_key(vk);
        if (keysym == 0)
            continue;
        SCOPED_TRACE(vk);
        // The keysym is passed as both arguments; the mapped key may be a generic key rather than
        // vk itself, which generic_virtual_key accepts.
        const MappedKey key = map_key(keysym, keysym, 0);
        EXPECT_TRUE(key.vk == vk || generic_virtual_key(key.vk) == vk);
    }
}

} // namespace

} // namespace headless_render_test
} // namespace
