// The catalogue page's document commands: open, preview, rename or move, delete, copy and paste
// the letters of the document list, and print the list.

#include "app/catalogue/katalog_dlg.h"

#include <algorithm>
#include <optional>

#include "app/catalogue/katalog.h"
#include "app/catalogue/rubric_item_data.h"
#include "app/catalogue/save_dlg.h"
#include "app/documents/save_failed_report.h"
#include "app/documents/text_data.h"
#include "app/documents/text_document.h"
#include "app/output/vorschau_dlg.h"
#include "app/pages/page_ids.h"
#include "app/pages/page_notify.h"
#include "app/settings/stammdaten.h"
#include "framework/base/markup_escape.h"
#include "framework/base/page_document.h"
#include "framework/base/ui_language.h"
#include "framework/base/var_base.h"
#include "framework/ui/uni_box_dlg.h"

namespace {

/// Printing starts at the list's usual size and may shrink down to this many points.
constexpr int ListPrintSmallestPoints = 9;

/// Sends the main window a command; sent, so that the frame acts before the page goes on.
void TellMainWindow(UINT nCommand)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr)
        pMainWnd->SendMessage(WM_COMMAND, nCommand);
}

/// Tells the user of the first letter a deletion left in the store. A record that is gone (another
/// workstation deleted it first) is no failure: the user wanted it gone.
void ReportKeptDocuments(const DocumentDeletion& deletion)
{
    for (const DWORD dwId : deletion.m_kept) {
        CTextData record;
        if (dwId == 0 || !g_DefaultVarBase.LoadRecord(record, dwId))
            continue;
        CString strMessage;
        FormatResourceString(strMessage, IDS_DELETE_DOCUMENT_FAILED,
                             static_cast<const char*>(EscapeMarkup(record.m_title)));
        UniMessageBox(strMessage, MB_ICONINFORMATION);
        return;
    }
}

} // namespace

void CKatalogDlg::ReportRefusedSaves(const std::vector<DWORD>& refused)
{
    if (refused.empty())
        return;
    // Named by its body file, as the editor's failed saves are; the record loads again, so the
    // name is the one the store holds now.
    CTextData record;
    g_DefaultVarBase.LoadRecord(record, refused.front());
    ReportSaveFailed(record.GetFileName());
}

DWORD CKatalogDlg::LoadFirstSelectedDocument(CTextData& record)
{
    const DWORD dwId = FirstSelectedDocument();
    return dwId != 0 && g_DefaultVarBase.LoadRecord(record, dwId) ? dwId : 0;
}

void CKatalogDlg::OnUpdateDocumentCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_DocumentList.GetSelectedCount() > 0);
}

void CKatalogDlg::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(g_CatalogueCopiedId != 0);
}

void CKatalogDlg::OnOpenDocument()
{
    CTextData record;
    const DWORD dwId = LoadFirstSelectedDocument(record);
    if (dwId == 0)
        return;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || pMainWnd->GetSafeHwnd() == nullptr)
        return;
    NMPAGEOPENDOCUMENT request {};
    request.hdr.hwndFrom = GetSafeHwnd();
    request.hdr.idFrom = SHELL_PAGE_CATALOGUE;
    request.hdr.code = PAGE_NM_OPEN_DOCUMENT;
    request.dwId = dwId;
    pMainWnd->SendMessage(WM_NOTIFY, SHELL_PAGE_CATALOGUE, reinterpret_cast<LPARAM>(&request));
}

void CKatalogDlg::OnPreview()
{
    CTextData record;
    const DWORD dwId = LoadFirstSelectedDocument(record);
    if (dwId == 0)
        return;
    CVorschauDlg dlg(this);
    dlg.m_dwRecordId = dwId;
    // "Dokument öffnen" in the preview.
    if (dlg.DoModal() == IDOK)
        PostMessage(WM_COMMAND, ID_CATALOGUE_OPEN);
}

