#include "app/shell/main_frame.h"

#include <iterator>

#include "app/catalogue/katalog.h"
#include "app/catalogue/open_dlg.h"
#include "app/catalogue/save_dlg.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/paper_link.h"
#include "app/documents/save_failed_report.h"
#include "app/documents/store_as_new_record.h"
#include "app/documents/text_dlg.h"
#include "app/documents/text_document.h"
#include "app/options/backup_restore.h"
#include "app/output/preview_dlg.h"
#include "app/pages/page_notify.h"
#include "app/settings/stammdaten.h"
#include "app/shell/load_document.h"
#include "app/shell/page_table.h"
#include "app/shell/recovery_copy.h"
#include "framework/base/copy_text_to_clipboard.h"
#include "framework/base/ui_language.h"
#include "framework/base/var_base.h"
#include "framework/controls/command_image_map.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

UINT g_nMsgOvText = 0;

namespace {

/// "MSG_OVTEXT": the wParam by which a sibling program asks this one to end.
constexpr WPARAM OVTEXT_EXIT = 2;
/// The image of the framework's manual command in the command-image map.
constexpr int MANUAL_COMMAND_IMAGE = 12;
/// The bits of a system command's id that name the command; the system uses the low four.
constexpr UINT SYSCOMMAND_ID_MASK = 0xFFF0;

/// The spelling dictionaries by user-interface language index (German, Dutch, English, French,
/// Spanish, Italian); any other language takes the German one.
constexpr int g_anDictionaries[] = {3, 4, 2, 5, 7, 6};
constexpr int GERMAN_DICTIONARY = 3;

CTextDocument& CurrentDocument()
{
    return *GetCurrentDocument();
}

} // namespace

int DictionaryOfLanguage(unsigned int nLanguage)
{
    return nLanguage < std::size(g_anDictionaries) ? g_anDictionaries[nLanguage] : GERMAN_DICTIONARY;
}

IMPLEMENT_DYNAMIC(CMainFrame, CNewFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CNewFrame)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ENDSESSION()
    ON_COMMAND(ID_PAGE_EDITOR, &CMainFrame::OnShowEditor)
    ON_COMMAND(ID_PAGE_PREVIEW, &CMainFrame::OnShowPreview)
    ON_COMMAND(ID_FILE_NEW_DOCUMENT, &CMainFrame::OnNewDocument)
    ON_COMMAND(ID_FILE_OPEN_DOCUMENT, &CMainFrame::OnOpenDocument)
    ON_COMMAND(ID_FILE_SAVE_DOCUMENT_AS, &CMainFrame::OnSaveAs)
    ON_COMMAND(ID_DOCUMENT_TITLE, &CMainFrame::OnChangeTitle)
    ON_COMMAND(ID_FILE_SAVE_DOCUMENT, &CMainFrame::OnSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_DOCUMENT, &CMainFrame::OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_DOCUMENT_TITLE, &CMainFrame::OnUpdateChangeTitle)
    ON_COMMAND(ID_PAGE_OPTIONS, &CMainFrame::OnShowOptions)
    ON_COMMAND(ID_PAGE_CONTACTS, &CMainFrame::OnShowContactList)
    ON_COMMAND(ID_PAGE_CATALOGUE, &CMainFrame::OnShowCatalogue)
    ON_COMMAND(ID_PAGE_STATIONERY, &CMainFrame::OnShowStationery)
    ON_WM_SYSCOMMAND()
    ON_COMMAND(ID_FRAME_EXIT, &CMainFrame::OnExit)
    ON_COMMAND(ID_CHANGELANGUAGE, &CMainFrame::OnLanguageChanged)
    ON_REGISTERED_MESSAGE(g_nMsgOvText, &CMainFrame::OnOvText)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_MENU, &CMainFrame::OnUpdateOutput)
    ON_COMMAND(ID_PAGE_MANUAL, &CMainFrame::OnShowManual)
    ON_COMMAND(ID_CHOOSE_CONTACT, &CMainFrame::OnSearchContact)
    ON_COMMAND(ID_CURRENT_CONTACT_CHANGED, &CMainFrame::OnCurrentContactChanged)
    ON_COMMAND(ID_COPY_ADDRESS, &CMainFrame::OnCopyAddress)
    ON_COMMAND(ID_PAPER_LINK_CHANGED, &CMainFrame::OnPaperLinkChanged)
    ON_UPDATE_COMMAND_UI(ID_COPY_ADDRESS, &CMainFrame::OnUpdateCopyAddress)
    ON_NOTIFY_RANGE(PAGE_NM_OPEN_DOCUMENT, 0, SHELL_PAGE_COUNT - 1, &CMainFrame::OnPageOpenDocument)
    ON_COMMAND(ID_CURRENT_DOCUMENT_CHANGED, &CMainFrame::OnCurrentDocumentChanged)
    // The current letter's output.
    ON_COMMAND(ID_FILE_PRINT_DOCUMENT, &CMainFrame::OnPrint)
    ON_COMMAND(ID_FILE_SAVE_PDF, &CMainFrame::OnSavePdf)
    ON_COMMAND(ID_FILE_PDF_MAIL, &CMainFrame::OnPdfMail)
    ON_COMMAND(ID_PRINT_FOR_CONTACTS, &CMainFrame::OnPrintForContacts)
    ON_COMMAND(ID_FILE_HAND_OFF, &CMainFrame::OnKistrel)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    // The side bar takes the right edge; the framework's left bar would only repeat the pages.
    m_bLeftBar = FALSE;
    ::SetCommandImage(ID_HELP_MANUAL, MANUAL_COMMAND_IMAGE);
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CNewFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndSideBar.Create(this, IDD_SIDE_BAR, CBRS_ALIGN_RIGHT, AFX_IDW_DIALOGBAR))
        return -1;
    return 0;
}

