/*
 * Keeps a fixed table of 300 slots, each pairing a 16-bit command id with a 16-bit image index,
 * where a command id of 0 marks a free slot.
 */
#include "framework/controls/command_image_map.h"

#include <algorithm>
#include <iterator>

CommandImageSlot CommandImageMap[300] = {};

namespace {

constexpr UINT MaxSlotValue = 0xFFFF;

void ClearCommandImageMapOnFirstUse()
{
    // The static initializer runs once, on the first call of either function, and empties every
    // slot.
    static const bool s_bCleared = [] {
        std::fill(std::begin(CommandImageMap), std::end(CommandImageMap), CommandImageSlot{});
        return true;
    }();
    static_cast<void>(s_bCleared);
}

} // namespace

void SetCommandImage(UINT nCommandId, int nImage)
{
    ClearCommandImageMapOnFirstUse();
    // A value that does not fit a slot would be cut to 16 bits and land on another command.
    if (nCommandId == 0 || nCommandId > MaxSlotValue || nImage > static_cast<int>(MaxSlotValue))
        return;

    CommandImageSlot* pFreeSlot = nullptr;
    for (CommandImageSlot& slot : CommandImageMap) {
        // An existing entry is updated in place, and a negative image frees its slot.
        if (slot.wCommandId == nCommandId) {
            if (nImage < 0)
                slot.wCommandId = 0;
            else
                slot.wImage = static_cast<WORD>(nImage);
            return;
        }
        if (slot.wCommandId == 0 && pFreeSlot == nullptr)
            pFreeSlot = &slot;
    }
    // A new id takes the first free slot seen; when all 300 are taken the call does nothing.
    if (nImage >= 0 && pFreeSlot != nullptr)
        *pFreeSlot = CommandImageSlot{static_cast<WORD>(nImage), static_cast<WORD>(nCommandId)};
}

int GetCommandImage(UINT nCommandId)
{
    ClearCommandImageMapOnFirstUse();
    // -1 for an id the table cannot hold or has no slot for.
    if (nCommandId == 0 || nCommandId > MaxSlotValue)
        return -1;
    for (const CommandImageSlot& slot : CommandImageMap) {
        if (slot.wCommandId == nCommandId)
            return slot.wImage;
    }
    return -1;
}
