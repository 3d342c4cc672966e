#include "framework/ui/show_file_error_uni_box.h"

#include "framework/base/file_error.h"
#include "framework/base/markup_escape.h"
#include "framework/base/ui_language.h"
#include "framework/ui/send_json_message_box.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

void ShowFileErrorUniBox(const char* pszFileName, const CString& strErrorText)
{
    CString strMarkup;
    FormatResourceString(strMarkup, IDS_FILE_ERROR_HTML, EscapeMarkup(strErrorText), EscapeMarkup(pszFileName));
    constexpr int nStyle = int(MB_ICONEXCLAMATION | MB_OK);
    switch (GetUniBoxPlace()) {
    case UNIBOX_HERE: {
        // The box itself rather than UniMessageBox, which answers IDCANCEL also for a box that
        // could not come up (its template missing from the resources, no windows to be had).
        CUniBoxDlg dlg;
        dlg.m_strText = strMarkup;
        dlg.m_nStyle = UINT(nStyle);
        if (dlg.DoModal() > 0)
            return;
        break;
    }
    case UNIBOX_MAIN_WINDOW:
        // Unlike UniMessageBox, tell a box that never arrived from one that was answered.
        if (SendJsonMessageBox(UniBoxJson(strMarkup, nullptr, nStyle, 0)) != 0)
            return;
        break;
    case UNIBOX_NOWHERE:
        break;
    }
    WriteFileErrorLine(pszFileName, strErrorText);
}
