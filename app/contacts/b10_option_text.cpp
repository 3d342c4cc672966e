/*
 * Answers every option key with an empty text, which callers read as an unset option.
 */
#include "app/contacts/b10_option_text.h"

CString GetB10OptionText(const char* /*pszKey*/)
{
    return CString();
}
