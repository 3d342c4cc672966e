/*
 * Keeps one process-wide list of marked contact ids, loaded from and saved to one data-folder file
 * as a whole; loading first empties the list.
 */
#include "app/contacts/marked_contacts.h"

#include "framework/base/program_folders.h"

CMyDWordArray* MarkedContactIds()
{
    static CMyDWordArray ids;
    return &ids;
}

CString MarkedContactsFile()
{
    return DataFolderFile("listen.txt");
}

BOOL LoadMarkedContacts()
{
    CMyDWordArray* pIds = MarkedContactIds();
    pIds->RemoveAll();
    return pIds->LoadFromFile(MarkedContactsFile());
}

BOOL SaveMarkedContacts()
{
    return MarkedContactIds()->SaveToFile(MarkedContactsFile());
}
