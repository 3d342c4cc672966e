/*
 * Tests CMetroMenu, an owner-drawn popup menu. The tests cover font size settings, converting a
 * menu tree with MakeOwnerDraw, separators, measuring, drawing, icons, colour swatches and command
 * updates. The fixture sets known theme colours, creates the popup and puts the colours back
 * afterwards. DrawnItem paints one item through DrawItem into a magenta-filled bitmap, so single
 * pixels can be read back and compared with those colours. Item data holds the image index in the
 * high word and a kind in bits 8-15, as DataOf builds it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "framework/base/color_arithmetic.h"
#include "framework/base/ui_language.h"
#include "framework/base/x_font.h"
#include "framework/controls/command_image_map.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/unscale_for_dpi.h"
#include "framework/controls/metro_menu.h"
#include "tests/platform/win32/gdi/draw_item.h"

namespace {
namespace metro_menu_test {
namespace {

// Fixed colours are written into the theme table in SetUp, so drawn pixels can be compared
// exactly.
constexpr COLORREF kBackground = RGB(250, 250, 250);
constexpr COLORREF kHighlightFrame = RGB(8, 36, 107);
constexpr COLORREF kHighlightFill = RGB(181, 190, 214);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kSeparatorLine = RGB(128, 0, 0);

/// An item drawn into a bitmap of its own size.
class DrawnItem {
public:
    // Draws an item into a bitmap of its own, first filled with magenta, so that pixels the menu
    // never paints are easy to tell apart. For an ODT_MENU item, the window field carries the menu
    // handle.
    DrawnItem(CMetroMenu& menu, UINT id, ULONG_PTR data, UINT state, int width = 240, int height = 30)
        : m_width(width), m_height(height)
    {
        HDC screen = ::GetDC(nullptr);
        m_dc = ::CreateCompatibleDC(screen);
        m_bitmap = ::CreateCompatibleBitmap(screen, width, height);
        ::ReleaseDC(nullptr, screen);
        m_old = ::SelectObject(m_dc, m_bitmap);
        const RECT all {0, 0, width, height};
        HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255));
        ::FillRect(m_dc, &all, magenta);
        ::DeleteObject(magenta);
        DRAWITEMSTRUCT draw = whole_item_request({.type = ODT_MENU,
                                                  .item = id,
                                                  .state = state,
                                                  .window = reinterpret_cast<HWND>(menu.GetSafeHmenu()),
                                                  .data = data},
                                                 m_dc, all);
        menu.DrawItem(&draw);
    }
    // The old object is selected back first, because a bitmap still selected into a DC cannot be
    // deleted.
    ~DrawnItem()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }

    // Reads the pixel straight from the memory DC.
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }
    /// How many pixels of a column range hold exactly the colour.
    int Count(COLORREF colour, int left, int right) const
    {
        // Counts pixels over all rows in columns [left, right).
        int count = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = left; x < right; ++x)
                count += At(x, y) == colour;
        return count;
    }
    int Width() const { return m_width; }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

/// A menu with known theme colours, restored afterwards.
class MetroMenuTest : public ::testing::Test {
protected:
    // The whole global theme table is copied before it is overwritten, so TearDown can restore it
    // for later tests.
    void SetUp() override
    {
        std::copy(std::begin(ThemeColors), std::end(ThemeColors), m_savedColors.begin());
        ThemeColors[THEME_COLOR_FRAME_LINE] = kSeparatorLine;
        ThemeColors[THEME_COLOR_MENU_BACKGROUND] = kBackground;
        ThemeColors[THEME_COLOR_MENU_TEXT] = kText;
        ThemeColors[THEME_COLOR_MENU_SELECTION_FRAME] = kHighlightFrame;
        ThemeColors[THEME_COLOR_MENU_SELECTION_FILL] = kHighlightFill;
        // ASSERT in SetUp ends the test at once if no popup can be created.
        ASSERT_TRUE(menu.CreatePopupMenu());
    }
    void TearDown() override { std::copy(m_savedColors.begin(), m_savedColors.end(), std::begin(ThemeColors)); }

    /// Appends a string item and makes it owner-drawn with an image and kind.
    void AddItem(UINT id, const char* text, int image, UINT flags = 0)
    {
        // The item is appended as plain text, then switched to owner-draw by its command id
        // (FALSE) with kind 0 in its data.
        menu.AppendMenu(MF_STRING | flags, id, text);
        MENUITEMINFO info {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        info.fType = MFT_OWNERDRAW;
        info.dwItemData = DataOf(image, 0);
        menu.SetMenuItemInfo(id, &info, FALSE);
    }
    // The image is masked to 16 bits: DataOf(-1, 0) is 0xFFFF0000 and DataOf(4, 0) is 0x00040000.
    // The separator data 0xFFFF0100 has no image and kind 1.
    static ULONG_PTR DataOf(int image, DWORD kind) { return (static_cast<DWORD>(image & 0xFFFF) << 16) | (kind << 8); }

    /// A list of `count` cells of the menu's cell size, image i filled with Swatch(i).
    static void FillList(CImageList& list, int cell, int count)
    {
        list.DeleteImageList();
        list.Create(cell, cell, ILC_COLOR24 | ILC_MASK, 0, 4);
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP strip = ::CreateCompatibleBitmap(screen, cell * count, cell);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, strip);
        for (int i = 0; i < count; ++i) {
            const RECT cellRect {i * cell, 0, (i + 1) * cell, cell};
            HBRUSH brush = ::CreateSolidBrush(Swatch(i));
            ::FillRect(dc, &cellRect, brush);
            ::DeleteObject(brush);
        }
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        // CBitmap takes over the strip handle and releases it when it goes out of scope.
        CBitmap bitmap;
        bitmap.Attach(strip);
        list.Add(&bitmap, RGB(128, 0, 128));
    }
    // Each index gives a different colour: index 4 is (38, 180, 60) and index 27 is (199, 65, 60).
    static COLORREF Swatch(int i) { return RGB(10 + 7 * i, 200 - 5 * i, 60); }

    CMetroMenu menu;

private:
    std::array<COLORREF, 80> m_savedColors {};
};

TEST_F(MetroMenuTest, FontSizesSetTenthsAndTheIconCell)
{
    struct Case {
        int size;
        int tenths;
        int cell;
    };
    // 9 and 10 are read as points and stored as tenths, while 95 and 100 are already tenths. A
    // non-positive size falls back to 90. The cell is 18 for 90, 20 for 100 and 16 otherwise.
    const Case cases[] = {{9, 90, 18}, {10, 100, 20}, {12, 120, 16}, {95, 95, 16}, {100, 100, 20}, {-1, 90, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        menu.SetFontSize(c.size);
        EXPECT_EQ(menu.m_nFontSize, c.tenths);
        EXPECT_EQ(menu.m_nIconWidth, c.cell);
        EXPECT_EQ(menu.m_nIconHeight, c.cell);
    }
    CMetroMenu fresh;
    EXPECT_EQ(fresh.m_nImageStrip, 0xFFF0u);
    EXPECT_EQ(fresh.m_nFontSize, 100);
    EXPECT_EQ(fresh.m_nIconWidth, 20);
    EXPECT_FALSE(fresh.m_bColorMode);
}

TEST_F(MetroMenuTest, MakeOwnerDrawMarksEveryItemAndTranslatesItsText)
{
    // Command 100 is mapped to image 12 before the conversion, and the mapping is removed
    // afterwards.
    SetCommandImage(100, 12);
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 100, "&Neu");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Datei");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 101, "Ende");
    UiTextTable& table = GetLanguageTable();
    // Column 0 holds the source text and column 2 its translation. With language 2 current,
    // "&Datei" becomes "&File", and texts missing from the table are kept.
    for (int i = 0; i < UiTextTable::nLanguages; ++i)
        table.m_astrColumns[i].Add(i == 0 ? "&Datei" : i == 2 ? "&File" : "");
    table.m_bLoaded = TRUE;
    SetCurrentLanguage(2);

    CMetroMenu::MakeOwnerDraw(&menu, TRUE);

    // The language and table are reset right after the call, so the expectations below and later
    // tests see the default state.
    SetCurrentLanguage(0);
    table.m_bLoaded = FALSE;
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();
    SetCommandImage(100, -1);

    struct Expected {
        HMENU menu;
        UINT position;
        ULONG_PTR data;
        const char* text;
    };
    // The top-level items carry 1 in the low byte, while the submenu item carries 0. The kind is 2
    // for the popup, 1 for the separator and 0 for a command. Only the submenu's command has an
    // image (12).
    const Expected expected[] = {
        {menu, 0, 0xFFFF0201, "&File"},
        {menu, 1, 0xFFFF0101, ""},
        {menu, 2, 0xFFFF0001, "Ende"},
        {sub, 0, 0x000C0000, "&Neu"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text);
        // The text buffer must be supplied with its size in cch for MIIM_STRING to return the
        // text.
        char text[32] = {};
        MENUITEMINFO info {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING | MIIM_ID | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ASSERT_TRUE(::GetMenuItemInfoA(e.menu, e.position, TRUE, &info));
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
        EXPECT_EQ(info.dwItemData, e.data);
        EXPECT_STREQ(text, e.text);
    }
    // The conversion keeps the menu's structure: the submenu handle, the command id and the
    // separator are all unchanged.
    EXPECT_EQ(::GetSubMenu(menu, 0), sub);
    EXPECT_EQ(::GetMenuItemID(menu, 2), 101u);
    EXPECT_TRUE(::GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST_F(MetroMenuTest, SeparatorsTextsAndCommandStatesOfItems)
{
    AddItem(7, "&Sieben\tF7", 3);
    ASSERT_TRUE(menu.AppendSeparator());
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    // AppendSeparator makes the separator owner-drawn too, with data marking it as kind 1 and no
    // image.
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION), MF_SEPARATOR | MF_OWNERDRAW);
    MENUITEMINFO info {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    menu.GetMenuItemInfo(1, &info, TRUE);
    EXPECT_EQ(info.dwItemData, 0xFFFF0100u);
    // GetItemText looks the item up by command id, and an id the menu lacks gives an empty string.
    EXPECT_EQ(menu.GetItemText(7), "&Sieben\tF7");
    EXPECT_EQ(menu.GetItemText(8), "");

    CMetroMenu empty;
    // A CMetroMenu without a created menu handle cannot append.
    EXPECT_FALSE(empty.AppendSeparator());
}

TEST_F(MetroMenuTest, MeasureItemUsesTheMenuFontWithoutAmpersands)
{
    AddItem(1, "&Neu\tStrg+N", -1);
    AddItem(2, "Neu\tStrg+N", -1);
    menu.AppendSeparator();

    // The menu's font as the framework makes it, measured here on its own.
    HDC screen = ::GetDC(nullptr);
    CDC* dc = CDC::FromHandle(screen);
    CXFont font;
    ASSERT_TRUE(font.CreateUiFont(100, GetDialogFontName(), dc));
    CFont* old = dc->SelectObject(&font);
    TEXTMETRIC tm {};
    dc->GetTextMetrics(&tm);
    const CSize extent = dc->GetTextExtent(CString("Neu\tStrg+N"));
    dc->SelectObject(old);
    ::ReleaseDC(nullptr, screen);
    // The cell is the font height with a floor of 20. With a height of 16, the cell is 20, an item
    // is 16 * 5 / 3 = 26 high, and a separator is 8 high.
    const int cell = std::max(20, static_cast<int>(tm.tmHeight));

    // The fields are CtlType, CtlID, itemID, itemWidth, itemHeight and itemData; itemID picks the
    // item whose text is measured.
    MEASUREITEMSTRUCT with {ODT_MENU, 0, 1, 0, 0, DataOf(-1, 0)};
    MEASUREITEMSTRUCT without {ODT_MENU, 0, 2, 0, 0, DataOf(-1, 0)};
    MEASUREITEMSTRUCT separator {ODT_MENU, 0, 0, 0, 0, 0xFFFF0100};
    menu.m_nIconWidth = 5; // any cell is replaced by the measured one
    menu.MeasureItem(&with);
    menu.MeasureItem(&without);
    menu.MeasureItem(&separator);
    EXPECT_EQ(menu.m_nIconWidth, cell);
    EXPECT_EQ(menu.m_nIconHeight, cell);
    // Equal widths show that the ampersand is left out when the text is measured.
    EXPECT_EQ(with.itemWidth, without.itemWidth);
    EXPECT_EQ(static_cast<int>(with.itemWidth), extent.cx + 3 * tm.tmAveCharWidth + cell);
    EXPECT_EQ(static_cast<int>(with.itemHeight), tm.tmHeight * 5 / 3);
    EXPECT_EQ(static_cast<int>(separator.itemWidth), 2 * tm.tmAveCharWidth);
    EXPECT_EQ(static_cast<int>(separator.itemHeight), tm.tmHeight / 2);
}

TEST_F(MetroMenuTest, DrawItemPaintsHighlightTextColoursAcceleratorAndDefault)
{
    AddItem(1, "Befehl\tStrg+B", -1);
    AddItem(2, "Grau", -1, MF_GRAYED);
    AddItem(3, "Standard", -1);
    AddItem(4, "Standard", -1);
    menu.SetDefaultItem(3, FALSE);
    // m_nImageStrip 0 means no icon column.
    menu.m_nImageStrip = 0; // no icons: the text starts at the item's edge

    {
        SCOPED_TRACE("plain");
        DrawnItem item(menu, 1, DataOf(-1, 0), 0);
        EXPECT_EQ(item.At(1, 1), kBackground);
        const int half = item.Width() / 2;
        // The name left in the text colour, the accelerator right in grey.
        EXPECT_GT(item.Count(kText, 0, half), 0);
        // Grey 0x82 appears only in the right half, so the accelerator after the tab is drawn
        // apart from the name.
        EXPECT_EQ(item.Count(RGB(0x82, 0x82, 0x82), 0, half), 0);
        EXPECT_GT(item.Count(RGB(0x82, 0x82, 0x82), half, item.Width()), 0);
    }
    {
        SCOPED_TRACE("selected");
        DrawnItem item(menu, 1, DataOf(-1, 0), ODS_SELECTED);
        // The selection frame runs along the item's edge, and the fill starts two pixels inside
        // it.
        EXPECT_EQ(item.At(0, 0), kHighlightFrame);
        EXPECT_EQ(item.At(item.Width() - 1, 15), kHighlightFrame);
        EXPECT_EQ(item.At(2, 2), kHighlightFill);
        // A light highlight gives dark text.
        EXPECT_GT(item.Count(RGB(0x14, 0x14, 0x14), 0, item.Width() / 2), 0);
    }
    for (UINT state : {0u, UINT(ODS_SELECTED)}) {
        SCOPED_TRACE(state ? "grey, selected" : "grey");
        DrawnItem item(menu, 2, DataOf(-1, 0), state);
        // A greyed item uses 0xA0, or 0xD2 when selected, and never the normal text colour.
        EXPECT_GT(item.Count(state ? RGB(0xD2, 0xD2, 0xD2) : RGB(0xA0, 0xA0, 0xA0), 0, item.Width()), 0);
        EXPECT_EQ(item.Count(kText, 0, item.Width()), 0);
    }
    {
        SCOPED_TRACE("default");
        DrawnItem item(menu, 3, DataOf(-1, 0), 0);
        // The default item gets a background of F0F0F0 and a bold font. Item 4 has the same text,
        // so the two can be compared.
        EXPECT_EQ(item.At(1, 1), RGB(0xF0, 0xF0, 0xF0));
        // The same text in the bold font covers more pixels.
        DrawnItem plain(menu, 4, DataOf(-1, 0), 0);
        EXPECT_EQ(plain.At(1, 1), kBackground);
        EXPECT_GT(item.Count(kText, 0, item.Width()), plain.Count(kText, 0, plain.Width()));
    }
    {
        SCOPED_TRACE("separator");
        menu.AppendSeparator();
        // The separator is drawn 8 pixels high, with the line on the middle row (y 4) and
        // background above it.
        DrawnItem item(menu, 0, 0xFFFF0100, 0, 240, 8);
        EXPECT_EQ(item.At(120, 4), kSeparatorLine);
        EXPECT_EQ(item.At(120, 1), kBackground);
    }
}

TEST_F(MetroMenuTest, IconsComeFromTheListsAndACheckShowsImage27)
{
    AddItem(1, "Bild", 4);
    AddItem(2, "Haken", 4, MF_CHECKED);
    const int cell = menu.m_nIconWidth;
    // Both the normal and the hot list get 28 images, so index 27 exists for the check mark.
    FillList(menu.m_ImageList, cell, 28);
    FillList(menu.m_ImageListHot, cell, 28);
    struct Case {
        UINT id;
        UINT state;
        int image;
    };
    // A selected item still shows image 4, and a checked item shows image 27 in place of its own
    // image.
    const Case cases[] = {{1, 0, 4}, {1, ODS_SELECTED, 4}, {2, 0, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DrawnItem item(menu, c.id, DataOf(4, 0), c.state);
        // The icon sits in the middle of the icon column, which is the cell plus a margin.
        EXPECT_EQ(item.At(cell / 2 + 2, 15), Swatch(c.image));
    }
    // No image and an image outside the list draw nothing.
    for (int image : {-1, 40}) {
        // Index 40 is past the 28 images and -1 means no image. Both leave the icon cell in the
        // background colour.
        DrawnItem item(menu, 1, DataOf(image, 0), 0);
        EXPECT_EQ(item.At(cell / 2 + 2, 15), kBackground);
    }
}

TEST_F(MetroMenuTest, ColourModeDrawsSwatchesAndSkipsABadIndex)
{
    // In colour mode, the item's image index selects an entry in m_Colors and no icon list is
    // used.
    menu.m_nImageStrip = 0;
    menu.m_bColorMode = TRUE;
    menu.m_Colors.Add(RGB(200, 20, 20));
    menu.m_Colors.Add(RGB(20, 20, 200));
    AddItem(1, "Blau", 1);
    const int middle = menu.m_nIconWidth / 2 + 2;
    {
        DrawnItem item(menu, 1, DataOf(1, 0), 0);
        EXPECT_EQ(item.At(middle, 15), RGB(20, 20, 200));
        // Framed in the shaded colour, two pixels inside the cell.
        const int top = (30 - menu.m_nIconHeight) / 2 + 2;
        // The item is 30 high, so the cell starts at (30 - height) / 2. The frame is two pixels
        // inside it, in the swatch colour shaded by 40.
        EXPECT_EQ(item.At(middle, top), ShadeColor(RGB(20, 20, 200), 40));
    }
    {
        // Index 5 is past the two colours, so no swatch is drawn.
        DrawnItem item(menu, 1, DataOf(5, 0), 0);
        EXPECT_EQ(item.At(middle, 15), kBackground);
    }
}

class UpdateTarget : public CCmdTarget {
public:
    // The update handler disables and checks command 301.
    void OnUpdateGrey(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdateTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(301, &UpdateTarget::OnUpdateGrey)
END_MESSAGE_MAP()

TEST_F(MetroMenuTest, UpdateCommandUIAsksTheTargetForSubMenuZero)
{
    // UpdateCommandUI walks the items of submenu 0 and asks the target to update each command.
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 301, "Mit Handler");
    ::AppendMenuA(sub, MF_STRING, 302, "Ohne Handler");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Alles");
    UpdateTarget target;
    // Without a target nothing changes, so command 301 stays enabled and unchecked.
    menu.UpdateCommandUI(nullptr); // nothing without a target
    EXPECT_EQ(::GetMenuState(sub, 301, MF_BYCOMMAND), 0u);
    menu.UpdateCommandUI(&target);
    EXPECT_EQ(::GetMenuState(sub, 301, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), MF_GRAYED | MF_CHECKED);
    // Command 302 has no handler and keeps its state; it is not greyed.
    EXPECT_EQ(::GetMenuState(sub, 302, MF_BYCOMMAND), 0u);
}

} // namespace

} // namespace metro_menu_test
} // namespace
