#pragma once

// The outline entries of the last merged letter: the texts of its "[+++...]" markers with the
// pages they landed on. Every merge empties and refills the table, the layout places the entries,
// and the PDF export turns them into bookmarks.

#include "platform/mfc/mfc.h"

#include "framework/base/my_dword_array.h"

/// Outline texts with their 1-based pages, OutlineNotPlaced until the layout finds the text.
class OutlineTable {
public:
    static constexpr DWORD OutlineNotPlaced = 999;

    void RemoveAll();
    /// Appends a text that no page holds yet.
    void Add(const CString& strText);
    int GetCount() const { return int(m_texts.GetSize()); }

    CStringArray m_texts;
    CMyDWordArray m_pages;
};

/// The process-wide table, created on first use.
OutlineTable& GetOutlineTable();
