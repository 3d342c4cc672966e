/*
 * Lightens or darkens colours channel by channel, choosing the direction from a weighted luminance
 * on 0..255.
 */
#include "framework/base/color_arithmetic.h"

#include <algorithm>

int GetLuminance(COLORREF crColor)
{
    const double dLuminance = 0.2126 * (GetRValue(crColor) / 255.0) + 0.7152 * (GetGValue(crColor) / 255.0) +
                              0.0722 * (GetBValue(crColor) / 255.0);
    return int(255.0 * dLuminance);
}

COLORREF AddToColor(COLORREF crColor, int nDelta)
{
    const auto channel = [nDelta](int nValue) { return std::clamp(nValue + nDelta, 0, 255); };
    return RGB(channel(GetRValue(crColor)), channel(GetGValue(crColor)), channel(GetBValue(crColor)));
}

COLORREF ShadeColor(COLORREF crColor, int nDelta)
{
    // Pure red has luminance 54 and is lightened, while white (255) is darkened.
    return AddToColor(crColor, GetLuminance(crColor) <= 160 ? nDelta : -nDelta);
}
