/*
 * Tests CFontSizeBox, a drop-down list of point sizes in which each item's text and its item data
 * are the same number. AddSize takes twips and turns them into whole points. It keeps the list
 * ascending and drops duplicates. SelectSize looks for an exact size and GetSelectedSize reports
 * it, or -1 when nothing matches.
 */
#include "app/documents/font_size_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cstring.h"
#include "tests/support/headless/parent_window_test.h"

namespace {
namespace font_size_box_test {
namespace {

using test_support::std_string;

constexpr UINT kSizeBoxId = 1009;

class FontSizeBoxTest : public ParentWindowTest<> {
protected:
    void SetUp() override
    {
        ParentWindowTest::SetUp();
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(10, 10, 80, 200), &parent,
                               kSizeBoxId));
    }

    /// "text=data" per item.
    std::vector<std::string> items() const
    {
        std::vector<std::string> result;
        for (int i = 0; i < box.GetCount(); ++i) {
            CString strText;
            box.GetLBText(i, strText);
            result.push_back(std_string(strText) + "=" + std::to_string(box.GetItemData(i)));
        }
        return result;
    }

    CFontSizeBox box;
};

} // namespace

// Twips divided by 20 and truncated: 200 gives 10, 320 gives 16, 240 gives 12, 160 gives 8 and
// 1440 gives 72. The repeated 200 and the 250 (12.5 points, which becomes 12) add nothing, so five
// items remain.
TEST_F(FontSizeBoxTest, AddsEachSizeOnceInAscendingOrder)
{
    for (int nTwips : {200, 320, 240, 200, 160, 1440, 250})
        box.AddSize(nTwips);
    // 250 twips is 12 points, already listed.
    EXPECT_EQ(items(), (std::vector<std::string>{"8=8", "10=10", "12=12", "16=16", "72=72"}));
}

TEST_F(FontSizeBoxTest, SelectsOnlyAnExactSize)
{
    box.SelectSize(12);
    EXPECT_EQ(box.GetSelectedSize(), -1) << "an empty box selects nothing";

    box.FillStandardSizes();
    ASSERT_EQ(box.GetCount(), 16);
    struct Case {
        long points;
        int selected;
    };
    // Only listed sizes select: 13, 1 and 120 are not among the 16 standard sizes and leave the
    // selection at -1.
    const Case cases[] = {{12, 12}, {13, -1}, {72, 72}, {1, -1}, {8, 8}, {120, -1}};
    for (const Case& c : cases) {
        box.SelectSize(c.points);
        EXPECT_EQ(box.GetSelectedSize(), c.selected) << c.points;
    }
}

} // namespace font_size_box_test
} // namespace
