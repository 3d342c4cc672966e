#pragma once

// Resource ids, read by the resource compiler and by C++: one definition for both.

// Strings
#define IDS_RUBRICS 162                  // header of a list's rubric column
#define IDS_PAGE_OF_PAGES 29000          // printed list pages: the page, then the page count
#define IDS_TIME_OF_DAY 29020
#define IDS_FILE_ERROR_HTML 29022
// The file error message's own texts for the failures a user meets, in place of the system's
#define IDS_FILE_ERROR_READ_ONLY 29030
#define IDS_FILE_ERROR_DISK_FULL 29031
#define IDS_FILE_ERROR_NOT_FOUND 29032
#define IDS_FILE_ERROR_ACCESS_DENIED 29033
#define IDS_FILE_ERROR_NAME_TOO_LONG 29034
#define IDS_FILE_ERROR_IN_USE 29035
#define IDS_YES 29027                    // caption of a message box's Yes button
#define IDS_NO 29028                     // caption of a message box's No button
#define IDS_AUTOCLOSE_COUNTDOWN 29240    // "[SEKUNDEN]" stands for the seconds text
#define IDS_ONE_SECOND 29241
#define IDS_SECONDS 29242                // %d: the number of seconds, more than one
// The cloud drive client's boxes
#define IDS_CLOUD_NO_CONNECTION 29226
#define IDS_CLOUD_RETRY_BUTTONS 29259    // captions of Yes, No and Cancel
#define IDS_CLOUD_ERROR 29262            // "[NUMBER]": the drive's status
#define IDS_CLOUD_STORAGE_FULL 29275
#define IDS_CLOUD_UPGRADE_BUTTONS 29276  // captions of OK and Cancel
#define IDS_OPTION_TABLE 29274           // the option rows' table as the user sees it
#define IDS_SAVE_DOCUMENT_FAILED 138     // %s: the body file's name
#define IDS_LOAD_DOCUMENT_FAILED 139     // %s: the body file's name
#define IDS_MAIL_TEXT 229                // default text of PDF mails, "<br>" for each line break
#define IDS_PROGRAM_VERSION 100          // the program's version number, a number, never translated
#define IDS_PRODUCT_NUMBER 101           // the product number the maker's programs know this one by
#define IDS_PAGE_TABS 129                // the tabs of the first six pages, "|" between them
#define IDS_PAPER_NUMBER 130             // %d: a stationery slot counted from 1
#define IDS_NO_PAPER 140
#define IDS_MANUAL_PAGE_TAB 238          // the seventh tab
#define IDS_NEW_DOCUMENT 143
#define IDS_NO_CONTACT 146
#define IDS_CURRENT_DOCUMENT 223
#define IDS_CHANGE_TITLE_BUTTON 224
#define IDS_CURRENT_CONTACT 225
#define IDS_SEARCH_CONTACT_BUTTON 226

// Contacts: the salutation sentences of the merge line, %s the last name
#define IDS_SALUTATION_MR 1088
#define IDS_SALUTATION_MS 1089
#define IDS_SALUTATION_NOBODY 1090
#define IDS_SALUTATION_FAMILY 1091
#define IDS_SALUTATION_COUPLE 1092           // the last name twice
#define IDS_SALUTATION_MISS 1093

// Contacts: the salutation words of the contact list, by salutation code 0 to 5
#define IDS_WORD_MR 1096
#define IDS_WORD_MS 1097
#define IDS_WORD_NOBODY 1098                 // also every unknown code
#define IDS_WORD_FAMILY 1099
#define IDS_WORD_COUPLE 1100
#define IDS_WORD_MISS 1101

// Contacts: the names of the contact sources 0 to 12, in this order
#define IDS_SOURCE_NONE 1146
#define IDS_SOURCE_DOMIVAR2 1147
#define IDS_SOURCE_BELVANO3 1148
#define IDS_SOURCE_BELVANO4 1149
#define IDS_SOURCE_DOMIVAR3 1150
#define IDS_SOURCE_GREMVO 1151
#define IDS_SOURCE_BELVANO5 1152
#define IDS_SOURCE_BELVANO6 1153
#define IDS_SOURCE_BELVANO7 1154
#define IDS_SOURCE_BELVANO8 1155
#define IDS_SOURCE_BELVANO9 1156
#define IDS_SOURCE_BELVANO10 1157
#define IDS_SOURCE_BELVANO11 1158

// Contacts: the groups every source starts with (private, business, standard) and the built-in
// countries 0 to 18, in this order
#define IDS_PRIVATE_GROUP 190
#define IDS_BUSINESS_GROUP 191
#define IDS_STANDARD_GROUP 192
#define IDS_COUNTRY_GERMANY 2296
#define IDS_COUNTRY_AUSTRIA 2297
#define IDS_COUNTRY_SWITZERLAND 2298
#define IDS_COUNTRY_ENGLAND 2299
#define IDS_COUNTRY_FRANCE 2300
#define IDS_COUNTRY_ITALY 2301
#define IDS_COUNTRY_POLAND 2302
#define IDS_COUNTRY_PORTUGAL 2303
#define IDS_COUNTRY_TURKEY 2304
#define IDS_COUNTRY_NETHERLANDS 2305
#define IDS_COUNTRY_SPAIN 2306
#define IDS_COUNTRY_DENMARK 2307
#define IDS_COUNTRY_FINLAND 2308
#define IDS_COUNTRY_NORWAY 2309
#define IDS_COUNTRY_SWEDEN 2310
#define IDS_COUNTRY_BELGIUM 2311
#define IDS_COUNTRY_GREECE 2312
#define IDS_COUNTRY_IRELAND 2313
#define IDS_COUNTRY_LUXEMBOURG 2314

