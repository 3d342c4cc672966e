#pragma once

// CDialog: a window made from a dialog template, run modally by DoModal or created modeless by
// Create. Commands a dialog does not handle go to the application (command ids 0x8000-0xEFFF)
// and never to the window that owns it, so a dialog's unhandled id cannot run a frame command of
// the same number and a page hosted by a frame cannot route back into itself.

#include "platform/mfc/data_exchange.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/user/dialogs.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    /// A dialog without a template yet: a template in memory (InitModalIndirect,
    /// CreateIndirect) or a property page supplies it.
    CDialog();
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    /// Modeless: the dialog window from the template, owned by pParentWnd's window (or the main
    /// window). FALSE when the template is missing or the window cannot be made.
    using CWnd::Create;
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                        void* lpDialogInit = nullptr);
    BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);

    /// Makes a later DoModal use a template in memory, which must outlive the dialog.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                           void* lpDialogInit = nullptr);
    BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);

    /// Runs the dialog modally and returns the EndDialog result: the owner (GetSafeOwner of the
    /// parent) is disabled while it runs, if it was enabled, and enabled and activated again
    /// before the dialog window goes. -1 when the template is missing or the dialog cannot be
    /// made; IDCANCEL when a WM_QUIT ends the loop (it is posted again for the outer loop).
    virtual INT_PTR DoModal();

    /// Ends a modal dialog with nResult once control returns to its loop; called during
    /// OnInitDialog the dialog is never shown. A modeless dialog is only hidden.
    void EndDialog(int nResult);

    /// Moves the focus as the Tab key does, selecting an edit's text.
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    /// Loads the controls from the members (UpdateData(FALSE)); TRUE gives the first tab stop
    /// the focus.
    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* pFont);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    /// Its own map, then the application for command ids 0x8000-0xEFFF (commands and their
    /// update handlers only); never the owner.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    /// FALSE also once the dialog manager's EndDialog ended the window directly.
    BOOL ContinueModal() override;

protected:
    /// Saves the controls into the members (UpdateData(TRUE)) and ends with IDOK; a value that
    /// cannot be taken keeps the dialog open with the focus on its control.
    virtual void OnOK();
    virtual void OnCancel();

    /// The window from a template, with this object attached before its first message;
    /// WM_INITDIALOG calls OnInitDialog. FALSE when the dialog manager could not make it.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    /// The template to create from: the resource named in the constructor, a block or a pointer
    /// given by InitModalIndirect; NULL when the resource is missing.
    LPCDLGTEMPLATE GetTemplate(HINSTANCE* phInst) const;

    LPCSTR m_lpszTemplateName = nullptr;
    HGLOBAL m_hDialogTemplate = nullptr;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    void* m_lpDialogInit = nullptr;
    CWnd* m_pParentWnd = nullptr;
    /// The top-level that GetSafeOwner reported for a modal run.
    HWND m_hWndTop = nullptr;
    UINT m_nIDHelp = 0;

    DECLARE_MESSAGE_MAP()
};

namespace platform::mfc {

/// The owner's side of a modal run: disabled at the start when it was enabled; enabled and
/// activated again before the modal window goes, so that the activation does not wander to
/// another program's window in between; then the window is hidden and destroyed.
class ModalOwner {
public:
    explicit ModalOwner(HWND owner);
    HWND hwnd() const { return m_owner; }
    void end(CWnd& modal);

private:
    HWND m_owner;
    bool m_enable = false;
};

/// The command routing of a modal window (dialog, property sheet) after the window itself: a
/// command or update of the application's id range (0x8000 up to the system commands) goes to
/// the application, which has no frame to reach it through.
BOOL route_modal_command_to_app(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

} // namespace platform::mfc

