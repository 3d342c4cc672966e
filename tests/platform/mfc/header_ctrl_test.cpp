/*
 * Checks that the CHeaderCtrl members reach a real header window, which is created as a child of a
 * popup parent. The test adds, resizes, hit-tests, lays out and deletes items, and it swaps image
 * lists. Every later expectation depends on the column widths set earlier in the same test.
 */
#include <gtest/gtest.h>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"

namespace {
namespace header_ctrl_test {
namespace {

TEST(MfcHeaderCtrlTest, MembersReachTheHeadersMessages)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 10, 10, 300, 100, nullptr, nullptr));
    CHeaderCtrl header;
    ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE | HDS_BUTTONS, CRect(0, 0, 300, 24), &parent, 4711));
    char name[32] = {};
    GetClassNameA(header.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, "SysHeader32");

    HDITEMA item {};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = const_cast<char*>("Betreff");
    item.cxy = 120;
    // Insertion at an index past the end appends, so the index 9 call returns 1.
    EXPECT_EQ(header.InsertItem(0, &item), 0);
    item.pszText = const_cast<char*>("Datum");
    item.cxy = 70;
    EXPECT_EQ(header.InsertItem(9, &item), 1);
    EXPECT_EQ(header.GetItemCount(), 2);

    item.mask = HDI_WIDTH;
    item.cxy = 90;
    EXPECT_TRUE(header.SetItem(0, &item));
    CRect second;
    EXPECT_TRUE(header.GetItemRect(1, &second));
    EXPECT_EQ(second.left, 90);
    // After item 0 is narrowed to 90, item 1 starts at 90 and keeps its width of 70, so it ends at
    // 160.
    EXPECT_EQ(second.right, 160);

    HDHITTESTINFO hit {};
    hit.pt = CPoint(100, 10);
    // x = 100 lies inside item 1's span from 90 to 160.
    EXPECT_EQ(header.HitTest(&hit), 1);
    EXPECT_EQ(hit.flags, HHT_ONHEADER);

    CRect area(0, 0, 300, 100);
    WINDOWPOS pos {};
    HDLAYOUT layout { &area, &pos };
    EXPECT_TRUE(header.Layout(&layout));
    // The layout takes the header's height off the top of the given area and reports that height
    // in the window position.
    EXPECT_EQ(area.top, pos.cy);

    CImageList images;
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR24 | ILC_MASK, 1, 1));
    // SetImageList returns the list it replaces: first none, then the one set here.
    EXPECT_EQ(header.SetImageList(&images), nullptr);
    EXPECT_EQ(header.GetImageList(), &images);
    EXPECT_EQ(header.SetImageList(nullptr), &images);
    EXPECT_EQ(header.GetImageList(), nullptr);

    EXPECT_TRUE(header.DeleteItem(0));
    item.mask = HDI_WIDTH;
    EXPECT_TRUE(header.GetItem(0, &item));
    // Once item 0 is deleted, the former item 1, 70 wide, is at index 0.
    EXPECT_EQ(item.cxy, 70);
    parent.DestroyWindow();
    // This clears the per-thread temporary wrappers that the wrapper calls above may have created.
    platform::mfc::delete_temp_maps();
}

} // namespace

} // namespace header_ctrl_test
} // namespace
