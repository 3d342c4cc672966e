#include "framework/controls/tint_palette.h"

#include <iterator>

namespace {

constexpr int HueCount = 8;

// Three shades of each hue, one row per shade.
constexpr COLORREF TintPalette[] = {
    // white    blue      green     yellow    red       purple    grey      orange
    0xFFFFFF, 0xFFF4EA, 0xF4FFEA, 0xEAFFFF, 0xEAEAFF, 0xFFDCF0, 0xF5F5F5, 0xB0DBFF,
    0xF5F5F5, 0xFFE0D6, 0xE0FFD6, 0xC2FFFF, 0xD6D6FF, 0xFFD2E1, 0xEBEBEB, 0x6496F5,
    0xFFFFFF, 0xFFCCAA, 0xCCFFC2, 0xAAF5F5, 0xC8C8FF, 0xF0B4D2, 0xD2D2D2, 0x78AAF5,
};

constexpr COLORREF White = 0xFFFFFF;

} // namespace

COLORREF GetPaletteColor(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(TintPalette)))
        return White;
    return TintPalette[nIndex];
}

COLORREF GetMidPaletteColor(int nHue)
{
    if (nHue < 0 || nHue >= HueCount)
        return White;
    return TintPalette[HueCount + nHue];
}
