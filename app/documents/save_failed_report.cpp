/*
 * Formats message IDS_SAVE_DOCUMENT_FAILED with the file name, passed through EscapeMarkup first,
 * and shows it in an information box.
 */
#include "app/documents/save_failed_report.h"

#include "framework/base/markup_escape.h"
#include "framework/base/ui_language.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

void ReportSaveFailed(const CString& strFileName)
{
    CString strMessage;
    FormatResourceString(strMessage, IDS_SAVE_DOCUMENT_FAILED, static_cast<const char*>(EscapeMarkup(strFileName)));
    UniMessageBox(strMessage, MB_ICONINFORMATION);
}
