#pragma once

#include <vector>

#include "platform/mfc/mfc.h"

/// Two int vectors side by side: keys and the value of each (a list control keeps its check
/// states so).
struct IntVectorPair {
    std::vector<int> m_Keys;
    std::vector<int> m_Values;
};

/// The i-th entry of the value vector; 0 when i is outside it.
inline int IntVectorGetAt(const IntVectorPair& pair, int i)
{
    return i >= 0 && static_cast<size_t>(i) < pair.m_Values.size() ? pair.m_Values[static_cast<size_t>(i)] : 0;
}
