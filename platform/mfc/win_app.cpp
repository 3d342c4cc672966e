/*
 * Keeps the one application object in a file-wide pointer that the constructor sets and AfxGetApp
 * reads. AfxWinMain fills that object's names, command line and profile name before InitInstance
 * runs, then runs the loop. The profile functions pick a store from m_pszRegistryKey. While it is
 * null they use the INI file named by m_pszProfileName. Once set, they open
 * "Software\<key>\<profile>\<section>" under HKEY_CURRENT_USER on each call and close it again;
 * binary entries travel through the string functions as hexadecimal text.
 */
#include "platform/mfc/win_app.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/base/profile.h"
#include "platform/win32/base/system.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/resources.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

int __argc = 0;
// Filled by AfxWinMain from its arguments; 0 and null until then.
char** __argv = nullptr;

namespace {

// Set by the CWinApp constructor and cleared by its destructor only while it still points at that
// object, so a later application object takes over and the earlier one's end leaves it alone.
CWinApp* g_app = nullptr;
/// Set once at start-up by a program that keeps its resources in another module.
HINSTANCE g_resource_handle = nullptr;

/// The file name of a path without its folder and extension.
CString base_name(const std::string& path)
{
    std::string name = path;
    // Both separators count, so "C:\bin/tool.exe" is cut to "tool.exe" here and to "tool" below.
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    std::size_t dot = name.find_last_of('.');
    // A leading dot belongs to the name, so ".rc" stays ".rc"; only the last extension goes, so
    // "tool.tar.gz" gives "tool.tar".
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return CString(name.c_str());
}

/// The arguments after the program's name, joined with blanks; an argument with a blank (or an
/// empty one) is quoted so that the line splits back into the same arguments.
CString join_arguments(int argc, char** argv)
{
    std::string line;
    // Index 0, the program's name, is skipped; {"prog", "a b", "", "c"} gives: "a b" "" c (each of
    // the first two inside quotes).
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        std::string argument = argv[i];
        if (argument.empty() || argument.find_first_of(" \t") != std::string::npos)
            line += '"' + argument + '"';
        else
            line += argument;
    }
    return CString(line.c_str());
}

CString load_string(UINT id)
{
    char buffer[512] = {};
    // LoadStringA cuts text longer than 511 characters; a missing id gives length 0 and so an
    // empty string.
    int length = ::LoadStringA(AfxGetResourceHandle(), id, buffer, static_cast<int>(sizeof buffer));
    return length > 0 ? CString(buffer) : CString();
}

