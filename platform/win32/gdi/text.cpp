/*
 * Draws and measures single-byte text with the font selected into a DC. Each string is decoded for
 * the font's character set with TABs turned to spaces. It is then measured by the font, or laid
 * out from caller-given advances. The DC's alignment flags place the text cell relative to the
 * reference point, which with TA_UPDATECP is the DC's current position and moves past the text.
 * Backgrounds are filled before glyphs are drawn through Cairo inside the DC's effective clip.
 */
#include "platform/win32/gdi/text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/font_engine.h"

namespace gdi = platform::gdi;

namespace {

/// Decoded text ready for Pango: TAB stands for a space, as GDI draws and measures it.
std::string text_for_font(const LOGFONTA& log, LPCSTR bytes, int count)
{
    std::string utf8 = gdi::decode_text(log, std::string_view(bytes, std::size_t(count)));
    std::replace(utf8.begin(), utf8.end(), '\t', ' ');
    return utf8;
}

/// The UTF-8 text split into its characters (one per byte of the single-byte input).
std::vector<std::string_view> characters(const std::string& utf8)
{
    std::vector<std::string_view> result;
    // Each character is its lead byte plus the continuation bytes (10xxxxxx) after it; e.g. "aé"
    // (61 C3 A9) gives "a" and "é".
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 1;
        while (i + length < utf8.size() && (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80)
            ++length;
        result.emplace_back(utf8.data() + i, length);
        i += length;
    }
    return result;
}

BOOL draw_text(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR bytes, int count, const INT* dx)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return FALSE;
    // An unknown DC handle fails without an error code; a negative count, or a missing string with
    // a positive count, is a parameter error.
    if (count < 0 || (count > 0 && !bytes)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const gdi::SelectedFont selected = gdi::selected_font(*dc);
    const gdi::FontMetrics& metrics = selected.font->metrics();
    const std::string utf8 = text_for_font(selected.log, bytes, count);
    const std::vector<std::string_view> glyphs = characters(utf8);

    // Device offsets of each character from the start, from lpDx or from the font.
    std::vector<int> offsets;
    int width = 0;
    // Offsets accumulate in logical units and are scaled once per character, so rounding does not
    // build up: with lpDx {10, 10} and scale_x 1.5 the offsets are 0 and 15 and the width 30.
    // Characters past the count get no advance.
    if (dx) {
        long long logical = 0;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            offsets.push_back(int(std::lround(double(logical) * selected.scale_x)));
            logical += i < std::size_t(count) ? dx[i] : 0;
        }
        width = int(std::lround(double(logical) * selected.scale_x));
    } else {
        width = selected.font->width(utf8);
    }

    const UINT align = dc->state.text_align;
    const POINT reference = dc->to_device((align & TA_UPDATECP) ? dc->state.position : POINT { x, y });
    int left = reference.x;
    // TA_CENTER (6) contains the TA_RIGHT bit (2), so the masked value is compared whole: 6
    // centres, 2 right-aligns, 0 leaves the reference at the left.
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if ((align & TA_CENTER) == TA_RIGHT)
        left -= width;
    int top = reference.y;
    // Likewise TA_BASELINE (24) contains TA_BOTTOM (8): for the baseline the top is ascent above
    // the reference, for the bottom ascent plus descent.
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= metrics.ascent;
    else if ((align & TA_BASELINE) == TA_BOTTOM)
        top -= metrics.ascent + metrics.descent;
    // Centred text leaves the current position where it was; the position is updated before
    // drawing, so it moves even if nothing gets painted.
    if (align & TA_UPDATECP) {
        // The current position moves past the text in the direction it was written.
        if ((align & TA_CENTER) == TA_LEFT)
            dc->state.position = dc->to_logical({ reference.x + width, reference.y });
        else if ((align & TA_CENTER) == TA_RIGHT)
            dc->state.position = dc->to_logical({ reference.x - width, reference.y });
    }

    gdi::DrawScope scope(*dc);
    gdi::RegionPtr area = dc->effective_clip();
    // The rectangle is used only with ETO_OPAQUE or ETO_CLIPPED: the first fills it with the
    // background colour, the second narrows the clip to it.
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        const RECT box = dc->to_device_rect(*rect);
        gdi::RegionPtr box_region = gdi::rect_region(box.left, box.top, box.right, box.bottom);
        if (options & ETO_OPAQUE)
            dc->fill_region(box_region.get(), dc->state.bk_color);
        if (options & ETO_CLIPPED)
            cairo_region_intersect(area.get(), box_region.get());
    }
    // An opaque background covers the text cell, its width by ascent plus descent, within the
    // clip.
    if (dc->state.bk_mode == OPAQUE) {
        gdi::RegionPtr cell = gdi::rect_region(left, top, left + width, top + metrics.ascent + metrics.descent);
        cairo_region_intersect(cell.get(), area.get());
        dc->fill_region(cell.get(), dc->state.bk_color);
    }
    cairo_t* cr = dc->target.cr.get();
    // Backgrounds are already filled when this returns early for a DC without a Cairo context, an
    // empty clip or empty text.
    if (!cr || cairo_region_is_empty(area.get()) || utf8.empty())
        return TRUE;
    cairo_save(cr);
    gdi::clip_to_region(cr, area.get());
    const double baseline = top + metrics.ascent;
    // With lpDx each character is drawn alone at its own offset; otherwise the font lays out the
    // whole string in one call.
    if (dx) {
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            selected.font->draw(cr, glyphs[i], left + offsets[i], baseline, dc->state.text_color);
    } else {
        selected.font->draw(cr, utf8, left, baseline, dc->state.text_color);
    }
    cairo_restore(cr);
    return TRUE;
}

} // namespace

UINT SetTextAlign(HDC hdc, UINT align)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return UINT(GDI_ERROR);
    const UINT previous = dc->state.text_align;
    // Flags outside the three alignment groups are dropped; the previous value is returned,
    // GDI_ERROR for an unknown DC.
    dc->state.text_align = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
    return previous;
}

UINT GetTextAlign(HDC hdc)
{
    auto dc = gdi::lookup_dc(hdc);
    return dc ? dc->state.text_align : UINT(GDI_ERROR);
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    return draw_text(hdc, x, y, 0, nullptr, lpString, c, nullptr);
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx)
{
    // A count above INT_MAX turns negative here and draw_text rejects it.
    return draw_text(hdc, x, y, options, lprect, lpString, int(c), lpDx);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return FALSE;
    if (c < 0 || !psizl || (c > 0 && !lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const gdi::SelectedFont selected = gdi::selected_font(*dc);
    const gdi::FontMetrics& metrics = selected.font->metrics();
    // An empty string still measures one cell high; both sizes go back to logical units.
    const int width = c == 0 ? 0 : selected.font->width(text_for_font(selected.log, lpString, c));
    psizl->cx = selected.to_logical_x(width);
    psizl->cy = selected.to_logical_y(metrics.ascent + metrics.descent);
    return TRUE;
}
