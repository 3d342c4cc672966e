#include "app/documents/paper_link.h"

#include "app/documents/text_document.h"
#include "app/stationery/papier.h"
#include "framework/base/markup_escape.h"
#include "framework/base/ui_language.h"
#include "framework/controls/popup_menu_list.h"
#include "framework/ui/html_text_ctrl.h"
#include "resources/resource.h"

namespace {

/// The stationery list opens this far below the link's text.
constexpr int kPaperMenuGap = 4;

/// The value of a stationery entry in the pop-up list: 0 stands for "no stationery".
UINT PaperValueOfSlot(int nSlot)
{
    return UINT(nSlot + 1);
}

} // namespace

CString PaperSlotText(int nSlot)
{
    return nSlot < 0 ? ResourceString(IDS_NO_PAPER) : PapierDisplayName(nSlot);
}

void ShowPaperLink(CWnd& page)
{
    CWnd* pLink = page.GetDlgItem(IDC_PAPER_LINK);
    if (pLink == nullptr)
        return;
    CString strLink;
    strLink.Format("<h1><link>%s</link>", LPCSTR(EscapeMarkup(PaperSlotText(GetCurrentDocument()->m_data.m_papier))));
    pLink->SetWindowText(strLink);
    pLink->Invalidate();
}

BOOL ChoosePaper(CWnd& page)
{
    CWnd* pLink = page.GetDlgItem(IDC_PAPER_LINK);
    if (pLink == nullptr)
        return FALSE;
    PopupMenuList list;
    list.AddItem(IDS_NO_PAPER, PaperValueOfSlot(-1));
    for (int nSlot = 0; nSlot < PapierSlotCount; ++nSlot)
        list.AddItem(PaperSlotText(nSlot), PaperValueOfSlot(nSlot));

    // Below the link's text; before the link was ever laid out, below the control.
    CRect rcText;
    auto* pText = dynamic_cast<CHtmlTextCtrl*>(pLink);
    if (pText == nullptr || !pText->GetLinkRect(0, &rcText))
        pLink->GetClientRect(&rcText);
    pLink->ClientToScreen(&rcText);

    CTextDocument& document = *GetCurrentDocument();
    int nValue = int(PaperValueOfSlot(document.m_data.m_papier));
    if (!list.Track(&nValue, &page, TPM_LEFTALIGN | TPM_TOPALIGN, POPUP_MENU_NO_ICONS, rcText.left,
                    rcText.bottom + kPaperMenuGap))
        return FALSE;
    document.m_data.m_papier = nValue - 1;
    document.m_modified = TRUE;
    ShowPaperLink(page);
    return TRUE;
}
