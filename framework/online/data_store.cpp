#include "framework/online/data_store.h"

#include <utility>

#include "framework/base/computer_name.h"
#include "framework/base/program_folders.h"
#include "framework/base/string_scrambling.h"
#include "framework/base/uni_stammdaten.h"
#include "framework/base/x_json_value.h"

namespace {

// The client id's number: the tick count at the first call, cut to this many values.
constexpr DWORD kClientIdTickModulus = 10000;

} // namespace

PtrArray<VarData3>::PtrArray() : Uni::BasicClassArrayT<VarData3>(std::in_place, 0, "")
{
    CloudDriveClient::SetClientId(MakeClientId());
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

CString MakeClientId()
{
    static const CString strClientId = [] {
        CString strId;
        strId.Format("%s.%lu", static_cast<const char*>(GetComputerNameString()), GetTickCount() % kClientIdTickModulus);
        return strId;
    }();
    return strClientId;
}
