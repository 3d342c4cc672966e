// The main frame's hand-off of the current letter to the document archive Kistrel.

#include "app/shell/main_frame.h"

#include "app/options/kistrel_hand_off.h"
#include "app/options/kistrel_werbung_dlg.h"

void CMainFrame::OnKistrel()
{
    if (!HandOverEditor(HandOver::StreamIfModified))
        return;
    if (HandOffToKistrel() == KistrelHandOff::NoKistrel) {
        CKistrelWerbungDlg notice(this);
        notice.DoModal();
    }
}
