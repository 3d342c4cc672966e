#include "framework/online/data_store.h"

#include <memory>
#include <utility>

#include "framework/base/computer_name.h"
#include "framework/base/program_folders.h"
#include "framework/base/string_scrambling.h"
#include "framework/base/ui_language.h"
#include "framework/base/uni_stammdaten.h"
#include "framework/base/x_json_value.h"
#include "framework/online/live_socket_channel.h"
#include "framework/online/show_cloud_bar.h"
#include "framework/online/uni_cloud_dlg.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

namespace {

// The client id's number: the tick count at the first call, cut to this many values.
constexpr DWORD kClientIdTickModulus = 10000;

// The drive client's statuses that ShowLoginError tells apart.
constexpr int kStatusUnauthorized = 401;
constexpr int kStatusNotFound = 404;
constexpr int kStatusNoConnection = 501;

} // namespace

PtrArray<VarData3>::PtrArray() : Uni::BasicClassArrayT<VarData3>(std::in_place, 0, "")
{
    CloudDriveClient::SetClientId(MakeClientId());
    // Only this client subscribes to live changes: the temporary ones of the account dialog and
    // the cloud bar would hold a second channel with the same token.
    m_Client.SetLiveSocket(std::make_unique<LiveSocketChannel>(MakeClientId()));
}

int PtrArray<VarData3>::RegisterType(VarData3* pPrototype)
{
    return Add(pPrototype);
}

BOOL PtrArray<VarData3>::LoadCloudSettings(const char* pszIniPath)
{
    m_bEnabled = FALSE;
    m_strUser.Empty();
    m_strPassword.Empty();
    const CString strPath = pszIniPath != nullptr && *pszIniPath != '\0' ? CString(pszIniPath) : DataFolderFile("local.ini");
    CUniStammdaten settings(strPath);
    XJsonValue account;
    // A value that is not JSON is no account: the store stays off.
    if (!account.ParseUtf8(settings.GetComputerString(AccountKey, "")))
        account.Clear();
    m_bEnabled = account.Get("enabled").GetInt() == 1;
    m_strUser = account.Get("user").GetString();
    m_strPassword = UnscrambleString(account.Get("password").GetString());
    return TRUE;
}

BOOL PtrArray<VarData3>::SaveCloudSettings()
{
    XJsonValue account;
    account.Set("enabled", XJsonValue(m_bEnabled != FALSE));
    account.SetString("user", m_strUser);
    CUniStammdaten settings(DataFolderFile("local.ini"));
    return settings.SetComputerString(AccountKey, account.ToJsonUtf8());
}

void PtrArray<VarData3>::StopWorkers()
{
    m_Tables.Clear();
    m_Client.Reset();
}

void PtrArray<VarData3>::DisconnectLive()
{
    // The old channel is disconnected and goes with its worker's thread object now, while what
    // they touch still lives; an idle one, which has no thread yet, serves the next login.
    m_Client.SetLiveSocket(std::make_unique<LiveSocketChannel>(MakeClientId()));
}

BOOL PtrArray<VarData3>::EditAccount(CWnd* pParent)
{
    CUniCloudDlg dlg(pParent);
    dlg.m_bEnabled = m_bEnabled;
    dlg.m_strUser = m_strUser;
    dlg.m_strPassword = m_strPassword;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    const BOOL bEnabled = dlg.m_bEnabled != 0;
    if (bEnabled == (m_bEnabled != FALSE) && dlg.m_strUser == m_strUser && dlg.m_strPassword == m_strPassword)
        return FALSE;
    m_bEnabled = bEnabled;
    m_strUser = dlg.m_strUser;
    m_strPassword = dlg.m_strPassword;
    return TRUE;
}

BOOL PtrArray<VarData3>::ShowLoginError()
{
    const int nStatus = m_Client.m_nLastStatus;
    if (nStatus == 0 || nStatus == kStatusNoConnection) {
        const int nAnswer = UniButtonBoxId(IDS_CLOUD_NO_CONNECTION, IDS_CLOUD_RETRY_BUTTONS, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        if (nAnswer == IDNO) {
            m_Client.GoOffline();
            return TRUE;
        }
        return nAnswer == IDYES;
    }
    if (nStatus == kStatusUnauthorized || nStatus == kStatusNotFound) {
        UniMessageBoxId(IDS_CLOUD_ACCOUNT_WRONG, MB_ICONEXCLAMATION);
        CWnd* pMain = AfxGetMainWnd();
        if (!EditAccount(pMain != nullptr && pMain->GetSafeHwnd() != nullptr ? pMain : nullptr))
            return FALSE;
        // A file that cannot be written keeps the changed account for this run.
        SaveCloudSettings();
        return TRUE;
    }
    CString strNumber;
    strNumber.Format("%d", nStatus);
    CString strText = ResourceString(IDS_CLOUD_ERROR);
    TranslateReplace(strText, "[NUMBER]", strNumber);
    strText += "<br><br>" + m_Client.m_strErrorText;
    UniMessageBox(strText, MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL PtrArray<VarData3>::Connect()
{
    StopWorkers();
    do {
        if (!m_bEnabled)
            return FALSE;
        if (!m_Client.SetAccountAndLogin(m_strUser, m_strPassword) && !ShowLoginError())
            return FALSE;
    } while (m_Client.m_strToken.IsEmpty() && !m_Client.m_bOffline);
    for (VarData3* pPrototype : m_Items)
        m_Tables.push_back(pPrototype->MakeTable());
    if (!m_Tables.LoadAll())
        return FALSE;
    if (!IsDriveOnline())
        ShowCloudBar();
    return TRUE;
}

PtrArray<VarData3>* GetDataStore()
{
    static PtrArray<VarData3> store;
    return &store;
}

XTableArray* GetTableArray()
{
    return &GetDataStore()->m_Tables;
}

CloudDriveClient* GetDriveClient()
{
    return &GetDataStore()->m_Client;
}

BOOL IsDriveOnline()
{
    const CloudDriveClient* pClient = GetDriveClient();
    return !pClient->m_bOffline && !pClient->m_strToken.IsEmpty();
}

BOOL IsLiveChannelUp()
{
    const CloudLiveChannel* pLive = GetDriveClient()->GetLiveSocket();
    return pLive != nullptr && pLive->IsLive();
}

CString MakeClientId()
{
    static const CString strClientId = [] {
        CString strId;
        strId.Format("%s.%lu", static_cast<const char*>(GetComputerNameString()), GetTickCount() % kClientIdTickModulus);
        return strId;
    }();
    return strClientId;
}
