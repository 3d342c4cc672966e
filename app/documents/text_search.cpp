#include "app/documents/text_search.h"

#include "framework/base/ui_language.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

namespace {

/// Ends a run that found nothing: says so and offers the dialog again.
void ReportNotFound(CWnd* pPage)
{
    UniMessageBoxId(IDS_SEARCH_NOT_FOUND, MB_ICONINFORMATION);
    if (pPage != nullptr)
        pPage->PostMessage(WM_COMMAND, ID_EDIT_FIND_TEXT);
}

struct ReplaceCounts {
    int nFound = 0;
    int nReplaced = 0;
};

/// Replaces the selection; FALSE when the control refused the change (at its text limit), which
/// shows as a length that did not change by the difference.
BOOL ReplaceSelection(CRichEditCtrl& edit, const CString& strReplacement)
{
    CHARRANGE hit;
    edit.GetSel(hit);
    const LONG nBefore = edit.GetTextLength();
    edit.ReplaceSel(strReplacement, TRUE);
    if (edit.GetTextLength() != nBefore + strReplacement.GetLength() - (hit.cpMax - hit.cpMin))
        return FALSE;
    const LONG nCaret = hit.cpMin + strReplacement.GetLength();
    edit.SetSel(nCaret, nCaret);
    return TRUE;
}

/// Every hit from the start to the end, once: the search goes on after each inserted replacement
/// and never wraps, so a replacement containing the search text is not found again.
void ReplaceAll(CRichEditCtrl& edit, const TextSearchValues& values, ReplaceCounts& counts)
{
    edit.SetSel(0, 0);
    if (values.m_strSearch.IsEmpty())
        return;
    LONG nFrom = 0;
    for (;;) {
        FINDTEXTEX find {};
        find.chrg.cpMin = nFrom;
        find.chrg.cpMax = -1;
        find.lpstrText = values.m_strSearch;
        if (edit.FindText(FR_DOWN, &find) < 0)
            return;
        edit.SetSel(find.chrgText);
        ++counts.nFound;
        if (!ReplaceSelection(edit, values.m_strReplacement))
            return;
        ++counts.nReplaced;
        nFrom = find.chrgText.cpMin + values.m_strReplacement.GetLength();
    }
}

} // namespace

TextSearchValues& GetTextSearchValues()
{
    static TextSearchValues values;
    return values;
}

void RunTextSearch(CRichEditCtrl& edit, const FindNextFunction& findNext, ITextSearchDialogRunner& runner,
                   CWnd* pPage)
{
    ReplaceCounts counts;
    BOOL bReplaceMode = FALSE;
    int nLastHit = -1;
    BOOL bFirst = TRUE;
    for (;;) {
        BOOL bReplaceAll = FALSE;
        const INT_PTR nResult = runner.Run(bFirst, &bReplaceAll);
        bFirst = FALSE;
        if (nResult != IDOK)
            return;
        const TextSearchValues& values = GetTextSearchValues();
        if (values.m_bReplace)
            bReplaceMode = TRUE;
        if (bReplaceAll) {
            ReplaceAll(edit, values, counts);
            break;
        }
        // The hit is replaced only while it still reads as the search text: the user may have
        // changed the text since it was found.
        if (values.m_bReplace && nLastHit >= 0 && !values.m_strSearch.IsEmpty() &&
            edit.GetSelText().CompareNoCase(values.m_strSearch) == 0) {
            if (ReplaceSelection(edit, values.m_strReplacement))
                ++counts.nReplaced;
        }
        const int nHit = values.m_strSearch.IsEmpty() ? -1 : findNext(values.m_strSearch);
        if (nHit < 0)
            break;
        ++counts.nFound;
        nLastHit = nHit;
    }
    if (counts.nFound == 0) {
        ReportNotFound(pPage);
    } else if (bReplaceMode) {
        CString strMessage;
        if (counts.nReplaced == 1)
            strMessage = ResourceString(IDS_SEARCH_REPLACED_ONE);
        else
            FormatResourceString(strMessage, IDS_SEARCH_REPLACED, counts.nReplaced);
        UniMessageBox(strMessage, MB_ICONINFORMATION);
    }
}

void SearchAgain(const FindNextFunction& findNext, CWnd* pPage)
{
    const CString& strSearch = GetTextSearchValues().m_strSearch;
    if (strSearch.IsEmpty()) {
        if (pPage != nullptr)
            pPage->PostMessage(WM_COMMAND, ID_EDIT_FIND_TEXT);
        return;
    }
    if (findNext(strSearch) < 0)
        ReportNotFound(pPage);
}
