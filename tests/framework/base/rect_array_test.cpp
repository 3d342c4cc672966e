/*
 * Checks CRectArray's lookup, appending and clearing, and that DeletePtrArrayItems frees a
 * CPtrArray's blocks and empties it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/base/rect_array.h"

namespace {
namespace rect_array_test {
namespace {

TEST(RectArrayTest, HitTestFindsTheFirstRectangleWithRightAndBottomExclusive)
{
    CRectArray rects;
    EXPECT_EQ(rects.Add(RECT{0, 0, 10, 10}), 0);
    EXPECT_EQ(rects.Add(RECT{5, 5, 20, 20}), 1);
    EXPECT_EQ(rects.HitTest(POINT{7, 7}), 0);
    // (10,10) is on rectangle 0's exclusive right and bottom edges, so only rectangle 1 holds it.
    EXPECT_EQ(rects.HitTest(POINT{10, 10}), 1);
    EXPECT_EQ(rects.HitTest(POINT{19, 5}), 1);
    EXPECT_EQ(rects.HitTest(POINT{20, 20}), -1);
    EXPECT_EQ(rects.HitTest(POINT{-1, 0}), -1);

    CRectArray copy;
    {
        CRectArray source;
        source.Add(RECT{1, 2, 3, 4});
        source.Add(RECT{5, 6, 7, 8});
        copy.Add(RECT{0, 0, 1, 1});
        // The source is destroyed when the block ends, yet its rectangles stay readable from copy.
        copy.Append(source);
    }
    ASSERT_EQ(copy.GetSize(), 3);
    EXPECT_EQ(copy.GetRect(2).left, 5);
    EXPECT_EQ(copy.GetRect(2).bottom, 8);
    // -1 and 3, one past the last index, both give a rectangle of zeros.
    for (const INT_PTR bad : {INT_PTR(-1), INT_PTR(3)}) {
        const RECT& empty = copy.GetRect(bad);
        EXPECT_TRUE(empty.left == 0 && empty.top == 0 && empty.right == 0 && empty.bottom == 0);
    }
    copy.RemoveAll();
    EXPECT_EQ(copy.GetSize(), 0);
    EXPECT_EQ(copy.HitTest(POINT{0, 0}), -1);
}

TEST(RectArrayTest, DeletePtrArrayItemsFreesPlainBlocksAndSkipsNull)
{
    CPtrArray blocks;
    blocks.Add(std::malloc(16));
    blocks.Add(nullptr);
    blocks.Add(std::malloc(1));
    DeletePtrArrayItems(blocks);
    EXPECT_EQ(blocks.GetSize(), 0);
}

} // namespace

} // namespace rect_array_test
} // namespace
