#include "app/documents/editor_units.h"

#include <algorithm>

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double MmPerInch = 25.4;
// Lifts values a rounding step below a whole unit to it.
constexpr double RoundingLift = 0.05;

} // namespace

int MmToTwips(int nMm)
{
    const int nClamped = std::clamp(nMm, 0, EditorPageWidthMm);
    return static_cast<int>(nClamped * TwipsPerInch / MmPerInch + RoundingLift);
}

int TwipsToMm(int nTwips)
{
    return static_cast<int>(nTwips * MmPerInch / TwipsPerInch + RoundingLift);
}

int EvenMm(int nMm)
{
    return ((nMm + 1) / 2) * 2;
}
