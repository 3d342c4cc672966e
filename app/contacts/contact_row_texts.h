#pragma once

// The shown texts of the contact list's rows, held by the page: the list view keeps none of them
// and its rows are callback items, so a fill inserts each row with one message instead of setting
// each cell with one more. The texts lie in one buffer, in the order the rows were read; the list
// shows them in an order of its own. A row is found by its contact id, the row's item data, which
// stays with the row through every sort; its place in the list at the fill is tried first.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/mfc/mfc.h"

#include "framework/controls/list_cell_source.h"

class CContactRowTexts : public IListCellSource {
public:
    /// The cells of a row, as the list has columns.
    static constexpr int CellCount = 7;
    /// Returned by Find for an id no row has.
    static constexpr size_t NoRow = static_cast<size_t>(-1);

    /// Forgets every row and the order.
    void RemoveAll();
    /// Keeps a row after those kept so far: its id and CellCount texts, each up to its first NUL.
    void Add(DWORD id, const CString* const* ppCells);
    size_t GetCount() const { return m_ids.size(); }
    DWORD GetId(size_t nRow) const { return m_ids[nRow]; }
    LPCSTR GetCell(size_t nRow, int nColumn) const;

    /// Sets the order the list shows the rows in, a permutation of the rows kept: the list's row i
    /// is kept row order[i]. Only the first row of an id in that order is found by the id; for
    /// each place, whether its row is that one (a later row of the id needs texts of its own,
    /// and the id no longer tells the rows apart: GetCellSource answers null for it).
    std::vector<bool> SetOrder(std::vector<size_t> order);
    /// The kept row at the list's row nOrder of the last order when that row has the id, else the
    /// row found by the id; NoRow when none has it.
    size_t Find(DWORD id, int nOrder) const;

    /// The cell of the row found by the item data; null for an id no row or two rows have, and
    /// for a column outside the CellCount.
    LPCSTR GetCellSource(DWORD_PTR nData, int nRow, int nColumn) const override;

private:
    struct Entry {
        size_t nRow;
        /// A later row of the id was offered.
        bool bShared;
    };

    /// Every cell, each ended by a NUL.
    std::vector<char> m_text;
    /// The offset in m_text of each row's cells, CellCount per row.
    std::vector<size_t> m_cells;
    std::vector<DWORD> m_ids;
    /// The kept row of each row of the list, as SetOrder gave it.
    std::vector<size_t> m_order;
    /// The first row of each id in m_order.
    std::unordered_map<DWORD, Entry> m_index;
    /// Some id has more than one row.
    bool m_bShared = false;
};
