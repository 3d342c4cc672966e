/*
 * Keeps the texts and pages arrays in step: each added text gets the not-placed page, and both
 * arrays clear together.
 */
#include "app/documents/outline_table.h"

void OutlineTable::RemoveAll()
{
    m_texts.RemoveAll();
    m_pages.RemoveAll();
}

void OutlineTable::Add(const CString& strText)
{
    m_texts.Add(strText);
    m_pages.Add(OutlineNotPlaced);
}

OutlineTable& GetOutlineTable()
{
    static OutlineTable s_table;
    return s_table;
}
