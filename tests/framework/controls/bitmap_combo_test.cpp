/*
 * Checks an owner-drawn combo box in two ways: letter keys move the selection to the next item
 * whose text starts with that letter and tell the parent, and DrawItem paints markup prefixes
 * (gray, tab, bold, line) and an image picked by item data. Every test builds a real ComboBox
 * child of the fixture's spy parent through Create, which subclasses it into the CBitmapCombo. The
 * key tests send messages, then read the selection and the WM_COMMANDs the parent recorded. The
 * drawing tests call DrawItem through Draw and measure the canvas with Count and FirstInkColumn.
 */
#include "framework/controls/bitmap_combo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/theme_tables.h"
#include "tests/framework/controls/control_spy_parent.h"

namespace {
namespace bitmap_combo_test {
namespace {

constexpr UINT kComboId = 1017;
constexpr int kWidth = 200;
constexpr int kHeight = 20;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGray = RGB(0x6E, 0x6E, 0x6E);

class BitmapComboTest : public ControlSpyTest {
protected:
    // The style has no CBS_SORT, so each item's index is its position in the vector, which the key
    // cases rely on.
    void Create(CBitmapCombo& combo, const std::vector<const char*>& items)
    {
        ASSERT_NE(CreateWindowExA(0, "ComboBox", "",
                                  WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 10,
                                  10, kWidth, 200, parent.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboId)), nullptr, nullptr),
                  nullptr);
        ASSERT_TRUE(combo.SubclassDlgItem(kComboId, &parent));
        for (const char* psz : items)
            combo.AddString(psz);
    }

    /// The item drawn whole into a white canvas.
    static std::unique_ptr<MemoryCanvas> Draw(CBitmapCombo& combo, int nItem, UINT itemState, DWORD_PTR itemData = 0)
    {
        // The canvas is exactly the item rectangle, prefilled white, so any pixel DrawItem leaves
        // alone reads as kWhite.
        auto canvas = std::make_unique<MemoryCanvas>(kWidth, kHeight, kWhite);
        DRAWITEMSTRUCT item = whole_item_request({.type = ODT_COMBOBOX,
                                                  .control_id = kComboId,
                                                  .item = static_cast<UINT>(nItem),
                                                  .state = itemState,
                                                  .window = combo.m_hWnd,
                                                  .data = itemData},
                                                 canvas->dc(), {0, 0, kWidth, kHeight});
        // DrawItem is called directly rather than through WM_DRAWITEM, so the test picks the DC,
        // the state and the item data.
        combo.DrawItem(&item);
        return canvas;
    }

    static int Count(const MemoryCanvas& canvas, COLORREF cr)
    {
        // Counts exact matches over all 200 × 20 = 4000 pixels; smoothed glyph edges in other
        // shades do not count.
        int nCount = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                nCount += GetPixel(canvas.dc(), x, y) == cr ? 1 : 0;
        }
        return nCount;
    }

    /// The leftmost column holding a pixel that is not the background.
    static int FirstInkColumn(const MemoryCanvas& canvas, COLORREF crBack)
    {
        // Columns are the outer loop, so the first hit is the leftmost; a canvas holding only the
        // background gives -1.
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) {
                if (GetPixel(canvas.dc(), x, y) != crBack)
                    return x;
            }
        }
        return -1;
    }
};

