// The editor page's commands: character and paragraph formats, colours, the clipboard, undo,
// placeholders, date, pictures, find and the output relays.

#include "app/documents/text_dlg.h"

#include "app/documents/placeholder_commands.h"
#include "app/documents/text_search.h"
#include "app/documents/text_suchen_dlg.h"
#include "framework/base/date_value.h"
#include "framework/base/file_dialogs.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

/// The text colours of the colour menu, by command.
struct TextColorCommand {
    UINT nCommand;
    COLORREF crColor;
};
constexpr TextColorCommand g_aTextColors[] = {
    {ID_TEXT_BLACK, RGB(0, 0, 0)},
    {ID_TEXT_RED, RGB(210, 0, 0)},
    {ID_TEXT_GREEN, RGB(0, 160, 0)},
    {ID_TEXT_BLUE, RGB(0, 40, 190)},
};

/// The lines of the address block, each ended by a line feed.
constexpr UINT g_aAddressLines[] = {IDS_PLACEHOLDER_COMPANY, IDS_PLACEHOLDER_NAME, IDS_PLACEHOLDER_STREET,
                                    IDS_PLACEHOLDER_TOWN};

constexpr COLORREF kBlack = RGB(0, 0, 0);

// Returns the selection's character format, with cbSize set before the query. On return, dwMask
// keeps only the attributes that are the same across the whole selection.
CHARFORMAT SelectionFormat(const CRichEditCtrl& text)
{
    CHARFORMAT cf {};
    cf.cbSize = sizeof cf;
    text.GetSelectionCharFormat(cf);
    return cf;
}

// TRUE only when the effect is both uniform over the selection and on. For example, a half-bold
// selection has CFM_BOLD cleared in the mask, so it counts as not bold, and ToggleEffect then
// makes all of it bold.
BOOL SelectionHasEffect(const CRichEditCtrl& text, DWORD dwMask, DWORD dwEffect)
{
    const CHARFORMAT cf = SelectionFormat(text);
    return (cf.dwMask & dwMask) != 0 && (cf.dwEffects & dwEffect) != 0;
}

} // namespace

// Only dwMask is set, so every other attribute of the selection stays as it is. A dwEffects of 0
// clears the effect everywhere; dwEffect sets it everywhere.
void CTextDlg::ToggleEffect(DWORD dwMask, DWORD dwEffect)
{
    CHARFORMAT cf {};
    cf.cbSize = sizeof cf;
    cf.dwMask = dwMask;
    cf.dwEffects = SelectionHasEffect(m_Text, dwMask, dwEffect) ? 0 : dwEffect;
    m_Text.SetSelectionCharFormat(cf);
}

// Always enabled. A mixed selection shows the button unchecked, matching what ToggleEffect would
// do next.
void CTextDlg::UpdateEffect(CCmdUI* pCmdUI, DWORD dwMask, DWORD dwEffect)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(SelectionHasEffect(m_Text, dwMask, dwEffect) ? 1 : 0);
}

void CTextDlg::OnBold()
{
    ToggleEffect(CFM_BOLD, CFE_BOLD);
}

void CTextDlg::OnUpdateBold(CCmdUI* pCmdUI)
{
    UpdateEffect(pCmdUI, CFM_BOLD, CFE_BOLD);
}

void CTextDlg::OnItalic()
{
    ToggleEffect(CFM_ITALIC, CFE_ITALIC);
}

void CTextDlg::OnUpdateItalic(CCmdUI* pCmdUI)
{
    UpdateEffect(pCmdUI, CFM_ITALIC, CFE_ITALIC);
}

void CTextDlg::OnUnderline()
{
    ToggleEffect(CFM_UNDERLINE, CFE_UNDERLINE);
}

void CTextDlg::OnUpdateUnderline(CCmdUI* pCmdUI)
{
    UpdateEffect(pCmdUI, CFM_UNDERLINE, CFE_UNDERLINE);
}

// With PFM_ALIGNMENT alone in the mask, only the alignment of the paragraphs the selection touches
// changes; their indents stay.
void CTextDlg::SetAlignment(WORD wAlignment)
{
    PARAFORMAT pf {};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = wAlignment;
    m_Text.SetParaFormat(pf);
}

// When the selected paragraphs differ in alignment, the mask comes back without PFM_ALIGNMENT, so
// none of the three alignment buttons is checked.
void CTextDlg::UpdateAlignment(CCmdUI* pCmdUI, WORD wAlignment)
{
    PARAFORMAT pf {};
    pf.cbSize = sizeof pf;
    m_Text.GetParaFormat(pf);
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck((pf.dwMask & PFM_ALIGNMENT) != 0 && pf.wAlignment == wAlignment ? 1 : 0);
}

void CTextDlg::OnAlignLeft()
{
    SetAlignment(PFA_LEFT);
}

void CTextDlg::OnUpdateAlignLeft(CCmdUI* pCmdUI)
{
    UpdateAlignment(pCmdUI, PFA_LEFT);
}

void CTextDlg::OnAlignCenter()
{
    SetAlignment(PFA_CENTER);
}

void CTextDlg::OnUpdateAlignCenter(CCmdUI* pCmdUI)
{
    UpdateAlignment(pCmdUI, PFA_CENTER);
}

