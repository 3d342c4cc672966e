/*
 * Maps settings entries onto rows of a synced option table: XOption, a VarData3 record, adds
 * section, name and value and keys each row "<name>:<section>". Its copies either queue every ini
 * entry as an insert and flush them, or rebuild the ini file from the table's rows. Both copies
 * refuse unless the store is enabled and the drive online. FindOption reads rows until section and
 * name match.
 */
#include "framework/online/x_option.h"

#include "framework/base/ini_array.h"
#include "framework/base/program_version.h"
#include "framework/base/ui_language.h"
#include "framework/base/uni_app_config.h"
#include "framework/online/data_store.h"
#include "framework/ui/x_progress.h"
#include "resources/resource.h"

namespace {

// Version 512 divides to 5, so versions 500 through 599 share one table and the next hundred
// starts a new one.
constexpr int kVersionsPerTable = 100; // the option table changes with the major version

CString TextOf(const XJsonValue& row, const char* pszField)
{
    const XJsonValue& field = row.Get(pszField);
    // A row without the field gives an empty text rather than whatever GetString would make of a
    // missing value.
    return field.m_nType == XJsonValue::typeMissing ? CString() : field.GetString();
}

CString TextOrEmpty(const char* pszText)
{
    return pszText != nullptr ? CString(pszText) : CString();
}

// The copies need a logged-in drive that is online, and the store enabled, or their rows would
// land in a local file.
BOOL MayCopy()
{
    return GetDataStore()->m_bEnabled && IsDriveOnline();
}

} // namespace

// A null or empty table name falls back to the program's own option table; a null ini path becomes
// an empty path.
XOption::XOption(const char* pszTableName, const char* pszIniPath)
    : VarData3(RecordType, pszTableName != nullptr && *pszTableName != '\0' ? pszTableName : GetOptionTableName().GetString()),
      m_strIniPath(TextOrEmpty(pszIniPath))
{
    m_dwRefreshInterval = OptionRefreshInterval;
    VarData3::Init();
}

void XOption::Init()
{
    VarData3::Init();
    m_strSection.Empty();
    m_strName.Empty();
    m_strValue.Empty();
}

CString XOption::NewUuid()
{
    CString strUuid;
    strUuid.Format("%s:%s", m_strName.GetString(), m_strSection.GetString());
    return strUuid;
}

CString XOption::GetColumnType(const XJsonValue& field)
{
    if (field.m_strName.CompareNoCase("value") == 0)
        return "mediumtext";
    return VarData3::GetColumnType(field);
}

CString XOption::GetTableName()
{
    CString strName;
    LoadTranslatedString(strName, IDS_OPTION_TABLE);
    return strName;
}

BOOL XOption::FromJson(const XJsonValue& row)
{
    if (!VarData3::FromJson(row))
        return FALSE;
    m_strSection = TextOf(row, "section");
    m_strName = TextOf(row, "name");
    m_strValue = TextOf(row, "value");
    return TRUE;
}

BOOL XOption::ToJson(XJsonValue& row)
{
    if (!VarData3::ToJson(row))
        return FALSE;
    row.SetString("section", m_strSection);
    row.SetString("name", m_strName);
    row.SetString("value", m_strValue);
    return TRUE;
}

BOOL XOption::CopyLocalToOnline(XProgress* pProgress)
{
    if (!MayCopy())
        return FALSE;
    IniArray entries;
    // An unreadable ini file is not a failure: there is simply nothing to copy.
    if (!entries.ReadFile(m_strIniPath))
        return TRUE;
    if (pProgress != nullptr) {
        pProgress->SetStatusText(GetTableName());
        pProgress->SetRange(entries.GetCount());
    }
    BOOL bResult = TRUE;
    for (int i = 0; i < entries.GetCount(); ++i) {
        ShowCopyPosition(pProgress, i + 1);
        const IniItem& entry = entries.GetAt(i);
        // Init clears the previous entry's fields before the next one is queued, so no value
        // carries over.
        Init();
        m_strSection = entry.m_strSection;
        m_strName = entry.m_strName;
        m_strValue = entry.m_strValue;
        if (!QueueInsert())
            bResult = FALSE;
    }
    // Flush is evaluated first, so the queued remainder is sent even after an earlier queue
    // failed.
    return Flush() && bResult;
}

BOOL XOption::CopyOnlineToLocal(XProgress*)
{
    if (!MayCopy())
        return FALSE;
    XTable& table = GetTableArray()->Find(m_strTableName);
    // Refresh without force updates the rows only when the table's refresh interval has passed.
    table.Refresh(FALSE);
    IniArray entries;
    for (int i = 0; i < table.m_Rows.GetCount(); ++i) {
        // The record itself serves as the parser, so afterwards its section, name and value hold
        // those of the last row.
        FromJson(table.m_Rows.GetAt(i));
        if (entries.Add(IniItem(m_strSection, m_strName, m_strValue)) < 0)
            return FALSE;
    }
    return entries.WriteFile(m_strIniPath);
}

void XOption::SetSection(const char* pszSection)
{
    m_strSection = TextOrEmpty(pszSection);
}

void XOption::SetName(const char* pszName)
{
    m_strName = TextOrEmpty(pszName);
}

void XOption::SetValue(const char* pszValue)
{
    m_strValue = TextOrEmpty(pszValue);
}

XOptionReadonly::XOptionReadonly(const char* pszTableName, const char* pszIniPath) : XOption(pszTableName, pszIniPath)
{
    m_bReadOnly = TRUE;
}

BOOL FindOption(const char* pszSection, const char* pszName, XOption& row)
{
    row.Init();
    DWORD dwFound = 0;
    while (row.ReadNext()) {
        if (row.GetName().CompareNoCase(pszName) == 0 && row.GetSection().CompareNoCase(pszSection) == 0) {
            // A match whose id is 0 still counts as not found.
            dwFound = row.m_dwId;
            // The iteration ends with the next ReadNext, which leaves the row as it was read.
            row.EndRead();
        }
    }
    return dwFound != 0;
}

CString MakeOptionTableName(const CString& strShortName, int nProgramVersion)
{
    if (strShortName.IsEmpty())
        return "option";
    CString strName;
    // Short name "Ab" at version 512 gives "A5_option".
    strName.Format("%c%d_option", strShortName[0], nProgramVersion / kVersionsPerTable);
    return strName;
}

const CString& GetOptionTableName()
{
    // Computed once at the first call; later changes of the configuration or version are not seen.
    static const CString strName = MakeOptionTableName(GetAppConfig().m_strShortName, ProgramVersion.load());
    return strName;
}
