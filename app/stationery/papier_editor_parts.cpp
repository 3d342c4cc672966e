/*
 * Helpers shared by the stationery editor's dialogs: attaching the scrolling preview pane, writing
 * the two-page switch, filling the page-rule combo box and drawing one item as a stationery of its
 * own. Each helper finds its control by ID in the dialog it is passed.
 */
#include "app/stationery/papier_editor_parts.h"

#include "app/stationery/papier.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

void AttachPapierPreview(CNewDCPreview& preview, CWnd* pDialog, CPageDocument* pDocument)
{
    // Without the preview control there is nothing to subclass, so the document, the scroll bar
    // and scrolling are all left unset.
    if (!preview.SubclassDlgItem(IDC_PAPIER_PREVIEW, pDialog))
        return;
    preview.ModifyStyle(0, WS_VSCROLL);
    preview.m_pDocument = pDocument;
    preview.m_bScrolling = TRUE;
}

void ShowPapierPageSwitch(CWnd* pDialog, int nShownPage)
{
    CString strPreview;
    LoadTranslatedString(strPreview, IDS_PREVIEW_PAGE);
    CString strSwitch;
    // The shown page is bold and the other is a link. For example, nShownPage 1 gives
    // "<link>1</link> | <b>2</b>".
    strSwitch.Format("%s:    %s", strPreview.GetString(),
                     nShownPage == 0 ? "<b>1</b> | <link>2</link>" : "<link>1</link> | <b>2</b>");
    pDialog->SetDlgItemText(IDC_PAPIER_PAGE_SWITCH, strSwitch);
    if (CWnd* pSwitch = pDialog->GetDlgItem(IDC_PAPIER_PAGE_SWITCH))
        pSwitch->Invalidate();
}

void FillPapierPageRules(CWnd* pDialog)
{
    // The rules are added in this order so that a combo index equals its PapierPageRule value: 0
    // for every page, 1 for the first, 2 for the following pages.
    for (UINT nID : {IDS_PAGE_RULE_ALL, IDS_PAGE_RULE_FIRST, IDS_PAGE_RULE_NEXT}) {
        CString strRule;
        LoadTranslatedString(strRule, nID);
        pDialog->SendDlgItemMessage(IDC_PAPIER_PAGES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strRule.GetString()));
    }
}

void DrawPapierItemPreview(const PapierItem& item, CPageDocument* pDocument)
{
    // A stationery holding this item alone, so the preview goes through the same drawing path as a
    // whole stationery.
    CPapier papier;
    papier.AddItem(item);
    pDocument->Clear();
    // An item for the following pages never matches page 1, so it is drawn on page 2; every other
    // item is drawn on page 1.
    papier.DrawOnPage(pDocument, item.page == PAPIER_PAGE_FOLLOWING ? 2 : 1);
    pDocument->m_crFrame = PapierPreviewFrame;
}
