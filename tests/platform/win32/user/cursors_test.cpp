/*
 * Checks that LoadCursor gives the host's shared shapes for the system IDs and an image cursor,
 * with its pixels and hotspot, for a resource, and that SetCursor and ShowCursor keep the current
 * cursor and a display count.
 */
#include "platform/win32/user/cursors.h"

#include <gtest/gtest.h>

#include "platform/win32/user/cursor_display.h"
#include "tests/platform/win32/user/fixtures/input_test.h"

namespace {
namespace cursors_test {
namespace {

using platform::host::CursorShape;
using platform::user::cursor_look;

TEST(CursorsTest, SystemCursorsAreSharedShapes)
{
    struct Case {
        LPCSTR id;
        CursorShape shape;
    };
    const Case cases[] = {
        { IDC_ARROW, CursorShape::Arrow },
        { IDC_HAND, CursorShape::Hand },
        { IDC_IBEAM, CursorShape::IBeam },
        { IDC_WAIT, CursorShape::Wait },
        { IDC_APPSTARTING, CursorShape::AppStarting },
        { IDC_SIZEWE, CursorShape::SizeWE },
        { IDC_SIZENS, CursorShape::SizeNS },
        { IDC_SIZEALL, CursorShape::SizeAll },
        { IDC_NO, CursorShape::No },
        { IDC_CROSS, CursorShape::Cross },
    };
    for (const Case& c : cases) {
        // Cursor IDs are integers in pointer form, so the trace shows the number.
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(c.id));
        HCURSOR cursor = LoadCursor(nullptr, c.id);
        ASSERT_NE(cursor, nullptr);
        // Each load of a system ID gives the same handle, and DestroyCursor on it succeeds without
        // ending it: a later load still gives that handle.
        EXPECT_EQ(LoadCursor(nullptr, c.id), cursor);
        ASSERT_TRUE(cursor_look(cursor).has_value());
        EXPECT_EQ(cursor_look(cursor)->shape, c.shape);
        EXPECT_TRUE(DestroyCursor(cursor));
        EXPECT_EQ(LoadCursor(nullptr, c.id), cursor);
    }

    SetLastError(0);
    // 32000 is no system cursor ID, so the load fails with ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(32000)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(CursorsTest, ResourceCursorKeepsPremultipliedPixelsAndHotspot)
{
    // The resource comes from the input_test module of the test fixture.
    HINSTANCE module = GetModuleHandle("input_test");
    ASSERT_NE(module, nullptr);
    HCURSOR cursor = LoadCursor(module, MAKEINTRESOURCE(IDC_POINTER));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LoadCursor(module, MAKEINTRESOURCE(IDC_POINTER)), cursor);

    const auto look = cursor_look(cursor);
    ASSERT_TRUE(look.has_value());
    EXPECT_EQ(look->shape, CursorShape::Image);
    ASSERT_NE(look->image, nullptr);
    EXPECT_EQ(look->image->width, 4);
    EXPECT_EQ(look->image->height, 3);
    EXPECT_EQ(look->image->hotspot.x, 2);
    EXPECT_EQ(look->image->hotspot.y, 1);
    // The fixture's first row: opaque red, transparent, white at alpha 128, opaque blue.
    ASSERT_EQ(look->image->argb.size(), 12u);
    EXPECT_EQ(look->image->argb[0], 0xFFFF0000u);
    EXPECT_EQ(look->image->argb[1], 0x00000000u);
    // Pixels are premultiplied: white at alpha 128 keeps 128 in each channel, 255 × 128 / 255.
    EXPECT_EQ(look->image->argb[2], 0x80808080u);
    EXPECT_EQ(look->image->argb[3], 0xFF0000FFu);
    EXPECT_EQ(look->image->argb[11], 0xFFFF00FFu);

    EXPECT_EQ(LoadCursor(module, MAKEINTRESOURCE(IDC_POINTER + 1)), nullptr);
}

TEST(CursorsTest, SetCursorReturnsPreviousAndShowCursorCounts)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    // The previous cursor is kept and set again at the end, so later tests see it unchanged.
    HCURSOR before = SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(SetCursor(nullptr), wait);
    EXPECT_EQ(GetCursor(), nullptr);
    SetCursor(before);

    // ShowCursor returns the display count after its change: each FALSE lowers it by one and each
    // TRUE raises it, from 0 back to 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

} // namespace

} // namespace cursors_test
} // namespace