void CTextDlg::OnAlignRight()
{
    SetAlignment(PFA_RIGHT);
}

void CTextDlg::OnUpdateAlignRight(CCmdUI* pCmdUI)
{
    UpdateAlignment(pCmdUI, PFA_RIGHT);
}

// With an empty selection, this colours the text typed next at the caret.
void CTextDlg::SetTextColor(COLORREF crColor)
{
    CHARFORMAT cf {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    // Without CFE_AUTOCOLOR: the colour is the text's own, not the window's.
    cf.dwEffects = 0;
    cf.crTextColor = crColor;
    m_Text.SetSelectionCharFormat(cf);
}

void CTextDlg::OnTextColorDialog()
{
    const CHARFORMAT cf = SelectionFormat(m_Text);
    // With the automatic colour, crTextColor does not describe what is shown, so the dialog starts
    // at black instead.
    const COLORREF crCurrent = (cf.dwEffects & CFE_AUTOCOLOR) != 0 ? kBlack : cf.crTextColor;
    // CC_RGBINIT preselects crCurrent and CC_FULLOPEN opens the custom-colour part at once. Cancel
    // leaves the text unchanged.
    CColorDialog dialog(crCurrent, CC_FULLOPEN | CC_RGBINIT, this);
    if (dialog.DoModal() == IDOK)
        SetTextColor(dialog.GetColor());
}

// Looks the command id up in g_aTextColors. An id without an entry changes nothing.
void CTextDlg::OnTextColor(UINT nID)
{
    for (const TextColorCommand& entry : g_aTextColors) {
        if (entry.nCommand == nID)
            SetTextColor(entry.crColor);
    }
}

void CTextDlg::OnParagraph()
{
    m_Text.ParagraphDialog();
}

// A bare caret has cpMin equal to cpMax, for example (5, 5), which disables copy, cut and delete.
void CTextDlg::OnUpdateSelection(CCmdUI* pCmdUI)
{
    CHARRANGE cr {};
    m_Text.GetSel(cr);
    pCmdUI->Enable(cr.cpMin != cr.cpMax);
}

void CTextDlg::OnCopy()
{
    m_Text.Copy();
}

// Copy first, then an empty replacement that the control records as an undoable step.
void CTextDlg::OnCut()
{
    m_Text.Copy();
    m_Text.ReplaceSel("", TRUE);
}

void CTextDlg::OnDelete()
{
    m_Text.ReplaceSel("", TRUE);
}

void CTextDlg::OnPaste()
{
    m_Text.Paste();
}

void CTextDlg::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_Text.CanPaste());
}

void CTextDlg::OnUndo()
{
    m_Text.Undo();
}

void CTextDlg::OnUpdateUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_Text.CanUndo());
}

void CTextDlg::OnSelectAll()
{
    // The range 0 to -1 selects the whole text.
    m_Text.SetSel(0, -1);
}

// Replaces the selection with today's date as CDateValue formats it, as one undoable step.
void CTextDlg::OnInsertDate()
{
    CDateValue today;
    today.SetToday();
    m_Text.ReplaceSel(today.Format(), TRUE);
}

void CTextDlg::OnInsertPicture()
{
    CString strFilter;
    // An MFC filter: description and pattern pairs separated by bars, ended by a double bar, with
    // the descriptions taken from the resources.
    strFilter.Format("%s (*.jpg)|*.jpg|%s (*.*)|*.*||", LPCSTR(ResourceString(IDS_PICTURE_FILES)),
                     LPCSTR(ResourceString(IDS_ALL_FILES)));
    // The proposed name filters the files the chooser shows first.
    CString strPath = "*.jpg";
    CString strFileName;
    // A picture is inserted, from strPath, only when the chooser returns success; cancelling
    // inserts nothing.
    if (SelectOpenFile(strFilter, nullptr, strPath, strFileName))
        m_Text.InsertPicture(strPath);
}

void CTextDlg::OnFind()
{
    // The lambda is how the shared search code finds a text in this control. OnFindNext hands the
    // same lambda to SearchAgain.
    CTextSuchenDlgRunner runner(this);
    RunTextSearch(
        m_Text, [this](LPCSTR pszText) { return m_Text.FindNext(pszText); }, runner, this);
}

void CTextDlg::OnFindNext()
{
    SearchAgain([this](LPCSTR pszText) { return m_Text.FindNext(pszText); }, this);
}

void CTextDlg::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CTextDlg::OnPlaceholder(UINT nID)
{
    // A command with no placeholder string (0) inserts nothing. Otherwise the placeholder's
    // resource text replaces the selection.
    if (const UINT nString = PlaceholderStringOfCommand(nID); nString != 0)
        m_Text.ReplaceSel(ResourceString(nString), TRUE);
}

void CTextDlg::OnAddress()
{
    // One change, so that one undo takes the whole block back; the line feeds become paragraphs.
    CString strBlock;
    // Each of the four strings is followed by "\n", so the block ends with a line break after the
    // town line.
    for (UINT nString : g_aAddressLines)
        strBlock += ResourceString(nString) + "\n";
    m_Text.ReplaceSel(strBlock, TRUE);
}
