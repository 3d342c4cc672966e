#pragma once

// One item of a classic stationery: a picture or a text placed in millimetres. Its line form, the
// value of an "item=" line of "papier%d.txt", is
//     kind|text|x|y|size|align|page|font
// with the text's line breaks written as "<br>".

#include "platform/mfc/mfc.h"

/// What a classic item is.
enum PapierItemKind {
    PAPIER_ITEM_FREE = 0,    ///< an unused position
    PAPIER_ITEM_PICTURE = 1,
    PAPIER_ITEM_TEXT = 2,
    PAPIER_ITEM_DATA = 3,    ///< data of the standard-stationery generator; never drawn
};

/// Horizontal placing of a stationery text, for both item forms.
enum PapierAlign {
    PAPIER_ALIGN_LEFT = 0,
    PAPIER_ALIGN_CENTER = 1,
    PAPIER_ALIGN_RIGHT = 2,
};

/// The pages a stationery item appears on, for both item forms; any other value n is page n alone.
enum PapierPageRule {
    PAPIER_PAGE_EVERY = 0,
    PAPIER_PAGE_FIRST = 1,
    PAPIER_PAGE_FOLLOWING = 2, ///< the second page and every later one
};

/// The face of a stationery text that names none.
inline constexpr char PapierDefaultFont[] = "Arial";

/// TRUE when an item with this page rule belongs on page nPage (the first page is 1).
BOOL PapierItemOnPage(int nPageRule, int nPage);

/// A classic stationery item; a plain value that its stationery owns.
class PapierItem {
public:
    explicit PapierItem(int nKind = PAPIER_ITEM_FREE) { Reset(nKind); }

    /// The reset values: the kind given, no text, at 10, 10 mm, size 100, left, every page, Arial.
    void Reset(int nKind = PAPIER_ITEM_FREE);
    /// The item line form. The text loses CR, "|" and "=", its LF become "<br>"; the font loses
    /// CR, LF, "|" and "=", so no field can break the line or the record.
    CString Format() const;
    /// Reads the item line form. Missing or non-numeric number parts give 0 (not the reset
    /// values); the page needs seven parts and the font eight, else 0 and Arial.
    void Parse(const char* pszValue);
    /// Lets the user change a picture or a text in its dialog; TRUE when confirmed, with the
    /// values copied back. Any other kind, or Cancel, leaves the item and gives FALSE.
    BOOL Edit(CWnd* pParent);

    int kind;
    /// Line breaks as CR LF; for a picture the file path.
    CString text;
    /// Millimetres from the left page edge: a text's left edge, centre or right edge by align, a
    /// picture's left edge.
    int x;
    /// Millimetres from the top page edge to the item's top.
    int y;
    /// A picture's scale in percent, a text's size in points.
    int size;
    /// A PapierAlign.
    int align;
    /// A PapierPageRule.
    int page;
    CString font;
};

/// The leading decimal number of a text, as atol reads it ("12abc" is 12, "" is 0), clamped to
/// the range of a long.
long PapierNumber(const char* pszText);
/// The text with every "<br>" turned into CR LF.
CString PapierTextFromLine(const CString& strPart);
/// The text for a line form: CR dropped, LF as "<br>", every separator character removed.
CString PapierTextToLine(const CString& strText, const char* pszSeparators);
/// The font for a line form: CR, LF and every separator character removed.
CString PapierFontToLine(const CString& strFont, const char* pszSeparators);