// Contacts: the contact search (a modal dialog) and the notice shown when no sibling program
// with contact data was found
#define IDD_SEARCH_CONTACT 150
#define IDD_NO_CONTACT_SOURCE 195
#define IDS_SEARCH_PICK_CONTACT 144           // markup, above the hits
#define IDS_SEARCH_NOTHING_FOUND 145          // markup, instead of the hits
#define IDS_SEARCH_COLUMN_COMPANY 1072        // the four column headers, in this order
#define IDS_SEARCH_COLUMN_NAME 1073
#define IDS_SEARCH_COLUMN_STREET 1074
#define IDS_SEARCH_COLUMN_TOWN 1075
#define IDC_CONTACT_SEARCH_TEXT 1031
#define IDC_CONTACT_SEARCH_START 1032
#define IDC_CONTACT_SEARCH_RESULT 1027
#define IDC_CONTACT_SEARCH_LIST 1019
#define IDC_NOTICE_TEXT 1087                  // its only digit is the invoicing version, 4
#define IDC_NOTICE_LINK 1006
#define IDC_NOTICE_DONT_SHOW 1063
// The group symbols of the contact sources, 32 cells of 16 x 16 each: of the address books
// (private 6, business 2) and of the other sources (standard group 7)
#define IDB_GROUP_SYMBOLS_ADDRESS_BOOK 193
#define IDB_GROUP_SYMBOLS 194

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
#define IDB_RATING_STARS 24710       // a rating star, gold and grey, 32 x 32 each

// Bitmaps: the editor's formatting bar, 22 x 22 cells: bold, italic, underline, align left,
// centre, right, text colour, placeholder; normal and disabled
#define IDB_EDITOR_BAR 148
#define IDB_EDITOR_BAR_DISABLED 149

// Bitmap: the editor ruler's markers, 16 x 16 cells: left indent, right indent, tab stop, tab stop
// being removed
#define IDB_RULER_MARKERS 137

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
#define ID_OSTREVI 53265 // opens the home page
// The main frame: its title, its commands and status pane and the requests other threads send
// it, each with its string (status text, then the short name); the strings of the Metro bar's
// window buttons are the frame's too
#define IDS_FRAME_TITLE 57344
#define ID_GROUP 53250                // runs a command of the left bar's groups
#define ID_CHOOSE_LANGUAGE 53252
#define ID_FRAME_EXIT 53256
#define ID_CHANGELANGUAGE 53260       // rebuilds the current page in the language just chosen
#define ID_PAGE_BACK 53262
#define ID_FRAME_ABOUT 53301
#define ID_FRAME_TOOLBAR 53302
#define ID_FRAME_STATUSBAR 53304
#define ID_INDICATOR_ONLINE 53318     // status pane, shown while logged in online
#define ID_APP_EXIT_RESTART 53333
#define ID_LIVEMESSAGE 53355          // WM_FRAME_REQUEST: a message of the live channel
#define ID_MESSAGEBOX 53357           // WM_FRAME_REQUEST: a message box for the UI thread
#define IDD_CLOUD_BAR 24716           // the online services' cloud bar, its template and bar id

// The cloud drive's account dialog: heading, switch, account, test, links and explanation; the
// split line above the buttons is the framework's marker. Its boxes: a missing or a refused
// account, and a passed test.
#define IDD_CLOUD_ACCOUNT 24667
#define IDC_CLOUD_HEADING 20481
#define IDC_CLOUD_ENABLED 49341
#define IDC_CLOUD_USER 49342
#define IDC_CLOUD_PASSWORD 49343
#define IDC_CLOUD_MORE_LINK 49344
#define IDC_CLOUD_TEST 49345
#define IDC_CLOUD_ORDER_LINK 49347
#define IDC_CLOUD_ABOUT_HEADING 49346
#define IDC_CLOUD_INFO_TEXT 49326
#define IDS_CLOUD_ACCOUNT_MISSING 29141
#define IDS_CLOUD_ACCOUNT_WRONG 29143
#define IDS_CLOUD_TEST_PASSED 29146

// The cloud bar at the bottom of the main window (IDD_CLOUD_BAR): its text on the status colour,
// "Verbinden" (IDCANCEL), and the hidden button whose command says that the drive answers again;
// its two texts, offline and reachable
#define IDC_CLOUD_BAR_TEXT 49239
#define IDC_CLOUD_BAR_REACHABLE 3
#define IDS_CLOUD_BAR_OFFLINE 29260
#define IDS_CLOUD_BAR_REACHABLE 29261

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
// The program's artwork: the program icon, the copy-address button of the side bar and the
// Metro look of the large icon strip and of the option icons that its colour scheme selects
#define IDB_PROGRAM_ICON 130
#define IDB_COPY_ADDRESS_BUTTON 152      // one 24 x 24 cell
#define IDB_METRO_OPTION_ICONS 24700     // 49 cells of 32 x 32, the cells of IDB_OPTION_ICONS
#define IDB_OPTION_PAGE_ICONS 154        // 9 cells of 32 x 32, the options page's entries
#define IDB_METRO_ICON_STRIP_32 24701    // 64 cells of 32 x 32, the cells of IDB_ICON_STRIP_32

// The framework's commands that carry an image (its frame's, its print page's, its preview's)
#define ID_PRINT_PAGE_PRINT 53288        // "Drucken"
#define ID_PRINT_PAGE_PDF 53290          // "Pdf erstellen"
#define ID_PRINT_PAGE_PDF_MAIL 53292     // "Pdf-Mail"
#define ID_PRINT_PAGE_ZOOM 53294         // "Zoom"
#define ID_PRINT_PAGE_LANDSCAPE 53296    // "Querformat"
#define ID_PREVIEW_LARGER 53342          // "Grösser"
#define ID_PREVIEW_SMALLER 53343         // "Kleiner"
#define ID_PREVIEW_FLICKER_CODE 53345    // "Flicker-Grafik"
#define ID_PREVIEW_QR_CODE 53347         // "QR-Code"
#define ID_PREVIEW_ZOOM 53349            // "Zoom"

