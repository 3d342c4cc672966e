/*
 * Asks whether the current letter prints as a serial letter or as a single document. It shows the
 * letter's first page, the number of marked contacts and the chosen contact's address, then hands
 * the answer to PrintLetterForChoice. The contact must be loaded before DoModal, because
 * OnInitDialog reads its address block.
 */
#include "app/output/rundbrief_dlg.h"

#include "app/contacts/marked_contacts.h"
#include "app/documents/text_document.h"
#include "app/output/serial_letter_print.h"
#include "framework/base/markup_escape.h"
#include "framework/base/ui_language.h"
#include "framework/controls/imagelist_button.h"
#include "framework/ui/html_text_ctrl.h"

namespace {

/// Each choice's picture: the one image of its bitmap.
void ShowPicture(CWnd& dialog, int nId, UINT nBitmap)
{
    // A missing item, or one of another class, leaves the picture unset.
    auto* pPicture = dynamic_cast<CImagelistButton*>(dialog.GetDlgItem(nId));
    if (pPicture == nullptr)
        return;
    pPicture->m_nImageStrip = nBitmap;
    pPicture->SetImageIndex(0);
}

} // namespace

IMPLEMENT_DYNAMIC(CRundbriefDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CRundbriefDlg, CNewDialog)
    ON_BN_CLICKED(IDC_RUNDBRIEF_SERIAL, &CRundbriefDlg::OnSerialLetter)
    ON_BN_CLICKED(IDC_RUNDBRIEF_SINGLE, &CRundbriefDlg::OnSingleDocument)
END_MESSAGE_MAP()

CRundbriefDlg::CRundbriefDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
}

BOOL CRundbriefDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    CTextDocument* pDocument = GetCurrentDocument();
    // Shows page 0 without zoom. The preview keeps only a pointer to the current letter and draws
    // from it on every paint.
    m_Preview.SubclassPreview(IDC_RUNDBRIEF_PREVIEW, this, pDocument, 0, FALSE);
    // Escaped because the label interprets markup; a title containing tags would otherwise be
    // rendered as markup.
    SetDlgItemText(IDC_RUNDBRIEF_TITLE, EscapeMarkup(pDocument->m_data.GetTitle()));
    // Under the page, which the preview centres.
    if (auto* pTitle = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(IDC_RUNDBRIEF_TITLE)))
        pTitle->m_bCenterHorz = TRUE;

    ShowPicture(*this, IDC_RUNDBRIEF_SERIAL_PICTURE, IDB_SERIAL_LETTERS);
    ShowPicture(*this, IDC_RUNDBRIEF_SINGLE_PICTURE, IDB_SINGLE_LETTER);
    CString strText;
    FormatResourceString(strText, IDS_SERIAL_LETTER_CHOICE, static_cast<int>(MarkedContactIds()->GetSize()));
    SetDlgItemText(IDC_RUNDBRIEF_SERIAL, strText);
    FormatResourceString(strText, IDS_SINGLE_LETTER_CHOICE, static_cast<const char*>(m_contact.GetAddressBlock(TRUE)));
    SetDlgItemText(IDC_RUNDBRIEF_SINGLE, strText);
    return TRUE;
}

void CRundbriefDlg::OnSerialLetter()
{
    // Both choice buttons end the dialog with IDOK, so only this flag tells them apart.
    m_bSingleDocument = FALSE;
    EndDialog(IDOK);
}

void CRundbriefDlg::OnSingleDocument()
{
    m_bSingleDocument = TRUE;
    EndDialog(IDOK);
}

BOOL PrintLetterForContacts(CWnd* pParent, DWORD dwFirstId, const std::vector<ContactListRow>& rows)
{
    CRundbriefDlg dlg(pParent);
    LoadLetterContact(dlg.m_contact, dwFirstId);
    // On cancel nothing prints and the caller gets FALSE.
    if (dlg.DoModal() != IDOK)
        return FALSE;
    return PrintLetterForChoice(pParent, dlg.m_bSingleDocument, dlg.m_contact, rows);
}
