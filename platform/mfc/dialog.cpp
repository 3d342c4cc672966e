/*
 * Implements CDialog on top of the dialog manager. Every way of creating a dialog ends in
 * CreateDlgIndirect, which makes the window while a creation hook attaches the object before its
 * first message; dialog_proc then forwards WM_INITDIALOG and WM_SETFONT to that object.
 * GetTemplate takes the template from a resource name first, then a global block, then a pointer
 * set by InitModalIndirect. DoModal runs a copy of the template without WS_VISIBLE inside a modal
 * loop. For that run, ModalOwner disables the owner and restores it before the window is
 * destroyed.
 */
#include "platform/mfc/dialog.h"

#include <cstring>
#include <vector>

#include "platform/mfc/dialog_template.h"
#include "platform/mfc/win_app.h"

namespace {

/// The dialog procedure of every CDialog window: the object is attached before the window's
/// first message, so WM_INITDIALOG finds it in the map.
INT_PTR dialog_proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM)
{
    // Every message of a dialog passes here and nearly all go on to the message map, so the
    // object is looked for only for the two this procedure answers.
    if (message != WM_INITDIALOG && message != WM_SETFONT)
        return FALSE;
    // The creation hook has attached the object by now; a window using this procedure with no
    // CDialog behind it falls through.
    auto* pDialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    // Without an object, WM_INITDIALOG still returns TRUE, so the dialog manager gives the first
    // tab stop the focus.
    if (pDialog == nullptr)
        return message == WM_INITDIALOG;
    if (message == WM_INITDIALOG)
        return pDialog->OnInitDialog();
    pDialog->OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
    return FALSE;
}

/// A popup template placed nowhere in particular (x and y 0, no centring or absolute style) is
/// centred over its owner, as users expect of a dialog.
bool wants_auto_center(LPCDLGTEMPLATE lpTemplate)
{
    // Example: a WS_POPUP | WS_CAPTION template at x 0, y 0 is centred. The same template at x 10,
    // with DS_CENTER, or with WS_CHILD is not centred, and an unreadable template gives false.
    const auto head = platform::mfc::read_dialog_head(lpTemplate);
    return head && (head->style & WS_CHILD) == 0 && (head->style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) == 0 &&
           head->x == 0 && head->y == 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName)
    , m_pParentWnd(pParentWnd)
{
    // Only an integer resource id doubles as the help id; a string name leaves m_nIDHelp at 0.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(static_cast<WORD>(nIDTemplate)))
    , m_pParentWnd(pParentWnd)
    , m_nIDHelp(nIDTemplate)
{
}

CDialog::~CDialog() = default;

// phInst is set to the resource handle whichever source supplies the template.
LPCDLGTEMPLATE CDialog::GetTemplate(HINSTANCE* phInst) const
{
    *phInst = AfxGetResourceHandle();
    if (m_lpszTemplateName != nullptr) {
        HRSRC hResource = FindResourceA(*phInst, m_lpszTemplateName, RT_DIALOG);
        HGLOBAL hData = hResource ? LoadResource(*phInst, hResource) : nullptr;
        return hData ? static_cast<LPCDLGTEMPLATE>(LockResource(hData)) : nullptr;
    }
    if (m_hDialogTemplate != nullptr)
        return static_cast<LPCDLGTEMPLATE>(GlobalLock(m_hDialogTemplate));
    return m_lpDialogTemplate;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    // A missing template, or an object that already has a window, is refused before anything is
    // created.
    if (lpDialogTemplate == nullptr || m_hWnd != nullptr)
        return FALSE;
    // Decided from the template as given, before creation; DoModal's copy differs only in
    // WS_VISIBLE, so it gives the same answer.
    const bool bAutoCenter = wants_auto_center(lpDialogTemplate);
    HWND hWnd = nullptr;
    {
        // The hook lives only for the create call. It attaches this object to the new window under
        // the dialog class name, so WM_INITDIALOG finds it.
        platform::mfc::WindowCreationHook hook(this, "#32770");
        hWnd = CreateDialogIndirectParamA(hInst, lpDialogTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                                          dialog_proc, 0);
    }
    // A window the hook did not attach to this object counts as a failure.
    if (hWnd == nullptr || m_hWnd != hWnd)
        return FALSE;
    if (bAutoCenter)
        CenterWindow();
    return TRUE;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // An id set by the constructor is kept; only an unset help id takes the new integer name.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATE lpTemplate = GetTemplate(&hInst);
    if (lpTemplate == nullptr)
        return FALSE;
    return CreateIndirect(lpTemplate, pParentWnd, nullptr);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEA(static_cast<WORD>(nIDTemplate)), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogInit = lpDialogInit;
    // A modeless popup without a parent belongs to the main window, like other popups of the
    // program; a child dialog needs its parent.
    if (pParentWnd == nullptr) {
        // An unreadable template gets no default parent.
        const auto head = platform::mfc::read_dialog_head(lpDialogTemplate);
        if (head && (head->style & WS_CHILD) == 0)
            pParentWnd = AfxGetMainWnd();
    }
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, AfxGetResourceHandle());
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    const auto* lpTemplate = static_cast<LPCDLGTEMPLATE>(GlobalLock(hDialogTemplate));
    return lpTemplate != nullptr && CreateIndirect(lpTemplate, pParentWnd, nullptr);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    // Clearing the name and the block makes GetTemplate return this pointer.
    m_lpszTemplateName = nullptr;
    m_hDialogTemplate = nullptr;
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpDialogInit = lpDialogInit;
    if (pParentWnd != nullptr)
        m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    m_lpszTemplateName = nullptr;
    m_lpDialogTemplate = nullptr;
    m_hDialogTemplate = hDialogTemplate;
    if (pParentWnd != nullptr)
        m_pParentWnd = pParentWnd;
    return hDialogTemplate != nullptr;
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATE lpTemplate = GetTemplate(&hInst);
    // A template that cannot be parsed has size 0 and ends the run with -1 before the owner is
    // touched.
    const UINT nSize = lpTemplate ? CDialogTemplate::GetTemplateSize(lpTemplate) : 0;
    if (nSize == 0)
        return -1;

    // The dialog shows when its loop first waits (MLF_SHOWONIDLE), after OnInitDialog: a copy
    // without WS_VISIBLE keeps a dialog that ends during OnInitDialog from ever showing.
    std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(lpTemplate), reinterpret_cast<const BYTE*>(lpTemplate) + nSize);
    auto* lpCopy = reinterpret_cast<DLGTEMPLATE*>(copy.data());
    const auto head = platform::mfc::read_dialog_head(lpCopy);
    // The size was non-zero, so the header parsed and head holds a value here.
    platform::mfc::set_dialog_template_style(lpCopy, head->style & ~WS_VISIBLE);

    // GetSafeOwner also records the top-level window in m_hWndTop, which is cleared once the run
    // ends.
    CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd, &m_hWndTop);
    platform::mfc::ModalOwner owner(pOwner ? pOwner->GetSafeHwnd() : nullptr);
    HWND hWndOwner = owner.hwnd();

    m_nModalResult = -1;
    // Set before creation so that an EndDialog called from OnInitDialog sees a modal run and calls
    // EndModalLoop. The check after creation then skips the loop when the flag is gone.
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateDlgIndirect(lpCopy, CWnd::FromHandle(hWndOwner), hInst)) {
        if ((m_nFlags & WF_CONTINUEMODAL) != 0) {
            DWORD dwFlags = MLF_SHOWONIDLE;
            // DS_NOIDLEMSG in the dialog's style also asks the loop for no idle messages.
            if ((GetStyle() & DS_NOIDLEMSG) != 0)
                dwFlags |= MLF_NOIDLEMSG;
            m_nModalResult = RunModalLoop(dwFlags);
        }
    } else {
        m_nModalResult = -1;
    }
    m_nFlags &= ~WF_CONTINUEMODAL;

    // Runs whether or not the dialog was made. The owner is re-enabled if it was disabled, and a
    // window that exists is hidden and destroyed.
    owner.end(*this);
    m_hWndTop = nullptr;
    return m_nModalResult;
}