// The program's commands: pages, documents, editing, catalogue, contacts and output
#define ID_FILE_OPEN_DOCUMENT 32781      // "Öffnen"
#define ID_FILE_SAVE_DOCUMENT 32783      // "Speichern"
#define ID_FILE_PRINT_DOCUMENT 32785     // "Drucken"
#define ID_PAGE_EDITOR 32788             // "Editor"
#define ID_PAGE_PREVIEW 32790            // "Druckvorschau"
#define ID_FILE_NEW_DOCUMENT 32792       // "Neu"
#define ID_FILE_SAVE_DOCUMENT_AS 32808   // "Speichern unter..."
#define ID_DOCUMENT_TITLE 32810          // "Titel ändern"
#define ID_EDIT_TEXT_COLOR 32818         // "Textfarbe"
#define ID_EDIT_COPY_TEXT 32823          // "Kopieren"
#define ID_EDIT_PASTE_TEXT 32824         // "Einfügen"
#define ID_EDIT_UNDO_TEXT 32826          // "Rückgängig"
#define ID_CHOOSE_CONTACT 32828          // "Kontakt"
#define ID_INSERT_COMPANY 32838          // "Firmenname"
#define ID_INSERT_NAME 32839             // "Name"
#define ID_INSERT_STREET 32840           // "Strasse"
#define ID_INSERT_CITY 32841             // "Stadt"
#define ID_INSERT_COUNTRY 32842          // "Land"
#define ID_INSERT_ADDRESS 32843          // "Adresse"
#define ID_INSERT_SALUTATION 32844       // "Briefanrede"
#define ID_INSERT_FIRST_NAME 32845       // "Vorname"
#define ID_INSERT_LAST_NAME 32846        // "Nachname"
#define ID_INSERT_DATE_FIELD 32848       // "Datum"
#define ID_PAGE_OPTIONS 32850            // "Optionen"
#define ID_EDIT_PARAGRAPH 32854          // "Absatz"
#define ID_PAGE_CONTACTS 32862           // "Kontaktliste"
#define ID_CONTACTS_MARK_ALL 32867       // "Alle wählen"
#define ID_CONTACTS_UNMARK_ALL 32868     // "Alle abwählen"
#define ID_CONTACTS_CHOOSE 32869         // "Auswählen"
#define ID_TEXT_BLACK 32877              // "Schwarz"
#define ID_TEXT_RED 32878                // "Rot"
#define ID_TEXT_GREEN 32879              // "Grün"
#define ID_TEXT_BLUE 32880               // "Blau"
#define ID_PAGE_CATALOGUE 32882          // "Katalog"
#define ID_RUBRIC_NEW 32884              // "Neue Rubrik"
#define ID_RUBRIC_EDIT 32886             // "Rubrik ändern"
#define ID_RUBRIC_DELETE 32888           // "Rubrik löschen"
#define ID_CATALOGUE_OPEN 32890          // "Dokument öffnen"
#define ID_CATALOGUE_DELETE 32892        // "Dokumente löschen"
#define ID_CATALOGUE_RUBRIC 32894        // "Rubrik ändern"
#define ID_CATALOGUE_COPY 32897          // "Kopieren"
#define ID_CATALOGUE_PASTE 32898         // "Einfügen"
#define ID_CATALOGUE_PREVIEW 32900       // "Vorschau"
#define ID_PAGE_STATIONERY 32906         // "Briefpapier"
#define ID_STATIONERY_EDIT 32908         // "Bearbeiten"
#define ID_CONTACTS_CUSTOMIZE 32910      // "Anpassen"
#define ID_CONTACTS_PRINT_LIST 32921     // "Liste drucken"
#define ID_EDIT_DELETE_TEXT 32932        // "Löschen"
#define ID_EDIT_CUT_TEXT 32933           // "Ausschneiden"
#define ID_EDIT_SELECT_ALL_TEXT 32934    // "Alles wählen"
#define ID_EDIT_FIND_TEXT 32935          // "Suchen"
#define ID_EDIT_FIND_NEXT_TEXT 32939     // "Weitersuchen"
#define ID_EDIT_INSERT_DATE 32947        // "Datum"
#define ID_COPY_ADDRESS 32949            // "Adresse kopieren"
#define ID_EDIT_SPELLING 32961           // "Rechtschreibung"
#define ID_EDIT_SPELLING_DICTIONARY 32963 // "Rechtschreibung"
#define ID_EDIT_INSERT_PICTURE 32965     // "Bild einfügen"
#define ID_FILE_SAVE_PDF 32967           // "PDF speichern"
#define ID_FILE_PDF_MAIL 32969           // "PDF-Mail"
#define ID_OUTPUT_MENU 32970             // "Ausgabe"
#define ID_PAGE_PRINT 32972              // "Drucken", relayed to ID_FILE_PRINT_DOCUMENT
#define ID_PAGE_SAVE_PDF 32973           // "PDF speichern", relayed to ID_FILE_SAVE_PDF
#define ID_PAGE_PDF_MAIL 32974           // "PDF-Mail", relayed to ID_FILE_PDF_MAIL
#define ID_FILE_HAND_OFF 32976           // "Archivieren"
#define ID_PAGE_HAND_OFF 32977           // "Archivieren", relayed to ID_FILE_HAND_OFF
#define ID_INSERT_COMPANY_LINE 32982     // "Firma Zusatzzeile"
#define ID_PAGE_SAVE 32986               // "Speichern"
#define ID_PAGE_INFO 32993               // "Info"
#define ID_PAGE_MANUAL 33009             // "Handbuch"
#define ID_CONTACTS_SERIAL_PRINT 33001   // "Seriendruck"
#define ID_CURRENT_CONTACT_CHANGED 33017 // no text: a page made another contact current

// The Metro caption bar: its dialog, the item bar of the page's commands (which asks the main
// window to open its drop-down menus), the bar of window buttons and their commands

