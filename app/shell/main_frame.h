#pragma once

// The program's main window. It shows the seven pages below the caption bar, one at a time, keeping
// them in the base's history, so that the base's "Zurück" goes back through them. It owns every
// command that acts on the current document: pages never save, print or export by themselves but
// post their output commands here. Pages know no main frame: one that made another contact current
// sends ID_CURRENT_CONTACT_CHANGED, and the letter's merge lines, the side bar and an open preview
// follow (as they do after the side bar's search and at start-up); one that changed the current
// document's record sends ID_CURRENT_DOCUMENT_CHANGED, one that asks for a stored document
// sends PAGE_NM_OPEN_DOCUMENT, and one whose stationery link may name another text (the
// stationery page renamed or replaced a slot) sends ID_PAPER_LINK_CHANGED with its window. Before unsaved changes could be lost (new, open, exit, close) it
// asks whether to save them; when the program is ended from outside without a question, a
// modified document leaves a recovery copy that the next start offers.

#include "platform/mfc/mfc.h"

#include "app/pages/page_ids.h"
#include "app/shell/my_dlg_bar.h"
#include "framework/ui/new_frame.h"

class CTextDlg;

/// What the editor hands over to the current document: before an action that reads the document
/// (save, print, export, mail, hand-off, new, open) its text when it changed; when the editor is
/// left or the program ends, everything it holds.
enum class HandOver {
    StreamIfModified,
    SyncToDocument,
};

/// The number of the registered message "MSG_OVTEXT", by which sibling programs end this one; 0
/// until the start-up registers it, and 0 never matches a message.
extern UINT g_nMsgOvText;
/// The name under which "MSG_OVTEXT" is registered.
inline constexpr char OvTextMessageName[] = "MSG_OVTEXT";

class CMainFrame : public CNewFrame {
    DECLARE_DYNAMIC(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    /// Shows page nPageId (0 to 6) in place of the current one; the current id goes to the history
    /// unless bNoHistory or the id is current already. The editor hands its text to the current
    /// document before it goes; a text it cannot hand over leaves the document modified. The
    /// current id changes only once the new page stands; FALSE, with the old page kept, when it
    /// could not be made or shown.
    BOOL ShowPage(int nPageId, BOOL bNoHistory = FALSE) override;
    /// Makes record dwId the current document and shows the editor or the preview. FALSE when the
    /// user keeps the unsaved changes or the record is not in the store (the document is then
    /// empty).
    BOOL OpenDocument(DWORD dwId);
    /// Writes the body and rewrites the record. FALSE, after a message and with the modified flag
    /// kept, when either fails. A document never stored goes through SaveDocumentAs.
    BOOL SaveDocument();
    /// Asks for title and rubric and stores the document as a new record with a body file of its
    /// own; the earlier record stays as it was. FALSE when the user cancels, and after a message,
    /// with the modified flag kept, when the body or the record cannot be written.
    BOOL SaveDocumentAs();
    /// The save question before unsaved changes would be lost: TRUE to go on. On an exit path a
    /// No also drops the changes, so that no recovery copy brings them back.
    BOOL AskSaveChanges(BOOL bExitPath = FALSE);
    /// Hands the editor's text to the current document; FALSE when that failed and the document
    /// must be taken as modified.
    BOOL HandOverEditor(HandOver kind);

    /// The side bar at the right edge: the current document and contact.
    CMyDlgBar m_wndSideBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnEndSession(BOOL bEnding);
    afx_msg void OnShowEditor();
    afx_msg void OnShowPreview();
    afx_msg void OnShowCatalogue();
    afx_msg void OnShowContactList();
    afx_msg void OnShowStationery();
    afx_msg void OnShowOptions();
    afx_msg void OnShowManual();
    afx_msg void OnNewDocument();
    afx_msg void OnOpenDocument();
    afx_msg void OnSaveAs();
    afx_msg void OnChangeTitle();
    afx_msg void OnSave();
    afx_msg void OnUpdateSave(CCmdUI* pCmdUI);
    afx_msg void OnUpdateChangeTitle(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOutput(CCmdUI* pCmdUI);
    afx_msg void OnExit();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnLanguageChanged();
    afx_msg LRESULT OnOvText(WPARAM wParam, LPARAM lParam);
    // The current contact: search one, follow the one a page chose, copy its address.
    afx_msg void OnSearchContact();
    /// The current document merges the current contact (nothing without one or without a
    /// source); the side bar shows it and an open preview lays the letter out again.
    afx_msg void OnCurrentContactChanged();
    afx_msg void OnCopyAddress();
    /// The stationery link of the page that sent the command (its window in lParam) names the
    /// current document's stationery anew.
    afx_msg void OnPaperLinkChanged();
    afx_msg void OnUpdateCopyAddress(CCmdUI* pCmdUI);
    // The catalogue page's requests: open a stored document, show the current one's changed
    // record (main_frame_catalogue.cpp).
    afx_msg void OnPageOpenDocument(UINT nPageId, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCurrentDocumentChanged();

    // The current letter's output: print, PDF file, PDF by mail, print for the contacts of the
    // page that sent the command (main_frame_output.cpp).
    afx_msg void OnPrint();
    afx_msg void OnSavePdf();
    afx_msg void OnPdfMail();
    afx_msg void OnPrintForContacts();
    /// Hands the current letter to the document archive Kistrel (main_frame_kistrel.cpp).
    afx_msg void OnKistrel();
    DECLARE_MESSAGE_MAP()

private:
    /// The editor page while it is the current page; null otherwise.
    CTextDlg* CurrentEditor() const;
    /// The editor or the preview when one of them is current, else the editor: where a document
    /// that was just made current is shown.
    int DocumentPage() const;
};

/// The mail text with the placeholders of the merge line's eleven fields replaced by them, under
/// their names in the UI language and in German.
CString MergeMailText(const CString& strText, const CString& strMergeLine);
/// The spelling dictionary that belongs to a user-interface language (its index).
int DictionaryOfLanguage(unsigned int nLanguage);
