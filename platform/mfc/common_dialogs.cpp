/*
 * Runs the file, print and colour common dialogs modally through their Win32 functions. Each
 * constructor fills the dialog's Win32 structure, pointing it at buffers and strings the object
 * itself holds. Each DoModal sets the owner window at call time, calls the function and maps its
 * result to IDOK or IDCANCEL. The file and print classes then read the user's choice back out of
 * that structure, while colour dialogs share one process-wide set of custom colours.
 */
#include "platform/mfc/common_dialogs.h"

#include <cstring>
#include <optional>

#include "platform/mfc/win_app.h"
#include "platform/win32/base/memory.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
}

HWND CCommonDialog::SafeOwnerHwnd() const
{
    // GetSafeOwner may give no window, and the native dialog then has no owner.
    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd, nullptr);
    return owner != nullptr ? owner->GetSafeHwnd() : nullptr;
}

// ---- CFileDialog ----------------------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
    LPCSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CCommonDialog(pParentWnd)
    , m_bOpenFileDialog(bOpenFileDialog)
{
    m_ofn.lStructSize = sizeof(OPENFILENAMEA);
    // OFN_EXPLORER is always added to the caller's flags.
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    // lpstrFile and lpstrFileTitle point into this object, so the structure is usable only while
    // the object lives; nMaxFile is the byte size of a char array, which equals its length in
    // characters.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    if (lpszDefExt != nullptr) {
        // The extension is copied into m_strDefExt, so the pointer handed to the dialog does not
        // depend on the caller's string.
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName != nullptr) {
        // strncpy leaves no terminator when the name fills the 4095 copied characters, so the last
        // byte is set explicitly; longer names are cut.
        std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
        m_szFileName[sizeof m_szFileName - 1] = '\0';
    }
    if (lpszFilter != nullptr) {
        // lpstrFilter points at m_filter's data, so m_filter must stay unchanged while the dialog
        // may use it.
        m_filter = platform::user::file_filter_from_mfc(lpszFilter);
        m_ofn.lpstrFilter = m_filter.data();
    }
}

INT_PTR CFileDialog::DoModal()
{
    // The owner is looked up here rather than in the constructor, so a parent window created later
    // still owns the dialog.
    m_ofn.hwndOwner = SafeOwnerHwnd();
    const BOOL chosen = m_bOpenFileDialog ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile != nullptr ? m_ofn.lpstrFile : "");
}

CString CFileDialog::GetFileName() const
{
    // The title the dialog filled in wins; otherwise the name is taken after the last slash or
    // backslash, e.g. C:\docs\a.txt gives a.txt.
    if (m_ofn.lpstrFileTitle != nullptr && m_ofn.lpstrFileTitle[0] != '\0')
        return CString(m_ofn.lpstrFileTitle);
    const char* path = m_ofn.lpstrFile != nullptr ? m_ofn.lpstrFile : "";
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    return CString(name);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    // The last dot splits the name: a.tar.gz gives gz here and a.tar from GetFileTitle; a name
    // with no dot has an empty extension and is its own title.
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

// ---- CPrintDialog ---------------------------------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    m_pd.lStructSize = sizeof(PRINTDLGA);
    // Only the print dialog proper hands out a DC; an information context is never offered.
    m_pd.Flags = dwFlags & ~(PD_RETURNDC | PD_RETURNIC);
    // A set-up-only dialog gets PD_PRINTSETUP; otherwise PD_RETURNDC asks PrintDlgA for the
    // printer DC that GetPrinterDC returns.
    m_pd.Flags |= bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC;
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal()
{
    m_pd.hwndOwner = SafeOwnerHwnd();
    // Only an empty hDevMode is filled, with the defaults' handles themselves rather than copies
    // of their blocks; a device mode the caller set is kept.
    if (m_pd.hDevMode == nullptr) {
        if (std::optional<platform::user::PrinterDefaults> defaults = platform::user::printer_defaults()) {
            m_pd.hDevMode = defaults->dev_mode;
            m_pd.hDevNames = defaults->dev_names;
        }
    }
    return PrintDlgA(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::PrintRange() const
{
    return (m_pd.Flags & PD_PAGENUMS) != 0;
}

BOOL CPrintDialog::PrintAll() const
{
    // All means neither page numbers nor selection was chosen; PD_ALLPAGES itself is not tested.
    return !PrintRange() && !PrintSelection();
}

BOOL CPrintDialog::PrintSelection() const
{
    return (m_pd.Flags & PD_SELECTION) != 0;
}

int CPrintDialog::GetFromPage() const
{
    // -1 stands for no range whenever PD_PAGENUMS is clear.
    return PrintRange() ? m_pd.nFromPage : -1;
}

int CPrintDialog::GetToPage() const
{
    return PrintRange() ? m_pd.nToPage : -1;
}

int CPrintDialog::GetCopies() const
{
    // With PD_USEDEVMODECOPIES the count is read from the device mode under a lock released right
    // away; without a device mode it falls back to nCopies.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        if (const LPDEVMODEA mode = GetDevMode()) {
            const int copies = mode->dmCopies;
            GlobalUnlock(m_pd.hDevMode);
            return copies;
        }
    }
    return m_pd.nCopies;
}

HDC CPrintDialog::GetPrinterDC() const
{
    return m_pd.hDC;
}

LPDEVMODEA CPrintDialog::GetDevMode() const
{
    // Each call locks the block once more, so the caller balances it with GlobalUnlock on
    // m_pd.hDevMode, as GetCopies does.
    return m_pd.hDevMode != nullptr ? static_cast<LPDEVMODEA>(GlobalLock(m_pd.hDevMode)) : nullptr;
}

// ---- CColorDialog ---------------------------------------------------------------------------------

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    m_cc.lStructSize = sizeof(CHOOSECOLORA);
    // The custom-colour array is the shared static one, so colours the user defines in one dialog
    // appear in the next.
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    m_cc.rgbResult = clrInit;
    // Black, being 0, leaves CC_RGBINIT unset, so the dialog is then not started from a given
    // colour.
    if (clrInit != 0)
        m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = SafeOwnerHwnd();
    return ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}

COLORREF CColorDialog::GetColor() const
{
    return m_cc.rgbResult;
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    // White until the user defines some, shared by every colour dialog of the process.
    static COLORREF colors[16] = { RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255) };
    return colors;
}
