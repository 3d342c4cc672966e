/*
 * Reads the prefix tags of list cell texts. Each reader peels tags off the front with
 * TakeMarkupPrefix in a fixed order, so a tag written out of that order stays in the text:
 * "<tab><b>x" takes "<tab>" but keeps "<b>x". GetListRowKind classifies column 0's text, and the
 * two Parse functions fill the screen and print structs. StripCellMarkup removes every known tag
 * to give plain text for sorting.
 */
#include "framework/controls/list_cell_markup.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

struct ColorTag {
    const char* pszTag;
    ListCellColor nColor;
};

// Each reader has its own colour list: the screen's lacks "<gray>", so "<gray>x" stays as text on
// screen.
constexpr ColorTag kScreenColors[] = {{"<green>", LIST_CELL_GREEN}, {"<red>", LIST_CELL_RED}, {"<blue>", LIST_CELL_BLUE}};
constexpr ColorTag kAllColors[] = {
    {"<green>", LIST_CELL_GREEN}, {"<red>", LIST_CELL_RED}, {"<gray>", LIST_CELL_GRAY}, {"<blue>", LIST_CELL_BLUE}};

template <size_t N>
ListCellColor TakeColorTag(CString& strText, const ColorTag (&tags)[N])
{
    // Tries the tags in table order and removes only the first one that matches, so "<red><blue>x"
    // gives red and leaves "<blue>x".
    for (const ColorTag& tag : tags) {
        if (TakeMarkupPrefix(strText, tag.pszTag))
            return tag.nColor;
    }
    return LIST_CELL_PLAIN;
}

/// TRUE when the text may start with a tag: every tag opens with "<", and only a first byte that
/// compares equal to it without case can start one.
bool MayStartWithTag(const CString& strText)
{
    // Built once, on the first call. Entry b is true when the one-byte string b equals "<" without
    // case. Entry 0 stays false, and an empty text is checked before the table is indexed.
    static const std::array<bool, 256> opensTag = [] {
        std::array<bool, 256> opens {};
        for (size_t nByte = 1; nByte < opens.size(); ++nByte)
            opens[nByte] = CString(char(nByte)).CompareNoCase("<") == 0;
        return opens;
    }();
    return !strText.IsEmpty() && opensTag[static_cast<unsigned char>(strText.GetAt(0))];
}

/// The number a bar tag is followed by, limited so that multiplying it cannot overflow.
int BarPercent(const CString& strNumber) { return std::clamp(atoi(strNumber), -LIST_BAR_FULL, LIST_BAR_FULL); }

} // namespace

bool TakeMarkupPrefix(CString& strText, const char* pszTag)
{
    const int nLength = static_cast<int>(strlen(pszTag));
    if (strText.GetLength() < nLength || strText.Left(nLength).CompareNoCase(pszTag) != 0)
        return false;
    strText = strText.Mid(nLength);
    return true;
}

ListRowKind GetListRowKind(const CString& strRaw, CString* pstrHeading)
{
    CString strRest = strRaw;
    ListRowKind nKind = LIST_ROW_CELLS;
    // Only one heading tag is taken. The heading is whatever follows it, or the whole text for an
    // ordinary row.
    if (TakeMarkupPrefix(strRest, "<group>"))
        nKind = LIST_ROW_GROUP;
    else if (TakeMarkupPrefix(strRest, "<subgroup>"))
        nKind = LIST_ROW_SUBGROUP;
    else if (TakeMarkupPrefix(strRest, "<line>"))
        nKind = LIST_ROW_RULE;
    if (pstrHeading != nullptr)
        *pstrHeading = strRest;
    return nKind;
}

ScreenCellMarkup ParseScreenCellMarkup(CString strRaw)
{
    ScreenCellMarkup cell;
    cell.bBold = TakeMarkupPrefix(strRaw, "<b>");
    cell.bTab = TakeMarkupPrefix(strRaw, "<tab>");
    cell.nColor = TakeColorTag(strRaw, kScreenColors);
    // An icon count is read only when no colour tag came first, and it is read from a copy.
    // strText therefore keeps "<icon>n" for drawing when the cell has no image: "<icon>3" gives
    // nIcons 3 and strText " <icon>3 ".
    if (cell.nColor == LIST_CELL_PLAIN) {
        CString strAfterIcon = strRaw;
        if (TakeMarkupPrefix(strAfterIcon, "<icon>")) {
            cell.bIcons = true;
            cell.nIcons = atoi(strAfterIcon);
        }
    }
    cell.strText = " " + strRaw + " ";
    CString strBar = cell.strText;
    // The bar is looked for in the padded text, so "<proz>40" becomes " <proz>40 " and BarPercent
    // reads "40 " as 40. A cell with icons never gets a bar.
    if (!cell.bIcons && TakeMarkupPrefix(strBar, " <proz>")) {
        cell.bBar = true;
        cell.nPercent = BarPercent(strBar);
    }
    return cell;
}

PrintCellMarkup ParsePrintCellMarkup(CString strRaw)
{
    PrintCellMarkup cell;
    cell.bBold = TakeMarkupPrefix(strRaw, "<b>");
    cell.bStrike = TakeMarkupPrefix(strRaw, "<strike>");
    cell.bTab = TakeMarkupPrefix(strRaw, "<tab>");
    cell.nColor = TakeColorTag(strRaw, kAllColors);
    if (TakeMarkupPrefix(strRaw, "<proz>")) {
        cell.bBar = true;
        // Here strText ends up as the number after the tag: "<proz>75" leaves "75".
        cell.nPercent = BarPercent(strRaw);
    }
    cell.strText = strRaw;
    return cell;
}

CString StripCellMarkup(CString strRaw)
{
    // A sort reads every cell of its column through here, and nearly none holds a tag.
    if (!MayStartWithTag(strRaw))
        return strRaw;
    TakeMarkupPrefix(strRaw, "<b>");
    TakeMarkupPrefix(strRaw, "<strike>");
    TakeMarkupPrefix(strRaw, "<tab>");
    TakeMarkupPrefix(strRaw, "<icon>");
    // Heading tags are read after the cell tags, so "<b><group>Title" strips to "Title".
    TakeColorTag(strRaw, kAllColors);
    CString strHeading;
    switch (GetListRowKind(strRaw, &strHeading)) {
    case LIST_ROW_GROUP:
    case LIST_ROW_SUBGROUP:
        return strHeading;
    case LIST_ROW_RULE:
        return CString();
    case LIST_ROW_CELLS:
        break;
    }
    CString strBar = strRaw;
    return TakeMarkupPrefix(strBar, "<proz>") ? CString() : strRaw;
}
