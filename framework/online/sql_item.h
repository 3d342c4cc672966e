#pragma once

#include <map>

#include "framework/base/date_value.h"
#include "framework/base/time_stamp.h"
#include "framework/base/uni_array.h"
#include "platform/mfc/mfc.h"

class CVarStream;

/// One row of an online SQL table: field texts by name, in byte order of the names, each with a
/// cache of its numeric form so that repeated typed reads do not parse again.
class CSqlItem {
public:
    /// The cache of a text that was not converted since it was set.
    static constexpr int notParsed = -3;

    CSqlItem() = default;
    CSqlItem(const CSqlItem& other) = default;
    CSqlItem& operator=(const CSqlItem& other);
    virtual ~CSqlItem() = default;

    /// Removes every field.
    virtual void Clear();

    int GetCount() const { return int(m_Fields.size()); }
    /// The text; an empty text for a missing field.
    const CString& GetText(const char* pszName) const;
    void SetText(const char* pszName, const char* pszText);
    /// 0 for a missing field.
    int GetInt(const char* pszName);
    void SetInt(const char* pszName, int nValue);
    LONG GetLong(const char* pszName);
    void SetLong(const char* pszName, LONG nValue);
    void SetULong(const char* pszName, DWORD dwValue);
    /// The field "sumid" as a 64-bit decimal number, without the cache; 0 when missing.
    ULONGLONG GetSumId() const;
    /// The date ("yyyymmdd" or "yyyy-mm-dd") with the day limited to its month; no date when
    /// the field is missing.
    CDateValue GetDate(const char* pszName);
    /// The same without limiting the day; cleared when the field is missing.
    void GetDateTo(const char* pszName, CDateValue* pDate);
    /// "yyyy-mm-dd" with the day limited to its month, "0000-00-00" for no day.
    void SetDate(const char* pszName, const CDateValue& date);
    /// The field "stamp"; cleared when it is missing.
    void GetStamp(CTimeStamp* pStamp);
    void SetStamp(const CTimeStamp& stamp);

    /// Reads name:=value pieces separated by tabs, each value escaped; TRUE when a field resulted.
    BOOL FromText(const char* pszText);
    /// Reads tab-separated values for the names in order; TRUE when a field resulted.
    BOOL FromDataLine(const Uni::StringArray& names, const char* pszLine);
    /// Appends every field name in the row's order.
    void GetFieldNames(Uni::StringArray& names) const;
    /// The row's texts as strings of a stored record. Storing writes all fields in the row's
    /// order when they match the names in number, else the named ones in the names' order;
    /// loading starts from a copy of pDefaults (or an empty row) and reads one text per name.
    void Serialize(const Uni::StringArray& names, CVarStream& s, const CSqlItem* pDefaults);

    /// The packed forms of the numeric cache.
    static int PackDate(int nDay, int nMonth, int nYear) { return nDay | nMonth << 5 | nYear << 9; }
    static CDateValue UnpackDate(int nPacked);
    static void UnpackStamp(DWORD dwPacked, CTimeStamp* pStamp);

private:
    struct CValue {
        CString strText;
        int nCache = notParsed;
    };
    /// Byte-wise order of the names, so upper case sorts before lower case.
    struct CNameLess {
        bool operator()(const CString& a, const CString& b) const;
    };

    CValue& Slot(const char* pszName) { return m_Fields[CString(pszName)]; }
    CValue* Find(const char* pszName);

    CString m_strSpare;
    std::map<CString, CValue, CNameLess> m_Fields;
};

/// A value of a row text: the C escapes undone, then every "&#61;" turned back into "=".
CString UnescapeSqlValue(const CString& strValue);
