/*
 * Tests CImagelistButton drawing from a test strip of 89 cells, each with blue in its middle and
 * the key colour in its corner. Make adds a 40 x 80 button at (20, 20), subclasses it and sets the
 * strip and the background. The tests probe parent pixels at the cell centres for each vertical
 * alignment and image index, check that a missing strip leaves only the background, and check that
 * SetImageSize drops the list and resizes the window only for a new positive size.
 */
#include "framework/controls/imagelist_button.h"

#include <gtest/gtest.h>

#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"
#include "tests/framework/controls/self_delete_check.h"

namespace {
namespace imagelist_button_test {
namespace {

constexpr COLORREF kBack = RGB(250, 240, 200);
constexpr COLORREF kBlue = RGB(0, 0, 255); // the middle of every test cell

class ImagelistButtonTest : public ControlSpyTest {
protected:
    /// A 40 x 80 button at (20, 20) on the test strip.
    void Make(CImagelistButton& button, UINT nID)
    {
        AddItem(nID, "", {20, 20, 60, 100});
        ASSERT_TRUE(button.SubclassDlgItem(nID, &parent));
        button.m_nImageStrip = IDB_TEST_STRIP_89_CELLS;
        button.m_crBack = kBack;
    }
};

TEST_F(ImagelistButtonTest, PlacesTheImageAtTheTopMiddleOrBottom)
{
    struct Case {
        const char* what;
        UINT align;
        int image;
        // The button spans y 20 to 100 and a cell is 32 high, so the centres are 20 + 16 = 36 at
        // the top, 60 in the middle and 100 - 16 = 84 at the bottom.
        int blueAt; ///< of the cell centres 36, 60 and 84; 0 for none
    };
    const Case cases[] = {
        {"top", DT_TOP, 2, 36},
        {"anything else is top", DT_RIGHT, 2, 36},
        {"centre", DT_VCENTER, 2, 60},
        {"bottom", DT_BOTTOM, 88, 84},
        {"no image", DT_VCENTER, -1, 0},
        {"beyond the strip", DT_VCENTER, 89, 0},
    };
    UINT nID = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CImagelistButton button;
        Make(button, nID++);
        button.m_nVAlign = c.align;
        button.SetImageIndex(c.image);
        for (int y : {36, 60, 84})
            EXPECT_EQ(Probe(36, y), y == c.blueAt ? kBlue : kBack) << y;
        // The key-colour corner of the cell shows the background.
        EXPECT_EQ(Probe(20, c.blueAt == 0 ? 20 : c.blueAt - 16), kBack);
        button.DestroyWindow();
    }
}

TEST_F(ImagelistButtonTest, MissingStripLeavesOnlyTheBackground)
{
    CImagelistButton button;
    Make(button, 50);
    button.m_nImageStrip = IDB_TEST_MISSING;
    button.Invalidate();
    EXPECT_EQ(Probe(36, 36), kBack);
}

TEST_F(ImagelistButtonTest, ImageSizeChangesOnlyForANewPositiveSize)
{
    struct Case {
        int size;
        RECT window;
        int expectedSize;
        bool listKept;
        CSize expectedWindow;
    };
    // Sizes 0, -4 and the current 32 change nothing. A new size of 16 drops the image list. A
    // window smaller than 16 on either side becomes exactly 16 x 16, while a 40 x 40 window keeps
    // its size.
    const Case cases[] = {
        {0, {5, 5, 15, 15}, 32, true, {10, 10}},
        {-4, {5, 5, 15, 15}, 32, true, {10, 10}},
        {32, {5, 5, 15, 15}, 32, true, {10, 10}},
        {16, {5, 5, 15, 15}, 16, false, {16, 16}},
        {16, {5, 5, 15, 45}, 16, false, {16, 16}}, // narrower only: still size x size
        {16, {5, 5, 45, 45}, 16, false, {40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        AddItem(60, "", c.window);
        CImagelistButton button;
        ASSERT_TRUE(button.SubclassDlgItem(60, &parent));
        button.m_nImageStrip = IDB_TEST_STRIP_89_CELLS;
        // Painting loads the image list, which the next line requires before the size changes.
        button.UpdateWindow();
        ASSERT_NE(button.m_ImageList.GetSafeHandle(), nullptr);
        button.SetImageSize(c.size);
        EXPECT_EQ(button.m_nImageSize, c.expectedSize);
        EXPECT_EQ(button.m_ImageList.GetSafeHandle() != nullptr, c.listKept);
        CRect rcWindow;
        button.GetWindowRect(&rcWindow);
        parent.ScreenToClient(&rcWindow);
        // Resizing keeps the window's top-left corner in place.
        EXPECT_EQ(rcWindow.TopLeft(), CPoint(c.window.left, c.window.top));
        EXPECT_EQ(rcWindow.Size(), c.expectedWindow);
        button.DestroyWindow();
    }
}

TEST_F(ImagelistButtonTest, DeletesItselfOnlyWhenAsked)
{
    ExpectDeletesItselfOnlyWhenAsked<CImagelistButton>(&parent, 99);
}

} // namespace

} // namespace imagelist_button_test
} // namespace
