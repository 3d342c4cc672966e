/*
 * Turns the screen DPI into a size factor between 1 and 2, a font factor between 1 and 1.5, and
 * the dialog base units used to map dialog units to pixels. Each wrapper keeps its result in a
 * static local, so the DPI is read once at the first call and later changes are not seen.
 */
#include "framework/base/dpi_scaling.h"

#include <algorithm>

#include "framework/base/x_font.h"

int GetScreenDpi()
{
    // A memory DC compatible with the screen reports the screen's resolution.
    CDC dc;
    // Without a DC the DPI is taken as 96, which gives a factor of 1 and leaves sizes unchanged.
    if (!dc.CreateCompatibleDC(nullptr))
        return 96;
    return dc.GetDeviceCaps(LOGPIXELSX);
}

double SizeScaleFactor(int nDpi)
{
    return std::clamp(nDpi / 96.0, 1.0, 2.0);
}

double FontUnscaleFactor(int nDpi)
{
    return std::clamp(nDpi / 96.0, 1.0, 1.5);
}

SIZE ScaleSizeByFactor(int cx, int cy, double dFactor)
{
    SIZE size = {cx, cy};
    // At 120 DPI the factor is 1.25, so sizes stay the same. At 144 DPI the factor is 1.5, and 100
    // becomes 150.
    if (dFactor <= 1.25)
        return size;
    const auto scale = [dFactor](LONG nValue) {
        const LONG nScaled = LONG(nValue * dFactor);
        // A negative value only shrinks when multiplied (-10 × 1.5 = -15), so it keeps -10.
        return nScaled > nValue ? nScaled : nValue;
    };
    size.cx = scale(size.cx);
    size.cy = scale(size.cy);
    return size;
}

int UnscaleByFactor(int nSize, double dFactor, int nMinimum)
{
    // Adding 0.5 rounds to the nearest integer for positive sizes: 16 / 1.5 = 10.67, plus 0.5 is
    // 11.17, which becomes 11.
    return std::max(int(nSize / dFactor + 0.5), nMinimum);
}

SIZE ScaleSizeForDpi(int cx, int cy)
{
    static const double dFactor = SizeScaleFactor(GetScreenDpi());
    return ScaleSizeByFactor(cx, cy, dFactor);
}

int ScaleForDpi(int n)
{
    return ScaleSizeForDpi(n, 0).cx;
}

int UnscaleForDpiMin(int nSize, int nMinimum)
{
    static const double dFactor = FontUnscaleFactor(GetScreenDpi());
    return UnscaleByFactor(nSize, dFactor, nMinimum);
}

SIZE GetFontBaseUnits()
{
    static const SIZE units = [] {
        const int nDpi = std::max(GetScreenDpi(), 96);
        if (nDpi > 96)
            return SIZE{nDpi * 6 / 96, nDpi * 15 / 96};
        TEXTMETRIC tm;
        GetFontTextMetrics(tm, 90, nullptr);
        return SIZE{std::max<LONG>(tm.tmAveCharWidth, 1), std::max<LONG>(tm.tmHeight, 1)};
    }();
    return units;
}

void MapDialogUnits(RECT& rect)
{
    const SIZE units = GetFontBaseUnits();
    if (units.cx <= 0 || units.cy <= 0)
        return;
    // MulDiv rounds the result: with cx = 9, 8 dialog units become 18 pixels.
    rect.left = MulDiv(rect.left, units.cx, 4);
    rect.right = MulDiv(rect.right, units.cx, 4);
    rect.top = MulDiv(rect.top, units.cy, 8);
    rect.bottom = MulDiv(rect.bottom, units.cy, 8);
}
