#include "framework/controls/theme_tables.h"

#include <iterator>

int ThemeMetrics[16] = {
    1,   // 0: header bands of dialogs as a vertical gradient to white
    0,   // 1: list class of converted list views
    108, // 2: heading font size in tenths of a point
    0,   // 3: background of the main frame's tool-bar band
    0,   // 4: tool-bar layout: texts beside the images
    0,   // 5: line along the top edge of pages
    0,   // 6: user-interface style: 0 classic, 1 Metro, 2 Metro with its own icon sets
    0,   // 7: dialogs dim their owner while open
    1,   // 8: line along the bottom edge of the Metro bar
    1,   // 9: Metro bar filled with a gradient
    0,   // 10: font sizes divided by the screen's DPI factor
    1,   // 11: drawing style of the line control
    0,   // 12: line along the top edge of the Metro bar
    1,   // 13: combo style
    0,   // 14: edit style
    0,   // 15: button style
};

UINT ThemeResourceIds[22] = {
    24597, // 0: hand cursor where the system has none
    24578, // 1: bitmap 117 x 13, unused
    0,     // 2: unused
    24634, // 3: small icon strip, 16 pixels
    24577, // 4: check marks of the classic menus
    24614, // 5: bitmap 96 x 16, unused
    24605, // 6: 16-pixel command images
    24576, // 7: 24-pixel tool-bar images
    24633, // 8: large icon strip, 32 pixels
    0,     // 9: unused
    24615, // 10: logo of the left bar
    0,     // 11: command of a click on the left bar's logo (0: the default command)
    24624, // 12: tool-bar images beside their texts
    24607, // 13: option icons
    53258, // 14: command that the frame's help command stands for
    24633, // 15: images of the property sheet's left tab strip
    24664, // 16: bitmap 1848 x 22, unused
    24697, // 17: first strip of the icon set for light backgrounds
    24699, // 18: second strip of the icon set for light backgrounds
    24696, // 19: first strip of the icon set for dark backgrounds
    24698, // 20: second strip of the icon set for dark backgrounds
    24691, // 21: arrows of the previous and next buttons
};

COLORREF ThemeColors[80] = {
    0xFFFFFF, // 0: page background: pages, image-button bar, tab strip, preview, option list
    0x000000, // 1: page body text
    0x808080, // 2: page frame line
    0xF8D6BF, // 3: dialog header band
    0xFFFFFF, // 4: dialog body background
    0x282828, // 5: dialog body text
    0xE0E0E0, // 6: frame and separator lines of dialogs, sheets, panes, markup controls
    0xFFFFFF, // 7: left bar background
    0x000000, // 8: unused
    0xE0E0E0, // 9: left bar frame line
    0xD1C5BE, // 10: group list background
    0xE6E6E6, // 11: unused
    0xFAFAFA, // 12: unused
    0xD2D2D2, // 13: unused
    0x000000, // 14: unused
    0xFF0000, // 15: unused
    0xF5F5F5, // 16: unused
    0x000000, // 17: unused
    0xF8D6BF, // 18: property sheet: background of its page title and its tab strip
    0x282828, // 19: property sheet: text of its page title
    0xAE7024, // 20: push button: face
    0xFFFFFF, // 21: push button: text
    0xC8C8C8, // 22: push button: border when disabled
    0xF0F0F0, // 23: push button: face when disabled
    0xA0A0A0, // 24: disabled text of push buttons and check boxes
    0xA96004, // 25: push button: border
    0xD6AE7E, // 26: push button: frame drawn while the mouse is over it
    0xFFFFFF, // 27: push button: text while the mouse is over it
    0xF0F0F0, // 28: menus: item background
    0xC8C8C8, // 29: classic menus: background of the image column
    0x000000, // 30: menus: item text
    0xC8C8C8, // 31: classic menus: text of disabled items
    0x6B2408, // 32: menus: frame of the selected item
    0xD6BEB5, // 33: menus: fill of the selected item
    0x808080, // 34: classic menus: separator line
    0xE6E6E6, // 35: Metro bar base colour
    0xFFFFFF, // 36: column strip background
    0x646464, // 37: column strip separator line
    0x282828, // 38: column strip text
    0xE0A256, // 39: fifth colour of the colour set that dialogs hand to converted controls
    0xFFFFFF, // 40: sixth colour of that colour set
    0x808080, // 41: unused
    0x824D28, // 42: markup list: background and line of "<group>" rows, unselected "<line>" rows
    0xFFFFFF, // 43: markup list: text of "<group>" rows
    0x993300, // 44: markup text control: one of its tag colours
    0x0000FF, // 45: unused
    0x000000, // 46: unused
    0xFFFFFF, // 47: unused
    0x8CAAFF, // 48: unused
    0x000000, // 49: unused
    0xDBBEA3, // 50: background of "<headwnd>" heading windows
    0xAE7024, // 51: selection background of lists, combo and list boxes, markup view
    0xFFFFFF, // 52: selection text of the same controls
    0xF8D6BF, // 53: page header band
    0xA0A0A0, // 54: tab strip: first line colour
    0xA0A0A0, // 55: tab strip: second line colour
    0xD9E9ED, // 56: tab strip: tab fill
    0x282828, // 57: tab strip: tab text
    0xAE7024, // 58: line colour of the line control and of the markup text control
    0x000000, // 59: text of "<headwnd>" heading windows
    0x282828, // 60: dialog header text
    0xD0AE97, // 61: left bar: background while it holds command groups
    0xF5F5F5, // 62: left bar: second fill colour
    0xFFF0E1, // 63: background of the focused edit while metric 14 is 0
    0xFFFFFF, // 64: left bar: third colour
    0xFFFFFF, // 65: multi-line list: background of even and of odd rows
    0xF5F5F5, // 66: unused
    0x993300, // 67: accent text: "<blue>" captions and cells, markup tags, command groups
    0x282828, // 68: unused
    0xFFFFFF, // 69: background of converted group boxes
    0x1E1E1E, // 70: left tab strip: text of the tab under the mouse
    0xE4C2AB, // 71: left tab strip: background of the tab under the mouse
    0x000000, // 72: classic menus: background of menu-bar items
    0x000000, // 73: unused
    0x000ACD, // 74: markup text control: one of its tag colours
    0xFFFFFF, // 75: unused
    0xDCB48C, // 76: arrows of spin buttons and of the markup text control's buttons
    0x993300, // 77: markup text control: one of its tag colours
    0x993300, // 78: help pane: text colour of one of its tags
    0x323232, // 79: help pane: body text
};

COLORREF GetThemeColor(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(ThemeColors)))
        return 0xFFFFFF;
    return ThemeColors[nIndex];
}

UINT GetThemeResourceId(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(ThemeResourceIds)))
        return 0;
    return ThemeResourceIds[nIndex];
}

int GetThemeMetric(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(ThemeMetrics)))
        return 0;
    return ThemeMetrics[nIndex];
}
