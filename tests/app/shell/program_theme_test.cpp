#include "app/shell/program_theme.h"

#include <gtest/gtest.h>

#include "app/shell/program_command_images.h"
#include "framework/controls/list_metrics.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/default_command_images.h"
#include "resources/resource.h"
#include "tests/app/shell/theme_state_guard.h"

namespace {
namespace program_theme_test {
namespace {

struct ColorRow {
    int nIndex;
    COLORREF crExpected;
};

// The start-up order: the framework's images, the program's values and images, scheme 2, then
// the framework's swap to the scheme's images, which a Metro style with the classic printer image
// asks for.
void ApplyStartupTheme()
{
    StoreDefaultCommandImages();
    ApplyProgramTheme();
    StoreProgramCommandImages();
    ApplyColorScheme2();
    StoreSchemeCommandImages();
}

TEST(ProgramThemeTest, StartupLeavesTheTablesOfScheme2)
{
    ThemeStateGuard guard;
    ApplyStartupTheme();

    const ColorRow colors[] = {
        {THEME_COLOR_PAGE_BACKGROUND, RGB(255, 255, 255)},
        {THEME_COLOR_PAGE_TEXT, RGB(20, 20, 20)},          // dark on white
        {THEME_COLOR_FRAME_LINE, RGB(160, 160, 160)},      // the scheme's over the program's
        {THEME_COLOR_BUTTON_TEXT, RGB(20, 20, 20)},
        {THEME_COLOR_BUTTON_HOT_FRAME, RGB(10, 20, 30)},   // scheme 2's over scheme 1's
        {THEME_COLOR_BUTTON_HOT_TEXT, RGB(255, 255, 255)}, // light on the dark bar
        {THEME_COLOR_BAR_BASE, RGB(60, 60, 60)},
        {THEME_COLOR_TEXT_ON_BAR, RGB(255, 255, 255)},
        {THEME_COLOR_SELECTION_BACKGROUND, RGB(76, 95, 129)},
        {THEME_COLOR_TAB_TEXT, RGB(30, 30, 30)},           // the program's, untouched by the scheme
        {THEME_COLOR_LEFT_BAR_BACKGROUND, RGB(101, 124, 158)},
    };
    for (const ColorRow& row : colors)
        EXPECT_EQ(ThemeColors[row.nIndex], row.crExpected) << "colour " << row.nIndex;

    EXPECT_EQ(ThemeMetrics[THEME_METRIC_UI_STYLE], THEME_UI_METRO_ICON_SETS);
    EXPECT_EQ(ThemeMetrics[THEME_METRIC_TOOLBAR_BAND], 1);
    EXPECT_EQ(ThemeMetrics[THEME_METRIC_LIST_CLASS], THEME_LIST_COLORED);
    EXPECT_EQ(ThemeMetrics[THEME_METRIC_HEADING_FONT_SIZE], 120);
    EXPECT_EQ(ThemeResourceIds[THEME_RES_ICON_STRIP_LARGE], static_cast<UINT>(IDB_METRO_ICON_STRIP_32));
    EXPECT_EQ(ThemeResourceIds[THEME_RES_OPTION_ICONS], static_cast<UINT>(IDB_METRO_OPTION_ICONS));
    EXPECT_EQ(ListFontSize, 100);
    EXPECT_EQ(g_ListRowPadding, 9);

    struct ImageRow {
        UINT nCommandId;
        int nImage;
    };
    const ImageRow images[] = {
        {ID_PRINT_PAGE_PRINT, 9},  // the scheme's printer, not the classic 32
        {ID_PAGE_BACK, 25},
        {ID_EDIT_TEXT_COLOR, -1},
        {ID_WINDOW_EXIT_APP, 3},   // the same in every look
        {ID_PAGE_HAND_OFF, 36},    // the program table's last row
    };
    for (const ImageRow& row : images)
        EXPECT_EQ(GetCommandImage(row.nCommandId), row.nImage) << "command " << row.nCommandId;
}

TEST(ProgramThemeTest, Scheme1DecidesTextColoursByLuminance)
{
    // Scheme 1's hot frame is the bar lightened to RGB(160, 160, 160), luminance 160, so its text
    // is dark; scheme 2 replaces the frame by a dark blue and its text turns light. Scheme 1 keeps
    // the classic large icon strip.
    ThemeStateGuard guard;
    ApplyProgramTheme();
    const UINT nLargeStrip = ThemeResourceIds[THEME_RES_ICON_STRIP_LARGE];
    ApplyColorScheme1();

    const ColorRow colors[] = {
        {THEME_COLOR_BUTTON_HOT_FRAME, RGB(160, 160, 160)},
        {THEME_COLOR_BUTTON_HOT_TEXT, RGB(20, 20, 20)},
        {THEME_COLOR_TEXT_ON_BAR, RGB(255, 255, 255)},
        {THEME_COLOR_TEXT_ON_WHITE, RGB(20, 20, 20)},
        {THEME_COLOR_DIALOG_LINE, RGB(200, 200, 200)},
        {THEME_COLOR_DISABLED_TEXT, RGB(120, 120, 120)},
    };
    for (const ColorRow& row : colors)
        EXPECT_EQ(ThemeColors[row.nIndex], row.crExpected) << "colour " << row.nIndex;
    EXPECT_EQ(ThemeMetrics[THEME_METRIC_UI_STYLE], THEME_UI_METRO);
    EXPECT_EQ(ThemeResourceIds[THEME_RES_ICON_STRIP_LARGE], nLargeStrip);
}

} // namespace

} // namespace program_theme_test
} // namespace
