#pragma once

// Resource ids of the demo main frame, its pages, its settings sheet and its menus: a resource
// module of its own ("demo_frame"), so the ids may repeat the program's numbers.

// The frame's resource id (its title string).
#define IDR_DEMO_MAINFRAME 30000

// Page ids that the demo frame's page factory knows.
#define DEMO_PAGE_START 1
#define DEMO_PAGE_SECOND 2

// The two page templates and the three templates of the settings sheet.
#define IDD_DEMO_START_PAGE 30001
#define IDD_DEMO_SECOND_PAGE 30002
#define IDD_DEMO_SHEET_GENERAL 30003
#define IDD_DEMO_SHEET_VIEW 30004
#define IDD_DEMO_SHEET_SAVE 30005

// The drop-down menu of the "Ansicht" item and the left bar's group menu of the start page.
#define IDR_DEMO_VIEW_MENU 30010
#define IDR_DEMO_GROUPS 30011

// Strings: the settings sheet's caption and the product number that "MSG_OSTREVI" is compared to.
#define IDS_DEMO_SHEET_CAPTION 30020
#define IDS_DEMO_PRODUCT_NUMBER 30021

// Items of the pages' templates.
#define IDC_DEMO_PAGE_TEXT 30030
#define IDC_DEMO_SHEET_TEXT 30031
#define IDC_DEMO_SHEET_CHECK 30032

// The demo's own commands: page items, the drop-down's entries and the left bar's entries. Their
// labels are strings of this module with the same ids.
#define ID_DEMO_SECOND_PAGE 0xA101
#define ID_DEMO_SETTINGS 0xA102
#define ID_DEMO_IMPORT 0xA103
#define ID_DEMO_VIEW 0xA104
#define ID_DEMO_VIEW_LIST 0xA105
#define ID_DEMO_VIEW_TILES 0xA106
#define ID_DEMO_GRID 0xA107
