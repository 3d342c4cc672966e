/*
 * Loads a stored letter's record, then its body file, into the current document, clearing the
 * document first and on failure, and reports a body file that cannot be read.
 */
#include "app/shell/load_document.h"

#include "app/documents/text_document.h"
#include "framework/base/markup_escape.h"
#include "framework/base/ui_language.h"
#include "framework/base/var_base.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

BOOL LoadCurrentDocument(DWORD dwId)
{
    CTextDocument& document = *GetCurrentDocument();
    document.Clear();
    if (!g_DefaultVarBase.LoadRecord(document.m_data, dwId)) {
        // Cleared again so that nothing the failed record load left in m_data remains.
        document.Clear();
        return FALSE;
    }
    const CString strFileName = document.m_data.GetFileName();
    if (!document.LoadBody(GetDocumentFilePath(strFileName))) {
        ReportLoadFailed(strFileName);
        document.Clear();
    }
    // Also after a failed body read: the emptied letter counts as unchanged.
    document.m_modified = FALSE;
    return TRUE;
}

void ReportLoadFailed(const CString& strFileName)
{
    CString strMessage;
    FormatResourceString(strMessage, IDS_LOAD_DOCUMENT_FAILED, static_cast<const char*>(EscapeMarkup(strFileName)));
    UniMessageBox(strMessage, MB_ICONINFORMATION);
}
