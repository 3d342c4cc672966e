/*
 * Shows the non-add entries of m_Items as rows of a virtual list, and records in m_RowEntries
 * which entry each stored row came from. Display rows go through the list's m_Order to a stored
 * row, and through m_RowEntries to the entry. OK, a double click and the add button all end the
 * dialog with IDOK and leave the chosen entry index in m_nCurrent.
 */
#include "framework/ui/uni_select_dlg.h"

namespace {

/// The value that marks a list's add entry.
constexpr int kAddEntryValue = -1;
/// The width of the one column, in average characters.
constexpr int kColumnChars[] = {20};

} // namespace

BEGIN_MESSAGE_MAP(UniSelectDlg, CNewDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_CHOICE_LIST, &UniSelectDlg::OnDoubleClickList)
    ON_COMMAND(IDC_CHOICE_SHOW_CURRENT, &UniSelectDlg::OnShowCurrent)
    ON_COMMAND(IDC_CHOICE_ADD, &UniSelectDlg::OnAdd)
END_MESSAGE_MAP()

UniSelectDlg::UniSelectDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
    // The dialog makes the list its virtual list itself, whatever the theme converts lists to.
    m_ConvertLists = FALSE;
}

BOOL UniSelectDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    m_List.SubclassList(IDC_CHOICE_LIST, this);
    m_List.m_nImageStrip = 0;
    m_List.ResetRows();
    m_List.SetColumnWidthsInChars(kColumnChars);
    m_List.SetColumnHeader(0, "Bezeichnung");

    BOOL bImages = FALSE;
    m_RowEntries.clear();
    // For example, items A, add entry, B give rows for A and B, m_RowEntries {0, 2} and
    // m_nAddIndex 1.
    for (int i = 0; i < static_cast<int>(m_Items.size()); ++i) {
        const XDropDownItem* pItem = m_Items.At(i);
        if (pItem->m_nValue == kAddEntryValue) {
            m_nAddIndex = i;
            if (CWnd* pAdd = GetDlgItem(IDC_CHOICE_ADD))
                pAdd->ShowWindow(SW_SHOW);
            continue;
        }
        const int nRow = m_List.m_Rows.AddRow(pItem->m_strText, pItem->m_nImage, pItem->m_nValue);
        // Pushed in the same order as AddRow, so the stored row index matches the vector position.
        m_RowEntries.push_back(i);
        m_List.SetItemCountEx(m_List.m_Rows.GetRowCount());
        if (m_List.IsWindowVisible())
            m_List.RedrawItems(nRow, nRow);
        // The image lists are built only when at least one entry has an image; otherwise the strip
        // stays 0.
        bImages |= pItem->m_nImage >= 0;
    }
    if (bImages) {
        m_List.m_nImageStrip = m_nImageStrip;
        m_List.CreateImageLists();
    }
    // Posted rather than called, so the scroll to the current entry runs after init, once the
    // modal loop has started.
    PostMessage(WM_COMMAND, IDC_CHOICE_SHOW_CURRENT, 0);
    return TRUE;
}

int UniSelectDlg::EntryOfRow(int nRow) const
{
    if (nRow < 0 || nRow >= m_List.m_Rows.GetRowCount())
        return -1;
    // Stored indexes at or past the vector's end also give -1.
    const int nStored = static_cast<int>(m_List.m_Rows.m_Order.GetAt(nRow));
    return nStored < static_cast<int>(m_RowEntries.size()) ? m_RowEntries[static_cast<size_t>(nStored)] : -1;
}

void UniSelectDlg::OnShowCurrent()
{
    for (int nRow = 0; nRow < m_List.m_Rows.GetRowCount(); ++nRow) {
        if (EntryOfRow(nRow) == m_nCurrent) {
            m_List.EnsureRowVisible(nRow);
            return;
        }
    }
}

void UniSelectDlg::OnOK()
{
    // A negative row gives -1, so OK with nothing selected ends with IDOK and no entry.
    m_nCurrent = EntryOfRow(m_List.GetFirstSelected());
    EndDialog(IDOK);
}

void UniSelectDlg::OnAdd()
{
    m_nCurrent = m_nAddIndex;
    EndDialog(IDOK);
}

void UniSelectDlg::OnDoubleClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // Posting IDOK routes the double click through OnOK and its row lookup.
    PostMessage(WM_COMMAND, IDOK, 0);
    *pResult = 0;
}

int ChooseFromLongList(CWnd* pParent, const XDropDownArray& entries, UINT nImageStrip)
{
    UniSelectDlg dlg(pParent);
    // A failed copy is reported like Cancel.
    if (!dlg.m_Items.AppendCopies(entries))
        return -1;
    dlg.m_nImageStrip = nImageStrip;
    if (dlg.DoModal() != IDOK)
        return -1;
    return dlg.m_nCurrent;
}
