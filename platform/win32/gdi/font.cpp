/*
 * Turns logical font descriptions into font objects and reports metrics for the font selected into
 * a device context. selected_font takes the DC's font, or the SYSTEM_FONT stock font when none is
 * selected. It derives a logical-to-device scale from the viewport and window extents and realizes
 * the font at that scale. GetTextMetricsA reads the realized font's device metrics and converts
 * them back to logical units through SelectedFont's to_logical_x and to_logical_y.
 */
#include "platform/win32/gdi/font.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/font_engine.h"

namespace platform::gdi {

int SelectedFont::to_logical_x(int device) const
{
    // Rounds half away from zero: with scale 2, device 13 gives 7.
    return int(std::lround(device / scale_x));
}

int SelectedFont::to_logical_y(int device) const
{
    return int(std::lround(device / scale_y));
}

SelectedFont selected_font(const DeviceContext& dc)
{
    SelectedFont selected;
    if (dc.state.map_mode != MM_TEXT) {
        // abs keeps the scale positive when an axis is flipped by a negative extent; viewport 200
        // over window 100 gives 2.0. Under MM_TEXT the scales keep their SelectedFont defaults.
        selected.scale_x = std::abs(double(dc.state.viewport_ext.cx) / dc.state.window_ext.cx);
        selected.scale_y = std::abs(double(dc.state.viewport_ext.cy) / dc.state.window_ext.cy);
    }
    auto* font = static_cast<Font*>(dc.state.font.get());
    selected.log = font ? font->log : static_cast<Font&>(*stock_object(SYSTEM_FONT)).log;
    // A zero height is a fixed default size in device pixels, whatever the mapping.
    const double em_scale = selected.log.lfHeight == 0 ? 1.0 : selected.scale_y;
    // Cairo DCs get exact hinting; every other kind gets whole-pixel hinting.
    selected.font = realize_font(selected.log, em_scale, dc.kind == DcKind::Cairo ? Hinting::Exact : Hinting::WholePixels);
    return selected;
}

} // namespace platform::gdi

namespace gdi = platform::gdi;

HFONT CreateFontIndirectA(const LOGFONTA* lplf)
{
    if (!lplf) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HFONT>(gdi::register_object(gdi::new_font(*lplf)));
}

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName)
{
    LOGFONTA log {};
    log.lfHeight = cHeight;
    log.lfWidth = cWidth;
    log.lfEscapement = cEscapement;
    log.lfOrientation = cOrientation;
    log.lfWeight = cWeight;
    // Flag arguments become 0 or 1, while the other DWORDs are truncated to a byte.
    log.lfItalic = BYTE(bItalic != 0);
    log.lfUnderline = BYTE(bUnderline != 0);
    log.lfStrikeOut = BYTE(bStrikeOut != 0);
    log.lfCharSet = BYTE(iCharSet);
    log.lfOutPrecision = BYTE(iOutPrecision);
    log.lfClipPrecision = BYTE(iClipPrecision);
    log.lfQuality = BYTE(iQuality);
    log.lfPitchAndFamily = BYTE(iPitchAndFamily);
    // At most LF_FACESIZE - 1 characters are copied into the zeroed record, so the name stays
    // NUL-terminated. A null name leaves it empty.
    if (pszFaceName)
        std::strncpy(log.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&log);
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return FALSE;
    if (!lptm) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const gdi::SelectedFont selected = gdi::selected_font(*dc);
    const gdi::FontMetrics& m = selected.font->metrics();
    TEXTMETRICA tm {};
    tm.tmAscent = selected.to_logical_y(m.ascent);
    tm.tmDescent = selected.to_logical_y(m.descent);
    // Adding the separately rounded parts keeps tmHeight exactly equal to tmAscent + tmDescent.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = selected.to_logical_y(m.internal_leading);
    tm.tmExternalLeading = selected.to_logical_y(m.external_leading);
    tm.tmAveCharWidth = selected.to_logical_x(m.ave_char_width);
    tm.tmMaxCharWidth = selected.to_logical_x(m.max_char_width);
    // tmOverhang stays 0.
    tm.tmWeight = selected.log.lfWeight == 0 ? FW_NORMAL : selected.log.lfWeight;
    tm.tmDigitizedAspectX = dc->caps.logpixels_x;
    tm.tmDigitizedAspectY = dc->caps.logpixels_y;
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = selected.log.lfItalic ? 1 : 0;
    tm.tmUnderlined = selected.log.lfUnderline ? 1 : 0;
    tm.tmStruckOut = selected.log.lfStrikeOut ? 1 : 0;
    // The low bit set means variable pitch.
    tm.tmPitchAndFamily = BYTE(m.family | TMPF_VECTOR | TMPF_TRUETYPE | (m.fixed_pitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = selected.log.lfCharSet;
    *lptm = tm;
    return TRUE;
}
