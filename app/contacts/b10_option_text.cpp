#include "app/contacts/b10_option_text.h"

#include "app/contacts/b10_stammdaten.h"

CString GetB10OptionText(const char* pszKey)
{
    return B10Stammdaten().GetString(pszKey, "");
}
