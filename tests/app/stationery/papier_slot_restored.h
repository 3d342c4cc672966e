#pragma once

// The process keeps eight stationery records from their first use to its end (GetPapier); a test
// that changes one keeps one of these for its run, so that the tests after it find the record as
// this one did.

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <vector>

#include "app/stationery/papier.h"

namespace app_test {

/// Keeps a slot's record and gives it back when the scope ends: form, name, slot number, margins
/// and both item lists.
class PapierSlotRestored {
public:
    explicit PapierSlotRestored(int nSlot) : m_nSlot(nSlot)
    {
        const CPapier& papier = *GetPapier(nSlot);
        m_nKind = papier.m_kind;
        std::copy(std::begin(papier.m_items), std::end(papier.m_items), m_items.begin());
        m_spareItem2 = papier.m_spareItem2;
        for (const std::unique_ptr<PapierItem2>& pItem : papier.m_items2)
            m_items2.push_back(*pItem);
        m_strName = papier.m_name;
        m_nSlotLoaded = papier.m_slot;
        m_rcRand = papier.m_rand;
        m_rcRand2 = papier.m_rand2;
    }
    ~PapierSlotRestored()
    {
        CPapier& papier = *GetPapier(m_nSlot);
        papier.m_kind = m_nKind;
        std::copy(m_items.begin(), m_items.end(), std::begin(papier.m_items));
        papier.m_spareItem2 = m_spareItem2;
        papier.m_items2.clear();
        for (const PapierItem2& item : m_items2)
            papier.m_items2.push_back(std::make_unique<PapierItem2>(item));
        papier.m_name = m_strName;
        papier.m_slot = m_nSlotLoaded;
        papier.m_rand = m_rcRand;
        papier.m_rand2 = m_rcRand2;
    }
    PapierSlotRestored(const PapierSlotRestored&) = delete;
    PapierSlotRestored& operator=(const PapierSlotRestored&) = delete;

private:
    int m_nSlot;
    int m_nKind = 0;
    std::array<PapierItem, CPapier::MaxItems> m_items;
    PapierItem2 m_spareItem2;
    std::vector<PapierItem2> m_items2;
    CString m_strName;
    int m_nSlotLoaded = 0;
    RECT m_rcRand {};
    RECT m_rcRand2 {};
};

} // namespace app_test