TEST_F(BitmapComboTest, LetterJumpsToTheNextMatchingItemAndTellsTheParent)
{
    struct Case {
        std::vector<const char*> items;
        int nCurrent;
        UINT nLetter;
        int nExpected;
        bool bNotified;
    };
    // The first case starts at "Bremen" (4); the search runs past the end, wraps to 0 and stops at
    // "Berlin" (1) before "Bonn". With 'Z' nothing matches, so the selection stays and no
    // notification is sent. In the markup cases the leading tags are skipped when matching, so 'B'
    // finds "<b>Berlin".
    const Case cases[] = {
        {{"Anna", "Berlin", "Bonn", "Chemnitz", "Bremen"}, 4, 'B', 1, true}, // wraps above the current
        {{"Anna", "Berlin", "Bonn"}, 1, 'B', 2, true},
        {{"Anna", "Berlin", "Bonn"}, 1, 'Z', 1, false},
        {{"Anna", "Berlin"}, -1, 'A', 0, true}, // no current item: the first item is found
        {{"<tab>Aachen", "<b>Berlin", "<n>Chur"}, 0, 'B', 1, true},
        {{"<tab>Aachen", "<b>Berlin", "<n>Chur"}, 0, 'C', 2, true},
    };
    for (const Case& test : cases) {
        // The trace label is the first item followed by the letter, for example "AnnaB".
        SCOPED_TRACE(std::string(test.items.front()) + char(test.nLetter));
        CBitmapCombo combo;
        Create(combo, test.items);
        combo.SetCurSel(test.nCurrent);
        // Cleared so that only commands caused by the key press are checked.
        parent.m_Commands.clear();
        // For letters the virtual key code equals the upper-case ASCII code, so 'B' serves as
        // wParam.
        combo.SendMessage(WM_KEYDOWN, test.nLetter, 0);
        EXPECT_EQ(combo.GetCurSel(), test.nExpected);
        if (test.bNotified) {
            ASSERT_EQ(parent.m_Commands.size(), 1u);
            // The WM_COMMAND form of the notification: low word is the control id, high word is
            // CBN_SELCHANGE, and lParam is the combo's handle.
            EXPECT_EQ(parent.m_Commands[0].wParam, MAKEWPARAM(kComboId, CBN_SELCHANGE));
            EXPECT_EQ(parent.m_Commands[0].lParam, reinterpret_cast<LPARAM>(combo.m_hWnd));
        } else {
            EXPECT_TRUE(parent.m_Commands.empty());
        }
        // Each case destroys its window so the next one can reuse kComboId.
        combo.DestroyWindow();
    }
}

TEST_F(BitmapComboTest, GrayMarkupAndSelectionColours)
{
    const COLORREF crSavedSelection = ThemeColors[THEME_COLOR_SELECTION_BACKGROUND];
    struct Case {
        COLORREF crSelection;
        UINT itemState;
        COLORREF crBack;
        COLORREF crText;
    };
    // Unselected: white background and gray text. The two selected cases show that the text colour
    // follows the selection background: white on the dark blue, dark on the light blue.
    const Case cases[] = {
        {RGB(0x00, 0x50, 0xA0), 0, kWhite, kGray},
        {RGB(0x00, 0x50, 0xA0), ODS_SELECTED, RGB(0x00, 0x50, 0xA0), kWhite},
        {RGB(0xC0, 0xE0, 0xFF), ODS_SELECTED, RGB(0xC0, 0xE0, 0xFF), RGB(0x14, 0x14, 0x14)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.itemState);
        // Theme colours are read when the combo box is made.
        ThemeColors[THEME_COLOR_SELECTION_BACKGROUND] = test.crSelection;
        CBitmapCombo combo;
        // Restoring right after construction also proves that the combo keeps its own copy of the
        // colour.
        ThemeColors[THEME_COLOR_SELECTION_BACKGROUND] = crSavedSelection;
        Create(combo, {"<gray>Grau"});
        const auto canvas = Draw(combo, 0, test.itemState);
        // Pixel (1, 1) lies inside the item away from the text, so it reads the background.
        EXPECT_EQ(GetPixel(canvas->dc(), 1, 1), test.crBack);
        // Only some text-coloured pixel is required, since glyph shapes vary with the font.
        EXPECT_GT(Count(*canvas, test.crText), 0);
        combo.DestroyWindow();
    }
}

