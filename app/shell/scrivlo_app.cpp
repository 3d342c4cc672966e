#include "app/shell/scrivlo_app.h"

#include <cstdio>
#include <string_view>

#include "app/catalogue/katalog.h"
#include "app/contacts/connect_invoicing10_data.h"
#include "app/contacts/init_handover.h"
#include "app/contacts/name_table.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/text_document.h"
#include "app/settings/stammdaten.h"
#include "app/shell/load_document.h"
#include "app/shell/main_frame.h"
#include "app/shell/program_command_images.h"
#include "app/shell/program_theme.h"
#include "app/shell/recovery_copy.h"
#include "app/shell/startup_contact.h"
#include "app/shell/startup_open.h"
#include "app/shell/startup_state.h"
#include "app/stationery/papier.h"
#include "framework/base/file_error.h"
#include "framework/base/program_folders.h"
#include "framework/base/program_version.h"
#include "framework/base/ui_language.h"
#include "framework/base/uni_app_config.h"
#include "framework/base/var_base.h"
#include "framework/online/online_services.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/main_child_frame.h"
#include "resources/resource.h"

namespace {

constexpr int kProgramIconId = 130;
constexpr char kLanguageFile[] = "lang_text_de.ini";
constexpr char kShortName[] = "text";
constexpr int kThemeStyle = 1;
constexpr int kOwnEdition = 0;

constexpr int kFrenchLanguage = 3;
constexpr int kSpanishLanguage = 4;

constexpr char kVersionFile[] = "version.htm";
constexpr char kDocumentStoreFile[] = "documents.vdt";

/// The subfolders of the base folder that the program writes into.
constexpr const char* kDataFolders[] = {"daten", "bilder", "tmp", "pdf", "lex"};

/// The untranslated resource string; numbers are never translated.
CString LoadPlainString(int nId)
{
    CString strText;
    strText.LoadString(UINT(nId));
    return strText;
}

} // namespace

BOOL CscrivloApp::InitInstance()
{
    StoreProductConfiguration();
    CUniApp::InitInstance();
    OfferMoreLanguages();
    if (__argc > 1 && __argv != nullptr)
        m_switches = ParseStartupSwitches(__argc - 1, __argv + 1);
    if (m_switches.m_bVersion) {
        ReportVersion();
        return FALSE;
    }
    CreateDataFolders();
    OpenDocumentStore();
    if (!m_bOnDesktop)
        return FALSE;
    InstallOnlineServices();
    ApplyProgramLook();
    return OpenMainWindow();
}

BOOL CscrivloApp::PreTranslateMessage(MSG* pMsg)
{
    // The frame's keys belong to the editor: on another page the same key means nothing, and in
    // another window (a dialog of the editor, another program) it must reach that window.
    if (pMsg->message == WM_KEYDOWN && m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr
        && m_pMainWnd->IsKindOf(RUNTIME_CLASS(CMainFrame))) {
        auto* pFrame = static_cast<CMainFrame*>(m_pMainWnd);
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        CMainChildDlg* pPage = pChildFrame != nullptr ? pChildFrame->GetPage() : nullptr;
        const HACCEL hAccel = pFrame->GetDefaultAccelerator();
        if (pPage != nullptr && pPage->GetSafeHwnd() != nullptr && pPage->IsInActiveWindow()
            && pFrame->GetCurrentPage() == SHELL_PAGE_EDITOR && hAccel != nullptr
            && ::TranslateAcceleratorA(pFrame->m_hWnd, hAccel, pMsg))
            return TRUE;
    }
    return CWinThread::PreTranslateMessage(pMsg);
}

void CscrivloApp::ApplyProgramLook()
{
    ApplyProgramTheme();
    StoreProgramCommandImages();
    ApplyColorScheme2();
}

