/*
 * Binds the sibling's options to table "b10_option" and to the "daten/data.ini" of its client
 * folder, with that path fixed at construction.
 */
#include "app/contacts/b10_stammdaten.h"

#include "app/contacts/sibling_folders.h"

B10Stammdaten::B10Stammdaten() : XOptions(GetBelvano10MandantPath("daten/data.ini"), "b10_option") {}

CString& B10Stammdaten::GetIniPath()
{
    return m_strIniPath;
}