// The framework's progress dialog: heading (shared by the framework's dialogs and pages), status
// line and bar
#define IDD_PROGRESS 24715
#define IDC_DIALOG_HEADING 49170
#define IDC_PROGRESS_STATUS 49239
#define IDC_PROGRESS_BAR 49175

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
// The main frame: its title, its commands and status pane, the requests other threads send it,
// and the Metro bar's window buttons, each with its string (status text, then the short name)
#define ID_PROGRESS_DONE 53353        // the progress worker has returned

// Commands: the page's year selector, from the oldest year offered (the last year less nine) to
// the last year; 53307 is none of them. One string for all: "Zeitraum wählen\nZeitraum"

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

// The pages of the main window: the tab header whose tab index is the page id, the line under it
// and the link to the current document's stationery
#define IDC_PAGE_TABS 1005
#define IDC_PAPER_LINK 1014
#define IDC_PAGE_LINE 1149
// The drop-down menus of the pages' "Speichern" and "Info" commands
#define IDR_SAVE_MENU 234
#define IDR_INFO_MENU 236

// The side bar at the right edge of the main window: the current document and the current
// contact, each with a header, a symbol and a text
#define IDD_SIDE_BAR 140
#define IDC_SIDE_BAR_DOCUMENT_HEADER 1005
#define IDC_SIDE_BAR_CONTACT_HEADER 1006
#define IDC_SIDE_BAR_DOCUMENT_TEXT 1016
#define IDC_SIDE_BAR_DOCUMENT_SYMBOL 1018
#define IDC_SIDE_BAR_CONTACT_SYMBOL 1019
#define IDC_SIDE_BAR_CONTACT_TEXT 1034

// The program's main frame: its icon, accelerators and title, the framework's about command that
// the pages' "Info" drop-down offers, and its questions: saving unsaved changes, the dictionary
// after a language change, and restoring the changes a run ended from outside left behind
#define IDR_MAINFRAME 128
#define ID_ABOUT_PROGRAM 57664
#define IDS_SAVE_CHANGES 131
#define IDS_USE_NEW_DICTIONARY 227
#define IDS_RECOVERY_QUESTION 29859

// The PDF writer's message for a picture file it cannot load ("%s": the file)
#define IDS_PDF_PICTURE_NOT_LOADED 29068

// The label of each page of the PDF page strip ("%d": the page number from 1)
#define IDS_PDF_STRIP_PAGE_LABEL 29065
// Placeholder names of serial letters, in brackets as the letter writes them: the eleven fields of
// a contact's merge line in order, IDS_PLACEHOLDER_DATE standing also for today's date
#define IDS_PLACEHOLDER_NUMBER 1040
#define IDS_PLACEHOLDER_COMPANY 1041
#define IDS_PLACEHOLDER_COMPANY2 1042
#define IDS_PLACEHOLDER_NAME 1043
#define IDS_PLACEHOLDER_STREET 1044
#define IDS_PLACEHOLDER_TOWN 1045
#define IDS_PLACEHOLDER_COUNTRY 1046
#define IDS_PLACEHOLDER_SALUTATION 1047
#define IDS_PLACEHOLDER_DATE 1048
#define IDS_PLACEHOLDER_FIRST_NAME 1049
#define IDS_PLACEHOLDER_LAST_NAME 1050
// The hidden rich-edit control that lays letters out into pages
#define IDC_PRINT_DOCUMENT 5000

// The letter editor's text control and its ruler (items of the editor page)
#define IDS_PICTURE_LOAD_FAILED 218      // a picture file could not be loaded
#define IDC_EDITOR_TEXT 1003
#define IDC_EDITOR_RULER 1006

// The editor's paragraph dialog: margins, alignment and up to five tab stops, and the dialog of
// one tab stop's position
#define IDD_ABSATZ 160
#define IDC_ABSATZ_LEFT 1048
#define IDC_ABSATZ_RIGHT 1049
#define IDC_ABSATZ_TABS 1050
#define IDC_ABSATZ_ADD 1054
#define IDC_ABSATZ_CHANGE 1003
#define IDC_ABSATZ_ALIGNMENT 1057
#define IDC_ABSATZ_DELETE 1147
#define IDD_TAB_EDIT 163
#define IDC_TAB_POSITION 1059
#define IDS_UNIT_MM 155               // "mm", the unit of the millimetre edits
#define IDS_TAB_POSITION_INVALID 156  // a tab position outside 2..208 mm
#define IDS_ALIGN_LEFT 1104           // the alignment choices, in the order of their index
#define IDS_ALIGN_CENTER 1105
#define IDS_ALIGN_RIGHT 1106
#define IDS_TAB_POSITION_HEADER 1112  // the heading of the tab list

