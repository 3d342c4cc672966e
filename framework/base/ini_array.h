#pragma once

// An ini file as a list of entries, for copying settings between a file and another store as a
// whole. Unlike the profile functions it keeps names and values byte for byte, blanks included.

#include "platform/mfc/mfc.h"

#include "framework/base/uni_array.h"

/// One entry of an ini file.
class IniItem {
public:
    IniItem() = default;
    IniItem(const char* pszSection, const char* pszName, const char* pszValue)
        : m_strSection(pszSection), m_strName(pszName), m_strValue(pszValue)
    {
    }

    CString m_strSection;
    CString m_strName;
    CString m_strValue;
};

/// The entries of an ini file in file order; the array owns them.
class IniArray : public Uni::BasicClassArrayT<IniItem> {
public:
    /// Empties the list and reads the file: a line starting with "[" names the section of the
    /// lines after it (its first and last character dropped), any other line with a "=" is an item
    /// whose name ends at the first "=", and lines before any section belong to "Global". FALSE
    /// when the file cannot be opened or an item cannot be allocated.
    BOOL ReadFile(const char* pszPath);

    /// Sorts the items by section without regard to case (items of one section keep their order)
    /// and replaces the file by them, under the lock that profile writes take. Items that the
    /// profile functions would refuse (a line break anywhere, "=" in the name, "]" in the section)
    /// are left out, and the result is then FALSE; it is also FALSE when the file cannot be written.
    BOOL WriteFile(const char* pszPath);

    /// Appends a copy of the item and returns its index; -1 when no memory can be had for it.
    int Add(const IniItem& item);
};
