/*
 * Writes the program's look into the framework's shared tables ThemeMetrics, ThemeColors and
 * ThemeResourceIds, and into ListFontSize and g_ListRowPadding. ApplyProgramTheme lays down the
 * base values from ProgramColors. ApplyColorScheme1 then overwrites many of them.
 * ApplyColorScheme2 runs scheme 1 first and replaces a few of its results. The order matters: a
 * scheme applied before the theme would have its page, dialog, frame and selection colours written
 * over again by ProgramColors.
 */
#include "app/shell/program_theme.h"

#include "framework/base/color_arithmetic.h"
#include "framework/controls/list_metrics.h"
#include "framework/controls/theme_tables.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

namespace {

// One entry of a colour table: the theme slot and the colour stored in it.
struct ThemeColorValue {
    ThemeColor nIndex;
    COLORREF crColor;
};

constexpr int ProgramListFontSize = 100;
constexpr int ProgramListRowPadding = 9;
constexpr int ProgramHeadingFontSize = 120;

// Entries are written in order, so a slot listed twice keeps its later colour. Scheme 1 later
// replaces several of them: THEME_COLOR_PAGE_HEADER RGB(141, 164, 198) ends as white, and
// THEME_COLOR_SELECTION_BACKGROUND ends as RGB(76, 95, 129).
constexpr ThemeColorValue ProgramColors[] = {
    {THEME_COLOR_PAGE_BACKGROUND, RGB(255, 255, 255)},
    {THEME_COLOR_FRAME_LINE, RGB(235, 235, 235)},
    {THEME_COLOR_DIALOG_HEADER, RGB(255, 255, 255)},
    {THEME_COLOR_DIALOG_BACKGROUND, RGB(255, 255, 255)},
    {THEME_COLOR_DIALOG_LINE, RGB(170, 170, 170)},
    {THEME_COLOR_LEFT_BAR_BACKGROUND, RGB(101, 124, 158)},
    {THEME_COLOR_LEFT_BAR_LINE, RGB(81, 104, 138)},
    // 11, 14 and 16 have no meaning to the framework; the program still sets them, so that a
    // window of its own that reads them finds its colours.
    {static_cast<ThemeColor>(11), RGB(255, 255, 255)},
    {static_cast<ThemeColor>(14), RGB(40, 40, 40)},
    {static_cast<ThemeColor>(16), RGB(227, 223, 207)},
    {THEME_COLOR_SHEET_TITLE_BACKGROUND, RGB(255, 255, 255)},
    {THEME_COLOR_SHEET_TITLE_TEXT, RGB(255, 255, 255)},
    {THEME_COLOR_BUTTON_FACE, RGB(255, 255, 255)},
    {THEME_COLOR_BUTTON_TEXT, RGB(40, 40, 40)},
    {THEME_COLOR_BUTTON_BORDER, RGB(100, 100, 100)},
    {THEME_COLOR_BUTTON_HOT_FRAME, RGB(200, 100, 100)},
    {THEME_COLOR_BUTTON_HOT_TEXT, RGB(40, 40, 40)},
    {THEME_COLOR_COLUMN_STRIP_LINE, RGB(170, 170, 170)},
    {THEME_COLOR_TITLE, RGB(86, 162, 224)},
    {THEME_COLOR_TITLE_TEXT, RGB(255, 255, 255)},
    {THEME_COLOR_MARKUP_GROUP_BACKGROUND, RGB(200, 210, 230)},
    {THEME_COLOR_MARKUP_GROUP_TEXT, RGB(0, 0, 0)},
    {THEME_COLOR_HEADING_BACKGROUND, RGB(36, 112, 174)},
    {THEME_COLOR_SELECTION_BACKGROUND, RGB(36, 112, 174)},
    {THEME_COLOR_SELECTION_TEXT, RGB(255, 255, 255)},
    {THEME_COLOR_PAGE_HEADER, RGB(141, 164, 198)},
    {THEME_COLOR_TAB_FIRST_LINE, RGB(190, 190, 190)},
    {THEME_COLOR_TAB_SECOND_LINE, RGB(255, 255, 255)},
    {THEME_COLOR_TAB_FILL, RGB(255, 255, 255)},
    {THEME_COLOR_TAB_TEXT, RGB(30, 30, 30)},
    {THEME_COLOR_RULE_LINE, RGB(190, 190, 190)},
    {THEME_COLOR_HEADING_TEXT, RGB(255, 255, 255)},
};

// The schemes' bar colour, and the two colours text takes to stand out on a background.
constexpr COLORREF SchemeBarColor = RGB(60, 60, 60);
constexpr COLORREF SchemeLightText = RGB(255, 255, 255);
constexpr COLORREF SchemeDarkText = RGB(20, 20, 20);
constexpr COLORREF Scheme2ButtonHotFrame = RGB(10, 20, 30);
constexpr int HotFrameLightening = 100;

// Scheme 1 writes white text on a background of luminance at most 150, dark text above; scheme 2
// decides its button text on the bar colour by "below 151".
constexpr int DarkBackgroundLuminance = 150;
constexpr int Scheme2DarkBackgroundLimit = 151;

// Chooses text by the background's GetLuminance: light text up to DarkBackgroundLuminance
// inclusive, dark text above it, so each scheme text colour follows its background.
COLORREF TextOn(COLORREF crBackground)
{
    return GetLuminance(crBackground) <= DarkBackgroundLuminance ? SchemeLightText : SchemeDarkText;
}

} // namespace