// The editor's find dialog: the search text, the replace switch with the replacement, "Alle
// ersetzen"; OK reads "Suchen" or "Ersetzen"; the run's closing messages
#define IDD_TEXT_SUCHEN 200
#define IDC_SEARCH_TEXT 1032
#define IDC_SEARCH_REPLACE 1094
#define IDC_SEARCH_REPLACEMENT 1095
#define IDC_SEARCH_REPLACE_ALL 1096
#define IDS_SEARCH_REPLACE 195
#define IDS_SEARCH_FIND 196
#define IDS_SEARCH_NOT_FOUND 197
#define IDS_SEARCH_REPLACED 198 // "%d": the number of replacements
#define IDS_SEARCH_REPLACED_ONE 1130 // the same for one replacement
// The catalogue's rubric dialog (name, symbol picture, "Symbol wählen", "Entfernen") and the two
// rubrics every catalogue starts with
#define IDD_EDIT_RUBRIC 175
#define IDC_RUBRIC_NAME 1024
#define IDC_RUBRIC_SYMBOL 1018
#define IDC_RUBRIC_CHOOSE_SYMBOL 1068
#define IDC_RUBRIC_REMOVE_SYMBOL 1147
#define IDS_RUBRIC_PRIVATE 1024
#define IDS_RUBRIC_BUSINESS 1025
// The contact list page: the list, the count strip under it with the notice button at its left
// end, its context menu and the "Ausgabe" drop-down; the count line, the print title and the
// column headers 1120 to 1126 in column order
#define IDD_CONTACT_LIST 164
#define IDC_CONTACT_LIST 1019
#define IDC_CONTACT_COUNT_STRIP 1061
#define IDC_CONTACT_LIST_NOTICE 1064
#define IDR_CONTACT_LIST_MENU 166
#define IDR_CONTACT_OUTPUT_MENU 241
#define IDS_CONTACT_COUNT 161             // %d: the number of rows
#define IDS_CONTACT_NOTICE_LISTED 1129    // the notice button's text while contacts are listed; %d: the rows
#define IDS_CONTACT_LIST_TITLE 193
#define IDS_CONTACT_COLUMN_COMPANY 1120
#define IDS_CONTACT_COLUMN_SALUTATION 1121
#define IDS_CONTACT_COLUMN_NAME 1122
#define IDS_CONTACT_COLUMN_STREET 1123
#define IDS_CONTACT_COLUMN_TOWN 1124
#define IDS_CONTACT_COLUMN_COUNTRY 1125
#define IDS_CONTACT_COLUMN_NUMBER 1126

// The contact list's filter dialog: the group list with its check boxes, the country combo box,
// the "Gruppe" header, and the question before it replaces a list handed over by a sibling program
#define IDD_CONTACT_FILTER 191
#define IDC_FILTER_GROUPS_ON 1082
#define IDC_FILTER_GROUP_LIST 1019
#define IDC_FILTER_COUNTRY_ON 1084
#define IDC_FILTER_COUNTRY 1085
#define IDS_FILTER_GROUP_COLUMN 1127
#define IDS_REPLACE_HANDED_LIST 236
// The preview page: its template, the left and right preview, the page label with its arrows, the
// drop-down menus of its "Ausgabe" and "Ansicht" commands, its view commands, the page label's
// text ("%d von %d": the page, the page count), and the frame's notice that the mail program did
// not open ("%s": where the PDF was kept)
#define IDD_PREVIEW_PAGE 132
#define IDC_PREVIEW_LEFT 1011
#define IDC_PREVIEW_RIGHT 1012
#define IDC_PREVIEW_PAGE_LABEL 1013
#define IDR_OUTPUT_MENU 221
#define IDR_VIEW_MENU 237
#define ID_PREVIEW_TWO_PAGES 32798       // "Zwei Seiten"
#define ID_PREVIEW_ONE_PAGE 32800        // "Eine Seite"
#define ID_PREVIEW_PAGE_ZOOM 32802       // "Zoom"
#define ID_VIEW_MENU 32995               // "Ansicht"
#define IDS_PREVIEW_PAGE_OF 133
#define IDS_MAIL_NOT_OPENED 157
// The editor page: its template, the button bar and the font and size boxes in the row under the
// tab header, its drop-down and context menus, its formatting commands and the picture file
// dialog's filter names
#define IDD_TEXT_PAGE 131
#define IDC_EDITOR_FONT_BOX 1008
#define IDC_EDITOR_SIZE_BOX 1009
#define IDC_EDITOR_BUTTON_BAR 1030
#define IDR_EDITOR_PLACEHOLDER_MENU 153  // also the string of its button's tool tip
#define IDR_EDITOR_COLOR_MENU 173        // also the string of its button's tool tip
#define IDR_EDITOR_CONTEXT_MENU 199
#define IDR_EDITOR_FORMAT_MENU 235
#define IDR_EDITOR_EDIT_MENU 243
#define ID_FORMAT_BOLD 32777             // "Fett"
#define ID_FORMAT_UNDERLINE 32778        // "Unterstrichen"
#define ID_FORMAT_ITALIC 32779           // "Kursiv"
#define ID_FORMAT_ALIGN_LEFT 32812       // "Linksbündig"
#define ID_FORMAT_ALIGN_CENTER 32814     // "Zentriert"
#define ID_FORMAT_ALIGN_RIGHT 32816      // "Rechtsbündig"
#define ID_INSERT_CUSTOMER_NUMBER 32951  // "Kundennummer"
#define ID_EDIT_MENU 32988               // "Bearbeiten"
#define ID_FORMAT_MENU 32990             // "Format"
#define IDS_PICTURE_FILES 219            // "Bilder"
#define IDS_JPEG_FILES 179               // "Grafikdateien": the stationery's picture choosers
#define IDS_ALL_FILES 29081              // "Alle Dateien"
// The catalogue page: its template with the rubric list left of the document list, the drop-downs
// of its "Katalog" and "Dokumente" items and the lists' context menus holding the same commands,
// the rubric row ("%s": the name, "%d": the count), the questions before deleting, the title of a
// pasted copy ("%s": the copied title) and the document list's column headers in column order
#define IDD_CATALOGUE_PAGE 172
#define IDC_CATALOGUE_RUBRICS 1019
#define IDC_CATALOGUE_DOCUMENTS 1065
#define IDR_CATALOGUE_RUBRIC_MENU 238
#define IDR_CATALOGUE_DOCUMENT_MENU 239
#define IDR_CATALOGUE_DOCUMENT_CONTEXT 181
#define IDR_CATALOGUE_RUBRIC_CONTEXT 182
#define ID_CATALOGUE_MENU 32997          // "Katalog"
#define ID_DOCUMENTS_MENU 32999          // "Dokumente"
#define ID_CURRENT_DOCUMENT_CHANGED 33015 // no text: a page changed the current document's record
#define IDS_CATALOGUE_RUBRIC_ROW 163
#define IDS_ALL_DOCUMENTS 164
#define IDS_DELETE_RUBRIC 167
#define IDS_DELETE_DOCUMENTS 170
#define IDS_COPY_TITLE 171
#define IDS_DELETE_DOCUMENT 172
#define IDS_DELETE_DOCUMENT_FAILED 1131 // %s: the title of a letter the store kept
#define IDS_CATALOGUE_COLUMN_TITLE 1136
#define IDS_CATALOGUE_COLUMN_CHANGED 1137
// The choice of the rubric that takes the letters of a deleted one: its template and combo box,
// the first item "Keine Rubrik" and the notice when the deleted rubric itself was chosen
#define IDD_ERSATZ_RUBRIK 178
#define IDC_ERSATZ_RUBRIK_COMBO 1017
#define IDS_NO_RUBRIC 169
#define IDS_CHOOSE_OTHER_RUBRIC 168
// The serial-letter choice's pictures, 32 x 32: a stack of letters and one letter
#define IDB_SERIAL_LETTERS 168
#define IDB_SINGLE_LETTER 161
// The catalogue's preview of a stored letter: the page label with its arrows, the title, the
// preview and the zoom button; IDOK opens the letter
#define IDD_VORSCHAU 183
#define IDC_VORSCHAU_PAGE_LABEL 1005
#define IDC_VORSCHAU_TITLE 1016
#define IDC_VORSCHAU_PREVIEW 1011
#define IDC_VORSCHAU_ZOOM 1074
// The serial-letter choice before the contact list prints the current letter: the heading, the
// two choices (markup with a link each) beside their pictures, the letter's first page and its
// title; the choices' texts ("%d": the marked contacts; "%s": the contact's address in markup)
#define IDD_RUNDBRIEF 167
#define IDC_RUNDBRIEF_HEADING 1062
#define IDC_RUNDBRIEF_SERIAL 1005
#define IDC_RUNDBRIEF_SINGLE 1006
#define IDC_RUNDBRIEF_SERIAL_PICTURE 1018
#define IDC_RUNDBRIEF_SINGLE_PICTURE 1020
#define IDC_RUNDBRIEF_PREVIEW 1011
#define IDC_RUNDBRIEF_TITLE 1024
#define IDS_SERIAL_LETTER_CHOICE 158
#define IDS_SINGLE_LETTER_CHOICE 159
// No text: the contact list asks the main window to print the current letter for its contacts
// (lParam: the page's window)
#define ID_PRINT_FOR_CONTACTS 33021

