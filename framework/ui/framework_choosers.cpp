/*
 * Fills the lower layers' chooser hooks with framework dialogs. A small class adapts a
 * CLanguageChoice to the language dialog, and ChooseFromLongList serves long drop-downs.
 */
#include "framework/ui/framework_choosers.h"

#include "framework/base/language_settings.h"
#include "framework/controls/x_drop_down_ctrl.h"
#include "framework/ui/uni_select_dlg.h"
#include "framework/ui/uni_sprache_waehlen_dlg.h"

namespace {

/// Runs the language dialog on the choice and writes the user's values back on OK.
class CLanguageDialogChooser : public CLanguageChooser {
public:
    BOOL ChooseLanguage(CLanguageChoice& choice, HWND hParent) override
    {
        CUniSpracheWaehlenDlg dlg(CWnd::FromHandle(hParent));
        // Every language's availability flag is copied in. The dialog's values are written back
        // only on IDOK, so a cancel leaves the choice untouched.
        for (int i = 0; i < UiTextTable::nLanguages; ++i)
            dlg.m_abAvailable[i] = choice.m_abAvailable[i];
        dlg.m_nLanguage = static_cast<int>(choice.m_nLanguage);
        dlg.m_nDateFormat = choice.m_nDateFormat;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        choice.m_nLanguage = static_cast<unsigned int>(dlg.m_nLanguage);
        choice.m_nDateFormat = dlg.m_nDateFormat;
        return TRUE;
    }
};

} // namespace

void InstallFrameworkChoosers()
{
    // A function-local static keeps one chooser alive for the whole program, so the pointer handed
    // over stays valid and a repeat call installs the same object.
    static CLanguageDialogChooser languageChooser;
    SetLanguageChooser(&languageChooser);
    SetDropDownListChooser(ChooseFromLongList);
}
