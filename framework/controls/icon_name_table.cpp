/*
 * Builds, once and on first use, the shared table of icon names. BuildIconNameArray appends names
 * in the order given. InitIconNameTable passes the full vocabulary in image order, so each name's
 * position is its image index. IconNameTable owns the only built copy and returns it read-only.
 */
#include "framework/controls/icon_name_table.h"

void BuildIconNameArray(CMyStringArray& arrIconNames, std::initializer_list<LPCSTR> names)
{
    // The array is not cleared first, so an array that already holds names keeps them, and every
    // new name's index shifts by that count.
    for (LPCSTR pszName : names)
        arrIconNames.Add(pszName);
}

// The bracketed index comments mark every tenth entry, 135 names in all, from 0 to 134.
// "FolderDocument" sits at both 46 and 73, so a lookup by that name finds 46.
void InitIconNameTable(CMyStringArray& arrIconNames)
{
    // The spellings belong to the vocabulary that dialog templates use ("Adressbook",
    // "Shoppingcard", "Lieferung", the lower-case first names); they stay as they are.
    BuildIconNameArray(arrIconNames, {
        // 0
        "undo", "redo", "info", "close", "shownormal", "minimize", "calendar1", "plus", "pencil",
        "printer",
        // 10
        "copy", "cut", "paste", "view", "document", "documentedit", "DocumentAdd", "DocumentDelete",
        "DocumentView", "Gear",
        // 20
        "Disk", "Tablet", "Note", "NoteEdit", "NoteDelete", "Back", "Environment", "Checked",
        "Question", "Error",
        // 30
        "Warning", "Clock", "Exit", "User", "Color", "Music", "Book", "Home", "Gift", "Notebook",
        // 40
        "Lock", "Mail", "Table", "Users", "Phone", "Cubes", "FolderDocument", "Import", "Export",
        "Adressbook",
        // 50
        "Portrait", "Landscape", "Cloud", "Refresh", "Pie", "Component", "IdCard", "Chart",
        "DocumentAttach", "DocumentOk",
        // 60
        "Percent", "Calculator", "Minus", "Creditcards", "Star", "StarAdd", "Cash",
        "DocumentWarning", "FolderInto", "UserAdd",
        // 70
        "UserEdit", "UserDelete", "UserRefresh", "FolderDocument", "FolderBlue", "List", "Folder",
        "DocumentGear", "Fonts", "Documents",
        // 80
        "FolderGreen", "DocumentNotebook", "DocumentText", "DocumentHtml", "DocumentTime",
        "Invoice", "Order", "Lieferung", "Barcode", "Shoppingcard",
        // 90
        "Product", "ProductEdit", "ProductDelete", "ProductView", "ProductAdd", "Exchange",
        "Scanner", "Paragraph", "MailInfo", "MailWarning",
        // 100
        "DocumentNumber", "DocumentInfo", "DocumentError", "Earth", "Message", "Money", "Photo",
        "Unlock", "Inbox", "NonProfit",
        // 110
        "UserMonitor", "DoorExit", "Camera", "Elements", "Sms", "SplitWindow", "WindowWidth",
        "Stamp", "MessageEmpty", "Fuel",
        // 120
        "Car", "MailForward", "MailCheck", "MinusRed", "Family", "Handshake", "Shield",
        "RecycleBin", "Cup", "Smoke",
        // 130
        "Eat", "Breakfast", "Play", "Pause", "Stop",
    });
}

const CMyStringArray& IconNameTable()
{
    // Built at first use, so that no static constructor can meet it unbuilt; callers get it
    // read-only.
    static CMyStringArray s_arrIconNames;
    // A function-local static is initialised exactly once, on the first call, and C++ makes that
    // initialisation thread-safe. The comma expression runs the fill as part of that one-time
    // initialisation.
    static const bool s_bBuilt = (InitIconNameTable(s_arrIconNames), true);
    // Only silences the unused-variable warning; the flag is never read.
    static_cast<void>(s_bBuilt);
    return s_arrIconNames;
}