// The open dialog: the rubric filter above the stored documents on the left, the preview of the
// selected one with its title under it on the right, and the button that starts a new document
// instead. Its list's two column headers are read as a pair, "Dokument" then "Erstellt".
#define IDD_OPEN_DOCUMENT 143
#define IDC_OPEN_RUBRIC_FILTER 1017
#define IDC_OPEN_DOCUMENT_LIST 1019
#define IDC_OPEN_PREVIEW 1011
#define IDC_OPEN_TITLE 1024
#define IDC_OPEN_NEW_DOCUMENT 1128
#define IDS_OPEN_COLUMN_DOCUMENT 134
#define IDS_OPEN_COLUMN_CREATED 135
#define IDS_ALL_RUBRICS 136
// The save dialog: title and rubric of a document, with its picture and header, which its edit
// mode (title and rubric of a stored document) replaces by its own caption, header and picture
#define IDD_SAVE_DOCUMENT 145
#define IDC_SAVE_HEADER 1005
#define IDC_SAVE_TITLE 1016
#define IDC_SAVE_RUBRIC 1017
#define IDC_SAVE_PICTURE 1018
#define IDC_SAVE_TITLE_LABEL 1071
#define IDS_NEW_RUBRIC_ITEM 137          // the rubric combo's last item, which creates a rubric
#define IDS_EDIT_DOCUMENT_CAPTION 141
#define IDS_EDIT_DOCUMENT_HEADER 142
#define IDB_EDIT_DOCUMENT 147            // a document with a pencil, 32 x 32
#define IDB_SAVE_DOCUMENT 165            // the save pictogram, 32 x 32

// The stationery page's copy drop-down: the menu of the copy commands, one per sibling program
// and version (no menu sends the ninth version's; it stays reachable for a caller that needs it)
#define ID_STATIONERY_COPY_MENU 33003    // "Kopieren von"
#define IDR_STATIONERY_COPY_MENU 242
#define ID_COPY_BELVANO3 32955           // "Von Belvano 3 kopieren"
#define ID_COPY_BELVANO4 32980           // "Von Belvano 4 kopieren"
#define ID_COPY_BELVANO5 33007           // "Von Belvano 5 kopieren"
#define ID_COPY_BELVANO6 33011           // "Von Belvano 6 kopieren"
#define ID_COPY_BELVANO7 33012           // "Von Belvano 7 kopieren"
#define ID_COPY_BELVANO9 33013           // no text
#define ID_COPY_GREMVO 32984             // "Von Gremvo kopieren"

// The copies of sibling programs' stationery: the boxes that frame them
#define IDS_COPY_NOT_FOUND 206           // an invoicing version without a folder; its "3" becomes the version
#define IDS_COPY_NO_STATIONERY 207       // a sibling folder without stationery files
#define IDS_COPY_QUESTION 208            // OK/Cancel before a copy; its "3" becomes the version
#define IDS_COPY_DONE 209                // after a copy from the third version
#define IDS_COPY_OFFER 210               // Yes/No before the button's copy; its "3" becomes the version
#define IDS_COPY_DONE_SIBLING 220        // after a copy from version 4 on; its "4" becomes the version
#define IDS_GREMVO_NOT_FOUND 233         // the club program without a folder
#define IDS_GREMVO_QUESTION 234          // OK/Cancel before the club program's copy
#define IDS_GREMVO_DONE 235              // after the club program's copy

