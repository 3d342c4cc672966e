#pragma once

// The theme: three process-wide tables of style switches, resource ids and colours that every
// window, dialog and control of the framework reads. The application overwrites entries during
// start-up and when it applies a colour scheme, before the windows that read them exist; most
// controls copy what they need when they are constructed. Only the user-interface thread touches
// the tables, so they have no lock.
//
// Code reads and writes an entry by its name below, never by its number. Entries without a name
// have no meaning: the framework does not read them and they only keep their defaults.

#include "platform/mfc/mfc.h"

/// Entries of ThemeMetrics.
enum ThemeMetric : int {
    /// Dialogs paint their header band as a vertical gradient from the header colour to white;
    /// handed on to converted controls with the dialog's colours.
    THEME_METRIC_HEADER_GRADIENT = 0,
    /// List class of converted list views (0, 1 or 2); non-zero also gives owner-drawn list views
    /// the framework's row height.
    THEME_METRIC_LIST_CLASS = 1,
    /// Size of heading fonts in tenths of a point.
    THEME_METRIC_HEADING_FONT_SIZE = 2,
    /// Background of the main frame's tool-bar band: 0 system drawing, 1 solid
    /// THEME_COLOR_BAR_BASE, other values gradients derived from it.
    THEME_METRIC_TOOLBAR_BAND = 3,
    /// Non-zero: tool-bar texts beside the images, taken from THEME_RES_TOOLBAR_LIST_IMAGES; 0:
    /// texts below the 24-pixel images of THEME_RES_TOOLBAR_IMAGES.
    THEME_METRIC_TOOLBAR_LIST_STYLE = 4,
    /// Pages draw a line in their frame colour along their top edge.
    THEME_METRIC_PAGE_TOP_LINE = 5,
    /// The look of the user interface, one of ThemeUiStyle.
    THEME_METRIC_UI_STYLE = 6,
    /// A top-level dialog dims its owner while it is open.
    THEME_METRIC_DIM_OWNER = 7,
    /// The Metro bar draws a line in THEME_COLOR_FRAME_LINE along its bottom edge.
    THEME_METRIC_METRO_BAR_BOTTOM_LINE = 8,
    /// The Metro bar and its command strip fill their background with a vertical gradient.
    THEME_METRIC_METRO_BAR_GRADIENT = 9,
    /// Font sizes are divided by the screen's DPI factor.
    THEME_METRIC_DPI_FONT_CORRECTION = 10,
    /// Drawing style of the line control.
    THEME_METRIC_LINE_CONTROL_STYLE = 11,
    /// The Metro bar draws a line in THEME_COLOR_FRAME_LINE along its top edge.
    THEME_METRIC_METRO_BAR_TOP_LINE = 12,
    /// Above 1, drop-down-list combo boxes are converted into the framework's combo box.
    THEME_METRIC_COMBO_STYLE = 13,
    /// Non-zero converts edits and push buttons into their designed kinds and colours the
    /// dialogs' controls through WM_CTLCOLOR.
    THEME_METRIC_EDIT_STYLE = 14,
    /// Non-zero converts push buttons into designed buttons instead of the framework's own.
    THEME_METRIC_BUTTON_STYLE = 15,
    THEME_METRIC_COUNT = 16
};

/// Values of THEME_METRIC_LIST_CLASS: what converted list views become.
enum ThemeListClass : int {
    /// The plain list view.
    THEME_LIST_PLAIN = 0,
    /// Coloured lists with markup, check boxes and bars.
    THEME_LIST_COLORED = 1,
    /// Owner-data list views become the virtual list.
    THEME_LIST_VIRTUAL = 2
};

/// Values of THEME_METRIC_UI_STYLE.
enum ThemeUiStyle : int {
    /// Rebar with tool bar, classic owner-drawn menus.
    THEME_UI_CLASSIC = 0,
    /// Metro caption bar, Metro pop-up menus, Metro drawing of dialogs, buttons and markup.
    THEME_UI_METRO = 1,
    /// Metro, with the icon sets built from THEME_RES_ICONS_LIGHT_1 to THEME_RES_ICONS_DARK_2.
    THEME_UI_METRO_ICON_SETS = 2
};

