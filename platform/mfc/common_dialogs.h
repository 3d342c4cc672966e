#pragma once

// The common dialogs as MFC wraps them: file, print and colour. Each fills its Win32 structure
// in the constructor, which callers may change before DoModal; DoModal shows the dialog through
// the Win32 function, owned by GetSafeOwner of the parent, and returns IDOK or IDCANCEL.

#include <string>

#include "platform/mfc/dialog.h"
#include "platform/mfc/string.h"
#include "platform/win32/user/color_dialog.h"
#include "platform/win32/user/common_dialogs.h"
#include "platform/win32/user/print_dialog.h"

/// The base of the common dialogs: they run natively, never from a template.
class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)

public:
    explicit CCommonDialog(CWnd* pParentWnd);

protected:
    /// The owner window for the native dialog: GetSafeOwner of the parent.
    HWND SafeOwnerHwnd() const;
};

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)

public:
    /// lpszFilter is an MFC filter ("Text|*.txt|All|*.*||"); lpszDefExt goes to the dialog as
    /// given; lpszFileName is the name shown at first.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
        DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
        CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);

    INT_PTR DoModal() override;

    /// The full path chosen.
    CString GetPathName() const;
    /// The name part of the path, with its extension.
    CString GetFileName() const;
    /// The extension without its dot; empty when the name has none.
    CString GetFileExt() const;
    /// The name without its extension.
    CString GetFileTitle() const;

    OPENFILENAMEA m_ofn {};
    BOOL m_bOpenFileDialog = TRUE;

protected:
    std::string m_filter; ///< the Win32 form of the filter, NULs included
    CString m_strDefExt;
    char m_szFileName[4096] = {};
    char m_szFileTitle[MAX_PATH] = {};
};

class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)

public:
    /// A print dialog returns its printer DC (PD_RETURNDC); a set-up-only one does not.
    explicit CPrintDialog(BOOL bPrintSetupOnly,
        DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
        CWnd* pParentWnd = nullptr);

    /// Without a device mode of its own the dialog starts from the application's printer
    /// defaults, and what the user chooses changes them.
    INT_PTR DoModal() override;

    /// The range chosen, or -1 when the whole document prints.
    int GetFromPage() const;
    int GetToPage() const;
    /// Whether the user chose page numbers.
    BOOL PrintRange() const;
    BOOL PrintAll() const;
    BOOL PrintSelection() const;
    int GetCopies() const;
    /// The printer DC of the last DoModal (PD_RETURNDC); the caller deletes it.
    HDC GetPrinterDC() const;
    /// The device mode block (locked), or NULL.
    LPDEVMODEA GetDevMode() const;

    PRINTDLGA m_pd {};
};

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)

public:
    /// A colour other than black starts the dialog (CC_RGBINIT).
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    COLORREF GetColor() const;
    /// The 16 custom colours every colour dialog of the process shares.
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLORA m_cc {};
};