BOOL CDialog::ContinueModal()
{
    if (!CWnd::ContinueModal())
        return FALSE;
    // Catches ::EndDialog called on the window directly rather than through this class; its result
    // ends the loop the same way.
    if (const auto result = platform::user::dialog_end_result(m_hWnd)) {
        EndModalLoop(static_cast<int>(*result));
        return FALSE;
    }
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    // Outside a modal run only ::EndDialog acts.
    if ((m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) != 0)
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK()
{
    // A failed exchange keeps the dialog open, since EndDialog is never reached.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// WM_NEXTDLGCTL with lParam 0 treats wParam as a direction: 0 moves to the next control, 1 to the
// previous.
void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1);
}

void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) { return PreTranslateInput(pMsg); }

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The application is asked only when the dialog's own map declines; the owner is never asked.
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)
        || platform::mfc::route_modal_command_to_app(nID, nCode, pExtra, pHandlerInfo);
}

namespace platform::mfc {

BOOL route_modal_command_to_app(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Examples: id 0x8001 or 0xE100 with CN_COMMAND reaches the application. Id 0x0001 lacks the
    // 0x8000 bit and 0xF060 is not below 0xF000, so neither is routed; nor is any other
    // notification code.
    if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || (nID & 0x8000) == 0 || nID >= 0xF000)
        return FALSE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

ModalOwner::ModalOwner(HWND owner) : m_owner(owner)
{
    // An owner that is already disabled, for instance by an outer modal run, is left disabled and
    // is not re-enabled at the end.
    if (m_owner != nullptr && ::IsWindowEnabled(m_owner)) {
        ::EnableWindow(m_owner, FALSE);
        m_enable = true;
    }
}

void ModalOwner::end(CWnd& modal)
{
    HWND hWnd = modal.GetSafeHwnd();
    // Re-enabled before the modal window is hidden, so the owner is able to take activation.
    if (m_enable)
        ::EnableWindow(m_owner, TRUE);
    if (m_owner != nullptr && hWnd != nullptr) {
        HWND hWndActive = ::GetActiveWindow();
        // Activation goes back to the owner only when it is on the modal window, on one of its
        // children, or nowhere; activation already elsewhere is left alone.
        if (hWndActive == nullptr || hWndActive == hWnd || ::IsChild(hWnd, hWndActive))
            ::SetActiveWindow(m_owner);
    }
    if (hWnd != nullptr) {
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        modal.DestroyWindow();
    }
}

} // namespace platform::mfc
