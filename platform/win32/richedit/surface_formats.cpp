/*
 * Converts between the model's CharacterFormat and ParagraphFormat and the rich-edit CHARFORMAT
 * and PARAFORMAT structures in both directions. Each function tells from cbSize whether the larger
 * version-2 structure is present and limits the mask to the bits that version carries; reading
 * from any other size yields an empty change. Tab stops are packed into single rgxTabs entries by
 * tab_entry and unpacked by tab_from_entry. Line spacing is translated between the structure's
 * rule codes and the model's Multiple, counted in 240ths of a line.
 */
#include "platform/win32/richedit/surface_formats.h"

#include <algorithm>
#include <cstring>

namespace platform::richedit {

namespace {

// Mask bits the plain structures carry; the format2 sets add fields that only the larger
// structures hold, so a mask never claims a field the given size lacks.
constexpr DWORD k_character_format_bits = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_FACE |
                                          CFM_CHARSET | CFM_SIZE | CFM_COLOR | CFM_OFFSET;
constexpr DWORD k_character_format2_bits = k_character_format_bits | CFM_HIDDEN | CFM_BACKCOLOR | CFM_SUPERSCRIPT;
constexpr DWORD k_paragraph_format_bits =
    PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_OFFSETINDENT | PFM_ALIGNMENT | PFM_TABSTOPS;
constexpr DWORD k_paragraph_format2_bits = k_paragraph_format_bits | PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING |
                                          PFM_KEEP | PFM_KEEPNEXT | PFM_PAGEBREAKBEFORE;

bool is_format2(UINT size, UINT size2)
{
    return size == size2;
}

} // namespace

CharacterFormatChange character_format_from(const CHARFORMATA& surface)
{
    CharacterFormatChange change;
    // The casts to the version-2 type further down rely on cbSize: a caller that sets the larger
    // size must pass a real CHARFORMAT2A.
    const bool two = is_format2(surface.cbSize, sizeof(CHARFORMAT2A));
    // Any cbSize other than the two known sizes returns mask 0 and a default format, reading
    // nothing more from the structure.
    if (surface.cbSize != sizeof(CHARFORMATA) && !two)
        return change;
    change.mask = surface.dwMask & (two ? k_character_format2_bits : k_character_format_bits);
    CharacterFormat& format = change.format;
    const DWORD effects = surface.dwEffects;
    // Every field is filled whatever the mask says; the mask tells the caller which of them to
    // apply.
    format.bold = effects & CFE_BOLD;
    format.italic = effects & CFE_ITALIC;
    format.underline = effects & CFE_UNDERLINE;
    format.strikeout = effects & CFE_STRIKEOUT;
    format.hidden = effects & CFE_HIDDEN;
    // Superscript wins when both the superscript and subscript bits are set.
    format.vertical = (effects & CFE_SUPERSCRIPT)  ? VerticalPosition::Superscript
                      : (effects & CFE_SUBSCRIPT) ? VerticalPosition::Subscript
                                                  : VerticalPosition::Baseline;
    // Height is clamped to 1..32767 twips, so a zero or negative size becomes 1.
    format.height = std::clamp<LONG>(surface.yHeight, 1, 32767);
    format.y_offset = surface.yOffset;
    // With CFE_AUTOCOLOR the colour stays nullopt, the automatic colour; otherwise crTextColor is
    // kept.
    if (!(effects & CFE_AUTOCOLOR))
        format.colour = surface.crTextColor;
    format.charset = surface.bCharSet;
    format.pitch_and_family = surface.bPitchAndFamily;
    // strnlen bounds the copy to the array, so a face with no terminating NUL is taken at the full
    // array length.
    format.face.assign(surface.szFaceName, strnlen(surface.szFaceName, sizeof surface.szFaceName));
    if (two) {
        const auto& surface2 = static_cast<const CHARFORMAT2A&>(surface);
        // Highlight follows the same rule with CFE_AUTOBACKCOLOR; a plain CHARFORMATA has no back
        // colour, so there it stays nullopt.
        if (!(effects & CFE_AUTOBACKCOLOR))
            format.highlight = surface2.crBackColor;
    }
    return change;
}

void fill_character_format(const CharacterFormat& format, DWORD mask, CHARFORMATA& surface)
{
    // cbSize must already be set by the caller, since it decides which fields are written.
    const bool two = is_format2(surface.cbSize, sizeof(CHARFORMAT2A));
    surface.dwMask = mask & (two ? k_character_format2_bits : k_character_format_bits);
    DWORD effects = 0;
    effects |= format.bold ? CFE_BOLD : 0;
    effects |= format.italic ? CFE_ITALIC : 0;
    effects |= format.underline ? CFE_UNDERLINE : 0;
    effects |= format.strikeout ? CFE_STRIKEOUT : 0;
    // A nullopt colour sets CFE_AUTOCOLOR and leaves crTextColor at 0.
    effects |= format.colour ? 0 : CFE_AUTOCOLOR;
    if (two) {
        effects |= format.hidden ? CFE_HIDDEN : 0;
        effects |= format.vertical == VerticalPosition::Superscript ? CFE_SUPERSCRIPT : 0;
        effects |= format.vertical == VerticalPosition::Subscript ? CFE_SUBSCRIPT : 0;
        effects |= format.highlight ? 0 : CFE_AUTOBACKCOLOR;
        auto& surface2 = static_cast<CHARFORMAT2A&>(surface);
        surface2.crBackColor = format.highlight.value_or(0);
    }
    surface.dwEffects = effects;
    surface.yHeight = format.height;
    surface.yOffset = format.y_offset;
    surface.crTextColor = format.colour.value_or(0);
    surface.bCharSet = format.charset;
    surface.bPitchAndFamily = format.pitch_and_family;
    // The array is zeroed and at most its size minus one byte copied, so the face always ends with
    // a NUL; longer faces are cut.
    std::memset(surface.szFaceName, 0, sizeof surface.szFaceName);
    std::memcpy(surface.szFaceName, format.face.data(), std::min(format.face.size(), sizeof surface.szFaceName - 1));
}

LONG tab_entry(const TabStop& tab)
{
    // E.g. position 1440 (0x5A0), kind Right (2) and leader Dots (1) pack to 0x120005A0; position
    // bits above the low 24 are dropped.
    return static_cast<LONG>((static_cast<DWORD>(tab.position) & 0x00FFFFFF) |
                             (static_cast<DWORD>(tab.kind) << 24) | (static_cast<DWORD>(tab.leader) << 28));
}

TabStop tab_from_entry(LONG entry)
{
    const auto bits = static_cast<DWORD>(entry);
    TabStop tab;
    tab.position = static_cast<LONG>(bits & 0x00FFFFFF);
    const DWORD kind = (bits >> 24) & 0x0F;
    const DWORD leader = (bits >> 28) & 0x0F;
    // Kinds above 3 and leaders above 5 have no enumerator and fall back to Left and None.
    tab.kind = kind <= 3 ? static_cast<TabKind>(kind) : TabKind::Left;
    tab.leader = leader <= 5 ? static_cast<TabLeader>(leader) : TabLeader::None;
    return tab;
}

ParagraphFormatChange paragraph_format_from(const PARAFORMAT& surface)
{
    ParagraphFormatChange change;
    const bool two = is_format2(surface.cbSize, sizeof(PARAFORMAT2));
    if (surface.cbSize != sizeof(PARAFORMAT) && !two)
        return change;
    change.mask = surface.dwMask & (two ? k_paragraph_format2_bits : k_paragraph_format_bits);
    ParagraphFormat& format = change.format;
    format.start_indent = surface.dxStartIndent;
    format.right_indent = surface.dxRightIndent;
    format.offset = surface.dxOffset;
    switch (surface.wAlignment) {
    case PFA_CENTER:
        format.alignment = Alignment::Center;
        break;
    case PFA_RIGHT:
        format.alignment = Alignment::Right;
        break;
    case PFA_JUSTIFY:
        format.alignment = Alignment::Justify;
        break;
    default:
        format.alignment = Alignment::Left;
        break;
    }
    // A negative count becomes 0 and counts past MAX_TAB_STOPS are cut, so rgxTabs is never read
    // beyond its end.
    const int count = std::clamp<int>(surface.cTabCount, 0, MAX_TAB_STOPS);
    for (int i = 0; i < count; ++i)
        format.tabs.push_back(tab_from_entry(surface.rgxTabs[i]));
    if (two) {
        const auto& surface2 = static_cast<const PARAFORMAT2&>(surface);
        format.keep_together = surface2.wEffects & PFE_KEEP;
        format.keep_with_next = surface2.wEffects & PFE_KEEPNEXT;
        format.page_break_before = surface2.wEffects & PFE_PAGEBREAKBEFORE;
        format.space_before = surface2.dySpaceBefore;
        format.space_after = surface2.dySpaceAfter;
        // Rules 1 and 2 are one-and-a-half and double spacing, stored as Multiple 360 and 480.
        // Rule 5 counts twentieths of a line, so multiplying by 12 gives 240ths: 30 becomes 360.
        // Rule 0 and unknown codes keep Single.
        switch (surface2.bLineSpacingRule) {
        case 1:
            format.line_spacing_rule = LineSpacingRule::Multiple;
            format.line_spacing = 360;
            break;
        case 2:
            format.line_spacing_rule = LineSpacingRule::Multiple;
            format.line_spacing = 480;
            break;
        case 3:
            format.line_spacing_rule = LineSpacingRule::AtLeast;
            format.line_spacing = surface2.dyLineSpacing;
            break;
        case 4:
            format.line_spacing_rule = LineSpacingRule::Exactly;
            format.line_spacing = surface2.dyLineSpacing;
            break;
        case 5:
            format.line_spacing_rule = LineSpacingRule::Multiple;
            format.line_spacing = surface2.dyLineSpacing * 12;
            break;
        default:
            break;
        }
    }
    return change;
}

void fill_paragraph_format(const ParagraphFormat& format, DWORD mask, PARAFORMAT& surface)
{
    const bool two = is_format2(surface.cbSize, sizeof(PARAFORMAT2));
    // PFM_OFFSETINDENT is cleared because dxStartIndent is always filled as an absolute indent,
    // not one relative to the current indent.
    surface.dwMask = mask & (two ? k_paragraph_format2_bits : k_paragraph_format_bits) & ~PFM_OFFSETINDENT;
    surface.wNumbering = 0;
    surface.dxStartIndent = format.start_indent;
    surface.dxRightIndent = format.right_indent;
    surface.dxOffset = format.offset;
    surface.wAlignment = format.alignment == Alignment::Center  ? PFA_CENTER
                         : format.alignment == Alignment::Right ? PFA_RIGHT
                         : format.alignment == Alignment::Justify ? PFA_JUSTIFY
                                                                  : PFA_LEFT;
    const std::size_t count = std::min<std::size_t>(format.tabs.size(), MAX_TAB_STOPS);
    surface.cTabCount = static_cast<SHORT>(count);
    // Every slot up to MAX_TAB_STOPS is written, unused ones as 0, so nothing remains beyond
    // cTabCount.
    for (std::size_t i = 0; i < MAX_TAB_STOPS; ++i)
        surface.rgxTabs[i] = i < count ? tab_entry(format.tabs[i]) : 0;
    if (two) {
        auto& surface2 = static_cast<PARAFORMAT2&>(surface);
        surface2.wEffects = WORD((format.keep_together ? PFE_KEEP : 0) | (format.keep_with_next ? PFE_KEEPNEXT : 0) |
                                 (format.page_break_before ? PFE_PAGEBREAKBEFORE : 0));
        surface2.dySpaceBefore = format.space_before;
        surface2.dySpaceAfter = format.space_after;
        switch (format.line_spacing_rule) {
        case LineSpacingRule::Single:
            surface2.bLineSpacingRule = 0;
            surface2.dyLineSpacing = 0;
            break;
        case LineSpacingRule::AtLeast:
            surface2.bLineSpacingRule = 3;
            surface2.dyLineSpacing = format.line_spacing;
            break;
        case LineSpacingRule::Exactly:
            surface2.bLineSpacingRule = 4;
            surface2.dyLineSpacing = format.line_spacing;
            break;
        // Multiple always goes back as rule 5 in twentieths, so 360 becomes 30 rather than rule 1;
        // integer division drops any remainder, so 250 becomes 20.
        case LineSpacingRule::Multiple:
            surface2.bLineSpacingRule = 5;
            surface2.dyLineSpacing = format.line_spacing / 12;
            break;
        }
    }
}

} // namespace platform::richedit
