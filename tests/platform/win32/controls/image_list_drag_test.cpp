#include <string>

#include "platform/win32/controls/image_list.h"
#include "tests/platform/win32/controls/control_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace image_list_drag_test {
namespace {

using control_test::ControlTest;
using control_test::Snapshot;

constexpr COLORREF k_key = RGB(128, 0, 128);
constexpr COLORREF k_ink = RGB(20, 120, 220);

/// A 4 x 4 list with one image: ink with a key-coloured left column. The ink is magenta-free, and
/// a magenta pixel is added to show that the overlay's own key never cuts holes into the image.
HIMAGELIST ink_list()
{
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixelV(dc, x, y, x == 0 ? k_key : k_ink);
    SetPixelV(dc, 3, 3, RGB(255, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(ImageList_AddMasked(list, bitmap, k_key), 0);
    DeleteObject(bitmap);
    return list;
}

/// What the window itself painted at a client point, without anything composited over it.
COLORREF painted(HWND hwnd, int x, int y)
{
    HDC dc = GetDC(hwnd);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
}

class ImageListDragTest : public ControlTest {
protected:
    void TearDown() override
    {
        ImageList_EndDrag();
        ControlTest::TearDown();
    }
};

TEST_F(ImageListDragTest, TheImageFloatsOverTheWindowWithoutMarkingItsPixels)
{
    HIMAGELIST list = ink_list();
    ASSERT_TRUE(ImageList_BeginDrag(list, 0, 1, 1));
    // The drag owns a copy: the source list may go.
    ImageList_Destroy(list);
    HIMAGELIST second = ink_list();
    EXPECT_FALSE(ImageList_BeginDrag(second, 0, 0, 0));
    ImageList_Destroy(second);

    // The popup parent has no frame, so window and client coordinates agree here.
    ASSERT_TRUE(ImageList_DragEnter(parent, 50, 40));
    EXPECT_TRUE(RenderToPng(parent, test_support::artifact_path("image_list_drag.png").c_str()));
    Snapshot shown(parent);
    EXPECT_EQ(shown.at(parent, 50, 40), k_ink);            // the hot spot
    EXPECT_EQ(shown.at(parent, 51, 42), k_ink);
    EXPECT_EQ(shown.at(parent, 52, 42), RGB(255, 0, 255)); // the image's own magenta stays
    EXPECT_EQ(shown.at(parent, 49, 40), control_test::k_parent_color); // masked column
    EXPECT_EQ(shown.at(parent, 53, 40), control_test::k_parent_color);
    EXPECT_EQ(painted(parent, 50, 40), control_test::k_parent_color);

    POINT position {};
    POINT hotspot {};
    HIMAGELIST dragged = ImageList_GetDragImage(&position, &hotspot);
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(dragged), 1);
    EXPECT_EQ(position.x, 50);
    EXPECT_EQ(hotspot.y, 1);

    // Moving leaves nothing behind; hiding and showing again follow the last position.
    ASSERT_TRUE(ImageList_DragMove(120, 90));
    Snapshot moved(parent);
    EXPECT_EQ(moved.at(parent, 50, 40), control_test::k_parent_color);
    EXPECT_EQ(moved.at(parent, 120, 90), k_ink);
    ASSERT_TRUE(ImageList_DragShowNolock(FALSE));
    ASSERT_TRUE(ImageList_DragMove(200, 100));
    EXPECT_EQ(Snapshot(parent).at(parent, 200, 100), control_test::k_parent_color);
    ASSERT_TRUE(ImageList_DragShowNolock(TRUE));
    EXPECT_EQ(Snapshot(parent).at(parent, 200, 100), k_ink);
    ASSERT_TRUE(ImageList_DragLeave(parent));
    EXPECT_EQ(Snapshot(parent).at(parent, 200, 100), control_test::k_parent_color);

    ImageList_EndDrag();
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_FALSE(ImageList_DragMove(10, 10));
    EXPECT_FALSE(ImageList_Destroy(dragged));
    EXPECT_EQ(painted(parent, 200, 100), control_test::k_parent_color);
}

TEST_F(ImageListDragTest, PositionsAreRelativeToTheLockWindowsWindowRectangle)
{
    HWND child = create("Static", "", WS_BORDER, {30, 20, 130, 120});
    const COLORREF under = Snapshot(parent).at(parent, 40, 30);
    HIMAGELIST list = ink_list();
    ASSERT_TRUE(ImageList_BeginDrag(list, 0, 0, 0));
    // The window rectangle starts at the border, one pixel outside the client area.
    ASSERT_TRUE(ImageList_DragEnter(child, 10, 10));
    Snapshot shown(parent);
    EXPECT_EQ(shown.at(parent, 41, 30), k_ink);
    EXPECT_EQ(shown.at(parent, 40, 30), under); // the masked column
    ImageList_EndDrag();
    ImageList_Destroy(list);
}

} // namespace

} // namespace image_list_drag_test
} // namespace
