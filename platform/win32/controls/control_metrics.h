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

// Status bar
inline constexpr int status_text_padding = 4;    ///< text inset inside a part
inline constexpr int status_height_padding = 8;  ///< the bar is the font height plus this
inline constexpr int status_part_gap = 2;        ///< space between parts
inline constexpr int status_border = 2;          ///< bar edge to the parts (SB_GETBORDERS)
inline constexpr int status_part_frame_color = COLOR_BTNSHADOW;
inline constexpr int status_face_color = COLOR_BTNFACE;
inline constexpr int status_text_color = COLOR_BTNTEXT;

/// Pixels at 96 DPI to pixels of the screen (LOGPIXELSX).
int scaled(int pixels);

} // namespace platform::controls::metrics
