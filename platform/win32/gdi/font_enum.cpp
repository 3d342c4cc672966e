/*
 * Implements EnumFontFamiliesExA over the engine's family listing. With an empty face name it
 * reports one entry per family. With a name, it reports that family's styles, or one entry per
 * strike for bitmap-only families. Every entry, LOGFONT and text metrics included, is built before
 * the first callback, so callbacks run while no engine lock is held.
 */
#include "platform/win32/gdi/font_enum.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/font_engine.h"

namespace gdi = platform::gdi;

namespace {

/// One callback's arguments, made before any callback runs so that none runs under a lock.
struct Entry {
    ENUMLOGFONTEXA logfont {};
    NEWTEXTMETRICEXA metric {};
    DWORD type = 0;
};

/// The name in the code page, or nothing when it does not convert or does not fit a LOGFONT.
std::optional<std::string> ansi_name(const std::string& utf8)
{
    // Rejects a name that is empty after conversion, needs 32 or more bytes (leaving no room for
    // the terminator in LF_FACESIZE), or does not convert back to the same UTF-8, which catches
    // characters the code page lacks.
    std::string ansi = platform::base::utf8_to_ansi(utf8);
    if (ansi.empty() || ansi.size() >= size_t(LF_FACESIZE) || platform::base::ansi_to_utf8(ansi) != utf8)
        return std::nullopt;
    return ansi;
}

// Copies text into a fixed BYTE array, truncating to N - 1 bytes and always writing a terminator.
template <size_t N>
void copy_text(BYTE (&target)[N], const std::string& text)
{
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(target, text.data(), length);
    target[length] = 0;
}

// Realises the LOGFONT at scale 1 with whole-pixel hinting and fills GDI's text metrics from it;
// the character range fields are fixed values.
NEWTEXTMETRICA metric_of(const LOGFONTA& log, bool outline, int dpi)
{
    const gdi::FontMetrics m = gdi::realize_font(log, 1.0, gdi::Hinting::WholePixels)->metrics();
    NEWTEXTMETRICA tm {};
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmHeight = m.ascent + m.descent;
    tm.tmInternalLeading = m.internal_leading;
    tm.tmExternalLeading = m.external_leading;
    tm.tmAveCharWidth = m.ave_char_width;
    tm.tmMaxCharWidth = m.max_char_width;
    tm.tmWeight = log.lfWeight;
    tm.tmDigitizedAspectX = dpi;
    tm.tmDigitizedAspectY = dpi;
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = log.lfItalic;
    // The low bit set means variable pitch.
    tm.tmPitchAndFamily = BYTE(m.family | (outline ? TMPF_VECTOR | TMPF_TRUETYPE : 0) | (m.fixed_pitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = log.lfCharSet;
    tm.ntmSizeEM = UINT(m.em);
    // ntmCellHeight mirrors tmHeight, which is ascent plus descent.
    tm.ntmCellHeight = UINT(tm.tmHeight);
    tm.ntmAvgWidth = UINT(m.ave_char_width);
    return tm;
}

Entry family_entry(const gdi::FamilyListing& family, const std::string& name)
{
    Entry entry;
    LOGFONTA& log = entry.logfont.elfLogFont;
    // Copies the terminator too; ansi_name has already kept the name under LF_FACESIZE bytes.
    std::memcpy(log.lfFaceName, name.c_str(), name.size() + 1);
    log.lfWeight = FW_NORMAL;
    // Families lacking the Latin letters are reported with SYMBOL_CHARSET and the Symbol script.
    log.lfCharSet = family.latin ? ANSI_CHARSET : SYMBOL_CHARSET;
    log.lfPitchAndFamily = family.monospace ? BYTE(FIXED_PITCH | FF_MODERN) : BYTE(VARIABLE_PITCH | FF_DONTCARE);
    log.lfOutPrecision = family.outline ? OUT_TT_PRECIS : OUT_DEFAULT_PRECIS;
    // Families with outlines report TrueType, and the others raster.
    entry.type = family.outline ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
    copy_text(entry.logfont.elfFullName, name);
    copy_text(entry.logfont.elfStyle, std::string("Regular"));
    copy_text(entry.logfont.elfScript, std::string(family.latin ? "Western" : "Symbol"));
    return entry;
}

std::vector<Entry> families_of(const std::vector<gdi::FamilyListing>& families, int dpi)
{
    std::vector<Entry> entries;
    for (const gdi::FamilyListing& family : families) {
        // Families whose name does not fit the code page or a LOGFONT are left out.
        const auto name = ansi_name(family.name);
        if (!name)
            continue;
        Entry entry = family_entry(family, *name);
        entry.metric.ntmTm = metric_of(entry.logfont.elfLogFont, family.outline, dpi);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<Entry> faces_of(const gdi::FamilyListing& family, const std::string& name, int dpi)
{
    std::vector<Entry> entries;
    const Entry base = family_entry(family, name);
    // Bitmap-only families get one entry per strike. Each strike is realised with its size as the
    // em, then reported with the resulting cell height as lfHeight.
    if (!family.outline) {
        for (int size : family.pixel_sizes) {
            Entry entry = base;
            entry.logfont.elfLogFont.lfHeight = -size;
            entry.metric.ntmTm = metric_of(entry.logfont.elfLogFont, false, dpi);
            entry.logfont.elfLogFont.lfHeight = entry.metric.ntmTm.tmHeight;
            entries.push_back(entry);
        }
        return entries;
    }
    for (const gdi::FamilyListing::Style& style : family.styles) {
        Entry entry = base;
        LOGFONTA& log = entry.logfont.elfLogFont;
        log.lfWeight = style.weight;
        log.lfItalic = style.italic ? 1 : 0;
        // The style's full name is used when it converts cleanly; otherwise the family name is
        // used.
        const auto full = ansi_name(style.full_name);
        copy_text(entry.logfont.elfFullName, full ? *full : name);
        copy_text(entry.logfont.elfStyle, platform::base::utf8_to_ansi(style.name));
        entry.metric.ntmTm = metric_of(log, true, dpi);
        log.lfHeight = entry.metric.ntmTm.tmHeight;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam, DWORD /*dwFlags*/)
{
    const auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return 0;
    if (!lpLogfont || !lpProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Other character sets enumerate nothing but still return 1.
    if (lpLogfont->lfCharSet != DEFAULT_CHARSET && lpLogfont->lfCharSet != ANSI_CHARSET)
        return 1;
    // The DC's vertical resolution goes into both digitized aspect fields.
    const int dpi = dc->caps.logpixels_y;
    const std::vector<gdi::FamilyListing> families = gdi::list_font_families();
    const std::string face(lpLogfont->lfFaceName, strnlen(lpLogfont->lfFaceName, LF_FACESIZE));
    std::vector<Entry> entries;
    if (face.empty()) {
        entries = families_of(families, dpi);
    } else {
        const std::string utf8 = platform::base::ansi_to_utf8(face);
        // Face names are matched without regard to case. An unknown face, or one whose name does
        // not convert, enumerates nothing and returns 1.
        const auto found = std::find_if(families.begin(), families.end(), [&](const gdi::FamilyListing& family) {
            return platform::base::equal_no_case(family.name, utf8);
        });
        const auto name = found == families.end() ? std::nullopt : ansi_name(found->name);
        if (name)
            entries = faces_of(*found, *name, dpi);
    }
    // The return value is the last callback's, or 1 when there are no entries; a callback
    // returning 0 stops the enumeration.
    int result = 1;
    for (const Entry& entry : entries) {
        result = lpProc(&entry.logfont.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&entry.metric), entry.type, lParam);
        if (result == 0)
            break;
    }
    return result;
}
