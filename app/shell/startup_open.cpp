/*
 * Runs the open dialog with a new-document choice; only OK writes the chosen id into the start-up
 * inputs.
 */
#include "app/shell/startup_open.h"

#include "app/catalogue/open_dlg.h"

BOOL AskStartupDocument(CWnd* pParent, StartupInputs& inputs)
{
    COpenDlg dlg(pParent);
    dlg.m_offerNew = TRUE;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    inputs.m_bOpen = TRUE;
    inputs.m_nOpenedDocId = dlg.m_chosenId;
    return TRUE;
}
