#include "app/contacts/kontakt_data.h"
#include "app/contacts/kontakt_suchen_dlg.h"
#include "app/contacts/notinstalled_dlg.h"
#include "app/contacts/sibling_folders.h"
#include "app/settings/stammdaten.h"

namespace {

/// The sources in the order they are asked: the address book and the invoicing versions, then
/// the newer address book and the club administration.
constexpr int kSourcesAsked[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 4, 5};

BOOL IsAnySourceInstalled()
{
    for (const int nType : kSourcesAsked) {
        if (IsContactSourceInstalled(nType))
            return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL CKontaktData::SelectBySearch(CWnd* pParent)
{
    CStammdaten settings;
    if (settings.GetListenHinweis() != 0 && !IsAnySourceInstalled()) {
        CNotinstalledDlg notice(pParent);
        notice.DoModal();
        if (notice.m_bDontShowAgain)
            settings.SetInt("ListenHinweis", 0);
        return FALSE;
    }
    CKontaktSuchenDlg dlg(pParent);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    if (Load(dlg.m_dwChosenId))
        return TRUE;
    Reset();
    return FALSE;
}
