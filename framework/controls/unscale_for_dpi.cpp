/*
 * Divides a font size by the screen's DPI factor while the theme asks for DPI font correction, and
 * computes that factor only once.
 */
#include "framework/controls/unscale_for_dpi.h"

#include "framework/base/dpi_scaling.h"
#include "framework/controls/theme_tables.h"

int UnscaleForDpi(int nSize)
{
    if (GetThemeMetric(THEME_METRIC_DPI_FONT_CORRECTION) == 0)
        return nSize;
    static const double dFactor = FontUnscaleFactor(GetScreenDpi());
    return UnscaleByFactor(nSize, dFactor, 8);
}
