#pragma once

// Settings entries as rows of a synced option table: one row per section and name, so that every
// workstation on the same online store shares them. The copies move a whole ini file into the
// table and back.

#include "framework/online/var_data3.h"
#include "platform/mfc/mfc.h"

/// One settings entry as an online record: "section", "name" and "value" besides the base's
/// fields. Its "_uuid" is "<name>:<section>", so the server keeps one row per entry.
class XOption : public VarData3 {
public:
    static constexpr int RecordType = 201;
    /// Option rows change rarely: their table is refreshed less often than others.
    static constexpr DWORD OptionRefreshInterval = 300000; ///< ms

    /// An empty table name means the program's own option table (GetOptionTableName). The ini
    /// file is what the copies read and write; an empty path means no file.
    explicit XOption(const char* pszTableName = nullptr, const char* pszIniPath = nullptr);

    /// VarData3::Init, then section, name and value emptied; the ini path stays.
    void Init() override;
    /// "<name>:<section>".
    CString NewUuid() override;
    /// "mediumtext" for "value" (in any case), else the base's type.
    CString GetColumnType(const XJsonValue& field) override;
    /// The table as the user sees it, in the user's language.
    CString GetTableName() override;
    /// The base's fields, then "section", "name" and "value" (missing ones read as empty).
    BOOL FromJson(const XJsonValue& row) override;
    BOOL ToJson(XJsonValue& row) override;
    /// Queues every entry of the ini file as a new row (entries before the first section as
    /// "Global") and sends the rest. FALSE without a drive login, while the drive is offline or
    /// the store is not enabled, and when a batch failed; TRUE for a file that cannot be read.
    /// The dialog shows the table and counts the entries; there is nothing to abort between them.
    BOOL CopyLocalToOnline(XProgress* pProgress) override;
    /// Replaces the ini file by the table's rows, sorted by section (IniArray::WriteFile); FALSE
    /// as above and when the file cannot be written.
    BOOL CopyOnlineToLocal(XProgress* pProgress) override;

    const CString& GetSection() const { return m_strSection; }
    void SetSection(const char* pszSection);
    const CString& GetName() const { return m_strName; }
    void SetName(const char* pszName);
    const CString& GetValue() const { return m_strValue; }
    void SetValue(const char* pszValue);

    CString m_strIniPath;

private:
    CString m_strSection;
    CString m_strName;
    CString m_strValue;
};

/// An option record over a table that this program only reads (a sibling program's options).
class XOptionReadonly : public XOption {
public:
    explicit XOptionReadonly(const char* pszTableName = nullptr, const char* pszIniPath = nullptr);
};

/// Reads the option table until the row of that section and name (both without regard to case):
/// TRUE with the row loaded into row; FALSE when the table has none.
BOOL FindOption(const char* pszSection, const char* pszName, XOption& row);

/// "<first letter of the short name><version / 100>_option", or "option" for an empty short name.
CString MakeOptionTableName(const CString& strShortName, int nProgramVersion);
/// The program's own option table: MakeOptionTableName of the configuration, taken at the first
/// call and kept for the process.
const CString& GetOptionTableName();
