/*
 * Exercises the CImageList wrapper in four tests: adding masked images from a key-coloured strip,
 * drawing them with or without a background, handle ownership through Attach and Detach, and the
 * per-thread handle maps. The fourth test covers the static drag members. make_strip builds the
 * shared source bitmap, and the tests call delete_temp_maps after work that can leave temporary
 * wrappers in the current thread's map. Each test owns its lists, and every list handle ends up
 * destroyed by a CImageList destructor.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"

namespace {
namespace image_list_test {
namespace {

// Pixels of this colour become the mask, so they show as transparent or as the background colour.
constexpr COLORREF key = RGB(128, 0, 128);
constexpr COLORREF green = RGB(0, 160, 0);
constexpr COLORREF white = RGB(255, 255, 255);

/// A 32-bpp bitmap of two 4 x 4 images: green with a key-coloured top-left pixel.
void make_strip(CBitmap& strip)
{
    ASSERT_TRUE(strip.CreateBitmap(8, 4, 1, 32, nullptr));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&strip);
    dc.FillSolidRect(0, 0, 8, 4, green);
    dc.SetPixelV(0, 0, key);
    dc.SetPixelV(4, 0, key);
    dc.SelectObject(old);
    // This drops any temporary wrapper left by the SelectObject calls, so that no test starts with
    // one in the thread's map.
    platform::mfc::delete_temp_maps();
}

TEST(ImageListTest, AddsMaskedImagesAndDrawsThemWithOrWithoutBackground)
{
    CBitmap strip;
    make_strip(strip);
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 1));
    // A list that already holds a handle refuses a second Create.
    EXPECT_FALSE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 1));
    // The 8-pixel-wide strip splits into two 4 x 4 images, and Add returns the index of the first
    // one.
    EXPECT_EQ(list.Add(&strip, key), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    IMAGEINFO info {};
    ASSERT_TRUE(list.GetImageInfo(1, &info));
    EXPECT_EQ(info.rcImage.right - info.rcImage.left, 4);

    CDC dc;
    CBitmap canvas;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(canvas.CreateBitmap(8, 4, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&canvas);
    dc.FillSolidRect(0, 0, 8, 4, white);
    EXPECT_EQ(list.GetBkColor(), CLR_NONE);
    EXPECT_TRUE(list.Draw(&dc, 1, CPoint(0, 0), ILD_NORMAL));
    // The background colour is CLR_NONE, so the masked top-left pixel leaves the canvas white
    // while the rest is green.
    EXPECT_EQ(dc.GetPixel(0, 0), white);
    EXPECT_EQ(dc.GetPixel(1, 0), green);
    // SetBkColor returns the previous background, here CLR_NONE.
    EXPECT_EQ(list.SetBkColor(RGB(0, 0, 255)), CLR_NONE);
    EXPECT_TRUE(list.Draw(&dc, 0, CPoint(4, 0), ILD_NORMAL));
    // Now the masked pixel of image 0 at (4, 0) is filled with the blue background.
    EXPECT_EQ(dc.GetPixel(4, 0), RGB(0, 0, 255));
    EXPECT_TRUE(list.DrawEx(&dc, 0, CPoint(0, 0), CSize(0, 0), CLR_DEFAULT, CLR_DEFAULT, ILD_TRANSPARENT));
    // ILD_TRANSPARENT ignores the blue background, so the masked pixel at (0, 0) stays white.
    EXPECT_EQ(dc.GetPixel(0, 0), white);
    EXPECT_FALSE(list.Draw(nullptr, 0, CPoint(0, 0), ILD_NORMAL));
    dc.SelectObject(old);
    platform::mfc::delete_temp_maps();
}

TEST(ImageListTest, OwnershipFollowsAttachAndDetach)
{
    HIMAGELIST handle = nullptr;
    {
        CImageList list;
        ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1));
        handle = list;
        EXPECT_EQ(list.GetSafeHandle(), handle);
        // Detach hands the handle back and empties the object, so nothing is left for
        // DeleteImageList or for the destructor to free.
        EXPECT_EQ(list.Detach(), handle);
        EXPECT_EQ(list.m_hImageList, nullptr);
        EXPECT_FALSE(list.DeleteImageList());
    }
    // The detached list outlived its former owner.
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(handle, &cx, &cy));
    EXPECT_EQ(cx, 4);
    {
        CImageList owner;
        ASSERT_TRUE(owner.Attach(handle));
        // A second Attach on an object that already holds a handle fails and leaves the first
        // handle in place.
        EXPECT_FALSE(owner.Attach(handle));
    }
    // Destroyed with its new owner.
    EXPECT_FALSE(ImageList_GetIconSize(handle, &cx, &cy));

    CImageList empty;
    EXPECT_FALSE(empty.Attach(nullptr));
    // An object with no list reports zero images rather than failing.
    EXPECT_EQ(empty.GetImageCount(), 0);
}

TEST(ImageListTest, FromHandleGivesTheOwnerOrAThreadTemporary)
{
    HIMAGELIST handle = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1);
    ASSERT_NE(handle, nullptr);
    // A null handle never gets a wrapper.
    EXPECT_EQ(CImageList::FromHandle(nullptr), nullptr);

    CImageList* temporary = CImageList::FromHandle(handle);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetSafeHandle(), handle);
    // Repeated lookups of one unowned handle return the same temporary object. That object is not
    // in the permanent map.
    EXPECT_EQ(CImageList::FromHandle(handle), temporary);
    EXPECT_EQ(CImageList::FromHandlePermanent(handle), nullptr);
    platform::mfc::delete_temp_maps();
    // Deleting the temporary left the list alone.
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(handle, &cx, &cy));

    {
        CImageList owner;
        ASSERT_TRUE(owner.Attach(handle));
        // After Attach, FromHandle returns the owning object rather than a new temporary one.
        EXPECT_EQ(CImageList::FromHandle(handle), &owner);
        EXPECT_EQ(CImageList::FromHandlePermanent(handle), &owner);
        // Each thread has its own map: another thread sees no owner.
        CImageList* elsewhere = &owner;
        std::thread([&] { elsewhere = CImageList::FromHandlePermanent(handle); }).join();
        EXPECT_EQ(elsewhere, nullptr);
        EXPECT_EQ(owner.Detach(), handle);
        // Detach also removes the object from the thread's permanent map.
        EXPECT_EQ(CImageList::FromHandlePermanent(handle), nullptr);
        // Reattaching hands the handle to the owner again, so the list is destroyed when the owner
        // leaves this scope.
        ASSERT_TRUE(owner.Attach(handle));
    }
    EXPECT_EQ(CImageList::FromHandlePermanent(handle), nullptr);
    EXPECT_FALSE(ImageList_GetIconSize(handle, &cx, &cy));
}

TEST(ImageListTest, DragMembersRunOneDragOfACopy)
{
    CBitmap strip;
    make_strip(strip);
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 1));
    ASSERT_EQ(list.Add(&strip, key), 0);
    EXPECT_EQ(CImageList::GetDragImage(nullptr, nullptr), nullptr);

    // The drag takes image 1 with its hotspot at (2, 3). A second BeginDrag fails while that drag
    // is running.
    ASSERT_TRUE(list.BeginDrag(1, CPoint(2, 3)));
    EXPECT_FALSE(list.BeginDrag(0, CPoint(0, 0)));
    EXPECT_TRUE(CImageList::DragMove(CPoint(30, 40)));
    CPoint position;
    CPoint hotspot;
    CImageList* dragged = CImageList::GetDragImage(&position, &hotspot);
    ASSERT_NE(dragged, nullptr);
    // GetDragImage returns a separate one-image list, not the source list.
    EXPECT_NE(dragged, &list);
    EXPECT_EQ(dragged->GetImageCount(), 1);
    EXPECT_EQ(position, CPoint(30, 40));
    EXPECT_EQ(hotspot, CPoint(2, 3));
    // The drag keeps its copy while the source changes.
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(dragged->GetImageCount(), 1);

    CImageList::EndDrag();
    // The object returned by GetDragImage is a temporary wrapper, so it is cleared here once the
    // drag has ended.
    platform::mfc::delete_temp_maps();
    EXPECT_EQ(CImageList::GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_FALSE(CImageList::DragMove(CPoint(0, 0)));
    EXPECT_FALSE(list.BeginDrag(0, CPoint(0, 0))); // the emptied list has no image 0
}

} // namespace

} // namespace image_list_test
} // namespace
