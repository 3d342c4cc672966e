/*
 * Shows each 32-px cell of an image strip as a large icon, drawn at the DPI-scaled size. Each row
 * is numbered from 1 and keeps its 0-based cell index as item data. The incoming m_nSelected is
 * preselected when it is in range. OK needs a selection, the no-symbol link returns -1, and
 * ChooseSymbol wraps a run around an int.
 */
#include "framework/ui/uni_symbol_waehlen_dlg.h"

#include "framework/base/dpi_scaling.h"
#include "framework/base/ui_language.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/uni_box_dlg.h"

namespace {

/// The cell size of a symbol strip, before DPI scaling.
constexpr int kSymbolSize = 32;

/// The number of 32-px cells of a bitmap resource; 1 when it cannot be read.
int CountCells(UINT nBitmapId)
{
    // The bitmap is loaded only to read its width and is freed right away. Cells are counted in
    // resource pixels, before scaling: width 320 gives 10, 330 also 10, and 20 gives 1.
    HBITMAP hBitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nBitmapId));
    if (hBitmap == nullptr)
        return 1;
    BITMAP bm {};
    const int nRead = ::GetObject(hBitmap, sizeof bm, &bm);
    ::DeleteObject(hBitmap);
    if (nRead == 0 || bm.bmWidth < kSymbolSize)
        return 1;
    return bm.bmWidth / kSymbolSize;
}

} // namespace

BEGIN_MESSAGE_MAP(CUniSymbolWaehlenDlg, CNewDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_CHOICE_LIST, &CUniSymbolWaehlenDlg::OnDoubleClickList)
    ON_COMMAND(IDC_NO_SYMBOL, &CUniSymbolWaehlenDlg::OnNoSymbol)
END_MESSAGE_MAP()

CUniSymbolWaehlenDlg::CUniSymbolWaehlenDlg(CWnd* pParent)
    : CNewDialog(IDD, pParent), m_nImageStrip(ThemeResourceIds[THEME_RES_ICON_STRIP_LARGE])
{
    // The dialog makes the list its own icon view; the conversion would turn it into a report.
    m_ConvertLists = FALSE;
}

BOOL CUniSymbolWaehlenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    m_SymbolList.SubclassDlgItem(IDC_CHOICE_LIST, this);
    m_SymbolList.ApplyDefaultStyles();
    m_SymbolList.ModifyStyle(WS_BORDER, 0);

    // Only the displayed size is scaled, e.g. 32 at 150 % scaling would ask for 48 px cells.
    const SIZE size = ScaleSizeForDpi(kSymbolSize, kSymbolSize);
    m_SymbolList.SetLargeImageList(m_nImageStrip, size.cx, size.cy);

    m_nSymbolCount = CountCells(m_nImageStrip);
    CString strFormat;
    LoadTranslatedString(strFormat, IDS_SYMBOL_NUMBER);
    for (int i = 0; i < m_nSymbolCount; ++i) {
        CString strText;
        // Labels count from 1 while the item data keeps the 0-based cell index.
        strText.Format(strFormat, i + 1);
        const int nRow = m_SymbolList.InsertRow(strText, i);
        m_SymbolList.SetItemData(nRow, static_cast<DWORD_PTR>(i));
    }

    if (CWnd* pNoSymbol = GetDlgItem(IDC_NO_SYMBOL))
        pNoSymbol->ShowWindow(m_bNoSymbol ? SW_SHOW : SW_HIDE);

    if (m_nSelected >= 0 && m_nSelected < m_nSymbolCount) {
        // Item -1 clears the selection of every item before the one preselected item is selected
        // and focused.
        m_SymbolList.SetItemState(-1, 0, LVIS_SELECTED);
        m_SymbolList.SetItemState(m_nSelected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_SymbolList.EnsureVisible(m_nSelected, FALSE);
    }
    return TRUE;
}

void CUniSymbolWaehlenDlg::OnOK()
{
    const int nRow = m_SymbolList.GetNextItem(-1, LVNI_SELECTED);
    if (nRow < 0) {
        // Without a selection the dialog stays open.
        UniMessageBoxId(IDS_CHOOSE_SYMBOL_HINT, MB_ICONINFORMATION);
        return;
    }
    m_nSelected = static_cast<int>(m_SymbolList.GetItemData(nRow));
    EndDialog(IDOK);
}

void CUniSymbolWaehlenDlg::OnDoubleClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // The posted IDOK goes through OnOK and its selection check.
    PostMessage(WM_COMMAND, IDOK, 0);
    *pResult = 0;
}

void CUniSymbolWaehlenDlg::OnNoSymbol()
{
    m_nSelected = -1;
    EndDialog(IDOK);
}

BOOL ChooseSymbol(int& nSymbol, CWnd* pParent)
{
    CUniSymbolWaehlenDlg dlg(pParent);
    // An out-of-range nSymbol, such as -1, just leaves nothing preselected.
    dlg.m_nSelected = nSymbol;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    nSymbol = dlg.m_nSelected;
    return TRUE;
}
