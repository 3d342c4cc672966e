#include "app/shell/scrivlo_app.h"

#include <cstdio>

#include "app/shell/stammdaten.h"
#include "framework/base/file_error.h"
#include "framework/base/program_folders.h"
#include "framework/base/program_version.h"
#include "framework/base/ui_language.h"
#include "framework/base/uni_app_config.h"
#include "framework/base/var_base.h"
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
    // The main window and everything shown in it are not part of the program yet: the start-up
    // ends here, and without a main window there is nothing for the message loop to run.
    return FALSE;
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
    CFile file;
    if (file.Open(ProgramFolderFile(kVersionFile), CFile::modeCreate | CFile::modeWrite)) {
        try {
            file.Write(static_cast<const char*>(strVersion), UINT(strVersion.GetLength()));
            file.Close();
        } catch (CFileException* e) {
            e->Delete();
        }
    }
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
