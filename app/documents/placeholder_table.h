#pragma once

// The placeholders of one letter and what replaces them. Names are written in brackets
// ("[Firma]"); a letter's bracket text is looked up without its brackets, without regard to case,
// with "é" and "è" read as "e".

#include <iterator>
#include <vector>

#include "platform/mfc/mfc.h"

/// Placeholder names with their values, entry i pairing name i with value i.
class PlaceholderTable {
public:
    /// Fills the table for merge line nLine of the lines: with lines, the eleven fields of the
    /// line under their names in the UI language and, where those differ, under their German
    /// names too; then the page break "[newpage]" and today's date "[Datum]" unless a name
    /// already takes them.
    void Build(const CStringArray& mergeLines, int nLine);

    /// Appends a plain-text value, escaped for RTF when it is written into a letter.
    void Add(const CString& strName, const CString& strValue);
    /// Appends a value that is RTF already and is written as it stands.
    void AddRtf(const CString& strName, const CString& strRtf);
    void RemoveAll();

    /// The first entry whose name matches the bracket text (given without its brackets), -1 for
    /// none.
    int Find(const CString& strToken) const;
    /// The value of entry nIndex, empty outside the table.
    CString GetValue(int nIndex) const;
    /// The bytes that replace entry nIndex in an RTF text: a plain value with "\", "{" and "}"
    /// escaped, bytes above 0x7F as "\'hh" and line breaks as "\line "; empty outside the table.
    CString GetRtfValue(int nIndex) const;
    int GetCount() const { return int(m_names.GetSize()); }

    CStringArray m_names;
    CStringArray m_values;

private:
    /// Whether a value is RTF already.
    std::vector<bool> m_rtf;
};

/// A plain text as RTF bytes: "\", "{" and "}" escaped, bytes above 0x7F as "\'hh", CR LF or LF
/// as "\line ".
CString EscapeRtfText(const CString& strText);
