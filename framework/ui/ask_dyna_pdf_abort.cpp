#include "framework/ui/ask_dyna_pdf_abort.h"

#include "framework/base/markup_escape.h"
#include "framework/base/ui_language.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

BOOL AskDynaPdfAbort(const char* pszMessage)
{
    // The question is plain text; the box reads markup, where only "<br>" breaks a line.
    CString strText;
    FormatResourceString(strText, IDS_DYNA_PDF_ABORT, pszMessage);
    strText = EscapeMarkup(strText);
    strText.Replace("\n", "<br>");
    return UniMessageBox(strText, int(MB_YESNO | MB_ICONQUESTION)) != IDNO;
}
