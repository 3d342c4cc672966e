#pragma once

// Resource ids, read by the resource compiler and by C++: one definition for both.

// Strings
#define IDS_RUBRICS 162                  // header of a list's rubric column
#define IDS_TIME_OF_DAY 29020
#define IDS_FILE_ERROR_HTML 29022
#define IDS_YES 29027                    // caption of a message box's Yes button
#define IDS_NO 29028                     // caption of a message box's No button
#define IDS_AUTOCLOSE_COUNTDOWN 29240    // "[SEKUNDEN]" stands for the seconds text
#define IDS_ONE_SECOND 29241
#define IDS_SECONDS 29242                // %d: the number of seconds, more than one

// The framework's defaults in the product configuration, for a program that names none of its
// own: the version and product-number strings and the program icon
#define IDS_FRAMEWORK_PRODUCT_NUMBER 29039
#define IDS_FRAMEWORK_VERSION 29040
#define IDB_FRAMEWORK_PROGRAM_ICON 24589

// Dialogs: the framework's message box, its buttons (first, second, third), markup view and
// countdown link
#define IDD_UNI_BOX 24590
#define IDC_UNI_BOX_BUTTON1 49159
#define IDC_UNI_BOX_BUTTON2 49160
#define IDC_UNI_BOX_BUTTON3 3
#define IDC_UNI_BOX_VIEW 49158
#define IDC_UNI_BOX_COUNTDOWN 49415

// Commands
#define ID_HELP_MANUAL 53258 // opens the program's manual

// Cursors
#define IDC_HAND_FALLBACK 24597 // the pointing hand, for systems without IDC_HAND

// Bitmaps: the named icon set in 32-px cells, coloured on the key colour (light) and white on
// black (dark), cell for cell
#define IDB_ICONS_DARK_1 24671
#define IDB_ICONS_LIGHT_1 24676
#define IDB_ICONS_DARK_2 24692
#define IDB_ICONS_LIGHT_2 24693
#define IDB_ICONS_DARK_3 24721
#define IDB_ICONS_LIGHT_3 24722

// Bitmaps: the named icon set's first two strips in the drawing of the Metro style with its own
// icon sets
#define IDB_METRO_ICONS_DARK_1 24696
#define IDB_METRO_ICONS_LIGHT_1 24697
#define IDB_METRO_ICONS_DARK_2 24698
#define IDB_METRO_ICONS_LIGHT_2 24699

// Bitmaps: the command images, 84 cells of one size each, and the icon strips of 64 cells
#define IDB_COMMAND_IMAGES_16 24605
#define IDB_COMMAND_IMAGES_18 24624
#define IDB_COMMAND_IMAGES_22 24664
#define IDB_COMMAND_IMAGES_24 24576
#define IDB_ICON_STRIP_16 24634
#define IDB_ICON_STRIP_32 24633

// Bitmaps of single controls
#define IDB_MENU_CHECK_MARKS 24577   // checked and unchecked, 16 x 16 each
#define IDB_OPTION_ICONS 24607       // 49 cells of 32 x 32
#define IDB_LEFT_BAR_LOGO 24615      // 120 x 25
#define IDB_PREV_NEXT_ARROWS 24691   // a left and a right arrow in a circle, 32 x 32 each
#define IDB_MARKUP_TAG_ICONS 24695   // view, gear and tablet, white on black, 32 x 32 each
#define IDB_HELP_PANE_BUTTONS 24660  // expand and collapse, 16 x 16 each
#define IDB_BUTTON_ARROWS 24675      // arrow up (open) and down, white on black, 16 x 8 each
#define IDB_BUTTON_BAR_ARROWS 24579  // arrow up, down and a down button's arrow, 10 x 10 each
#define IDB_CHECK_BOX_IMAGES 24694   // check box states, 16 x 16 each: unchecked, checked, unused,
                                     // then unchecked, checked, indeterminate disabled and enabled

// Bitmaps: the editor's formatting bar, 22 x 22 cells: bold, italic, underline, align left,
// centre, right, text colour, placeholder; normal and disabled
#define IDB_EDITOR_BAR 148
#define IDB_EDITOR_BAR_DISABLED 149

// Bitmaps that the theme lists but nothing reads; only their sizes are known
#define IDB_STRIP_117X13 24578
#define IDB_STRIP_96X16 24614

// Marker items that dialog templates use to lay out the framework's dialog background
#define IDC_CONTENT_PANEL 20480 // static: the rounded content panel
#define IDC_SPLIT_LINE 49238 // static: the split line at its top edge
#define IDC_HELP_PANE 49321 // owner-drawn button: the direct-help pane

// The markup view: its context menu over selected words, with the one command that copies them
#define IDR_MARKUP_VIEW_MENU 24640
#define ID_COPY_SELECTED_TEXT 53286 // "Text kopieren", also its string with the short name

// Dialog controls that the framework's data exchange finds by id
#define IDC_RUBRIC_COMBO 1017   // a combo box whose items carry a value as item data
#define IDC_FONT_SIZE_COMBO 1009 // a combo box whose item texts are numbers

// The main frame: its title, its commands and status pane and the requests other threads send
// it, each with its string (status text, then the short name); the strings of the Metro bar's
// window buttons are the frame's too
#define IDS_FRAME_TITLE 57344
#define ID_GROUP 53250                // runs a command of the left bar's groups
#define ID_CHOOSE_LANGUAGE 53252
#define ID_FRAME_EXIT 53256
#define ID_CHANGELANGUAGE 53260       // rebuilds the current page in the language just chosen
#define ID_PAGE_BACK 53262
#define ID_OSTREVI 53265              // opens the maker's or the partner's home page
#define ID_FRAME_ABOUT 53301
#define ID_FRAME_TOOLBAR 53302
#define ID_FRAME_STATUSBAR 53304
#define ID_INDICATOR_ONLINE 53318     // status pane, shown while logged in online
#define ID_APP_EXIT_RESTART 53333
#define ID_LIVEMESSAGE 53355          // WM_FRAME_REQUEST: a message of the live channel
#define ID_MESSAGEBOX 53357           // WM_FRAME_REQUEST: a message box for the UI thread
#define IDD_CLOUD_BAR 24716           // the online services' cloud bar, its template and bar id

