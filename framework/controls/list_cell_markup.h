#pragma once

// The prefix markup of list cell texts, read by the markup lists on screen, by their GetCellText
// and by the list printing. Tags count only at the start of a text, without regard to case, each
// at most once and in an order of their own for each reader: the screen knows "<icon>" but not
// "<strike>" or "<gray>", the print the other way round.

#include "platform/mfc/mfc.h"

/// What column 0's raw text makes of a whole row.
enum ListRowKind {
    LIST_ROW_CELLS = 0, ///< an ordinary row of cells
    LIST_ROW_GROUP,     ///< "<group>": a heading on the group colour
    LIST_ROW_SUBGROUP,  ///< "<subgroup>": a heading on the row background
    LIST_ROW_RULE,      ///< "<line>": a horizontal rule
};

/// The colour tag of a cell; the readers give each their own colour.
enum ListCellColor {
    LIST_CELL_PLAIN = 0,
    LIST_CELL_GREEN,
    LIST_CELL_RED,
    LIST_CELL_GRAY,
    LIST_CELL_BLUE,
};

/// Percentages of a "<proz>" bar are limited to this magnitude, so that any number stays in range.
inline constexpr int LIST_BAR_FULL = 100;

/// Removes the tag from the start of the text, in any letter case; true when it was there.
bool TakeMarkupPrefix(CString& strText, const char* pszTag);

/// The row kind of column 0's raw text; pstrHeading, when given, gets the text after the tag.
ListRowKind GetListRowKind(const CString& strRaw, CString* pstrHeading = nullptr);

/// A cell as the screen reads it: "<b>", "<tab>", one of "<green>", "<red>", "<blue>" and
/// "<icon>", then, in the text padded with a blank on each side, " <proz>".
struct ScreenCellMarkup {
    bool bBold = false;
    bool bTab = false;
    ListCellColor nColor = LIST_CELL_PLAIN;
    /// "<icon>n": the cell's image n times; strText then holds the text from the tag on, which
    /// is drawn when the cell has no image.
    bool bIcons = false;
    int nIcons = 0;
    /// " <proz>n": a bar of n percent (limited to +-LIST_BAR_FULL).
    bool bBar = false;
    int nPercent = 0;
    /// The text to draw, padded with a blank on each side.
    CString strText;
};
ScreenCellMarkup ParseScreenCellMarkup(CString strRaw);

/// A cell as the print reads it: "<b>", "<strike>", "<tab>", one of "<green>", "<red>", "<gray>"
/// and "<blue>", then "<proz>".
struct PrintCellMarkup {
    bool bBold = false;
    bool bStrike = false;
    bool bTab = false;
    ListCellColor nColor = LIST_CELL_PLAIN;
    bool bBar = false;
    /// Limited to +-LIST_BAR_FULL.
    int nPercent = 0;
    CString strText;
};
PrintCellMarkup ParsePrintCellMarkup(CString strRaw);

/// The plain text of a cell: "<b>", "<strike>", "<tab>", "<icon>" and one colour tag removed in
/// that order, then a heading tag removed; a rule or a bar gives "".
CString StripCellMarkup(CString strRaw);
