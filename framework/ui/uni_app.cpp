#include "framework/ui/uni_app.h"

#include "framework/base/language_settings.h"
#include "framework/base/ostrevi_message.h"
#include "framework/base/program_folders.h"
#include "framework/base/quick_pdf_api.h"
#include "framework/base/restart_on_exit.h"
#include "framework/base/uni_app_config.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/default_command_images.h"
#include "framework/ui/main_child_frame.h"
#include "framework/ui/new_frame.h"

CString g_strRestartParameters;

namespace {

/// The profile entry that tells the maker's other programs where this one keeps its data.
constexpr char kBaseFolderEntry[] = "Path";

/// The running executable: still the same program when its file was replaced or moved since.
constexpr char kOwnExecutable[] = "/proc/self/exe";

OnlineShutdownHook g_pfnOnlineShutdown = nullptr;

} // namespace

OnlineShutdownHook SetOnlineShutdown(OnlineShutdownHook pfnHook)
{
    const OnlineShutdownHook pfnPrevious = g_pfnOnlineShutdown;
    g_pfnOnlineShutdown = pfnHook;
    return pfnPrevious;
}

CUniApp::CUniApp(LPCSTR lpszAppName) : CWinApp(lpszAppName) {}

BOOL CUniApp::InitInstance()
{
    CWinApp::InitInstance();
    const CUniAppConfig& config = GetAppConfig();
    SetRegistryKey(config.m_strRegistryKey);
    ThemeMetrics[THEME_METRIC_HEADER_GRADIENT] = config.m_nThemeStyle;
    if (!config.m_strLanguageFile.IsEmpty())
        ApplyLanguageSettings(config.m_strLanguageFile);
    if (GetProfileString(m_pszAppName, kBaseFolderEntry).IsEmpty()) {
        char szFolder[MAX_PATH] = {};
        if (::GetCurrentDirectoryA(MAX_PATH, szFolder) != 0)
            WriteProfileString(m_pszAppName, kBaseFolderEntry, szFolder);
    }
    StoreDefaultCommandImages();
    return TRUE;
}

BOOL CUniApp::OnIdle(LONG lCount)
{
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr && m_pMainWnd->IsKindOf(RUNTIME_CLASS(CNewFrame))) {
        CMainChildFrame* pChildFrame = static_cast<CNewFrame*>(m_pMainWnd)->GetChildFrame();
        if (pChildFrame != nullptr && pChildFrame->GetPage() != nullptr)
            pChildFrame->OnIdleUpdate();
    }
    return CWinApp::OnIdle(lCount);
}

int CUniApp::ExitInstance()
{
    if (g_pfnOnlineShutdown != nullptr)
        g_pfnOnlineShutdown();
    if (g_bRestartOnExit)
        Restart();
    QuickPdfApi::Release();
    const int nResult = CWinApp::ExitInstance();
    return m_nExitCode >= 0 ? m_nExitCode : nResult;
}

BOOL CUniApp::RunStartupSequence()
{
    // A colour scheme takes the pictures of its own icon strip, unless the program has given the
    // framework's commands images of its own since the defaults were stored.
    if (ThemeMetrics[THEME_METRIC_UI_STYLE] > 0 && HasDefaultPrintImage())
        StoreSchemeCommandImages();
    RegisterOstreviMessage();
    return TRUE;
}

void CUniApp::Restart()
{
    AfxStartProgram(kOwnExecutable, g_strRestartParameters, GetBaseFolder());
}