void CMainFrame::OnDestroy()
{
    // After a restore the letter and ids in memory belong to the replaced data: writing them
    // would mix the old data into the restored files.
    if (IsDataRestored()) {
        CNewFrame::OnDestroy();
        return;
    }
    CTextDocument& document = CurrentDocument();
    if (!HandOverEditor(HandOver::SyncToDocument))
        document.m_modified = TRUE;
    // Whoever ends the program without a question (a sibling program, a restart) relies on a
    // prompt exit: unsaved changes are kept aside for the next start instead of being asked for.
    if (document.m_modified)
        WriteRecoveryCopy(document);
    CStammdaten().SetUnsigned("LastContactID", GetCurrentContact()->id);
    CStammdaten().SetUnsigned("LastDocID", document.m_data.m_dwId);
    CNewFrame::OnDestroy();
}

void CMainFrame::OnEndSession(BOOL bEnding)
{
    // A logout or shutdown cannot wait for an answer: the window goes at once, and OnDestroy keeps
    // unsaved changes as the recovery copy, as for a sibling program's request to end.
    if (bEnding)
        DestroyWindow();
}

BOOL CMainFrame::ShowPage(int nPageId, BOOL bNoHistory)
{
    if (nPageId != m_nCurrentPage && !bNoHistory)
        m_PageHistory.Add(DWORD(m_nCurrentPage));
    // A text the editor could not hand over is missing from the body: the letter must not pass
    // for saved when the editor is gone.
    if (m_nCurrentPage == SHELL_PAGE_EDITOR && m_pChildFrame != nullptr && m_pChildFrame->GetPage() != nullptr
        && !HandOverEditor(HandOver::SyncToDocument))
        CurrentDocument().m_modified = TRUE;
    CMainChildDlg* pPage = CreateShellPage(nPageId);
    if (pPage == nullptr)
        return FALSE;
    if (m_pChildFrame == nullptr || !m_pChildFrame->ShowPage(pPage, "")) {
        delete pPage;
        return FALSE;
    }
    // Only now: a page id that names a page which is not shown would mislead the editor hand-over.
    m_nCurrentPage = nPageId;
    SetWindowText(ResourceString(IDR_MAINFRAME));
    return TRUE;
}

BOOL CMainFrame::HandOverEditor(HandOver)
{
    // Both kinds stream the text only when it changed: an unchanged text is the body already.
    CTextDlg* pEditor = CurrentEditor();
    return pEditor == nullptr || pEditor->SyncToDocument();
}

CTextDlg* CMainFrame::CurrentEditor() const
{
    // Only the editor page holds text the document lacks.
    if (m_nCurrentPage != SHELL_PAGE_EDITOR || m_pChildFrame == nullptr)
        return nullptr;
    return dynamic_cast<CTextDlg*>(m_pChildFrame->GetPage());
}