void ApplyProgramTheme()
{
    ThemeMetrics[THEME_METRIC_HEADER_GRADIENT] = 1;
    ThemeMetrics[THEME_METRIC_LIST_CLASS] = THEME_LIST_COLORED;
    ThemeMetrics[THEME_METRIC_HEADING_FONT_SIZE] = ProgramHeadingFontSize;
    ThemeMetrics[THEME_METRIC_TOOLBAR_LIST_STYLE] = 0;
    ListFontSize = ProgramListFontSize;
    g_ListRowPadding = ProgramListRowPadding;
    for (const ThemeColorValue& value : ProgramColors)
        ThemeColors[value.nIndex] = value.crColor;
}

void ApplyColorScheme1()
{
    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO;
    ThemeMetrics[THEME_METRIC_TOOLBAR_BAND] = 1;
    // The bar text is derived from the bar colour, so changing SchemeBarColor also changes the
    // text chosen for it.
    ThemeColors[THEME_COLOR_BAR_BASE] = SchemeBarColor;
    ThemeColors[THEME_COLOR_TEXT_ON_BAR] = TextOn(SchemeBarColor);
    // Eight slots become white, including the page header, which ProgramColors had set to RGB(141,
    // 164, 198).
    for (ThemeColor nIndex : {THEME_COLOR_PAGE_BACKGROUND, THEME_COLOR_DIALOG_HEADER,
                              THEME_COLOR_DIALOG_BACKGROUND, THEME_COLOR_BUTTON_FACE,
                              THEME_COLOR_MENU_BACKGROUND, THEME_COLOR_MENU_SELECTION_FRAME,
                              THEME_COLOR_SELECTION_TEXT, THEME_COLOR_PAGE_HEADER})
        ThemeColors[nIndex] = RGB(255, 255, 255);
    // Computed once from white, so all six text slots below share one colour.
    const COLORREF crTextOnWhite = TextOn(RGB(255, 255, 255));
    for (ThemeColor nIndex : {THEME_COLOR_PAGE_TEXT, THEME_COLOR_DIALOG_TEXT, THEME_COLOR_BUTTON_TEXT,
                              THEME_COLOR_MENU_TEXT, THEME_COLOR_DIALOG_HEADER_TEXT,
                              THEME_COLOR_TEXT_ON_WHITE})
        ThemeColors[nIndex] = crTextOnWhite;
    ThemeColors[THEME_COLOR_FRAME_LINE] = RGB(160, 160, 160);
    ThemeColors[THEME_COLOR_DIALOG_LINE] = RGB(200, 200, 200);
    ThemeColors[THEME_COLOR_MENU_SELECTION_FILL] = RGB(76, 95, 129);
    ThemeColors[THEME_COLOR_SELECTION_BACKGROUND] = RGB(76, 95, 129);
    ThemeColors[THEME_COLOR_BUTTON_BORDER] = RGB(210, 210, 210);
    // The hot frame is AddToColor of the bar colour and HotFrameLightening. The next line chooses
    // the hot text from this frame, so this step must come first.
    ThemeColors[THEME_COLOR_BUTTON_HOT_FRAME] = AddToColor(SchemeBarColor, HotFrameLightening);
    ThemeColors[THEME_COLOR_BUTTON_HOT_TEXT] = TextOn(ThemeColors[THEME_COLOR_BUTTON_HOT_FRAME]);
    ThemeColors[THEME_COLOR_BUTTON_DISABLED_FACE] = RGB(245, 245, 245);
    ThemeColors[THEME_COLOR_BUTTON_DISABLED_BORDER] = RGB(160, 160, 160);
    ThemeColors[THEME_COLOR_DISABLED_TEXT] = RGB(120, 120, 120);
}

void ApplyColorScheme2()
{
    // Calling scheme 1 first means every slot it sets, and this function leaves alone, keeps
    // scheme 1's value.
    ApplyColorScheme1();
    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO_ICON_SETS;
    ThemeResourceIds[THEME_RES_OPTION_ICONS] = IDB_METRO_OPTION_ICONS;
    ThemeResourceIds[THEME_RES_ICON_STRIP_LARGE] = IDB_METRO_ICON_STRIP_32;
    // Replaces scheme 1's derived hot frame with a fixed colour.
    ThemeColors[THEME_COLOR_BUTTON_HOT_FRAME] = Scheme2ButtonHotFrame;
    // Judged on the bar colour rather than on the new hot frame.
    ThemeColors[THEME_COLOR_BUTTON_HOT_TEXT] =
        GetLuminance(SchemeBarColor) < Scheme2DarkBackgroundLimit ? SchemeLightText : SchemeDarkText;
}