// The labels of the standard letterhead's bank line and block
#define IDS_BANK_CODE 183                // "BLZ"
#define IDS_ACCOUNT 184                  // "Konto"
#define IDS_TELEPHONE 185                // "Telefon"
#define IDS_VAT_ID 186                   // "USt.-ID"
#define IDS_FAX 187                      // "Fax"
#define IDS_EMAIL 188                    // "E-Mail"

// The standard stationery generator's dialog: the heading, the logo's file with its chooser and
// the line under it, then the company data in the order of the stationery's data item
#define IDD_STANDARD_PAPIER 190
#define IDC_STANDARD_HEADING 1062
#define IDC_STANDARD_LOGO 1420
#define IDC_STANDARD_BROWSE 1068
#define IDC_STANDARD_LOGO_LINE 1149
#define IDC_STANDARD_COMPANY 1060
#define IDC_STANDARD_OWNER 1064
#define IDC_STANDARD_STREET 1010
#define IDC_STANDARD_TOWN 1059
#define IDC_STANDARD_TELEPHONE 1013
#define IDC_STANDARD_FAX 1016
#define IDC_STANDARD_VAT_ID 1011
#define IDC_STANDARD_EMAIL 1017
#define IDC_STANDARD_INTERNET 1019
#define IDC_STANDARD_BANK 1430
#define IDC_STANDARD_BANK_CODE 1063
#define IDC_STANDARD_ACCOUNT 1432

// The stationery editor: a sheet of the item page and the margins page, each with the preview of
// both pages on its right, and the picture and text dialogs, each with the preview of its item.
// The item list's two column headers are read as a pair, "Objekt" then "Grösse".
#define IDD_PAPIER_EDIT 186
#define IDD_PAPIER_GRAFIK 187
#define IDD_PAPIER_TEXT 188
#define IDD_PAPIER_RAND 189
#define IDC_PAPIER_PAGES 1005            // "Seiten:", the page rule of an item
#define IDC_PAPIER_SIZE_LIST 1009        // a text's size in points; DDX_ComboNumber serves this id
#define IDC_PAPIER_PREVIEW 1011
#define IDC_PAPIER_ITEMS 1019
#define IDC_PAPIER_NAME 1024
#define IDC_PAPIER_BUTTON_BAR 1030
#define IDC_PAPIER_TEXT 1031
#define IDC_PAPIER_ALIGN 1057
#define IDC_PAPIER_BROWSE 1068
#define IDC_PAPIER_FONT 1079
#define IDC_PAPIER_SMALLER 1363
#define IDC_PAPIER_LARGER 1364
#define IDC_PAPIER_STANDARD 1435         // the link that runs the standard stationery generator
#define IDC_PAPIER_X 1440
#define IDC_PAPIER_Y 1441
#define IDC_PAPIER_FILE 1446
#define IDC_PAPIER_SCALE 1448
#define IDC_PAPIER_PAGE_SWITCH 1455      // "Vorschau: 1 | 2", the preview's page
#define IDC_PAPIER_RAND_LEFT 1048        // the first page's margins
#define IDC_PAPIER_RAND_RIGHT 1049
#define IDC_PAPIER_RAND_TOP 1452
#define IDC_PAPIER_RAND_BOTTOM 1453
#define IDC_PAPIER_RAND2_LEFT 1129       // the margins of the following pages
#define IDC_PAPIER_RAND2_RIGHT 1142
#define IDC_PAPIER_RAND2_TOP 1456
#define IDC_PAPIER_RAND2_BOTTOM 1457
#define ID_PAPIER_NEW_PICTURE 1432       // the item page's button bar
#define ID_PAPIER_NEW_TEXT 1433
#define ID_PAPIER_EDIT_ITEM 1003         // also posted by a double click on a row
#define ID_PAPIER_REMOVE_ITEM 1147
#define IDS_PAPIER_SHEET 176             // "Briefpapier", the sheet's caption
#define IDS_DELETE_PAPIER_ITEM 177
#define IDS_PREVIEW_PAGE 178             // "Vorschau"
#define IDS_PAGE_RULE_ALL 180            // the page rules, in the order of their value
#define IDS_PAGE_RULE_FIRST 181
#define IDS_PAGE_RULE_NEXT 182
#define IDS_CONVERT_PAPIER 203           // a copied stationery becomes an own one before editing
#define IDS_PAPIER_FULL 1132             // no free position for a new item
#define IDS_PAPIER_ITEM_COLUMNS 1144     // "Objekt"
#define IDS_PAPIER_ITEM_COLUMN_SIZE 1145 // "Grösse"

// The stationery page: the shown slot's title with its paging arrows and edit link beside the
// document's stationery link, the slot's first page and its following pages side by side with
// their captions, and the button that offers to copy a sibling program's stationery
#define IDD_PAPIER 184
#define IDC_PAPIER_TITLE 1013
#define IDC_PAPIER_FIRST_PAGE 1075
#define IDC_PAPIER_NEXT_PAGES 1076
#define IDC_PAPIER_FIRST_CAPTION 1077
#define IDC_PAPIER_NEXT_CAPTION 1078
#define IDC_PAPIER_COPY 1098             // "Kopieren"
#define IDS_PAPIER_TITLE 175             // %s: the slot's name, before the edit link
// No text: the stationery page renamed or replaced a slot; the main window shows the page's
// stationery link anew (lParam: the page's window)
#define ID_PAPER_LINK_CHANGED 33019

// The manual page: the manual's chapters beside the manual itself, and the page's own "Ausgabe"
// drop-down, whose one entry prints the manual
#define IDD_HANDBUCH 228
#define IDC_MANUAL_CHAPTERS 1019
#define IDC_MANUAL_VIEWER 1150
#define IDS_MANUAL_COLUMN_CHAPTER 2336   // "Inhalt"
#define IDS_MANUAL_COLUMN_PAGE 2337      // "Seite"
#define IDR_MANUAL_OUTPUT_MENU 248

