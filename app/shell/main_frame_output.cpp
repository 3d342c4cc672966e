// The main frame's output commands: the current letter printed, saved as a PDF file, saved into
// the PDF folder and handed to the mail program, or printed for the contacts of a page.

#include "app/shell/main_frame.h"

#include <iterator>

#include "app/contacts/contact_list_source.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/propose_pdf_name.h"
#include "app/documents/text_document.h"
#include "app/output/rundbrief_dlg.h"
#include "app/settings/stammdaten.h"
#include "framework/base/file_error.h"
#include "framework/base/mapi_mail.h"
#include "framework/base/markup_escape.h"
#include "framework/base/program_folders.h"
#include "framework/base/ui_language.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

namespace {

/// The placeholders of the merge line's fields, in the line's order.
constexpr UINT kMergeFieldNames[] = {
    IDS_PLACEHOLDER_NUMBER, IDS_PLACEHOLDER_COMPANY, IDS_PLACEHOLDER_COMPANY2,   IDS_PLACEHOLDER_NAME,
    IDS_PLACEHOLDER_STREET, IDS_PLACEHOLDER_TOWN,    IDS_PLACEHOLDER_COUNTRY,    IDS_PLACEHOLDER_SALUTATION,
    IDS_PLACEHOLDER_DATE,   IDS_PLACEHOLDER_FIRST_NAME, IDS_PLACEHOLDER_LAST_NAME,
};
/// The contact's field that holds the mail address.
constexpr int kMailAddressField = 7;

} // namespace

CString MergeMailText(const CString& strText, const CString& strMergeLine)
{
    CStringArray parts;
    for (int nStart = 0;;) {
        const int nEnd = strMergeLine.Find(';', nStart);
        parts.Add(strMergeLine.Mid(nStart, (nEnd < 0 ? strMergeLine.GetLength() : nEnd) - nStart));
        if (nEnd < 0)
            break;
        nStart = nEnd + 1;
    }
    CString strMerged = strText;
    for (int i = 0; i < int(std::size(kMergeFieldNames)) && i < parts.GetSize(); ++i) {
        // A text written with the German names keeps merging after the UI language changed.
        CString strGerman;
        strGerman.LoadString(kMergeFieldNames[i]);
        strMerged.Replace(ResourceString(kMergeFieldNames[i]), parts[i]);
        strMerged.Replace(strGerman, parts[i]);
    }
    return strMerged;
}

void CMainFrame::OnPrint()
{
    if (HandOverEditor(HandOver::StreamIfModified))
        GetCurrentDocument()->Print(this);
}

void CMainFrame::OnSavePdf()
{
    if (!HandOverEditor(HandOver::StreamIfModified))
        return;
    // A file the user chose and did not get is reported as a failed letter save is.
    CString strFailedFile;
    if (!GetCurrentDocument()->ExportPdf(ProposePdfName(), TRUE, &strFailedFile) && !strFailedFile.IsEmpty())
        ShowFileError(strFailedFile);
}

void CMainFrame::OnPdfMail()
{
    if (!HandOverEditor(HandOver::StreamIfModified))
        return;
    const CString strName = ProposePdfName();
    const CString strPath = PdfFolderFile(strName);
    // The file is written whole (a temporary file renamed over it) before the mail program can
    // read it; without a file there is nothing to mail, and the user learns why.
    CString strFailedFile;
    if (!GetCurrentDocument()->ExportPdf(strPath, FALSE, &strFailedFile)) {
        if (!strFailedFile.IsEmpty())
            ShowFileError(strFailedFile);
        return;
    }
    CString strBody = CStammdaten().GetMailText();
    CString strRecipient;
    const CKontaktData* pContact = GetCurrentContact();
    if (pContact->id != 0 && g_ContactTyp != 0) {
        strRecipient = pContact->GetField(kMailAddressField);
        strBody = MergeMailText(strBody, pContact->GetMergeLine());
    }
    CMapiMail mail;
    if (mail.SendMail(strRecipient, strName, strBody, strPath) || mail.m_nError == CMapiMail::errCancelled)
        return;
    // Without a mail program nothing else would appear: say where the PDF is.
    CString strMessage;
    FormatResourceString(strMessage, IDS_MAIL_NOT_OPENED, static_cast<const char*>(EscapeMarkup(strPath)));
    UniMessageBox(strMessage, MB_ICONINFORMATION);
}

void CMainFrame::OnPrintForContacts()
{
    // The page that asks names itself in lParam; only a page with a list of contacts can.
    const MSG* pMessage = GetCurrentMessage();
    CWnd* pPage = pMessage != nullptr ? CWnd::FromHandlePermanent(reinterpret_cast<HWND>(pMessage->lParam)) : nullptr;
    auto* pContacts = dynamic_cast<IContactListSource*>(pPage);
    if (pContacts != nullptr)
        PrintLetterForContacts(pPage, pContacts->GetFirstSelectedId(), pContacts->GetCheckedRows());
}
