/*
 * Gives each reserved number a fixed value as an inline constexpr UINT, so every file that
 * includes this header sees the same value with no definition elsewhere. The values fall into
 * blocks: private messages from 0x0360, strings from 0xE000, standard commands from 0xE100 in rows
 * of 0x10 per group, indicators from 0xE700, control bars from 0xE800, panes from 0xE900 and
 * scroll bars from 0xEA00. Pairs named FIRST and LAST bound a range, and the view commands share
 * their values with the window ids of their bars.
 */
#pragma once

// The numbers the MFC model reserves: standard command ids, window ids of frames and bars,
// standard string ids, and the private messages the framework sends itself.

#include "platform/win32/base/types.h"

// ---- private messages of the framework ----------------------------------------------------------

inline constexpr UINT WM_QUERYAFXWNDPROC = 0x0360;
// The messages from WM_QUERYAFXWNDPROC to WM_ACTIVATETOPLEVEL take the consecutive numbers 0x0360
// to 0x036E.
inline constexpr UINT WM_SIZEPARENT = 0x0361;      ///< lParam: AFX_SIZEPARENTPARAMS*
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363; ///< wParam: disable commands without a handler
inline constexpr UINT WM_INITIALUPDATE = 0x0364;
inline constexpr UINT WM_COMMANDHELP = 0x0365;
inline constexpr UINT WM_HELPHITTEST = 0x0366;
inline constexpr UINT WM_EXITHELPMODE = 0x0367;
inline constexpr UINT WM_RECALCPARENT = 0x0368;
inline constexpr UINT WM_SIZECHILD = 0x0369;
inline constexpr UINT WM_KICKIDLE = 0x036A;
inline constexpr UINT WM_QUERYCENTERWND = 0x036B;
inline constexpr UINT WM_DISABLEMODAL = 0x036C;
inline constexpr UINT WM_FLOATSTATUS = 0x036D;
inline constexpr UINT WM_ACTIVATETOPLEVEL = 0x036E;
// 0x036F to 0x0374 are not defined here; a message is told apart only by its number, so each new
// one needs a value no other message uses.
inline constexpr UINT WM_POPMESSAGESTRING = 0x0375;

/// Reflected messages arrive at the child as this base plus the message number.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

// ---- standard commands --------------------------------------------------------------------------

inline constexpr UINT ID_SEPARATOR = 0;

// Each group of standard commands starts its own row of 0x10: file 0xE100, edit 0xE120, window
// 0xE130, app and help 0xE140, panes 0xE150.
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr UINT ID_FILE_PRINT = 0xE107;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
// ID_FILE_MRU_FILE1 and ID_FILE_MRU_FIRST are the same id; the sixteen ids 0xE110 to 0xE11F form
// the range, so the third entry is ID_FILE_MRU_FIRST + 2 = 0xE112.
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr UINT ID_FILE_MRU_FIRST = 0xE110;
inline constexpr UINT ID_FILE_MRU_LAST = 0xE11F;

inline constexpr UINT ID_EDIT_CLEAR = 0xE120;
inline constexpr UINT ID_EDIT_CLEAR_ALL = 0xE121;
inline constexpr UINT ID_EDIT_COPY = 0xE122;
inline constexpr UINT ID_EDIT_CUT = 0xE123;
inline constexpr UINT ID_EDIT_FIND = 0xE124;
inline constexpr UINT ID_EDIT_PASTE = 0xE125;
inline constexpr UINT ID_EDIT_PASTE_LINK = 0xE126;
inline constexpr UINT ID_EDIT_PASTE_SPECIAL = 0xE127;
inline constexpr UINT ID_EDIT_REPEAT = 0xE128;
inline constexpr UINT ID_EDIT_REPLACE = 0xE129;
inline constexpr UINT ID_EDIT_SELECT_ALL = 0xE12A;
inline constexpr UINT ID_EDIT_UNDO = 0xE12B;
inline constexpr UINT ID_EDIT_REDO = 0xE12C;

inline constexpr UINT ID_WINDOW_NEW = 0xE130;
inline constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
inline constexpr UINT ID_WINDOW_CASCADE = 0xE132;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
inline constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
inline constexpr UINT ID_WINDOW_SPLIT = 0xE135;

inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_HELP_INDEX = 0xE142;
inline constexpr UINT ID_HELP_FINDER = 0xE143;
inline constexpr UINT ID_HELP_USING = 0xE144;
inline constexpr UINT ID_CONTEXT_HELP = 0xE145;
inline constexpr UINT ID_HELP = 0xE146;
inline constexpr UINT ID_DEFAULT_HELP = 0xE147;

inline constexpr UINT ID_NEXT_PANE = 0xE150;
inline constexpr UINT ID_PREV_PANE = 0xE151;

// Indicators sit apart from the commands, one per consecutive number from 0xE700 to 0xE706.
inline constexpr UINT ID_INDICATOR_EXT = 0xE700;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;
inline constexpr UINT ID_INDICATOR_OVR = 0xE704;
inline constexpr UINT ID_INDICATOR_REC = 0xE705;
inline constexpr UINT ID_INDICATOR_KANA = 0xE706;

// Each view command equals the window id of its bar below (0xE800 toolbar, 0xE801 status bar,
// 0xE804 rebar), so one number names both the command and the bar.
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
inline constexpr UINT ID_VIEW_REBAR = 0xE804;

// ---- window ids of frames and control bars -------------------------------------------------------

inline constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
// The bounds cover 256 ids, 0xE800 to 0xE8FF; every bar id below, up to the float dock bar at
// 0xE81F, lies inside them.
inline constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_PREVIEW_BAR = 0xE802;
inline constexpr UINT AFX_IDW_RESIZE_BAR = 0xE803;
inline constexpr UINT AFX_IDW_REBAR = 0xE804;
inline constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
inline constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;
// Panes take the 256 ids 0xE900 to 0xE9FF.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
// Horizontal scroll bars start at 0xEA00 and vertical ones at 0xEA10, leaving sixteen of each
// before AFX_IDW_SIZE_BOX; the second horizontal bar is AFX_IDW_HSCROLL_FIRST + 1 = 0xEA01.
inline constexpr UINT AFX_IDW_HSCROLL_FIRST = 0xEA00;
inline constexpr UINT AFX_IDW_VSCROLL_FIRST = 0xEA10;
inline constexpr UINT AFX_IDW_SIZE_BOX = 0xEA20;
inline constexpr UINT AFX_IDW_PANE_SAVE = 0xEA21;

// ---- standard strings ---------------------------------------------------------------------------

inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
// The string ids 0xE000 to 0xE002 lie below the command block at 0xE100.
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
inline constexpr UINT AFX_IDS_HELPMODEMESSAGE = 0xE002;
