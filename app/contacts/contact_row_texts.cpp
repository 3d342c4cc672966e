/*
 * Holds the list's cell texts as NUL-ended runs in one char buffer, with an offset per cell and an
 * id per row, filled by Add in reading order. SetOrder records the order the list shows the rows
 * in and indexes each id's first row there. GetCellSource answers the list's callback through
 * Find, trying the row's place in that order before the id index.
 */
#include "app/contacts/contact_row_texts.h"

#include <cstring>
#include <utility>

void CContactRowTexts::RemoveAll()
{
    // The buffers keep their room: a refill is about as long as the fill before it.
    m_text.clear();
    m_cells.clear();
    m_ids.clear();
    m_order.clear();
    m_index.clear();
    m_bShared = false;
}

void CContactRowTexts::Add(DWORD id, const CString* const* ppCells)
{
    m_ids.push_back(id);
    for (int nColumn = 0; nColumn < CellCount; ++nColumn) {
        const char* const pszText = ppCells[nColumn]->GetString();
        // Offsets, not pointers, since the buffer moves as it grows; a pointer from GetCell lasts
        // only until the next Add.
        m_cells.push_back(m_text.size());
        m_text.insert(m_text.end(), pszText, pszText + std::strlen(pszText) + 1);
    }
}

LPCSTR CContactRowTexts::GetCell(size_t nRow, int nColumn) const
{
    return m_text.data() + m_cells[nRow * CellCount + static_cast<size_t>(nColumn)];
}

std::vector<bool> CContactRowTexts::SetOrder(std::vector<size_t> order)
{
    m_order = std::move(order);
    m_index.clear();
    m_index.reserve(m_order.size());
    m_bShared = false;
    std::vector<bool> found(m_order.size());
    for (size_t nPlace = 0; nPlace < m_order.size(); ++nPlace) {
        const size_t nRow = m_order[nPlace];
        // try_emplace keeps the first row of each id. Example: ids {7, 7, 8} with order {2, 0, 1}
        // give found {true, true, false}, and id 7 is marked shared.
        const auto [entry, bAdded] = m_index.try_emplace(m_ids[nRow], Entry {nRow, false});
        found[nPlace] = bAdded;
        if (!bAdded) {
            entry->second.bShared = true;
            m_bShared = true;
        }
    }
    return found;
}

size_t CContactRowTexts::Find(DWORD id, int nOrder) const
{
    if (nOrder >= 0 && static_cast<size_t>(nOrder) < m_order.size()) {
        const size_t nRow = m_order[static_cast<size_t>(nOrder)];
        if (m_ids[nRow] == id)
            return nRow;
    }
    const auto found = m_index.find(id);
    return found != m_index.end() ? found->second.nRow : NoRow;
}

LPCSTR CContactRowTexts::GetCellSource(DWORD_PTR nData, int nRow, int nColumn) const
{
    const DWORD id = static_cast<DWORD>(nData);
    // Item data wider than a DWORD cannot be a contact id.
    if (id != nData || nColumn < 0 || nColumn >= CellCount)
        return nullptr;
    const size_t nKept = Find(id, nRow);
    if (nKept == NoRow)
        return nullptr;
    // A hint that hits the first row of a shared id cannot tell it from a later one.
    if (m_bShared && m_index.at(id).bShared)
        return nullptr;
    return GetCell(nKept, nColumn);
}