BOOL CMainFrame::AskSaveChanges(BOOL bExitPath)
{
    CTextDocument& document = CurrentDocument();
    if (!document.m_modified)
        return TRUE;
    switch (UniMessageBoxId(IDS_SAVE_CHANGES, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3)) {
    case IDYES:
        return SaveDocument();
    case IDNO:
        // Changes the user discarded on the way out must not come back as a recovery copy.
        if (bExitPath)
            document.m_modified = FALSE;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CMainFrame::SaveDocument()
{
    CTextDocument& document = CurrentDocument();
    // A document never stored gets its title, rubric and file name from the save dialog.
    if (document.m_data.m_dwId == 0 || document.m_data.GetFileName().IsEmpty())
        return SaveDocumentAs();
    if (document.SaveBody(GetDocumentFilePath(document.m_data.GetFileName()))) {
        document.m_data.m_changed.SetToday();
        if (g_DefaultVarBase.SaveRecord(document.m_data)) {
            document.m_modified = FALSE;
            return TRUE;
        }
        // The record went meanwhile (the catalogue, another workstation): the body alone is no
        // saved document, so the changes stay marked.
        document.m_modified = TRUE;
    }
    ReportSaveFailed(document.m_data.GetFileName());
    return FALSE;
}

BOOL CMainFrame::SaveDocumentAs()
{
    CTextDocument& document = CurrentDocument();
    CSaveDlg dlg(this);
    dlg.m_title = document.m_data.GetTitle();
    dlg.m_rubric = document.m_data.m_rubric;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    if (StoreAsNewRecord(document, dlg.m_fileName, dlg.m_title, dlg.m_rubric))
        return TRUE;
    ReportSaveFailed(dlg.m_fileName);
    return FALSE;
}

BOOL CMainFrame::OpenDocument(DWORD dwId)
{
    const int nPage = DocumentPage();
    CTextDocument& document = CurrentDocument();
    if (!HandOverEditor(HandOver::StreamIfModified))
        return FALSE;
    if (dwId == document.m_data.m_dwId) {
        ShowPage(nPage);
        return TRUE;
    }
    if (!AskSaveChanges())
        return FALSE;
    if (!LoadCurrentDocument(dwId)) {
        ShowPage(m_nCurrentPage, TRUE);
        return FALSE;
    }
    ShowPage(nPage);
    m_wndSideBar.ShowCurrentDocument();
    return TRUE;
}

int CMainFrame::DocumentPage() const
{
    return m_nCurrentPage == SHELL_PAGE_PREVIEW ? SHELL_PAGE_PREVIEW : SHELL_PAGE_EDITOR;
}

void CMainFrame::OnShowEditor()
{
    ShowPage(SHELL_PAGE_EDITOR);
}

void CMainFrame::OnShowPreview()
{
    ShowPage(SHELL_PAGE_PREVIEW);
}

void CMainFrame::OnShowCatalogue()
{
    ShowPage(SHELL_PAGE_CATALOGUE);
}

void CMainFrame::OnShowContactList()
{
    ShowPage(SHELL_PAGE_CONTACTS);
}

void CMainFrame::OnShowStationery()
{
    ShowPage(SHELL_PAGE_STATIONERY);
}

void CMainFrame::OnShowOptions()
{
    ShowPage(SHELL_PAGE_OPTIONS);
}

void CMainFrame::OnShowManual()
{
    ShowPage(SHELL_PAGE_MANUAL);
}

void CMainFrame::OnNewDocument()
{
    if (!HandOverEditor(HandOver::StreamIfModified) || !AskSaveChanges())
        return;
    CTextDocument& document = CurrentDocument();
    document.Clear();
    CStammdaten settings;
    document.m_data.m_papier = settings.GetDefPaper();
    // A template gives the new letter its text only; the record stays new and unsaved.
    if (settings.GetVorlage() != 0 && settings.GetVorlageId() != 0) {
        CTextData templateRecord;
        if (g_DefaultVarBase.LoadRecord(templateRecord, settings.GetVorlageId())
            && !document.LoadBody(GetDocumentFilePath(templateRecord.GetFileName()))) {
            // Part of a template is no template: the letter starts empty, and the user learns why.
            ReportLoadFailed(templateRecord.GetFileName());
            document.m_body.SetLength(0);
        }
    }
    ShowPage(DocumentPage());
    m_wndSideBar.ShowCurrentDocument();
}

void CMainFrame::OnOpenDocument()
{
    if (!HandOverEditor(HandOver::StreamIfModified))
        CurrentDocument().m_modified = TRUE;
    COpenDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    if (dlg.m_chosenId != 0)
        OpenDocument(dlg.m_chosenId);
    else
        PostMessage(WM_COMMAND, ID_FILE_NEW_DOCUMENT);
}

void CMainFrame::OnSaveAs()
{
    if (HandOverEditor(HandOver::StreamIfModified) && SaveDocumentAs())
        m_wndSideBar.ShowCurrentDocument();
}

void CMainFrame::OnChangeTitle()
{
    CTextDocument& document = CurrentDocument();
    CTextData& data = document.m_data;
    if (data.m_dwId == 0)
        return;
    CSaveDlg dlg(this);
    dlg.m_editMode = TRUE;
    dlg.m_title = data.GetTitle();
    dlg.m_rubric = data.m_rubric;
    if (dlg.DoModal() != IDOK)
        return;
    const CString strOldTitle = data.GetTitle();
    const int nOldRubric = data.m_rubric;
    const BOOL bOldModified = document.m_modified;
    data.SetTitle(dlg.m_title);
    data.m_rubric = dlg.m_rubric;
    document.m_modified = TRUE;
    if (!g_DefaultVarBase.SaveRecord(data)) {
        // The record went meanwhile: the letter keeps what it was, as the store does.
        data.SetTitle(strOldTitle);
        data.m_rubric = nOldRubric;
        document.m_modified = bOldModified;
        ReportSaveFailed(data.GetFileName());
    }
    m_wndSideBar.ShowCurrentDocument();
}

void CMainFrame::OnSave()
{
    if (HandOverEditor(HandOver::StreamIfModified) && SaveDocument())
        m_wndSideBar.ShowCurrentDocument();
}

void CMainFrame::OnUpdateSave(CCmdUI* pCmdUI)
{
    const CTextDlg* pEditor = CurrentEditor();
    pCmdUI->Enable(CurrentDocument().m_modified || (pEditor != nullptr && pEditor->IsTextModified()));
}

void CMainFrame::OnUpdateChangeTitle(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CurrentDocument().m_data.m_dwId != 0);
}

void CMainFrame::OnUpdateOutput(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CMainFrame::OnExit()
{
    if (!HandOverEditor(HandOver::SyncToDocument))
        CurrentDocument().m_modified = TRUE;
    if (AskSaveChanges(TRUE))
        PostMessage(WM_COMMAND, ID_APP_EXIT);
}

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & SYSCOMMAND_ID_MASK) == SC_CLOSE) {
        if (!HandOverEditor(HandOver::SyncToDocument))
            CurrentDocument().m_modified = TRUE;
        if (!AskSaveChanges(TRUE))
            return;
    }
    CNewFrame::OnSysCommand(nID, lParam);
}

