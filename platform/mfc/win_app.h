#pragma once

// CWinApp: the one application object. AfxWinMain runs InitInstance, the message loop and
// ExitInstance on it; the profile functions keep settings in the registry store under
// "Software\<registry key>\<profile name>\<section>".

#include "platform/mfc/string.h"
#include "platform/mfc/win_thread.h"
#include "platform/win32/base/registry.h"
#include "platform/win32/base/shell.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/icons.h"
#include "platform/win32/user/print_dialog.h"

/// The application: the user-interface thread's object, with the program's names, command line,
/// profile and resources.
class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    /// NULL takes the name from string AFX_IDS_APP_TITLE, else the executable's name.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    HINSTANCE m_hPrevInstance = nullptr;
    /// The arguments after the program name, joined with blanks; those holding blanks quoted.
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    /// The executable's name without folder and extension.
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    /// The profile's name (the application name once SetRegistryKey ran).
    LPCSTR m_pszProfileName = nullptr;
    /// The company key of SetRegistryKey; NULL until then.
    LPCSTR m_pszRegistryKey = nullptr;

    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;

    HCURSOR LoadCursor(LPCSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    /// A system cursor (IDC_ARROW...).
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;
    HICON LoadIcon(LPCSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const;

    /// Keeps the profile in the registry store under the company key; the profile name becomes
    /// the application name.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    /// "Software\<registry key>\<profile name>", opened (created) for reading and writing; the
    /// caller closes it. NULL before SetRegistryKey.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);

    /// The stored number (REG_DWORD), nDefault when the entry is missing or is not a number.
    /// Before SetRegistryKey the profile is the INI file m_pszProfileName.
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    /// A copy of the stored bytes in *ppData (new[]; the caller delete[]s it) and their count in
    /// *pBytes. FALSE, with *ppData NULL and *pBytes 0, when the entry is missing or malformed.
    /// The stores hold text and numbers only, so bytes are kept as two hexadecimal digits each.
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);

    /// The process-wide printer defaults (hDevMode with DM_ORIENTATION, hDevNames); changes made
    /// through them persist for later print dialogs. FALSE without a printer.
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);

    /// Sends WM_CLOSE to the main window (ID_APP_EXIT).
    afx_msg void OnAppExit();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_strAppName;
    CString m_strExeName;
    CString m_strCmdLine;
    CString m_strProfileName;
    CString m_strRegistryKey;
    friend int AfxWinMain(int argc, char** argv);
};

/// The application object, NULL before it is constructed.
CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
/// The module resources are loaded from: the one AfxSetResourceHandle set, else the program's.
HINSTANCE AfxGetResourceHandle();
/// Makes hInstResource the module of later resource loads; NULL returns to the program's module.
void AfxSetResourceHandle(HINSTANCE hInstResource);

/// The program's entry: records the arguments (__argc, __argv, m_lpCmdLine), runs the one
/// CWinApp's InitInstance, then Run, then ExitInstance. A FALSE InitInstance destroys a main
/// window that exists and still runs ExitInstance. Returns the exit code.
int AfxWinMain(int argc, char** argv);

extern int __argc;
extern char** __argv;