void CKatalogDlg::OnDeleteDocuments()
{
    CDWordArray selected;
    SelectedDocuments(selected);
    if (selected.GetSize() == 0)
        return;
    const UINT nQuestion = selected.GetSize() == 1 ? IDS_DELETE_DOCUMENT : IDS_DELETE_DOCUMENTS;
    if (UniMessageBoxId(nQuestion, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    const std::vector<DWORD> ids(selected.GetData(), selected.GetData() + selected.GetSize());
    const DocumentDeletion deletion = DeleteDocuments(g_DefaultVarBase, ids);
    if (DetachDeletedDocument(*GetCurrentDocument(), deletion))
        TellMainWindow(ID_CURRENT_DOCUMENT_CHANGED);
    RecountRubrics();
    ReportKeptDocuments(deletion);
}

void CKatalogDlg::FollowCurrentDocument(const std::vector<DWORD>& moved, int nRubric)
{
    // Its next save writes the whole record: left with the old rubric it would undo the move.
    CTextDocument& current = *GetCurrentDocument();
    if (current.m_data.m_dwId == 0 || std::find(moved.begin(), moved.end(), current.m_data.m_dwId) == moved.end())
        return;
    current.m_data.m_rubric = nRubric;
    TellMainWindow(ID_CURRENT_DOCUMENT_CHANGED);
}

void CKatalogDlg::OnChangeTitle()
{
    CDWordArray selected;
    if (SelectedDocuments(selected).GetSize() > 1) {
        ChangeRubricOfDocuments(selected);
        return;
    }
    CTextData record;
    const DWORD dwId = LoadFirstSelectedDocument(record);
    if (dwId == 0)
        return;
    CSaveDlg dlg(this);
    dlg.m_editMode = TRUE;
    dlg.m_title = record.m_title;
    dlg.m_rubric = record.m_rubric;
    if (dlg.DoModal() != IDOK)
        return;
    record.m_title = dlg.m_title;
    record.m_rubric = dlg.m_rubric;
    if (!g_DefaultVarBase.SaveRecord(record)) {
        // The rows show what the store holds, whatever of the change it took.
        RefreshRubrics();
        // Named as loaded: another workstation may have deleted the record meanwhile.
        ReportSaveFailed(record.GetFileName());
        return;
    }
    // The current document takes the new title and rubric only: reloading its record would drop
    // an unsaved stationery choice.
    CTextDocument& current = *GetCurrentDocument();
    if (current.m_data.m_dwId == dwId) {
        current.m_data.m_title = record.m_title;
        current.m_data.m_rubric = record.m_rubric;
        TellMainWindow(ID_CURRENT_DOCUMENT_CHANGED);
    }
    if (record.m_rubric == g_CatalogueRubric) {
        RecountRubrics();
    } else {
        g_CatalogueRubric = record.m_rubric;
        RefreshRubrics();
    }
    SelectDocument(dwId);
}

void CKatalogDlg::ChangeRubricOfDocuments(const CDWordArray& ids)
{
    CSaveDlg dlg(this);
    dlg.m_editMode = TRUE;
    dlg.m_multiMode = TRUE;
    dlg.m_rubric = 0;
    if (dlg.DoModal() != IDOK)
        return;
    std::vector<DWORD> moved;
    std::vector<DWORD> refused;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const DocumentMoveResult result = MoveDocumentToRubric(g_DefaultVarBase, ids[i], dlg.m_rubric);
        if (result == DocumentMoveResult::Moved)
            moved.push_back(ids[i]);
        else if (result == DocumentMoveResult::SaveFailed)
            refused.push_back(ids[i]);
    }
    FollowCurrentDocument(moved, dlg.m_rubric);
    g_CatalogueRubric = dlg.m_rubric;
    RefreshRubrics();
    ReportRefusedSaves(refused);
}

void CKatalogDlg::OnPasteDocument()
{
    CTextData source;
    if (g_CatalogueCopiedId == 0 || !g_DefaultVarBase.LoadRecord(source, g_CatalogueCopiedId))
        return;
    CSaveDlg dlg(this);
    FormatResourceString(dlg.m_title, IDS_COPY_TITLE, static_cast<const char*>(source.m_title));
    dlg.m_rubric = PasteRubric(g_CatalogueRubric, source.m_rubric);
    if (dlg.DoModal() != IDOK)
        return;
    const std::optional<CatalogueDocument> copy =
        PasteDocumentCopy(g_DefaultVarBase, g_CatalogueCopiedId, dlg.m_title, dlg.m_rubric, dlg.m_fileName);
    if (!copy)
        return;
    RecountRubrics();
    SelectDocument(copy->m_dwId);
}

void CKatalogDlg::OnCopyDocument()
{
    const DWORD dwId = FirstSelectedDocument();
    if (dwId != 0)
        g_CatalogueCopiedId = dwId;
}

void CKatalogDlg::OnPrintList()
{
    CString strTitle;
    if (IsRubricSlot(g_CatalogueRubric))
        strTitle = GetKatalog()->GetName(g_CatalogueRubric);
    else
        LoadTranslatedString(strTitle, IDS_ALL_DOCUMENTS);
    const RECT rcMargins = CStammdaten().GetListenRand();
    CPageDocument document;
    m_DocumentList.PrintList(&document, strTitle, rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom,
                             ListPrintSmallestPoints);
    document.Print(FALSE, this);
}