TEST_F(BitmapComboTest, LineAndTabMarkup)
{
    CBitmapCombo combo;
    Create(combo, {"Wort", "<tab>Wort", "<TAB><b>Wort", "<line>Wort"});
    const int nPlain = FirstInkColumn(*Draw(combo, 0, 0), kWhite);
    // Plain text starts half an image in: with m_nImageSize 16 the first ink is column 8.
    EXPECT_EQ(nPlain, combo.m_nImageSize / 2);
    // "<tab>" indents by a further half image, to column 16 in the same example.
    EXPECT_EQ(FirstInkColumn(*Draw(combo, 1, 0), kWhite), nPlain + combo.m_nImageSize / 2);
    const auto bold = Draw(combo, 2, 0);
    // Tags are matched without regard to case, and "<b>" after the tab does not move the start.
    EXPECT_EQ(FirstInkColumn(*bold, kWhite), nPlain + combo.m_nImageSize / 2);
    // Bold strokes are wider, so the same word leaves more dark-text pixels.
    EXPECT_GT(Count(*bold, RGB(0x14, 0x14, 0x14)), Count(*Draw(combo, 1, 0), RGB(0x14, 0x14, 0x14)));

    // A separator across the middle from the text start, and no text.
    const auto line = Draw(combo, 3, 0);
    const COLORREF crLine = ThemeColors[THEME_COLOR_DIALOG_LINE];
    // The line runs from the text start to half an image short of the right edge: 200 - 8 - 8 =
    // 184 pixels when the image size is 16. The count equals this length, so the line is one pixel
    // high.
    const int nLength = kWidth - combo.m_nImageSize / 2 - nPlain;
    EXPECT_EQ(Count(*line, crLine), nLength);
    EXPECT_EQ(GetPixel(line->dc(), nPlain, kHeight / 2), crLine);
    // Every other pixel is still white, so no text was drawn for a line item.
    EXPECT_EQ(Count(*line, kWhite), kWidth * kHeight - nLength);
}

TEST_F(BitmapComboTest, LowByteOfItemDataChoosesTheImage)
{
    CBitmapCombo combo;
    Create(combo, {"Bild"});
    const int nSize = combo.m_nImageSize;
    constexpr int kCells = 8;
    // A strip whose cells differ in colour.
    MemoryCanvas strip(nSize * kCells, nSize);
    for (int i = 0; i < kCells; ++i)
        strip.fill(RGB(20 * i, 200, 40), {i * nSize, 0, (i + 1) * nSize, nSize});
    ASSERT_TRUE(combo.m_ImageList.Create(nSize, nSize, ILC_COLOR24, kCells, 0));
    // The strip leaves its canvas while the list copies it.
    HBITMAP hStrip = strip.bitmap();
    // A 1 × 1 placeholder is selected into the canvas DC, because a bitmap still selected into a
    // DC cannot be added to the list.
    SelectObject(strip.dc(), CreateCompatibleBitmap(strip.dc(), 1, 1));
    EXPECT_GE(combo.m_ImageList.Add(CBitmap::FromHandle(hStrip), static_cast<CBitmap*>(nullptr)), 0);
    // Puts the strip back into the canvas and deletes the placeholder it displaced.
    DeleteObject(SelectObject(strip.dc(), hStrip));

    // 0x105 has low byte 5, so the image should be cell 5 and the high byte ignored.
    const auto canvas = Draw(combo, 0, 0, 0x105);
    // The image starts half an image in and is probed a quarter further: 8 + 4 = 12 when the size
    // is 16.
    const int xImage = nSize / 4 + nSize / 2;
    EXPECT_EQ(GetPixel(canvas->dc(), xImage, kHeight / 2), RGB(100, 200, 40));
    // The text starts after the image column.
    EXPECT_GE(FirstInkColumn(*Draw(combo, 0, 0, 0xFF), kWhite), nSize * 3 / 2);
}

} // namespace

} // namespace bitmap_combo_test
} // namespace