/// The bytes of a text of hexadecimal digit pairs; nothing for an odd length or another character.
std::optional<std::string> bytes_from_hex(std::string_view text)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    // An odd count can never be whole pairs, so "abc" fails before any digit is read.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    // An empty text gives an empty string, not nullopt; GetProfileBinary treats that as missing
    // too.
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The first digit is the high half: "4f" gives 4 * 16 + 15 = 79.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    // Each construction takes over the global, so the last object built is the one AfxGetApp
    // returns.
    g_app = this;
    // Recorded so that AfxGetThread recognises the application on this thread before AfxWinMain
    // runs.
    m_nThreadID = ::GetCurrentThreadId();
    m_hInstance = ::GetModuleHandleA(nullptr);
    if (lpszAppName != nullptr) {
        m_strAppName = lpszAppName;
        // The pointer points into m_strAppName and lives as long as the object; with no name it
        // stays null for AfxWinMain to fill.
        m_pszAppName = m_strAppName;
    }
    platform::controls::register_standard_classes();
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // After Run, m_msgCur holds the WM_QUIT that ended the loop, whose wParam is the code given to
    // AfxPostQuitMessage.
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run()
{
    // Without a main window nothing could ever end the loop.
    if (m_pMainWnd == nullptr)
        AfxPostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const
{
    return ::LoadCursorA(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const
{
    // A null module selects the system's predefined cursors, such as IDC_ARROW.
    return ::LoadCursorA(nullptr, lpszCursorName);
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const
{
    return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const
{
    return ::LoadIconA(nullptr, lpszIconName);
}

// ---- profile --------------------------------------------------------------------------------------------

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    // Called from InitInstance, it sees the name AfxWinMain filled in; without a name, the profile
    // name is empty but not null, so GetAppRegistryKey still builds a path.
    m_strProfileName = m_pszAppName != nullptr ? m_pszAppName : "";
    m_pszProfileName = m_strProfileName;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key = load_string(nIDRegistryKey);
    // A missing string resource still switches to the registry store, with an empty company key.
    SetRegistryKey(key);
}

HKEY CWinApp::GetAppRegistryKey()
{
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr)
        return nullptr;
    CString path;
    // Key "Key" and profile "App" give "Software\Key\App".
    path.Format("Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
    HKEY key = nullptr;
    DWORD disposition = 0;
    // RegCreateKeyExA opens an existing key or creates a missing one, so a first write needs no
    // set-up; the caller closes the returned key.
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                          &key, &disposition)
        != ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY CWinApp::GetSectionKey(LPCSTR lpszSection)
{
    HKEY app = GetAppRegistryKey();
    if (app == nullptr)
        return nullptr;
    HKEY key = nullptr;
    DWORD disposition = 0;
    // The section is opened relative to the application key, and that key is closed on both the
    // success and the failure path.
    LSTATUS status = ::RegCreateKeyExA(app, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                       nullptr, &key, &disposition);
    ::RegCloseKey(app);
    return status == ERROR_SUCCESS ? key : nullptr;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    if (m_pszRegistryKey == nullptr) {
        CString value = GetProfileString(lpszSection, lpszEntry, nullptr);
        if (value.IsEmpty())
            return static_cast<UINT>(nDefault);
        // atoi reads leading digits, so "12abc" gives 12 and "abc" gives 0, not nDefault; only an
        // empty or missing value falls back. A negative number wraps, so -1 comes back as
        // 4294967295.
        return static_cast<UINT>(std::atoi(value));
    }
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr)
        return static_cast<UINT>(nDefault);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    LSTATUS status = ::RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    ::RegCloseKey(key);
    // A value of another type or size, such as a REG_SZ "5", gives nDefault.
    if (status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value)
        return value;
    return static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    if (m_pszRegistryKey == nullptr) {
        CString text;
        // Written as decimal text, so the INI branch of GetProfileInt reads it back with atoi.
        text.Format("%d", nValue);
        return WriteProfileString(lpszSection, lpszEntry, text);
    }
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr)
        return FALSE;
    // A negative number is stored as its bit pattern: -1 becomes 0xFFFFFFFF.
    DWORD value = static_cast<DWORD>(nValue);
    LSTATUS status = ::RegSetValueExA(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    CString fallback = lpszDefault != nullptr ? lpszDefault : "";
    if (m_pszRegistryKey == nullptr) {
        if (m_pszProfileName == nullptr)
            return fallback;
        // Values longer than 4095 characters come back cut.
        char buffer[4096] = {};
        ::GetPrivateProfileStringA(lpszSection, lpszEntry, fallback, buffer, sizeof buffer, m_pszProfileName);
        return CString(buffer);
    }
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    CString result = fallback;
    // The first query passes no buffer and only learns the type and byte size; anything but REG_SZ
    // leaves the fallback.
    if (::RegQueryValueExA(key, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::string bytes(size, '\0');
        if (::RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(bytes.data()), &size)
            == ERROR_SUCCESS) {
            // The size counts the stored terminator, so "abc" arrives as 4 bytes; the loop then
            // drops every trailing NUL.
            bytes.resize(size);
            while (!bytes.empty() && bytes.back() == '\0')
                bytes.pop_back();
            result = bytes.c_str();
        }
    }
    ::RegCloseKey(key);
    return result;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (m_pszRegistryKey == nullptr) {
        if (m_pszProfileName == nullptr)
            return FALSE;
        // In the INI store, a null entry or value passes straight to WritePrivateProfileStringA,
        // which removes the section or the entry.
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    }
    // The registry store has no deletion: removing an entry or a section is not offered.
    if (lpszEntry == nullptr || lpszValue == nullptr)
        return FALSE;
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr)
        return FALSE;
    // The terminator is stored too, so "abc" is written as 4 bytes; GetProfileString strips it
    // again.
    DWORD size = static_cast<DWORD>(std::char_traits<char>::length(lpszValue) + 1);
    LSTATUS status = ::RegSetValueExA(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue), size);
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    // The outputs are reset first, so every FALSE return leaves them null and 0.
    const CString text = GetProfileString(lpszSection, lpszEntry, nullptr);
    std::optional<std::string> bytes = bytes_from_hex(std::string_view(text.GetString(), text.GetLength()));
    // Data written with nBytes 0 is stored as an empty string and so reads back as FALSE.
    if (!bytes || bytes->empty())
        return FALSE;
    *ppData = platform::mfc::guard_allocation([&] { return new BYTE[bytes->size()]; });
    std::memcpy(*ppData, bytes->data(), bytes->size());
    *pBytes = static_cast<UINT>(bytes->size());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    static constexpr char k_digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(std::size_t(nBytes) * 2);
    for (UINT i = 0; i < nBytes; ++i) {
        // High half first: byte 0xA7 gives "A7". bytes_from_hex accepts these upper-case digits
        // and lower-case ones alike.
        text += k_digits[pData[i] >> 4];
        text += k_digits[pData[i] & 0x0F];
    }
    return WriteProfileString(lpszSection, lpszEntry, text.c_str());
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    std::optional<platform::user::PrinterDefaults> defaults = platform::user::printer_defaults();
    // Without defaults, pPrintDlg is left untouched.
    if (!defaults)
        return FALSE;
    pPrintDlg->hDevMode = defaults->dev_mode;
    pPrintDlg->hDevNames = defaults->dev_names;
    return TRUE;
}

void CWinApp::OnAppExit()
{
    // SendMessage returns only after WM_CLOSE is handled; without a main window nothing happens.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// ID_APP_EXIT is routed to OnAppExit.
BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

CWinApp* AfxGetApp()
{
    return g_app;
}

LPCSTR AfxGetAppName()
{
    return g_app != nullptr ? g_app->m_pszAppName : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    // Before the application exists, or before its handle is known, the handle comes from the
    // running module.
    return g_app != nullptr && g_app->m_hInstance != nullptr ? g_app->m_hInstance : ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return g_resource_handle != nullptr ? g_resource_handle : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    g_resource_handle = hInstResource;
}

int AfxWinMain(int argc, char** argv)
{
    __argc = argc;
    __argv = argv;
    // A static application object must already be constructed; without one the program ends with
    // -1.
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return -1;
    platform::controls::register_standard_classes();
    app->m_nThreadID = ::GetCurrentThreadId();
    // A static application object may be built before the program's resource module registers
    // itself (the order of static objects across files is unspecified): ask again now.
    app->m_hInstance = ::GetModuleHandleA(nullptr);
    // A missing argv[0] gives an empty executable name.
    app->m_strExeName = base_name(argc > 0 && argv[0] != nullptr ? argv[0] : "");
    app->m_pszExeName = app->m_strExeName;
    app->m_strCmdLine = join_arguments(argc, argv);
    // m_lpCmdLine is a writable pointer into m_strCmdLine, which keeps the text alive.
    app->m_lpCmdLine = app->m_strCmdLine.GetBuffer();
    // Names are settled before InitInstance so that it and SetRegistryKey can use them. The order
    // is the constructor's name, then string AFX_IDS_APP_TITLE, then the executable's name.
    if (app->m_pszAppName == nullptr) {
        app->m_strAppName = load_string(AFX_IDS_APP_TITLE);
        if (app->m_strAppName.IsEmpty())
            app->m_strAppName = app->m_strExeName;
        app->m_pszAppName = app->m_strAppName;
    }
    if (app->m_pszProfileName == nullptr) {
        // Executable "tool" gives profile "tool.INI"; a name already set, for example by a derived
        // constructor, is kept.
        app->m_strProfileName = app->m_strExeName;
        app->m_strProfileName += ".INI";
        app->m_pszProfileName = app->m_strProfileName;
    }
    if (!app->InitInstance()) {
        if (app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        // The exit code is whatever ExitInstance returns, not a fixed failure value.
        int code = app->ExitInstance();
        // The main window's end asked the loop that never ran to quit; the request goes with it.
        MSG quit;
        ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        return code;
    }
    // Run returns ExitInstance's result once WM_QUIT arrives.
    return app->Run();
}