// The Metro caption bar: its dialog, the item bar of the page's commands (which asks the main
// window to open its drop-down menus), the bar of window buttons and their commands
#define IDD_METRO_BAR 24670
#define IDC_METRO_BAR_ITEMS 49353
#define IDC_METRO_BAR_WINDOW_BUTTONS 49354
#define ID_WINDOW_RESTORE_SIZE 53325   // "Normale Grösse"
#define ID_WINDOW_MINIMIZE_FRAME 53327 // "Minimieren"
#define ID_WINDOW_EXIT_APP 53329       // "Beenden"

// The left bar: its dialog, the command-group panel, the marker of the top band's lower edge, the
// heading, a region marker, the logo of partner editions and the home-page command of the logo
#define IDD_LEFT_BAR 24606
#define IDC_LEFT_BAR_GROUPS 49200
#define IDC_LEFT_BAR_TOP_BAND (-16216)
#define IDC_LEFT_BAR_HEADING 49170
#define IDC_LEFT_BAR_REGION 49201
#define IDB_LEFT_BAR_PARTNER_LOGO 24670 // 120 x 25

// Commands: the page's year selector, from the oldest year offered (the last year less nine) to
// the last year; 53307 is none of them. One string for all: "Zeitraum wählen\nZeitraum"
#define ID_YEAR_SELECT_1 53306
#define ID_YEAR_SELECT_2 53308
#define ID_YEAR_SELECT_3 53309
#define ID_YEAR_SELECT_4 53310
#define ID_YEAR_SELECT_5 53311
#define ID_YEAR_SELECT_6 53312
#define ID_YEAR_SELECT_7 53313
#define ID_YEAR_SELECT_8 53314
#define ID_YEAR_SELECT_9 53315
#define ID_YEAR_SELECT_10 53316

// The framework's progress dialog: heading (shared by the framework's dialogs and pages), status
// line and bar
#define IDD_PROGRESS 24715
#define IDC_DIALOG_HEADING 49170
#define IDC_PROGRESS_STATUS 49239
#define IDC_PROGRESS_BAR 49175
#define ID_PROGRESS_DONE 53353 // the progress worker has returned

// The framework's language dialog: its two texts, drop-downs and icons, the language badges of
// indexes 0..6 (32 x 32 each), the language names of indexes 0..6 and the date formats of codes
// 0..5, each in that order
#define IDD_CHOOSE_LANGUAGE 24582
#define IDC_LANGUAGE_TEXT 20481
#define IDC_DATE_FORMAT_TEXT 20482
#define IDC_LANGUAGE_DROPDOWN 20483
#define IDC_DATE_FORMAT_DROPDOWN 20484
#define IDB_LANGUAGE_ICON 24581
#define IDB_DATE_FORMAT_ICON 24583
#define IDB_LANGUAGE_BADGES 24584
#define IDS_LANGUAGE_GERMAN 29852
#define IDS_LANGUAGE_DUTCH 29853
#define IDS_LANGUAGE_ENGLISH 29854
#define IDS_LANGUAGE_FRENCH 29855
#define IDS_LANGUAGE_SPANISH 29856
#define IDS_LANGUAGE_ITALIAN 29857
#define IDS_LANGUAGE_POLISH 29858
#define IDS_DATE_FORMAT_DMY_DOTS 29500
#define IDS_DATE_FORMAT_DMY_DASHES 29501
#define IDS_DATE_FORMAT_DMY_SLASHES 29502
#define IDS_DATE_FORMAT_MDY_SLASHES 29503
#define IDS_DATE_FORMAT_MDY_DASHES 29504
#define IDS_DATE_FORMAT_YMD_DASHES 29505

// The framework's symbol dialog: its list of large icons, the "no symbol" link, the row text
// ("%d": the symbol's number from 1) and the hint shown for OK without a choice
#define IDD_CHOOSE_SYMBOL 24638
#define IDC_CHOICE_LIST 49223 // the list of the symbol and the selection dialog
#define IDC_NO_SYMBOL 3
#define IDS_SYMBOL_NUMBER 29076
#define IDS_CHOOSE_SYMBOL_HINT 29077

// The framework's selection dialog for long drop-down lists: its add button and the command that
// shows the current entry
#define IDD_CHOOSE_FROM_LIST 24718
#define IDC_CHOICE_ADD 49224
#define IDC_CHOICE_SHOW_CURRENT 49225

// Logos of the about dialog, of the own and of a partner edition, 120 x 25
#define IDB_OWN_LOGO 24613
#define IDB_PARTNER_LOGO 24669

// The framework's about dialog: the program icon, information text and web link beside the
// heading, and its version line ("%s": the version text)
#define IDD_ABOUT 24612
#define IDC_ABOUT_ICON 49194
#define IDC_ABOUT_INFO 49165
#define IDC_ABOUT_LINK 49197
#define IDS_VERSION_LINE 29060

// The framework's option page: its option list and its menu in the classic look
#define IDD_OPTION_PAGE 24604
#define IDC_OPTION_LIST 49182
#define IDR_OPTION_PAGE_MENU 24580
