/*
 * Runs the language dialog over the configured language file and, once the user has chosen, asks
 * the main window to rebuild in the new language.
 */
#include "framework/ui/choose_program_language.h"

#include "framework/base/language_settings.h"
#include "framework/base/uni_app_config.h"
#include "resources/resource.h"

BOOL ChooseProgramLanguage(CWnd* pParent)
{
    const CString strLanguageFile = GetAppConfig().m_strLanguageFile;
    if (strLanguageFile.IsEmpty())
        return FALSE;
    if (!ChooseLanguage(strLanguageFile, pParent->GetSafeHwnd()))
        return FALSE;
    // Posted rather than sent, so the rebuild happens after the current message; with no main
    // window nothing is posted.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->PostMessage(WM_COMMAND, ID_CHANGELANGUAGE, 0);
    return TRUE;
}
