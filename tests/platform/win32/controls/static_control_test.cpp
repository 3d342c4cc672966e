/*
 * Tests the Static control. It covers hit testing and notifications with and without SS_NOTIFY,
 * where the alignment styles put the text, and how & prefixes are drawn. It also covers owner-draw
 * requests, colours taken from the parent's WM_CTLCOLORSTATIC, and bitmap statics loaded from a
 * resource module. Controls are made under the ControlTest parent, and pump() runs pending paints.
 * Results are read as pixels through ProbePixel, shows and Snapshot, or as messages the parent
 * heard. The bitmap tests use a fixture that creates SS_BITMAP statics naming IDB_RED_BLUE.
 */
#include <gtest/gtest.h>

#include "platform/win32/controls/static_control.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "tests/platform/win32/controls/control_fixture.h"
#include "tests/platform/win32/controls/fixtures/static_test.h"

namespace {
namespace static_control_test {
namespace {

using namespace control_test;

using StaticControlTest = ControlTest;

TEST_F(StaticControlTest, OnlyNotifyingStaticsTakeTheMouse)
{
    HWND plain = create("Static", "text", SS_LEFT, { 10, 10, 110, 30 });
    HWND notify = create("Static", "text", SS_LEFT | SS_NOTIFY, { 10, 40, 110, 60 });
    // A plain static answers HTTRANSPARENT so the mouse passes to what lies beneath it; SS_NOTIFY
    // makes it answer HTCLIENT.
    EXPECT_EQ(SendMessageA(plain, WM_NCHITTEST, 0, MAKELPARAM(120, 120)), HTTRANSPARENT);
    EXPECT_EQ(SendMessageA(notify, WM_NCHITTEST, 0, MAKELPARAM(120, 150)), HTCLIENT);
    EXPECT_EQ(SendMessageA(plain, WM_GETDLGCODE, 0, 0), DLGC_STATIC);

    // A notifying static reports clicks and being enabled or disabled; a plain one stays silent.
    platform::user::script::click(notify, { 5, 5 });
    run_script();
    EnableWindow(notify, FALSE);
    EnableWindow(notify, TRUE);
    EnableWindow(plain, FALSE);
    // The codes arrive in the order of the actions: the click, then disabling, then enabling.
    EXPECT_EQ(commands(notify), (std::vector<WORD> { STN_CLICKED, STN_DISABLE, STN_ENABLE }));
    // The plain static stays silent even when it is disabled.
    EXPECT_TRUE(commands(plain).empty());
}

TEST_F(StaticControlTest, AlignmentStylesPlaceTheTextAndPrefixesAreUnderlined)
{
    // Dark text on the default (face-coloured) background: where the ink lies tells the alignment.
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    struct Case {
        DWORD style;
        bool ink_left;
        bool ink_right;
    };
    // Each style expects ink only in its own zone of the 200-pixel label: the left 20 pixels, the
    // middle 80..120 or the right 20 pixels.
    const Case cases[] = { { SS_LEFT, true, false }, { SS_CENTER, false, false }, { SS_RIGHT, false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND label = create("Static", "II", c.style, { 10, 10, 210, 40 });
        pump();
        EXPECT_EQ(shows(label, { 0, 0, 20, 30 }, ink), c.ink_left);
        EXPECT_EQ(shows(label, { 180, 0, 200, 30 }, ink), c.ink_right);
        EXPECT_EQ(shows(label, { 80, 0, 120, 30 }, ink), c.style == SS_CENTER);
        // Each label is destroyed so the next one can take the same place.
        DestroyWindow(label);
    }
    // "&" marks the next letter with an underline instead of showing itself; SS_NOPREFIX shows it.
    HWND marked = create("Static", "&_", SS_LEFT, { 10, 10, 210, 40 });
    HWND literal = create("Static", "&_", SS_LEFT | SS_NOPREFIX, { 10, 50, 210, 80 });
    pump();
    Snapshot shown(marked);
    int marked_ink = shown.count(marked, { 0, 0, 40, 30 }, ink);
    int literal_ink = shown.count(literal, { 0, 0, 40, 30 }, ink);
    EXPECT_GT(marked_ink, 0);
    // The marked label draws only an underlined "_", while the literal one also draws the "&", so
    // it must show more ink.
    EXPECT_GT(literal_ink, marked_ink);
}

TEST_F(StaticControlTest, OwnerDrawnStaticsAskTheParentOnEveryPaint)
{
    // Id 44 comes back both as wParam and as CtlID in each WM_DRAWITEM.
    HWND label = create("Static", "x", SS_OWNERDRAW, { 10, 10, 110, 30 }, 44);
    pump();
    SetWindowTextA(label, "changed");
    pump();
    EnableWindow(label, FALSE);
    pump();
    std::vector<Heard> draws = of(WM_DRAWITEM);
    // Each pump after creation, after the text change and after disabling paints once, so there
    // are exactly three requests.
    ASSERT_EQ(draws.size(), 3u);
    for (const Heard& h : draws) {
        EXPECT_EQ(h.wParam, 44u);
        EXPECT_EQ(h.item.CtlType, ODT_STATIC);
        EXPECT_EQ(h.item.CtlID, 44u);
        EXPECT_EQ(h.item.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(h.item.hwndItem, label);
        // rcItem is the client rectangle: 100 x 20 for the window placed at {10, 10, 110, 30}.
        EXPECT_EQ(h.item.rcItem.right, 100);
        EXPECT_EQ(h.item.rcItem.bottom, 20);
    }
    EXPECT_EQ(draws[1].item.itemState, 0u);
    EXPECT_EQ(draws[2].item.itemState, ODS_DISABLED);
    // An owner-drawn static never asks the parent for colours.
    EXPECT_TRUE(of(WM_CTLCOLORSTATIC).empty());

    // The switch to owner draw after creation keeps the other style bits and takes effect at the
    // next paint.
    HWND later = create("Static", "x", SS_CENTER | SS_NOTIFY, { 10, 40, 110, 60 }, 45);
    pump();
    heard().clear();
    // Only the SS_TYPEMASK bits are replaced, so SS_NOTIFY and the window style bits stay.
    SetWindowLongA(later, GWL_STYLE, (GetWindowLongA(later, GWL_STYLE) & ~LONG(SS_TYPEMASK)) | LONG(SS_OWNERDRAW));
    // Invalidating forces the next pump to paint, and exactly one WM_DRAWITEM must follow.
    InvalidateRect(later, nullptr, TRUE);
    pump();
    EXPECT_EQ(of(WM_DRAWITEM).size(), 1u);
}

TEST_F(StaticControlTest, TheParentsColoursAreUsedAndDisabledTextIsGrey)
{
    const COLORREF fill = RGB(20, 40, 200);
    const COLORREF ink = RGB(255, 255, 0);
    HBRUSH brush = CreateSolidBrush(fill);
    // The answer sets the parent's ink on the control's DC and returns the brush that fills the
    // background.
    answer() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_CTLCOLORSTATIC)
            return std::nullopt;
        SetTextColor(reinterpret_cast<HDC>(wParam), ink);
        return reinterpret_cast<LRESULT>(brush);
    };
    HWND label = create("Static", "MMM", SS_LEFT, { 10, 10, 110, 40 });
    pump();
    ASSERT_FALSE(of(WM_CTLCOLORSTATIC).empty());
    EXPECT_EQ(of(WM_CTLCOLORSTATIC).back().lParam, reinterpret_cast<LPARAM>(label));
    // The pixel at (95, 25) lies past the three letters, so it shows the brush's fill.
    EXPECT_EQ(ProbePixel(label, 95, 25), fill);
    EXPECT_TRUE(shows(label, { 0, 0, 30, 20 }, ink));
    EnableWindow(label, FALSE);
    pump();
    // Once the label is disabled the parent's ink is no longer used and the text comes out grey.
    EXPECT_FALSE(shows(label, { 0, 0, 30, 20 }, ink));
    EXPECT_TRUE(shows(label, { 0, 0, 30, 20 }, GetSysColor(COLOR_GRAYTEXT)));
    // The answer is cleared before the brush is deleted, so no later WM_CTLCOLORSTATIC can hand
    // out a deleted brush.
    answer() = nullptr;
    DestroyWindow(label);
    DeleteObject(brush);
}

/// The resource module of the tests' bitmap: 12 x 8, its left half red and its right half blue.
HINSTANCE bitmap_module() { return GetModuleHandleA("static_test"); }

class BitmapStaticTest : public ControlTest {
protected:
    HWND create_bitmap_static(DWORD style, RECT at)
    {
        // The window name carries the bitmap's resource id, and bitmap_module() is the instance it
        // is loaded from.
        HWND hwnd = CreateWindowExA(0, "Static", MAKEINTRESOURCEA(IDB_RED_BLUE), WS_CHILD | WS_VISIBLE | SS_BITMAP | style,
            at.left, at.top, at.right - at.left, at.bottom - at.top, parent, nullptr, bitmap_module(), nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }

    static SIZE client_size(HWND hwnd)
    {
        RECT client;
        GetClientRect(hwnd, &client);
        return { client.right, client.bottom };
    }
};

TEST_F(BitmapStaticTest, TheNamedBitmapIsDrawnOpaqueAtItsSizeOrAsTheStylesSay)
{
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    struct Probe {
        int x;
        int y;
        COLORREF color;
    };
    struct Case {
        const char* name;
        DWORD style;
        RECT at;
        SIZE size;
        std::vector<Probe> probes;
    };
    // Without a style, the client shrinks to the 12 x 8 bitmap, with red at x 0..5 and blue at
    // 6..11. Centred, its blue half covers x 20..25, so (27, 10) falls on the red fill beyond it.
    // Stretched, a 48 x 16 client scales it by 4 and 2, making x 0..23 red and 24..47 blue.
    const Case cases[] = {
        { "takes the bitmap's size", 0, { 10, 10, 50, 30 }, { 12, 8 }, { { 1, 1, red }, { 5, 7, red }, { 6, 0, blue }, { 11, 7, blue } } },
        // Centred on the colour of the bitmap's top-left pixel: the bitmap spans x 14..25, y 6..13.
        { "centred", SS_CENTERIMAGE, { 10, 10, 50, 30 }, { 40, 20 }, { { 1, 1, red }, { 38, 18, red }, { 21, 10, blue }, { 27, 10, red } } },
        { "stretched", SS_REALSIZECONTROL, { 10, 10, 58, 26 }, { 48, 16 }, { { 2, 2, red }, { 22, 14, red }, { 26, 2, blue }, { 47, 15, blue } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND picture = create_bitmap_static(c.style, c.at);
        pump();
        const SIZE size = client_size(picture);
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
        Snapshot shown(picture);
        for (const Probe& probe : c.probes)
            EXPECT_EQ(shown.at(picture, probe.x, probe.y), probe.color) << probe.x << "," << probe.y;
        DestroyWindow(picture);
    }
}

TEST_F(BitmapStaticTest, SetImageHandsBackTheOldBitmapAndOnlyTheLoadedOneIsDeleted)
{
    HWND picture = create_bitmap_static(0, { 10, 10, 100, 60 });
    // STM_GETIMAGE returns the bitmap the static loaded from the resource.
    HBITMAP loaded = reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(loaded, nullptr);

    // Destroyed while it still shows it, the static deletes the bitmap it loaded.
    HWND other = create_bitmap_static(0, { 10, 70, 100, 120 });
    HBITMAP other_loaded = reinterpret_cast<HBITMAP>(SendMessageA(other, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info {};
    ASSERT_NE(GetObjectA(other_loaded, sizeof info, &info), 0);
    DestroyWindow(other);
    // GetObjectA returns 0 once the handle has been deleted.
    EXPECT_EQ(GetObjectA(other_loaded, sizeof info, &info), 0);

    // A new image resizes the static; the old one is the caller's now and outlives the static.
    HDC screen = GetDC(nullptr);
    // A 30 x 10 bitmap the test owns, which the static must resize itself to fit.
    HBITMAP mine = CreateCompatibleBitmap(screen, 30, 10);
    ReleaseDC(nullptr, screen);
    HBITMAP old = reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(mine)));
    // STM_SETIMAGE returns the handle it replaced, which is the loaded one.
    EXPECT_EQ(old, loaded);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)), mine);
    EXPECT_EQ(client_size(picture).cx, 30);
    EXPECT_EQ(client_size(picture).cy, 10);
    // An icon request to an SS_BITMAP static is answered with 0.
    EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_ICON, 0), 0);
    DestroyWindow(picture);
    // After the static is gone, both the bitmap handed in and the one handed back are still valid,
    // and the test deletes them itself.
    EXPECT_NE(GetObjectA(mine, sizeof info, &info), 0);
    EXPECT_NE(GetObjectA(loaded, sizeof info, &info), 0);
    EXPECT_TRUE(DeleteObject(mine));
    EXPECT_TRUE(DeleteObject(loaded));
}

} // namespace

} // namespace static_control_test
} // namespace
