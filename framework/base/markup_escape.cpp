/*
 * Replaces each "<" in a copy of the text with the escape tag.
 */
#include "framework/base/markup_escape.h"

CString EscapeMarkup(const CString& strText)
{
    CString strEscaped = strText;
    strEscaped.Replace("<", MARKUP_LESS_THAN_TAG);
    return strEscaped;
}
