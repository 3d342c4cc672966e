#pragma once

// The stationery page reads all eight slots anew each time it opens and keeps the slot it shows
// for the rest of the run. A test that shows the page holds one of these, so that the next test
// finds the records and the slot as this one did.

#include <memory>
#include <vector>

#include "app/stationery/papier_dlg.h"
#include "tests/app/stationery/papier_slot_restored.h"

namespace app_test {

class StationeryPageRestored {
public:
    StationeryPageRestored()
    {
        for (int nSlot = 0; nSlot < PapierSlotCount; ++nSlot)
            m_slots.push_back(std::make_unique<PapierSlotRestored>(nSlot));
    }
    ~StationeryPageRestored() { g_PapierSlot = m_nShownSlot; }
    StationeryPageRestored(const StationeryPageRestored&) = delete;
    StationeryPageRestored& operator=(const StationeryPageRestored&) = delete;

private:
    std::vector<std::unique_ptr<PapierSlotRestored>> m_slots;
    int m_nShownSlot = g_PapierSlot;
};

} // namespace app_test