// Backup and restore
#define IDS_BACKUP_SAVED 199             // after a backup was written
#define IDS_BACKUP_WRONG_PROGRAM 200     // a backup of another program or version
#define IDS_RESTORE_QUESTION 201         // before a restore overwrites the data
#define IDS_RESTORE_DONE 202             // after a restore; the program ends next
#define IDS_BACKUP_DAMAGED 1270          // a backup that is incomplete, damaged or not ours
#define IDS_BACKUP_NAMES_LEFT_OUT 1271   // %s: the names left out, each after a "<br>"

// The hand-off to the document archive Kistrel: the notice shown while Kistrel cannot be found,
// and the archive's options (the folder given by hand, the next number and the author)
#define IDD_KISTREL_WERBUNG 224
#define IDC_KISTREL_WERBUNG_HEADER 1001
#define IDC_KISTREL_WERBUNG_ICON 1002
#define IDC_KISTREL_WERBUNG_TEXT 1087
#define IDC_KISTREL_WERBUNG_LINK 1006    // the maker's web site
#define IDD_OPTION_KISTREL 227
#define IDC_OPTION_KISTREL_MANUAL 1142   // "Installationsordner manuell angeben:"
#define IDC_OPTION_KISTREL_FOLDER 1143
#define IDC_OPTION_KISTREL_BROWSE 1068   // "Auswahl..."
#define IDC_OPTION_KISTREL_INFO 1144     // the link to the maker's page about the archive
#define IDC_OPTION_KISTREL_NUMBER 1145   // "Nächste Nummer:"
#define IDC_OPTION_KISTREL_AUTHOR 1060   // "Aussteller:"
#define IDS_KISTREL_ARCHIVE 230          // "Dokumentenarchiv", the program's kind in the file filter

// The options page: its list of option entries, each a string "title|text|link", and the commands
// the entries start
#define IDD_OPTIONEN 151
#define IDC_OPTIONEN_LIST 1039
#define IDS_OPTIONEN_SETTINGS 147
#define IDS_OPTIONEN_CONTACTS 152
#define IDS_OPTIONEN_BACKUP 150
#define IDS_OPTIONEN_RESTORE 151
#define IDS_OPTIONEN_LANGUAGE 174
#define IDS_OPTIONEN_ARCHIVE 231
#define ID_OPTIONEN_SETTINGS 32945       // "Einstellungen"
#define ID_OPTIONEN_CONTACTS 32852       // "Kontakte..."
#define ID_OPTIONEN_BACKUP 32953         // "Daten sichern"
#define ID_OPTIONEN_RESTORE 32957        // "Daten wiederherstellen"
#define ID_OPTIONEN_LANGUAGE 32902       // "Sprache wählen"
#define ID_OPTIONEN_ARCHIVE 32979        // "Dokumentenarchiv"

// The settings sheet "Programmoptionen": the defaults of new documents, the margins and the text
// of PDF mails
#define IDS_OPTION_SHEET 194
#define IDD_OPTION_DRUCKEN 197
#define IDC_OPTION_FONT 1008
#define IDC_OPTION_PAPER 1014
#define IDC_OPTION_EMPTY 1124            // "Leeres Dokument erstellen"
#define IDC_OPTION_TEMPLATE 1125         // "Dieses Dokument als Vorlage verwenden:"
#define IDC_OPTION_TEMPLATE_TITLE 1126
#define IDC_OPTION_TEMPLATE_CHOOSE 1127  // "Auswahl..."
#define IDD_OPTION_RAND 201
#define IDC_OPTION_RAND_LEFT 1048        // the margins without stationery
#define IDC_OPTION_RAND_TOP 1452
#define IDC_OPTION_RAND_RIGHT 1049
#define IDC_OPTION_RAND_BOTTOM 1453
#define IDC_OPTION_LIST_LEFT 1052        // the margins of printed lists
#define IDC_OPTION_LIST_TOP 1454
#define IDC_OPTION_LIST_RIGHT 1053
#define IDC_OPTION_LIST_BOTTOM 1455
#define IDD_OPTION_MAIL 217
#define IDC_OPTION_MAIL_TEXT 1031
#define IDC_OPTION_MAIL_VARIABLE 1133    // "Variable hinzufügen...", opens the placeholder menu
#define IDC_OPTION_MAIL_PICTURE 1135     // beside the link; a click acts as one on the link
#define IDB_OPTION_MAIL_PICTURE 1135     // the placeholder symbol the picture shows, 24 x 24

// The contact-source dialog: the source list, the source's own folder with its switch and
// "Auswahl...", and whether the last contact is made current at start
#define IDD_OPTION_KONTAKT 155
#define IDC_KONTAKT_SOURCES 1081
#define IDC_KONTAKT_MANUAL 1142          // "Installationsordner manuell angeben:"
#define IDC_KONTAKT_FOLDER 1143
#define IDC_KONTAKT_CHOOSE 1068          // "Auswahl..."
#define IDC_KONTAKT_REMEMBER 1047        // "Letzten Kontakt merken"
#define IDS_SOURCE_NOT_INSTALLED 189     // %s: the source's name

// The framework's print page: the label with its page arrows over the portrait and the landscape
// pane, which cover the same area; its menu in the classic look has the template's number
#define IDD_PRINT_PAGE 24658
#define IDR_PRINT_PAGE_MENU 24658
#define IDC_PRINT_PAGE_PORTRAIT 49318
#define IDC_PRINT_PAGE_LANDSCAPE 49319
#define IDS_PDF_FILE_TYPE 29021          // the file type in the save dialog's filter
#define IDS_PRINT_PAGE_FILE_NAME 29125   // a job without a file name of its own
#define IDS_PRINT_PAGE_PDF_FAILED 29126
#define IDS_DYNA_PDF_ABORT 29127         // %s: the e-invoice library's error message