BOOL CscrivloApp::OpenMainWindow()
{
    auto* pFrame = new CMainFrame;
    m_pMainWnd = pFrame;
    if (!pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        m_pMainWnd = nullptr;
        return FALSE;
    }
    pFrame->SetMenu(nullptr);

    CStammdaten settings;
    StartupInputs inputs;
    if (m_switches.m_bInit)
        inputs.m_nHandoverContactId = ReadInitHandover(inputs.m_bHandoverFilter);
    g_ContactTyp = settings.GetContactTyp(IsContactSourceInstalled);
    // Start-up goes on whatever the connection gave: the records then live where it left them.
    ConnectInvoicing10Data(g_ContactTyp);
    // A stationery that does not load keeps its defaults; the start goes on without a message.
    ReloadPapierSlots();
    // A catalogue that does not load keeps its two default rubrics; nothing is shown.
    GetKatalog()->Load();
    LoadContactNames();
    inputs.m_bRememberDoc = GetRememberDoc();
    inputs.m_nLastDocId = GetLastDocID();
    inputs.m_bRememberContact = settings.GetRememberContact();
    inputs.m_nLastContactId = GetLastContactID();
    // The contact does not depend on the open dialog's answer; it is current before the dialog,
    // so that a cancelled start stores it back as it found it.
    RestoreCurrentContact(ChooseStartupState(inputs).m_nContactId);
    pFrame->SendMessage(WM_COMMAND, ID_CURRENT_CONTACT_CHANGED);
    if (m_switches.m_bOpen && !AskStartupDocument(pFrame, inputs))
        return FALSE;
    const StartupState state = ChooseStartupState(inputs);
    if (state.m_nDocumentId != 0)
        LoadCurrentDocument(state.m_nDocumentId);
    OfferRecoveryCopy(*GetCurrentDocument());

    pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    pFrame->UpdateWindow();
    g_nMsgOvText = ::RegisterWindowMessageA(OvTextMessageName);
    pFrame->ShowPage(state.m_nFirstPage);
    pFrame->m_wndSideBar.ShowCurrentDocument();
    return RunStartupSequence();
}

DWORD CscrivloApp::GetLastDocID()
{
    return CStammdaten().GetLastDocID();
}

int CscrivloApp::GetRememberDoc()
{
    return CStammdaten().GetRememberDoc();
}

DWORD CscrivloApp::GetLastContactID()
{
    return CStammdaten().GetLastContactID();
}

void CscrivloApp::StoreProductConfiguration()
{
    CUniAppConfig& config = GetAppConfig();
    config.m_nProgramIconId = kProgramIconId;
    config.m_nVersionTextId = IDS_PROGRAM_VERSION;
    config.m_nProductNumberTextId = IDS_PRODUCT_NUMBER;
    config.m_strLanguageFile = kLanguageFile;
    config.m_strShortName = kShortName;
    config.m_nThemeStyle = kThemeStyle;
    config.m_nEdition = kOwnEdition;
    ProgramVersion = atoi(LoadPlainString(config.m_nVersionTextId));
}

void CscrivloApp::OfferMoreLanguages()
{
    UiTextTable& table = GetLanguageTable();
    table.m_abAvailable[kFrenchLanguage] = TRUE;
    table.m_abAvailable[kSpanishLanguage] = TRUE;
}

void CscrivloApp::ReportVersion()
{
    const CString strVersion = LoadPlainString(GetAppConfig().m_nVersionTextId);
    // Replaced whole or not at all: a full disk keeps the version file that was there. Without a
    // display the report is a line on standard error, beside the version the caller reads.
    const CString strPath = ProgramFolderFile(kVersionFile);
    if (!AfxReplaceFileContents(strPath, std::string_view(strVersion.GetString(), size_t(strVersion.GetLength()))))
        ShowFileError(strPath);
    std::printf("Version %s\n", static_cast<const char*>(strVersion));
    std::fflush(stdout);
}

void CscrivloApp::CreateDataFolders()
{
    BOOL bReported = FALSE;
    for (const char* pszFolder : kDataFolders) {
        const CString strFolder = BaseFolderFile(pszFolder);
        if (::CreateDirectoryA(strFolder, nullptr))
            continue;
        if (::GetLastError() == ERROR_ALREADY_EXISTS) {
            const DWORD dwAttributes = ::GetFileAttributesA(strFolder);
            if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                continue;
            // A file holds the name; the error text says why the folder is missing.
            ::SetLastError(ERROR_ALREADY_EXISTS);
        }
        if (!bReported) {
            ShowFileError(strFolder);
            bReported = TRUE;
        }
    }
}

void CscrivloApp::OpenDocumentStore()
{
    g_DefaultVarBase.SetFileName(DataFolderFile(kDocumentStoreFile));
}