void CMainFrame::OnLanguageChanged()
{
    // The default rubrics' names are in the UI language; the file's names stay as they are.
    GetKatalog()->Load();
    ShowPage(m_nCurrentPage, TRUE);
    m_wndSideBar.RefreshTexts();
    const int nDictionary = DictionaryOfLanguage(GetCurrentLanguage());
    CStammdaten settings;
    // An unset "UseLex" reads -1, which no dictionary matches: the first change always asks.
    if (nDictionary != settings.GetUseLex()
        && UniMessageBoxId(IDS_USE_NEW_DICTIONARY, MB_YESNO | MB_ICONQUESTION) == IDYES)
        settings.SetInt("UseLex", nDictionary);
}

LRESULT CMainFrame::OnOvText(WPARAM wParam, LPARAM)
{
    // No question: the sender relies on a prompt exit; the recovery copy keeps unsaved changes.
    if (wParam == OVTEXT_EXIT)
        PostMessage(WM_COMMAND, ID_APP_EXIT);
    return 1;
}

namespace {

/// The current contact has an address to copy and a line to merge: it has an id in a connected
/// source.
BOOL HasContactAddress()
{
    return GetCurrentContact()->id != 0 && g_ContactTyp != 0;
}

} // namespace

void CMainFrame::OnSearchContact()
{
    CKontaktData& contact = *GetCurrentContact();
    const DWORD dwBefore = contact.id;
    // A chosen contact that fails to load leaves none current, which the letter follows as well.
    if (contact.SelectBySearch(this) || contact.id != dwBefore)
        OnCurrentContactChanged();
}

void CMainFrame::OnCurrentContactChanged()
{
    // Every way a contact becomes current ends here, so that print, PDF and mail merge the
    // contact the side bar shows. An output for other contacts (the serial letter) sets its own
    // lines and gives these back when it is done.
    CTextDocument& document = CurrentDocument();
    document.m_mergeLines.RemoveAll();
    if (HasContactAddress())
        document.m_mergeLines.Add(GetCurrentContact()->GetMergeLine());
    m_wndSideBar.ShowCurrentContact();
    // Another contact can make the letter longer or shorter.
    if (auto* pPreview = m_pChildFrame != nullptr ? dynamic_cast<CPreviewDlg*>(m_pChildFrame->GetPage()) : nullptr)
        pPreview->Repaginate();
}

void CMainFrame::OnPaperLinkChanged()
{
    const MSG* pMessage = GetCurrentMessage();
    CWnd* pPage = pMessage != nullptr ? CWnd::FromHandlePermanent(reinterpret_cast<HWND>(pMessage->lParam)) : nullptr;
    if (pPage != nullptr)
        ShowPaperLink(*pPage);
}

void CMainFrame::OnCopyAddress()
{
    if (HasContactAddress())
        CopyTextToClipboard(GetCurrentContact()->GetAddressBlock(FALSE));
}

void CMainFrame::OnUpdateCopyAddress(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasContactAddress());
}
