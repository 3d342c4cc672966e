#include "app/contacts/connect_invoicing10_data.h"

#include "app/contacts/b10_stammdaten.h"
#include "app/contacts/kunden10.h"
#include "app/contacts/sibling_folders.h"
#include "framework/online/data_store.h"
#include "framework/online/x_option.h"

BOOL ConnectInvoicing10Data(int nSourceType)
{
    if (GetContactSource(nSourceType).nRecord != ContactRecordKind::Kunden10)
        return TRUE;
    // Without the sibling's folder there is no account; an empty path would read this program's
    // own settings instead.
    const CString strIniPath = GetBelvano10MandantPath("daten/local.ini");
    if (strIniPath.IsEmpty())
        return FALSE;
    PtrArray<VarData3>* pStore = GetDataStore();
    if (!pStore->LoadCloudSettings(strIniPath) || !pStore->m_bEnabled)
        return TRUE;
    pStore->RegisterType(new Kunden10);
    B10Stammdaten options;
    pStore->RegisterType(new XOptionReadonly(options.m_strOptionTableName, options.GetIniPath()));
    return pStore->Connect();
}
