#include "app/shell/program_command_images.h"

#include "framework/controls/command_image_map.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

namespace {

struct CommandImage {
    UINT nCommandId;
    int nImage;
};

// Commands that show no image in this program, whatever was stored for them before: the text
// colour dialog and marking all or no rows of the contact list.
constexpr UINT CommandsWithoutImage[] = {
    ID_EDIT_TEXT_COLOR,
    ID_CONTACTS_MARK_ALL,
    ID_CONTACTS_UNMARK_ALL,
};

// Images of the built-in icon strip (its name in the icon name table after each row).
constexpr CommandImage ProgramCommandImages[] = {
    {ID_TEXT_BLACK,                 0}, // undo
    {ID_TEXT_RED,                   1}, // redo
    {ID_TEXT_GREEN,                 2}, // info
    {ID_TEXT_BLUE,                  3}, // close
    {ID_OUTPUT_MENU,                9}, // printer
    {ID_INSERT_COMPANY,            33}, // User
    {ID_INSERT_COMPANY_LINE,       33}, // User
    {ID_INSERT_NAME,               33}, // User
    {ID_INSERT_STREET,             37}, // Home
    {ID_INSERT_CITY,               37}, // Home
    {ID_INSERT_COUNTRY,           103}, // Earth
    {ID_INSERT_ADDRESS,            37}, // Home
    {ID_INSERT_SALUTATION,         33}, // User
    {ID_INSERT_FIRST_NAME,         33}, // User
    {ID_INSERT_LAST_NAME,          33}, // User
    {ID_INSERT_DATE_FIELD,          6}, // calendar1
    {ID_PAGE_EDITOR,                8}, // pencil
    {ID_PAGE_PREVIEW,              13}, // view
    {ID_PAGE_CATALOGUE,            46}, // FolderDocument
    {ID_PAGE_CONTACTS,             75}, // List
    {ID_PAGE_STATIONERY,           83}, // DocumentHtml
    {ID_PAGE_OPTIONS,              19}, // Gear
    {ID_PAGE_BACK,                 25}, // Back
    {ID_FRAME_EXIT,                32}, // Exit
    {ID_APP_ABOUT,                  2}, // info
    {ID_PAGE_INFO,                  2}, // info
    {ID_HELP_MANUAL,               36}, // Book
    {ID_PAGE_MANUAL,               36}, // Book
    {ID_FILE_NEW_DOCUMENT,         14}, // document
    {ID_FILE_OPEN_DOCUMENT,        46}, // FolderDocument
    {ID_FILE_SAVE_DOCUMENT,        20}, // Disk
    {ID_FILE_SAVE_DOCUMENT_AS,     20}, // Disk
    {ID_PAGE_SAVE,                 20}, // Disk
    {ID_DOCUMENT_TITLE,            15}, // documentedit
    {ID_FILE_PRINT_DOCUMENT,        9}, // printer
    {ID_EDIT_UNDO_TEXT,             0}, // undo
    {ID_EDIT_CUT_TEXT,             11}, // cut
    {ID_EDIT_COPY_TEXT,            10}, // copy
    {ID_EDIT_PASTE_TEXT,           12}, // paste
    {ID_EDIT_DELETE_TEXT,          17}, // DocumentDelete
    {ID_EDIT_INSERT_DATE,           6}, // calendar1
    {ID_EDIT_SELECT_ALL_TEXT,       4}, // shownormal
    {ID_EDIT_FIND_TEXT,            13}, // view
    {ID_EDIT_FIND_NEXT_TEXT,       13}, // view
    {ID_EDIT_PARAGRAPH,            77}, // DocumentGear
    {ID_CHOOSE_CONTACT,            33}, // User
    {ID_RUBRIC_NEW,                22}, // Note
    {ID_RUBRIC_EDIT,               23}, // NoteEdit
    {ID_RUBRIC_DELETE,             24}, // NoteDelete
    {ID_CATALOGUE_OPEN,            46}, // FolderDocument
    {ID_CATALOGUE_PREVIEW,         14}, // document
    {ID_CATALOGUE_RUBRIC,         101}, // DocumentInfo
    {ID_CATALOGUE_DELETE,          17}, // DocumentDelete
    {ID_CATALOGUE_COPY,            10}, // copy
    {ID_CATALOGUE_PASTE,           12}, // paste
    {ID_CONTACTS_CUSTOMIZE,        19}, // Gear
    {ID_CONTACTS_CHOOSE,           33}, // User
    {ID_CONTACTS_PRINT_LIST,       81}, // DocumentNotebook
    {ID_STATIONERY_EDIT,           15}, // documentedit
    {ID_EDIT_SPELLING,            104}, // Message
    {ID_EDIT_SPELLING_DICTIONARY,  36}, // Book
    {ID_EDIT_INSERT_PICTURE,       50}, // Portrait
    {ID_FILE_SAVE_PDF,             20}, // Disk
    {ID_FILE_PDF_MAIL,             41}, // Mail
    {ID_FILE_HAND_OFF,             36}, // Book
    {ID_PAGE_PRINT,                 9}, // printer
    {ID_PAGE_SAVE_PDF,             20}, // Disk
    {ID_PAGE_PDF_MAIL,             41}, // Mail
    {ID_PAGE_HAND_OFF,             36}, // Book
};

} // namespace

void StoreProgramCommandImages()
{
    for (UINT nCommandId : CommandsWithoutImage)
        SetCommandImage(nCommandId, -1);
    for (const CommandImage& entry : ProgramCommandImages)
        SetCommandImage(entry.nCommandId, entry.nImage);
}
