#pragma once

// The sizes and colours of the controls' flat look, in one place. Sizes are pixels at 96 DPI;
// `scaled` turns them into pixels of the screen. Colours are system colour indexes, so a colour
// scheme change reaches every control. Tests read geometry back through messages instead of
// repeating these numbers.

#include "platform/win32/user/system_tables.h"

namespace platform::controls::metrics {

// Buttons
inline constexpr int button_frame = 1;           ///< frame of a push button
inline constexpr int default_button_frame = 2;   ///< frame of the default push button
inline constexpr int button_focus_inset = 3;     ///< focus rectangle inside the face
inline constexpr int check_box_size = 13;        ///< check box square and radio circle
inline constexpr int check_text_gap = 4;         ///< between the box and the caption
inline constexpr int group_caption_indent = 8;   ///< group box caption from the left edge
inline constexpr int group_caption_padding = 2;  ///< frame gap on each side of the caption
inline constexpr int face_color = COLOR_BTNFACE;
inline constexpr int pushed_face_color = COLOR_3DLIGHT;
inline constexpr int frame_color = COLOR_WINDOWFRAME;
inline constexpr int default_frame_color = COLOR_HIGHLIGHT;
inline constexpr int box_color = COLOR_WINDOW;
inline constexpr int mark_color = COLOR_WINDOWTEXT;
inline constexpr int group_frame_color = COLOR_BTNSHADOW;
inline constexpr int disabled_text_color = COLOR_GRAYTEXT;

// Edit fields
inline constexpr int edit_margin = 2;            ///< left and right text margins
inline constexpr int caret_width = 1;
inline constexpr int selection_color = COLOR_HIGHLIGHT;
inline constexpr int selection_text_color = COLOR_HIGHLIGHTTEXT;

// Tab control
inline constexpr int tab_text_padding = 12;      ///< a tab is its text width plus this
inline constexpr int tab_row_padding = 6;        ///< the tab row is the font height plus this
inline constexpr int tab_display_margin = 4;     ///< display area inside the frame, each side
inline constexpr int tab_selected_lift = 2;      ///< the selected tab stands this much higher
inline constexpr int tab_frame_color = COLOR_BTNSHADOW;
inline constexpr int tab_first_offset = 2;       ///< the first tab from the left edge
inline constexpr int tab_background_color = COLOR_BTNFACE;
inline constexpr int tab_face_color = COLOR_3DLIGHT;      ///< tabs not selected
inline constexpr int tab_selected_color = COLOR_BTNFACE;  ///< the selected tab, like the pages
inline constexpr int tab_image_gap = 3;           ///< between a tab's image and its caption

// Status bar
inline constexpr int status_text_padding = 4;    ///< text inset inside a part
inline constexpr int status_height_padding = 8;  ///< the bar is the font height plus this
inline constexpr int status_part_gap = 2;        ///< space between parts
inline constexpr int status_border = 2;          ///< bar edge to the parts (SB_GETBORDERS)
inline constexpr int status_part_frame_color = COLOR_BTNSHADOW;
inline constexpr int status_face_color = COLOR_BTNFACE;
inline constexpr int status_text_color = COLOR_BTNTEXT;
inline constexpr int status_popout_light_color = COLOR_BTNHIGHLIGHT; ///< SBT_POPOUT's lit edges
inline constexpr int status_grip_size = 12;       ///< the SBARS_SIZEGRIP corner

// Header and list view
inline constexpr int header_height_padding = 6;  ///< the header is the font height plus this
inline constexpr int header_text_padding = 6;    ///< caption inset on both sides of an item
inline constexpr int header_divider_reach = 4;   ///< a press this close to an item's right edge drags it
inline constexpr int header_face_color = COLOR_BTNFACE;
inline constexpr int header_pressed_color = COLOR_3DLIGHT;
inline constexpr int header_line_color = COLOR_BTNSHADOW;
inline constexpr int header_text_color = COLOR_BTNTEXT;
inline constexpr int list_row_padding = 2;       ///< a plain report row is the font height plus this
inline constexpr int list_state_image_width = 16; ///< the state-image area in column 0
inline constexpr int list_label_padding = 2;     ///< label text inset inside its cell
inline constexpr int list_grid_color = COLOR_BTNFACE;
inline constexpr int list_horizontal_line = 8;   ///< a report's horizontal line scroll, in pixels
inline constexpr int list_icon_label_lines = 2;  ///< icon view labels wrap to at most this many lines
inline constexpr int list_icon_gap = 2;          ///< between an icon and its label in the icon view

// List boxes and combo boxes
inline constexpr int list_text_margin = 2;       ///< item text from the left edge
inline constexpr int combo_field_inset = 3;      ///< the combo is its field's height plus twice this
inline constexpr int combo_field_padding = 2;    ///< a field or combo item is the font height plus this
inline constexpr int combo_min_visible = 30;     ///< default of CB_SETMINVISIBLE
inline constexpr int combo_frame_color = COLOR_BTNSHADOW;
inline constexpr int combo_arrow_face_color = COLOR_BTNFACE;
inline constexpr int combo_arrow_color = COLOR_BTNTEXT;

// Tool bar and rebar
inline constexpr int toolbar_button_cx = 24;     ///< default button size (TB_SETBUTTONSIZE)
inline constexpr int toolbar_button_cy = 22;
inline constexpr int toolbar_bitmap_cx = 16;     ///< default image size (TB_SETBITMAPSIZE)
inline constexpr int toolbar_bitmap_cy = 15;
inline constexpr int toolbar_padding_x = 7;      ///< a button's contents plus this across
inline constexpr int toolbar_padding_y = 6;      ///< and this down
inline constexpr int toolbar_text_gap = 2;       ///< between a button's image and its label
inline constexpr int toolbar_separator = 8;      ///< default separator width
inline constexpr int toolbar_arrow_width = 14;   ///< the arrow part of a TBSTYLE_EX_DRAWDDARROWS button
inline constexpr int toolbar_divider = 2;        ///< the line above a bar without CCS_NODIVIDER
inline constexpr int toolbar_face_color = COLOR_BTNFACE;
inline constexpr int toolbar_pushed_color = COLOR_3DLIGHT;
inline constexpr int toolbar_frame_color = COLOR_BTNSHADOW;
inline constexpr int toolbar_text_color = COLOR_BTNTEXT;
inline constexpr int toolbar_disabled_text_color = COLOR_GRAYTEXT;
inline constexpr int rebar_band_gap = 2;         ///< between bands, and around a band's child
inline constexpr int rebar_gripper_width = 8;    ///< the gripper of a band without RBBS_NOGRIPPER
inline constexpr int rebar_face_color = COLOR_BTNFACE;
inline constexpr int rebar_line_color = COLOR_BTNSHADOW;

// Progress bar
inline constexpr int progress_block_gap = 2;     ///< between the blocks of a bar without PBS_SMOOTH
inline constexpr int progress_frame_color = COLOR_BTNSHADOW;
inline constexpr int progress_background_color = COLOR_BTNFACE;
inline constexpr int progress_fill_color = COLOR_HIGHLIGHT;

// Tool tips
inline constexpr int tooltip_padding_x = 4;      ///< text inset inside the frame, left and right
inline constexpr int tooltip_padding_y = 2;      ///< and top and bottom
inline constexpr int tooltip_frame = 1;
inline constexpr int tooltip_below_cursor = 20;  ///< the tip's top below the pointer's hot spot
inline constexpr int tooltip_watch_ms = 100;     ///< how often a pending or shown tip checks the pointer
inline constexpr int tooltip_face_color = COLOR_INFOBK;
inline constexpr int tooltip_text_color = COLOR_INFOTEXT;
inline constexpr int tooltip_frame_color = COLOR_INFOTEXT;

/// Pixels at 96 DPI to pixels of the screen (LOGPIXELSX).
int scaled(int pixels);

} // namespace platform::controls::metrics