/// Entries of ThemeResourceIds: bitmaps and cursors, and two command ids.
enum ThemeResourceId : int {
    /// Hand cursor for systems without IDC_HAND.
    THEME_RES_HAND_CURSOR = 0,
    /// Small icon strip, 16-pixel cells: list views, combo and list boxes, small captions.
    THEME_RES_ICON_STRIP_SMALL = 3,
    /// Check marks of the classic owner-drawn menus.
    THEME_RES_MENU_CHECK_MARKS = 4,
    /// 16-pixel command images: classic menus and push buttons, command groups, captions.
    THEME_RES_COMMAND_IMAGES = 6,
    /// 24-pixel tool-bar images with texts below them, and image buttons outside
    /// THEME_UI_METRO_ICON_SETS.
    THEME_RES_TOOLBAR_IMAGES = 7,
    /// Large icon strip, 32-pixel cells: large captions, image-list buttons, large list images,
    /// the symbol picker.
    THEME_RES_ICON_STRIP_LARGE = 8,
    /// Logo near the bottom edge of the left bar.
    THEME_RES_LEFT_BAR_LOGO = 10,
    /// Command posted when the user clicks the left bar's logo; 0 means the default command.
    THEME_RES_LOGO_COMMAND = 11,
    /// Tool-bar images beside their texts (THEME_METRIC_TOOLBAR_LIST_STYLE); command-group images
    /// in the classic style.
    THEME_RES_TOOLBAR_LIST_IMAGES = 12,
    /// Option icons: converted option lists and the option page.
    THEME_RES_OPTION_ICONS = 13,
    /// Command that the frame's manual command stands for; the manual itself opens while it is
    /// ID_HELP_MANUAL, any other command is posted instead.
    THEME_RES_MANUAL_COMMAND = 14,
    /// Images of the property sheet's left tab strip and of page captions.
    THEME_RES_SHEET_TAB_IMAGES = 15,
    /// First and second strips of the icon set for light backgrounds in THEME_UI_METRO_ICON_SETS.
    THEME_RES_ICONS_LIGHT_1 = 17,
    THEME_RES_ICONS_LIGHT_2 = 18,
    /// First and second strips of the icon set for dark backgrounds in THEME_UI_METRO_ICON_SETS.
    THEME_RES_ICONS_DARK_1 = 19,
    THEME_RES_ICONS_DARK_2 = 20,
    /// Previous and next arrows of the markup text control and of the spin buttons.
    THEME_RES_PREV_NEXT_ARROWS = 21,
    THEME_RES_COUNT = 22
};

