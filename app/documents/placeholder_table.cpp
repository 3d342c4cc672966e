/*
 * Builds the placeholder table for one merge line and turns values into RTF bytes. Each entry's
 * name, value and RTF flag sit at the same index in three parallel containers. Build empties the
 * table, adds the line's fields, then adds German duplicates, the page break and today's date
 * where no name covers them. Find and GetRtfValue serve the merge that replaces bracket text in a
 * letter.
 */
#include "app/documents/placeholder_table.h"

#include "framework/base/date_value.h"
#include "framework/base/string_split.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

/// The fields of a merge line in the order of their placeholder strings.
constexpr UINT kMergeFieldNames[] = {
    IDS_PLACEHOLDER_NUMBER,     IDS_PLACEHOLDER_COMPANY,    IDS_PLACEHOLDER_COMPANY2, IDS_PLACEHOLDER_NAME,
    IDS_PLACEHOLDER_STREET,     IDS_PLACEHOLDER_TOWN,       IDS_PLACEHOLDER_COUNTRY,  IDS_PLACEHOLDER_SALUTATION,
    IDS_PLACEHOLDER_DATE,       IDS_PLACEHOLDER_FIRST_NAME, IDS_PLACEHOLDER_LAST_NAME,
};

constexpr const char* kPageBreakName = "[newpage]";
/// The delimiting blank keeps a word that follows the placeholder from becoming part of the
/// control word.
constexpr const char* kPageBreakRtf = "\\page ";

/// A name as bracket texts are compared with it: brackets gone, "é" and "è" as "e".
CString ComparableName(const CString& strName)
{
    CString strResult = strName;
    strResult.Remove('[');
    strResult.Remove(']');
    strResult.Replace('\xE9', 'e');
    strResult.Replace('\xE8', 'e');
    return strResult;
}

} // namespace

CString EscapeRtfText(const CString& strText)
{
    static const char kHex[] = "0123456789abcdef";
    CString strResult;
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength; ++i) {
        const BYTE c = BYTE(strText[i]);
        // For example, "a\r\nb" becomes "a\line b". A CR that is not followed by LF is copied as
        // it is.
        if (c == '\r' && i + 1 < nLength && strText[i + 1] == '\n')
            continue; // the LF that follows writes the break
        if (c == '\n') {
            strResult += "\\line ";
        } else if (c == '\\' || c == '{' || c == '}') {
            // RTF reserves backslash and braces, so each one is prefixed with a backslash.
            strResult += '\\';
            strResult += char(c);
        } else if (c >= 0x80) {
            // A byte such as 0xE9 is written as "\'e9", with the high nibble first.
            strResult += "\\'";
            strResult += kHex[c >> 4];
            strResult += kHex[c & 0x0F];
        } else {
            strResult += char(c);
        }
    }
    return strResult;
}

void PlaceholderTable::Build(const CStringArray& mergeLines, int nLine)
{
    RemoveAll();
    // An empty list or an out-of-range nLine leaves only the page break and today's date in the
    // table.
    if (mergeLines.GetSize() > 0 && nLine >= 0 && nLine < mergeLines.GetSize()) {
        CStringSplit parts(mergeLines[nLine], ";");
        for (int j = 0; j < int(std::size(kMergeFieldNames)); ++j)
            Add(ResourceString(kMergeFieldNames[j]), parts.GetAt(j));
        // A letter written with the German names keeps merging after the UI language changed.
        for (int j = 0; j < int(std::size(kMergeFieldNames)); ++j) {
            // m_names[j] is field j from the first loop. RemoveAll emptied the table, and that
            // loop added exactly one entry per field, in order.
            CString strGerman;
            strGerman.LoadString(kMergeFieldNames[j]);
            if (strGerman != m_names[j])
                Add(strGerman, parts.GetAt(j));
        }
    }
    // Merge fields are added first, so a field whose comparable name is "newpage" keeps its own
    // value.
    if (Find(ComparableName(kPageBreakName)) < 0)
        AddRtf(kPageBreakName, kPageBreakRtf);
    const CString strDateName = ResourceString(IDS_PLACEHOLDER_DATE);
    // With a valid line, the date field is already among the fields, so the line's date wins. Only
    // without a line is today's date added.
    if (Find(ComparableName(strDateName)) < 0) {
        CDateValue today;
        today.SetToday();
        Add(strDateName, today.Format());
    }
}

void PlaceholderTable::Add(const CString& strName, const CString& strValue)
{
    m_names.Add(strName);
    m_values.Add(strValue);
    // The three containers grow together, so index i in each one belongs to entry i.
    m_rtf.push_back(false);
}

void PlaceholderTable::AddRtf(const CString& strName, const CString& strRtf)
{
    m_names.Add(strName);
    m_values.Add(strRtf);
    m_rtf.push_back(true);
}

void PlaceholderTable::RemoveAll()
{
    m_names.RemoveAll();
    m_values.RemoveAll();
    m_rtf.clear();
}

int PlaceholderTable::Find(const CString& strToken) const
{
    CString strWanted = strToken;
    // A bracket text read from RTF carries é as the escape \'e9. Reducing it to "e" matches the
    // reduction that ComparableName makes to the stored name.
    strWanted.Replace("\\'e9", "e");
    // The first match wins. UI-language names are added before their German duplicates, so they
    // take precedence.
    for (int i = 0; i < GetCount(); ++i) {
        if (ComparableName(m_names[i]).CompareNoCase(strWanted) == 0)
            return i;
    }
    return -1;
}

CString PlaceholderTable::GetValue(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_values[nIndex] : CString();
}

CString PlaceholderTable::GetRtfValue(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    // m_rtf parallels m_values. A plain value is escaped on every call, while an AddRtf value
    // passes through unchanged.
    return m_rtf[size_t(nIndex)] ? m_values[nIndex] : EscapeRtfText(m_values[nIndex]);
}
