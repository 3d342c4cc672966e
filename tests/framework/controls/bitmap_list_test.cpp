/*
 * Checks an owner-drawn list box that shows one cell of an image strip per item, bolds a marked
 * item and fills the selection behind its text. SetUp makes a real ListBox child holding two
 * identical "Wort" items and subclasses it. Draw renders one item into a canvas prefilled with a
 * colour DrawItem never paints, so untouched pixels stay visible. LastColumnOf measures how far
 * the text or the selection fill reaches.
 */
#include "framework/controls/bitmap_list.h"

#include <gtest/gtest.h>

#include "framework/base/dpi_scaling.h"
#include "framework/controls/theme_tables.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"

namespace {
namespace bitmap_list_test {
namespace {

constexpr UINT kListId = 1501;
constexpr int kWidth = 160;

class BitmapListTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        ASSERT_NE(CreateWindowExA(0, "ListBox", "",
                                  WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 10, 10,
                                  kWidth, 120, parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                                  nullptr, nullptr),
                  nullptr);
        ASSERT_TRUE(list.SubclassDlgItem(kListId, &parent));
        // Both items have the same text, so any width difference between them comes only from the
        // bold mark.
        list.AddString("Wort");
        list.AddString("Wort");
    }

    void TearDown() override
    {
        list.DestroyWindow();
        ControlSpyTest::TearDown();
    }

    std::unique_ptr<MemoryCanvas> Draw(int nItem, UINT itemState, DWORD_PTR itemData = 0)
    {
        // Read at each call because SetImageStrip sets the item height.
        const int nHeight = list.m_nItemHeight;
        auto canvas = std::make_unique<MemoryCanvas>(kWidth, nHeight, RGB(0x11, 0x22, 0x33));
        DRAWITEMSTRUCT item = whole_item_request({.type = ODT_LISTBOX,
                                                  .control_id = kListId,
                                                  .item = static_cast<UINT>(nItem),
                                                  .state = itemState,
                                                  .window = list.m_hWnd,
                                                  .data = itemData},
                                                 canvas->dc(), {0, 0, kWidth, nHeight});
        list.DrawItem(&item);
        return canvas;
    }

    /// The rightmost column showing the colour, -1 for none.
    static int LastColumnOf(const MemoryCanvas& canvas, COLORREF cr, int nHeight)
    {
        // Scans from the right edge, so the first hit is the rightmost column showing the colour.
        for (int x = kWidth - 1; x >= 0; --x) {
            for (int y = 0; y < nHeight; ++y) {
                if (GetPixel(canvas.dc(), x, y) == cr)
                    return x;
            }
        }
        return -1;
    }

    CBitmapList list;
};

TEST_F(BitmapListTest, ImageCellTextAndMarkedItem)
{
    // The test strip holds 89 cells, and loading it sets the item height to ScaleForDpi(20).
    list.SetImageStrip(IDB_TEST_STRIP_89_CELLS);
    ASSERT_EQ(list.m_ImageList.GetImageCount(), 89);
    EXPECT_EQ(list.GetItemHeight(0), ScaleForDpi(20));
    const int nHeight = list.m_nItemHeight;
    const COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);

    // Item data 3 picks the cell that is drawn.
    const auto plain = Draw(0, 0, 3);
    // The image cell is the window colour with the strip's blue square in it; the background
    // shows only behind the text, and the end of the item keeps what was there.
    EXPECT_EQ(GetPixel(plain->dc(), 0, 0), ::GetSysColor(COLOR_WINDOW));
    // At ScaleForDpi(8) and mid-height the probe falls inside the image.
    EXPECT_NE(GetPixel(plain->dc(), ScaleForDpi(8), nHeight / 2), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetPixel(plain->dc(), kWidth - 1, nHeight / 2), RGB(0x11, 0x22, 0x33));
    const int nPlainEnd = LastColumnOf(*plain, crText, nHeight);
    // The text lies past the image cell, which ends at ScaleForDpi(20).
    EXPECT_GE(nPlainEnd, ScaleForDpi(20));

    // The marked item is bold with a "*": its text ends further right.
    list.m_nBoldItem = 1;
    EXPECT_GT(LastColumnOf(*Draw(1, 0), crText, nHeight), nPlainEnd);

    const auto selected = Draw(0, ODS_SELECTED);
    // The selection colour reaches past the image cell, while the cell itself keeps the window
    // colour.
    EXPECT_GT(LastColumnOf(*selected, ThemeColors[THEME_COLOR_SELECTION_BACKGROUND], nHeight), ScaleForDpi(20));
    EXPECT_EQ(GetPixel(selected->dc(), 0, 0), ::GetSysColor(COLOR_WINDOW));
}

TEST_F(BitmapListTest, MissingStripLeavesTheItemsWithoutImages)
{
    // A strip resource that cannot be loaded leaves the image list without a handle. Drawing then
    // paints only the window colour where the image would be.
    list.SetImageStrip(IDB_TEST_MISSING);
    EXPECT_EQ(list.m_ImageList.GetSafeHandle(), nullptr);
    const auto canvas = Draw(0, 0, 3);
    EXPECT_EQ(GetPixel(canvas->dc(), ScaleForDpi(8), list.m_nItemHeight / 2), ::GetSysColor(COLOR_WINDOW));
}

} // namespace

} // namespace bitmap_list_test
} // namespace