/// Entries of ThemeColors.
enum ThemeColor : int {
    /// Body of the main window's pages, image-button bar, tab strip, preview pane, option list.
    THEME_COLOR_PAGE_BACKGROUND = 0,
    /// Body text of pages; text of the tab strip's selected tab.
    THEME_COLOR_PAGE_TEXT = 1,
    /// Frame line of pages, lines of Metro menus and of the Metro bar, a colour of coloured
    /// buttons.
    THEME_COLOR_FRAME_LINE = 2,
    /// Header band of dialogs and of the left tab strip.
    THEME_COLOR_DIALOG_HEADER = 3,
    /// Body of dialogs, property pages and sheets, and of the controls drawn on them.
    THEME_COLOR_DIALOG_BACKGROUND = 4,
    /// Body text of dialogs and of the controls drawn on them.
    THEME_COLOR_DIALOG_TEXT = 5,
    /// Frame and separator lines of dialogs, sheets, help pane, group headers, markup controls.
    THEME_COLOR_DIALOG_LINE = 6,
    THEME_COLOR_LEFT_BAR_BACKGROUND = 7,
    THEME_COLOR_LEFT_BAR_LINE = 9,
    THEME_COLOR_GROUP_LIST_BACKGROUND = 10,
    /// Property sheet: background of its page title and its tab strip.
    THEME_COLOR_SHEET_TITLE_BACKGROUND = 18,
    THEME_COLOR_SHEET_TITLE_TEXT = 19,
    THEME_COLOR_BUTTON_FACE = 20,
    THEME_COLOR_BUTTON_TEXT = 21,
    THEME_COLOR_BUTTON_DISABLED_BORDER = 22,
    THEME_COLOR_BUTTON_DISABLED_FACE = 23,
    /// Disabled text of push buttons and check boxes.
    THEME_COLOR_DISABLED_TEXT = 24,
    THEME_COLOR_BUTTON_BORDER = 25,
    /// Frame of a push button under the mouse.
    THEME_COLOR_BUTTON_HOT_FRAME = 26,
    THEME_COLOR_BUTTON_HOT_TEXT = 27,
    /// Menu items, and the background on which menu icons are coloured.
    THEME_COLOR_MENU_BACKGROUND = 28,
    /// Classic menus' image column; 0 or 0xC8C8C8 mean the system menu colour.
    THEME_COLOR_MENU_IMAGE_COLUMN = 29,
    THEME_COLOR_MENU_TEXT = 30,
    /// Classic menus: text of disabled items.
    THEME_COLOR_MENU_DISABLED_TEXT = 31,
    THEME_COLOR_MENU_SELECTION_FRAME = 32,
    /// Fill of the selected menu item and the background of its icon.
    THEME_COLOR_MENU_SELECTION_FILL = 33,
    /// Classic menus: separator line.
    THEME_COLOR_MENU_SEPARATOR = 34,
    /// Base colour of the Metro bar and of the tool-bar band; the automatic image colour on light
    /// backgrounds.
    THEME_COLOR_BAR_BASE = 35,
    THEME_COLOR_COLUMN_STRIP_BACKGROUND = 36,
    THEME_COLOR_COLUMN_STRIP_LINE = 37,
    THEME_COLOR_COLUMN_STRIP_TEXT = 38,
    /// Title colours of the colour set that dialogs, pages and the left bar hand to converted
    /// controls ("<head>" items).
    THEME_COLOR_TITLE = 39,
    THEME_COLOR_TITLE_TEXT = 40,
    /// Markup list: background and line of "<group>" rows, unselected "<line>" rows.
    THEME_COLOR_MARKUP_GROUP_BACKGROUND = 42,
    THEME_COLOR_MARKUP_GROUP_TEXT = 43,
    /// Links of the markup text control and of the help pane; accent text of the option list.
    THEME_COLOR_LINK_TEXT = 44,
    /// Background of "<headwnd>" heading windows.
    THEME_COLOR_HEADING_BACKGROUND = 50,
    /// Selection of the list controls, combo and list boxes and the markup view; focus frame of
    /// push buttons.
    THEME_COLOR_SELECTION_BACKGROUND = 51,
    THEME_COLOR_SELECTION_TEXT = 52,
    /// Header band of pages.
    THEME_COLOR_PAGE_HEADER = 53,
    THEME_COLOR_TAB_FIRST_LINE = 54,
    THEME_COLOR_TAB_SECOND_LINE = 55,
    THEME_COLOR_TAB_FILL = 56,
    THEME_COLOR_TAB_TEXT = 57,
    /// Line of the line control and "<line>" rules of the markup text control.
    THEME_COLOR_RULE_LINE = 58,
    /// Text of "<headwnd>" heading windows.
    THEME_COLOR_HEADING_TEXT = 59,
    /// Header text of dialogs and of the left tab strip's head band.
    THEME_COLOR_DIALOG_HEADER_TEXT = 60,
    /// Left bar: background while it holds command groups (regions).
    THEME_COLOR_LEFT_BAR_REGION_BACKGROUND = 61,
    THEME_COLOR_LEFT_BAR_BOTTOM_BAND = 62,
    /// Background of the focused edit while THEME_METRIC_EDIT_STYLE is 0; white leaves it alone.
    THEME_COLOR_FOCUSED_EDIT_BACKGROUND = 63,
    THEME_COLOR_LEFT_BAR_TOP_BAND = 64,
    /// Multi-line list: background of its rows.
    THEME_COLOR_MULTI_LIST_ROWS = 65,
    /// Accent text: "<blue>" captions and cells, a markup tag colour, command groups.
    THEME_COLOR_ACCENT_TEXT = 67,
    /// Text that the colour schemes make stand out on white; the framework does not read it.
    THEME_COLOR_TEXT_ON_WHITE = 68,
    THEME_COLOR_GROUP_BOX_BACKGROUND = 69,
    /// Left tab strip: the tab under the mouse.
    THEME_COLOR_LEFT_TAB_HOT_TEXT = 70,
    THEME_COLOR_LEFT_TAB_HOT_BACKGROUND = 71,
    /// Classic menus: background of menu-bar items; 0 means the system menu colour.
    THEME_COLOR_MENU_BAR_BACKGROUND = 72,
    /// Text that the colour schemes make stand out on THEME_COLOR_BAR_BASE; the framework does
    /// not read it.
    THEME_COLOR_TEXT_ON_BAR = 73,
    /// Markup text control: "<red>" text.
    THEME_COLOR_MARKUP_RED = 74,
    /// Arrows of the spin buttons and of the markup text control's previous and next buttons.
    THEME_COLOR_ARROW = 76,
    /// Markup text control: "<blue>" text in a disabled control without links.
    THEME_COLOR_ACCENT_TEXT_DISABLED = 77,
    /// Help pane: "<blue>" text and headings.
    THEME_COLOR_HELP_HIGHLIGHT = 78,
    THEME_COLOR_HELP_TEXT = 79,
    THEME_COLOR_COUNT = 80
};

/// Style switches (signed values); writers assign entries directly.
extern int ThemeMetrics[THEME_METRIC_COUNT];
/// Resource ids of image strips, bitmaps and cursors; THEME_RES_LOGO_COMMAND and
/// THEME_RES_MANUAL_COMMAND are command ids. 0 means none.
extern UINT ThemeResourceIds[THEME_RES_COUNT];
/// Colours (COLORREF, 0x00BBGGRR).
extern COLORREF ThemeColors[THEME_COLOR_COUNT];

/// Entry nIndex of ThemeColors; white for an index outside the table.
COLORREF GetThemeColor(int nIndex);
/// Entry nIndex of ThemeResourceIds; 0 for an index outside the table.
UINT GetThemeResourceId(int nIndex);
/// Entry nIndex of ThemeMetrics; 0 for an index outside the table.
int GetThemeMetric(int nIndex);
