/*
 * Checks the program's bitmap and cursor resources from the scrivlo module: their sizes, cell
 * counts and pixels. read_pixels turns a bitmap into Pixels, a top-down grid of COLORREFs.
 * Pixels::cell cuts square cells out of a strip, and join places strips side by side, which the
 * IconSetTest fixture uses to rebuild the full light and dark icon sets from theme resource ids.
 * Cells are compared pixel for pixel, by their drawn masks against the key colour, or by how far
 * their drawn areas overlap. write_contact_sheet draws a strip with an index under each cell,
 * probes one pixel on screen and saves a PNG artefact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace artwork_test {
namespace {

/// The program's artwork: resources/scrivlo.rc, beside the tests' own bitmaps.
HINSTANCE artwork() { return GetModuleHandle("scrivlo"); }

/// A bitmap's pixels as COLORREFs, rows top-down.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> colors;

    // Row-major index y*width+x, widened to size_t before multiplying. Nothing is bounds-checked,
    // so x and y must lie inside the bitmap.
    COLORREF at(int x, int y) const { return colors[static_cast<size_t>(y) * width + x]; }
    /// Cell `cell` of a strip of square cells, row by row.
    std::vector<COLORREF> cell(int cell) const
    {
        // Cells are squares whose side is the strip's height, so cell n covers columns n*height up
        // to (n+1)*height-1. In a 32-high strip, cell 2 covers columns 64 to 95. Pixels come out
        // row by row within the cell.
        std::vector<COLORREF> out;
        for (int y = 0; y < height; ++y)
            for (int x = cell * height; x < (cell + 1) * height; ++x)
                out.push_back(at(x, y));
        return out;
    }
};

Pixels read_pixels(HBITMAP bitmap)
{
    BITMAP info {};
    // A null handle or a failed GetObject gives an empty Pixels of size zero, which the tests
    // catch by its size or its empty colours.
    if (bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0)
        return {};
    Pixels pixels {info.bmWidth, info.bmHeight, {}};
    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks GetDIBits for a top-down layout, so row 0 is the top row, as Pixels
    // expects.
    format.bmiHeader.biHeight = -info.bmHeight;
    format.bmiHeader.biPlanes = 1;
    // 32 bits per pixel with BI_RGB give one RGBQUAD per pixel and no row padding, which matches
    // the vector's size.
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> bits(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, info.bmHeight, bits.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // If fewer rows were copied than the bitmap has, an empty result is returned instead of
    // half-filled pixels.
    if (rows != info.bmHeight)
        return {};
    for (const RGBQUAD& quad : bits)
        pixels.colors.push_back(RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue));
    return pixels;
}

Pixels load_pixels(UINT id)
{
    // MAKEINTRESOURCE takes a 16-bit id, hence the WORD cast.
    HBITMAP bitmap = LoadBitmap(artwork(), MAKEINTRESOURCE(WORD(id)));
    Pixels pixels = read_pixels(bitmap);
    DeleteObject(bitmap);
    return pixels;
}

/// Strips joined left to right, as the composite loaders join them.
Pixels join(const std::vector<UINT>& ids)
{
    // The joined width is the sum of the parts' widths, and the height is the first part's. A
    // shorter later part leaves zero pixels, which are black, below it. A taller one is cut off.
    std::vector<Pixels> parts;
    Pixels joined;
    for (UINT id : ids) {
        parts.push_back(load_pixels(id));
        joined.width += parts.back().width;
        joined.height = parts.front().height;
    }
    joined.colors.resize(static_cast<size_t>(joined.width) * joined.height);
    int left = 0;
    for (const Pixels& part : parts) {
        // Each part is copied at column offset left, over no more rows than the shorter of the two
        // heights.
        for (int y = 0; y < std::min(part.height, joined.height); ++y)
            for (int x = 0; x < part.width; ++x)
                joined.colors[static_cast<size_t>(y) * joined.width + left + x] = part.at(x, y);
        left += part.width;
    }
    return joined;
}

TEST(ArtworkTest, EveryStripLoadsWithItsSizeAndCellCount)
{
    struct Case {
        const char* name;
        UINT id;
        int width;
        int height;
        int cellWidth;
        int cells;
    };
    // cellWidth can differ from the height. The 120 by 25 logo is one cell, and the button arrows
    // are two cells 16 wide and 8 high in 32 columns.
    const Case cases[] = {
        {"icon set, light", IDB_ICONS_LIGHT_1, 2048, 32, 32, 64},
        {"icon set, light 2", IDB_ICONS_LIGHT_2, 2048, 32, 32, 64},
        {"icon set, light 3", IDB_ICONS_LIGHT_3, 256, 32, 32, 8},
        {"icon set, dark", IDB_ICONS_DARK_1, 2048, 32, 32, 64},
        {"icon set, dark 2", IDB_ICONS_DARK_2, 2048, 32, 32, 64},
        {"icon set, dark 3", IDB_ICONS_DARK_3, 256, 32, 32, 8},
        {"own icon sets, light", IDB_METRO_ICONS_LIGHT_1, 2048, 32, 32, 64},
        {"own icon sets, light 2", IDB_METRO_ICONS_LIGHT_2, 2048, 32, 32, 64},
        {"own icon sets, dark", IDB_METRO_ICONS_DARK_1, 2048, 32, 32, 64},
        {"own icon sets, dark 2", IDB_METRO_ICONS_DARK_2, 2048, 32, 32, 64},
        {"small icon strip", IDB_ICON_STRIP_16, 1024, 16, 16, 64},
        {"large icon strip", IDB_ICON_STRIP_32, 2048, 32, 32, 64},
        {"option icons", IDB_OPTION_ICONS, 1568, 32, 32, 49},
        {"large icon strip, Metro look", IDB_METRO_ICON_STRIP_32, 2048, 32, 32, 64},
        {"option icons, Metro look", IDB_METRO_OPTION_ICONS, 1568, 32, 32, 49},
        {"program icon", IDB_PROGRAM_ICON, 32, 32, 32, 1},
        {"copy-address button", IDB_COPY_ADDRESS_BUTTON, 24, 24, 24, 1},
        {"group symbols of the address books", IDB_GROUP_SYMBOLS_ADDRESS_BOOK, 512, 16, 16, 32},
        {"group symbols of the other sources", IDB_GROUP_SYMBOLS, 512, 16, 16, 32},
        {"command images 16", IDB_COMMAND_IMAGES_16, 1344, 16, 16, 84},
        {"command images 24", IDB_COMMAND_IMAGES_24, 2016, 24, 24, 84},
        {"command images 18", IDB_COMMAND_IMAGES_18, 1512, 18, 18, 84},
        {"menu check marks", IDB_MENU_CHECK_MARKS, 32, 16, 16, 2},
        {"left bar logo", IDB_LEFT_BAR_LOGO, 120, 25, 120, 1},
        {"previous and next arrows", IDB_PREV_NEXT_ARROWS, 64, 32, 32, 2},
        {"markup tag icons", IDB_MARKUP_TAG_ICONS, 96, 32, 32, 3},
        {"help pane buttons", IDB_HELP_PANE_BUTTONS, 32, 16, 16, 2},
        {"button arrows", IDB_BUTTON_ARROWS, 32, 8, 16, 2},
        {"button bar arrows", IDB_BUTTON_BAR_ARROWS, 30, 10, 10, 3},
        {"editor bar", IDB_EDITOR_BAR, 176, 22, 22, 8},
        {"editor bar, disabled", IDB_EDITOR_BAR_DISABLED, 176, 22, 22, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.Attach(LoadBitmap(artwork(), MAKEINTRESOURCE(WORD(c.id)))));
        BITMAP info {};
        ASSERT_NE(bitmap.GetBitmap(&info), 0);
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        CImageList cells;
        // The image list splits the bitmap into width/cellWidth images, for example 2048/32 = 64.
        // Add returns 0, the index of the first image added.
        ASSERT_TRUE(cells.Create(c.cellWidth, c.height, ILC_COLOR24 | ILC_MASK, 0, 1));
        EXPECT_EQ(cells.Add(&bitmap, BITMAP_KEY_COLOR), 0);
        EXPECT_EQ(cells.GetImageCount(), c.cells);
    }
}

TEST(ArtworkTest, DisabledEditorBarIsTheNormalOneInGrey)
{
    const Pixels normal = load_pixels(IDB_EDITOR_BAR);
    const Pixels disabled = load_pixels(IDB_EDITOR_BAR_DISABLED);
    ASSERT_EQ(normal.width, disabled.width);
    ASSERT_EQ(normal.height, disabled.height);
    int nColoured = 0;
    for (int y = 0; y < normal.height; ++y) {
        for (int x = 0; x < normal.width; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const COLORREF cr = disabled.at(x, y);
            // Transparent pixels must line up exactly: the key colour appears in the disabled
            // strip just where it appears in the normal one.
            ASSERT_EQ(normal.at(x, y) == BITMAP_KEY_COLOR, cr == BITMAP_KEY_COLOR);
            if (cr == BITMAP_KEY_COLOR)
                continue;
            // Every drawn pixel of the disabled strip is grey, with equal red, green and blue.
            ASSERT_TRUE(GetRValue(cr) == GetGValue(cr) && GetGValue(cr) == GetBValue(cr));
            // Counts normal pixels whose red and green differ. Without any, the grey check above
            // would prove nothing.
            nColoured += GetRValue(normal.at(x, y)) != GetGValue(normal.at(x, y));
        }
    }
    EXPECT_GT(nColoured, 0) << "the normal strip has colours that the disabled one drops";
}

TEST(ArtworkTest, HandCursorPointsWithItsFingertip)
{
    // The cursor is loaded from the artwork module, not from the system's cursors.
    HCURSOR hand = LoadCursor(artwork(), MAKEINTRESOURCE(IDC_HAND_FALLBACK));
    ASSERT_NE(hand, nullptr);
    ICONINFO info {};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    // fIcon is false for a cursor, whose hotspot is where it points: (11, 1), near the top.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 11u);
    EXPECT_EQ(info.yHotspot, 1u);
    const Pixels color = read_pixels(info.hbmColor);
    EXPECT_EQ(color.width, 32);
    EXPECT_EQ(color.height, 32);
    // The tip's outline is drawn (not transparent black) and the hand's inside is white.
    ASSERT_EQ(color.colors.size(), 32u * 32u);
    EXPECT_EQ(color.at(11, 5), RGB(255, 255, 255));
    // GetIconInfo creates both bitmaps for the caller, who has to delete them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

/// The named icon set as the composite strips 0xFFF0 and 0xFFF1 join it in the style with the
/// theme's own icon sets (THEME_UI_METRO_ICON_SETS): the theme's first two strips and the shared
/// third one. The composite loaders read the program's module, which in this binary holds the
/// test bitmaps, so the strips are joined here from the artwork's module.
class IconSetTest : public ::testing::Test {
protected:
    static constexpr int kCell = 32;
    // The joined strips hold 4352/32 = 136 cells. Only the first 135 are checked as named cells.
    static constexpr int kNamedCells = 135;

    void SetUp() override
    {
        // Theme ids pick the first two strips from the theme table. The third strip is shared, so
        // its fixed id is used.
        light = join({GetThemeResourceId(THEME_RES_ICONS_LIGHT_1), GetThemeResourceId(THEME_RES_ICONS_LIGHT_2),
                      IDB_ICONS_LIGHT_3});
        dark = join({GetThemeResourceId(THEME_RES_ICONS_DARK_1), GetThemeResourceId(THEME_RES_ICONS_DARK_2),
                     IDB_ICONS_DARK_3});
    }

    // Light cells are drawn on the key colour, so any other pixel counts as drawn.
    static bool drawn_light(COLORREF c) { return c != BITMAP_KEY_COLOR; }
    /// White symbols on black: a pixel counts as lit from a faint grey on.
    static bool lit_dark(COLORREF c) { return GetRValue(c) > 0x20; }

    Pixels light;
    Pixels dark;
};

TEST_F(IconSetTest, EveryNamedCellIsDrawnLightAndDarkInTheSamePlace)
{
    // 2048 + 2048 + 256 = 4352 columns, because join adds up the widths. The 32 rows come from the
    // first strip.
    ASSERT_EQ(light.width, 4352);
    ASSERT_EQ(light.height, kCell);
    ASSERT_EQ(dark.width, 4352);
    ASSERT_EQ(dark.height, kCell);
    for (int cell = 0; cell < kNamedCells; ++cell) {
        SCOPED_TRACE(cell);
        const std::vector<COLORREF> on_key = light.cell(cell);
        const std::vector<COLORREF> template_ = dark.cell(cell);
        // The loaders tell a keyed image from a template by the top-left pixel.
        EXPECT_EQ(on_key.front(), BITMAP_KEY_COLOR);
        EXPECT_EQ(template_.front(), RGB(0, 0, 0));
        int drawn = 0;
        int lit = 0;
        int both = 0;
        for (size_t i = 0; i < on_key.size(); ++i) {
            drawn += drawn_light(on_key[i]);
            lit += lit_dark(template_[i]);
            both += drawn_light(on_key[i]) && lit_dark(template_[i]);
        }
        // Both cells need at least 40 drawn pixels, so an empty cell cannot pass the overlap test
        // by accident.
        EXPECT_GE(drawn, 40);
        EXPECT_GE(lit, 40);
        // Intersection over union: a shifted or swapped cell overlaps its partner far less.
        EXPECT_GE(2 * both, drawn + lit - both);
    }
}

TEST_F(IconSetTest, OnlyTheRepeatedNameSharesADrawing)
{
    // Cells 46 and 73 are the only pair allowed to be pixel-identical. Each of the other 9045
    // pairs among the 135 cells must differ.
    constexpr int kFolderDocument = 46;
    constexpr int kFolderDocumentAgain = 73;
    std::vector<std::vector<COLORREF>> cells;
    for (int cell = 0; cell < kNamedCells; ++cell)
        cells.push_back(light.cell(cell));
    EXPECT_EQ(cells[kFolderDocument], cells[kFolderDocumentAgain]);
    for (int a = 0; a < kNamedCells; ++a) {
        for (int b = a + 1; b < kNamedCells; ++b) {
            if (a == kFolderDocument && b == kFolderDocumentAgain)
                continue;
            EXPECT_NE(cells[a], cells[b]) << "cells " << a << " and " << b;
        }
    }
}

TEST_F(IconSetTest, OtherStripsShowTheSameDrawings)
{
    struct Same {
        UINT id;
        UINT original;
    };
    // Each strip on the left must load to exactly the pixels of the strip on the right.
    const Same strips[] = {
        {IDB_METRO_ICONS_LIGHT_1, IDB_ICONS_LIGHT_1}, {IDB_METRO_ICONS_LIGHT_2, IDB_ICONS_LIGHT_2},
        {IDB_METRO_ICONS_DARK_1, IDB_ICONS_DARK_1},   {IDB_METRO_ICONS_DARK_2, IDB_ICONS_DARK_2},
        {IDB_ICON_STRIP_32, IDB_ICONS_LIGHT_1},
    };
    for (const Same& same : strips) {
        SCOPED_TRACE(same.id);
        const Pixels strip = load_pixels(same.id);
        // Two failed loads would both be empty and compare equal, so the first must not be empty.
        ASSERT_FALSE(strip.colors.empty());
        EXPECT_EQ(strip.colors, load_pixels(same.original).colors);
    }

    // The markup text control's tag icons are the dark drawings of "view", "Gear" and "Tablet".
    const int named[] = {13, 19, 21};
    const Pixels tags = load_pixels(IDB_MARKUP_TAG_ICONS);
    ASSERT_EQ(tags.width, 3 * kCell);
    // Tag icon n must equal dark cell 13, 19 or 21, in that order.
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_EQ(tags.cell(cell), dark.cell(named[cell])) << "tag icon " << cell;
}

/// Where a strip is drawn: true for every pixel that is not the key colour.
std::vector<bool> drawn_mask(const std::vector<COLORREF>& cell)
{
    std::vector<bool> mask;
    for (COLORREF c : cell)
        mask.push_back(c != BITMAP_KEY_COLOR);
    return mask;
}

TEST(ArtworkTest, MetroStripsRedrawTheClassicCellsSaveThePeopleAndSymbols)
{
    // The Metro look recolours the classic drawings in place: each cell is drawn exactly where
    // its classic cell is. The large strip's person pictures (0 man, 1 woman, 6 persons, 7
    // family), rubric symbol 2, "no contact" 50 and "new document" 57 are drawings of their own.
    const std::vector<int> own = {0, 1, 2, 6, 7, 50, 57};
    struct Pair {
        UINT metro;
        UINT classic;
    };
    for (const Pair& pair : {Pair{IDB_METRO_ICON_STRIP_32, IDB_ICON_STRIP_32},
                             Pair{IDB_METRO_OPTION_ICONS, IDB_OPTION_ICONS}}) {
        SCOPED_TRACE(pair.metro);
        const Pixels metro = load_pixels(pair.metro);
        const Pixels classic = load_pixels(pair.classic);
        ASSERT_EQ(metro.width, classic.width);
        // The cell count is width over height: 2048/32 = 64 for the large strip and 1568/32 = 49
        // for the option icons.
        for (int cell = 0; cell < metro.width / metro.height; ++cell) {
            // Only the large Metro strip has cells of its own. Every option icon must keep its
            // classic mask.
            const bool bOwn = pair.metro == IDB_METRO_ICON_STRIP_32
                              && std::find(own.begin(), own.end(), cell) != own.end();
            // Masks must be equal for cells that are not in own, and different for those that are.
            EXPECT_EQ(drawn_mask(metro.cell(cell)) == drawn_mask(classic.cell(cell)), !bOwn) << "cell " << cell;
            // Every cell must change at least one pixel, so no cell keeps its classic colours.
            EXPECT_NE(metro.cell(cell), classic.cell(cell)) << "cell " << cell << " keeps its colours";
        }
    }
    const Pixels metro = load_pixels(IDB_METRO_ICON_STRIP_32);
    // The cells in own must also differ from each other.
    for (size_t a = 0; a < own.size(); ++a)
        for (size_t b = a + 1; b < own.size(); ++b)
            EXPECT_NE(metro.cell(own[a]), metro.cell(own[b])) << own[a] << " and " << own[b];
}

/// Draws the cells of a strip in rows with their index under each, for a reviewer's eyes, and
/// keeps it as an artefact.
void write_contact_sheet(const Pixels& strip, COLORREF paper, COLORREF ink, bool keyed, const char* name)
{
    constexpr int kColumns = 17;
    constexpr int kTileWidth = 44;
    constexpr int kTileHeight = 50;
    // Tiles are 44 by 50 in 17 columns, and the row count rounds up. 136 cells give 152/17 = 8
    // rows, a sheet of 748 by 400.
    const int cells = strip.width / strip.height;
    const int width = kColumns * kTileWidth;
    const int height = (cells + kColumns - 1) / kColumns * kTileHeight;

    HDC screen = GetDC(nullptr);
    HDC sheet_dc = CreateCompatibleDC(screen);
    HDC cell_dc = CreateCompatibleDC(screen);
    HBITMAP sheet = CreateCompatibleBitmap(screen, width, height);
    // The whole strip is painted into a screen-compatible bitmap pixel by pixel, so the blits
    // below can copy cells out of it.
    HBITMAP cell_bitmap = CreateCompatibleBitmap(screen, strip.width, strip.height);
    // The screen DC is needed only to create compatible objects, so it is released before any
    // drawing.
    ReleaseDC(nullptr, screen);
    HGDIOBJ old_sheet = SelectObject(sheet_dc, sheet);
    HGDIOBJ old_cell = SelectObject(cell_dc, cell_bitmap);
    for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < strip.width; ++x)
            SetPixelV(cell_dc, x, y, strip.at(x, y));

    RECT all {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(paper);
    FillRect(sheet_dc, &all, brush);
    DeleteObject(brush);
    HGDIOBJ old_font = SelectObject(sheet_dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(sheet_dc, TRANSPARENT);
    SetTextColor(sheet_dc, ink);
    for (int cell = 0; cell < cells; ++cell) {
        const int left = cell % kColumns * kTileWidth;
        const int top = cell / kColumns * kTileHeight;
        const int size = strip.height;
        // Keyed strips go through TransparentBlt, so key-colour pixels show the paper. Templates
        // are copied unchanged.
        if (keyed)
            TransparentBlt(sheet_dc, left + 6, top + 2, size, size, cell_dc, cell * size, 0, size, size,
                           BITMAP_KEY_COLOR);
        else
            BitBlt(sheet_dc, left + 6, top + 2, size, size, cell_dc, cell * size, 0, SRCCOPY);
        // The index is centred in the band that starts 3 pixels below the cell image and ends at
        // the bottom of the tile.
        RECT label {left, top + size + 3, left + kTileWidth, top + kTileHeight};
        const std::string number = std::to_string(cell);
        DrawText(sheet_dc, number.c_str(), -1, &label, DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
    // The old objects are selected back before the DCs are deleted. The sheet bitmap is kept for
    // the window.
    SelectObject(sheet_dc, old_font);
    SelectObject(cell_dc, old_cell);
    SelectObject(sheet_dc, old_sheet);
    DeleteDC(cell_dc);
    DeleteDC(sheet_dc);
    DeleteObject(cell_bitmap);

    InitCommonControls();
    // A visible popup static control shows the sheet, so ProbePixel reads what is really on
    // screen.
    HWND shown = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE | SS_BITMAP, 0, 0, width, height, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(shown, nullptr);
    SendMessage(shown, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(sheet));
    // The sheet shows what the strip holds: cell 0's middle pixel in its tile.
    const COLORREF middle = strip.at(strip.height / 2, strip.height / 2);
    // Cell 0's image starts at (6, 2) in its tile, so its middle is probed at that offset plus
    // half the size. A keyed middle pixel must show the paper.
    EXPECT_EQ(ProbePixel(shown, 6 + strip.height / 2, 2 + strip.height / 2),
              keyed && middle == BITMAP_KEY_COLOR ? paper : middle);
    EXPECT_TRUE(RenderToPng(shown, test_support::artifact_path(name).c_str()));
    DestroyWindow(shown);
    // The sheet is deleted only after the window that showed it is destroyed.
    DeleteObject(sheet);
}

TEST_F(IconSetTest, ContactSheetsShowEveryCellWithItsIndex)
{
    // Light strips are keyed onto white paper with dark ink. Dark templates are copied onto black
    // with light ink.
    write_contact_sheet(light, RGB(255, 255, 255), RGB(0x28, 0x28, 0x28), true, "iconset-light.png");
    write_contact_sheet(dark, RGB(0, 0, 0), RGB(0xC0, 0xC0, 0xC0), false, "iconset-dark.png");
}

TEST(ArtworkTest, MetroContactSheetsShowEveryCellWithItsIndex)
{
    write_contact_sheet(load_pixels(IDB_METRO_ICON_STRIP_32), RGB(255, 255, 255), RGB(0x28, 0x28, 0x28), true,
                        "iconset-metro-large.png");
    write_contact_sheet(load_pixels(IDB_METRO_OPTION_ICONS), RGB(255, 255, 255), RGB(0x28, 0x28, 0x28), true,
                        "iconset-metro-options.png");
}

} // namespace

} // namespace artwork_test
} // namespace
