/*
 * Reads and writes the classic item's line form and decides which pages an item is drawn on.
 * Format cleans the text and font with the shared line helpers, then joins the fields with "|".
 * Parse splits on "|" and reads the fields by position, with fallbacks only for the page and the
 * font.
 */
#include "app/stationery/papier_item.h"

#include <cstdlib>

#include "framework/base/string_split.h"

namespace {

// Stripped from the text and font on writing, since Parse splits on "|" alone and could not tell
// one inside a field from a field border.
constexpr char kSeparators[] = "|=";
constexpr int kPartsWithPage = 7;
constexpr int kPartsWithFont = 8;
constexpr int kItemDefaultPosition = 10;
constexpr int kItemDefaultSize = 100;

int IntPart(const CStringSplit& parts, int i)
{
    return int(PapierNumber(parts.GetAt(i)));
}

CString RemoveCharacters(CString strText, const char* pszCharacters)
{
    for (const char* p = pszCharacters; *p != '\0'; ++p)
        strText.Remove(*p);
    return strText;
}

} // namespace

BOOL PapierItemOnPage(int nPageRule, int nPage)
{
    // For example, rule 2 matches pages 2, 3 and onward, rule 1 matches only page 1, and rule 5
    // matches only page 5.
    return nPageRule == PAPIER_PAGE_EVERY || nPageRule == nPage ||
           (nPageRule == PAPIER_PAGE_FOLLOWING && nPage >= PAPIER_PAGE_FOLLOWING);
}

long PapierNumber(const char* pszText)
{
    return pszText != nullptr ? std::strtol(pszText, nullptr, 10) : 0;
}

CString PapierTextFromLine(const CString& strPart)
{
    CString strText = strPart;
    strText.Replace("<br>", "\r\n");
    return strText;
}

CString PapierTextToLine(const CString& strText, const char* pszSeparators)
{
    // The separators go first, then CR, and only then does LF become "<br>". A CR LF pair
    // therefore yields a single "<br>": "a\r\nb" becomes "a<br>b".
    CString strLine = RemoveCharacters(strText, pszSeparators);
    strLine.Remove('\r');
    strLine.Replace("\n", "<br>");
    return strLine;
}

CString PapierFontToLine(const CString& strFont, const char* pszSeparators)
{
    return RemoveCharacters(RemoveCharacters(strFont, "\r\n"), pszSeparators);
}

void PapierItem::Reset(int nKind)
{
    kind = nKind;
    text.Empty();
    x = kItemDefaultPosition;
    y = kItemDefaultPosition;
    size = kItemDefaultSize;
    align = PAPIER_ALIGN_LEFT;
    page = PAPIER_PAGE_EVERY;
    font = PapierDefaultFont;
}

CString PapierItem::Format() const
{
    CString strLine;
    // For example, the text "Tel|1\r\n2" at 10, 20 mm, size 12, left aligned on every page, is
    // written as "2|Tel1<br>2|10|20|12|0|0|Arial".
    strLine.Format("%d|%s|%d|%d|%d|%d|%d|%s", kind, LPCSTR(PapierTextToLine(text, kSeparators)), x, y, size, align,
                   page, LPCSTR(PapierFontToLine(font, kSeparators)));
    return strLine;
}

void PapierItem::Parse(const char* pszValue)
{
    // A null value is parsed like an empty line.
    const CStringSplit parts(pszValue != nullptr ? pszValue : "", "|");
    kind = IntPart(parts, 0);
    text = PapierTextFromLine(parts.GetAt(1));
    x = IntPart(parts, 2);
    y = IntPart(parts, 3);
    size = IntPart(parts, 4);
    align = IntPart(parts, 5);
    // A line of six parts, such as "1|a.jpg|10|10|100|0", gets every page and Arial.
    page = parts.m_nCount >= kPartsWithPage ? IntPart(parts, 6) : PAPIER_PAGE_EVERY;
    font = parts.m_nCount >= kPartsWithFont ? parts.GetAt(7) : CString(PapierDefaultFont);
}
