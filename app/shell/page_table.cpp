/*
 * Maps each shell page id to a newly allocated page object of its class, with the caller owning
 * the object.
 */
#include "app/shell/page_table.h"

#include "app/catalogue/katalog_dlg.h"
#include "app/contacts/liste_dlg.h"
#include "app/documents/text_dlg.h"
#include "app/manual/handbuch_dlg.h"
#include "app/options/option_dlg.h"
#include "app/output/preview_dlg.h"
#include "app/shell/main_frame.h"
#include "app/stationery/papier_dlg.h"

CMainChildDlg* CreateShellPage(int nPageId)
{
    switch (nPageId) {
    case SHELL_PAGE_EDITOR:
        return new CTextDlg;
    case SHELL_PAGE_PREVIEW:
        return new CPreviewDlg;
    case SHELL_PAGE_CATALOGUE:
        return new CKatalogDlg;
    case SHELL_PAGE_STATIONERY:
        return new CPapierDlg;
    case SHELL_PAGE_OPTIONS:
        return new COptionDlg;
    case SHELL_PAGE_MANUAL:
        return new CHandbuchDlg;
    case SHELL_PAGE_CONTACTS:
        return new CListeDlg;
    // Any other id, negative ones included, makes no object and gives null, which callers must
    // check.
    default:
        return nullptr;
    }
}
