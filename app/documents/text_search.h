#pragma once

// Find and replace in the letter editor's text. The texts and the replace switch are
// process-wide, so the next search of the run starts with them. The search run is a function over
// the control, its downward search with one wrap, and whatever shows the find dialog, so it runs
// without a window in tests.

#include <functional>

#include "platform/mfc/mfc.h"

/// What the find dialog edits; empty and off when the program starts.
struct TextSearchValues {
    CString m_strSearch;
    CString m_strReplacement;
    BOOL m_bReplace = FALSE;
};
TextSearchValues& GetTextSearchValues();

/// Shows the find dialog over GetTextSearchValues().
class ITextSearchDialogRunner {
public:
    virtual ~ITextSearchDialogRunner() = default;
    /// IDOK or IDCANCEL; bFirst for the first dialog of a run; *pReplaceAll tells whether OK came
    /// from "Alle ersetzen".
    virtual INT_PTR Run(BOOL bFirst, BOOL* pReplaceAll) = 0;
};

/// Selects the next hit of the text downwards from the end of the selection, wrapping once to the
/// start; its start, or -1 when there is none.
using FindNextFunction = std::function<int(LPCSTR pszText)>;

/// One search run (the editor's "Suchen"): dialogs until Cancel or no further hit, replacing one
/// hit at a time or all at once, then the closing message. Nothing found at all reopens the run by
/// posting the command to pPage.
void RunTextSearch(CRichEditCtrl& edit, const FindNextFunction& findNext, ITextSearchDialogRunner& runner,
                   CWnd* pPage);
/// "Weitersuchen": the next hit of the last search text; without a text, or without a hit after
/// saying so, the search run is posted to pPage.
void SearchAgain(const FindNextFunction& findNext, CWnd* pPage);
