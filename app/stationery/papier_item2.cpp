/*
 * Reads and writes the new-form item in its ";" line form and reads it from the JSON form, with a
 * reset and a field copy. Both readers begin with Reset. Parse then overwrites only the parts
 * present, while ReadJson overwrites every field from its key. Format writes the fields in the
 * Item2Part order that Parse reads them back in.
 */
#include "app/stationery/papier_item2.h"

#include "app/stationery/papier_item.h"
#include "framework/base/string_split.h"
#include "framework/base/text_helpers.h"
#include "framework/base/x_json_value.h"

namespace {

// Stripped from the name and font on writing, since Parse splits on ";" alone.
constexpr char kSeparators[] = ";=";
constexpr int kItemDefaultSize = 100;

/// The positions of the fields in the item2 line form.
enum Item2Part {
    // These values are the indexes of the split parts, so their order must match the order of
    // Format's fields.
    PART_TYP,
    PART_NAME,
    PART_LEFT,
    PART_TOP,
    PART_SIZE,
    PART_ALIGN,
    PART_PAGE,
    PART_BOLD,
    PART_FONT,
    PART_GROUP,
    PART_COLOR,
    PART_RIGHT,
    PART_BOTTOM,
    PART_UNDERLINE,
};

BOOL FlagFromNumber(long nValue)
{
    // Only exactly 1 counts, so 2 or -1 read as FALSE. ReadJson, by contrast, takes any nonzero
    // value.
    return nValue == 1 ? TRUE : FALSE;
}

} // namespace

void PapierItem2::Reset()
{
    typ = 0;
    name.Empty();
    draw = RECT{0, 0, 0, 0};
    size = kItemDefaultSize;
    align = PAPIER_ALIGN_LEFT;
    page = PAPIER_PAGE_EVERY;
    bold = FALSE;
    font = PapierDefaultFont;
    group = 0;
    color = RGB(0, 0, 0);
    underline = FALSE;
}

CString PapierItem2::Format() const
{
    CString strLine;
    // The colour is written with %lu. The rectangle is split: left and top come third and fourth,
    // right and bottom after the colour. For example, a bold red "Hi" in 100,200..900,300 at 12
    // points is written as "2;Hi;100;200;12;0;0;1;Arial;0;255;900;300;0".
    strLine.Format("%d;%s;%d;%d;%d;%d;%d;%d;%s;%d;%lu;%d;%d;%d", typ, LPCSTR(PapierTextToLine(name, kSeparators)),
                   int(draw.left), int(draw.top), size, align, page, bold,
                   LPCSTR(PapierFontToLine(font, kSeparators)), group, color, int(draw.right), int(draw.bottom),
                   underline);
    return strLine;
}

void PapierItem2::Parse(const char* pszValue)
{
    Reset();
    const CStringSplit parts(pszValue != nullptr ? pszValue : "", ";");
    // Each part is taken by its index, and indexes from 14 on fall to the default case.
    for (int i = 0; i < parts.m_nCount; ++i) {
        const CString strPart = parts.GetAt(i);
        // Every part is also read as a number; the name and font cases simply ignore it.
        const long nValue = PapierNumber(strPart);
        switch (i) {
        case PART_TYP: typ = int(nValue); break;
        case PART_NAME: name = PapierTextFromLine(strPart); break;
        case PART_LEFT: draw.left = LONG(nValue); break;
        case PART_TOP: draw.top = LONG(nValue); break;
        case PART_SIZE: size = int(nValue); break;
        case PART_ALIGN: align = int(nValue); break;
        case PART_PAGE: page = int(nValue); break;
        case PART_BOLD: bold = FlagFromNumber(nValue); break;
        // The font is taken as it stands, without the "<br>" decoding the name gets.
        case PART_FONT: font = strPart; break;
        case PART_GROUP: group = int(nValue); break;
        case PART_COLOR: color = COLORREF(nValue); break;
        case PART_RIGHT: draw.right = LONG(nValue); break;
        case PART_BOTTOM: draw.bottom = LONG(nValue); break;
        case PART_UNDERLINE: underline = FlagFromNumber(nValue); break;
        default: break;
        }
    }
}

BOOL PapierItem2::ReadJson(const XJsonValue& item)
{
    Reset();
    name = PapierTextFromLine(item.Get("name").GetString());
    typ = item.Get("typ").GetInt();
    draw = item.Get("draw").GetRect();
    size = item.Get("size").GetInt();
    align = item.Get("align").GetInt();
    page = item.Get("page").GetInt();
    // A sibling writes true, 1 or "1"; any number but 0 is bold as a BOOL would be.
    bold = item.Get("bold").GetInt() != 0 ? TRUE : FALSE;
    underline = item.Get("underline").GetInt() != 0 ? TRUE : FALSE;
    font = item.Get("font").GetString();
    group = item.Get("group").GetInt();
    // The colour is read as text through ParseHexColor, whereas the line form holds it as a
    // decimal number.
    color = ParseHexColor(item.Get("color").GetString());
    return TRUE;
}

void PapierItem2::CopyFrom(const PapierItem2& other)
{
    // The copy is field by field, so a new field needs its own line here as well as in Reset,
    // Format, Parse and ReadJson.
    typ = other.typ;
    name = other.name;
    draw = other.draw;
    size = other.size;
    align = other.align;
    page = other.page;
    bold = other.bold;
    font = other.font;
    group = other.group;
    color = other.color;
    underline = other.underline;
}
