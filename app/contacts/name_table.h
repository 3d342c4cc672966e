#pragma once

// The group and country names of the current contact source. A contact's group flags and a
// customer's country index only mean something with the lists of the program they come from.

#include "platform/mfc/mfc.h"

/// Up to 200 names by index, each with a number: a group's symbol (an image index) or -1.
class CNameTable {
public:
    static constexpr int EntryCount = 200;

    CNameTable();

    /// All names empty, all numbers -1; the path stays.
    void Clear();
    /// A copy of the name at 0..199; empty for any other index.
    CString GetName(int nIndex) const;
    int GetNumber(int nIndex) const;
    /// The groups of source 1 to 12: its group file, its options (11, 12), or the source's
    /// defaults when it has no file or is not installed. FALSE for other sources and when an
    /// existing file cannot be opened.
    BOOL LoadGroups(int nType);
    /// The countries of source 1 to 12: its country file, its options (11, 12), or the built-in
    /// countries. FALSE when the source is not installed or an existing file cannot be opened.
    BOOL LoadCountries(int nType);

    CString m_astrNames[EntryCount];
    int m_anNumbers[EntryCount];
    CString m_strPath; ///< the file last read from

private:
    /// Line n of the file at m_strPath (n below 200), trimmed and split at ";", fills entry n
    /// through pfnLine when it has at least two fields. FALSE when the file does not open.
    BOOL ReadLines(void (*pfnLine)(CNameTable& table, int nEntry, const CStringArray& fields));
    /// The 19 built-in countries in entries 0 to 18.
    void SetBuiltInCountries();
};

/// The groups and the countries of the current source, loaded at start-up and after a change of
/// source.
extern CNameTable theContactGroups;
extern CNameTable theCountries;

/// Loads the groups and the countries of the current source g_ContactTyp.
void LoadContactNames();
