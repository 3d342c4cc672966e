/*
 * Fills the language and date-format drop-downs and exchanges their values with m_nLanguage and
 * m_nDateFormat. Init works in a fixed order: heading tags are switched for newer UI styles, and
 * keyed bitmaps get the body colour. Both lists are then filled before UpdateData(FALSE) pushes
 * the current values, so the values have entries to select. The constructor offers every language
 * and makes the body white.
 */
#include "framework/ui/uni_sprache_waehlen_dlg.h"

#include "framework/controls/drop_down_data_exchange.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/x_drop_down_ctrl.h"

namespace {

constexpr int kDateFormatCount = 6;
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

// Null when the item is missing or is not attached to an XDropDownCtrl object.
XDropDownCtrl* DropDownItem(CWnd* pDlg, int nID)
{
    CWnd* pItem = pDlg->GetDlgItem(nID);
    CWnd* pWnd = pItem != nullptr ? CWnd::FromHandlePermanent(pItem->m_hWnd) : nullptr;
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(XDropDownCtrl)))
        return nullptr;
    return static_cast<XDropDownCtrl*>(pWnd);
}

// Appends at the end. The list owns the item only when the insert succeeds, so a refused item is
// deleted here. A failed Create adds nothing.
void AddEntry(XDropDownCtrl* pDropDown, int nImage, int nValue, const CString& strText)
{
    XDropDownItem* pItem = XDropDownItem::Create();
    if (pItem == nullptr)
        return;
    pItem->m_nImage = nImage;
    pItem->m_nValue = nValue;
    pItem->m_strText = strText;
    if (!pDropDown->m_Items.InsertAt(static_cast<int>(pDropDown->m_Items.size()), pItem))
        delete pItem;
}

} // namespace

CUniSpracheWaehlenDlg::CUniSpracheWaehlenDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
    for (BOOL& bAvailable : m_abAvailable)
        bAvailable = TRUE;
    m_BodyColor = kWhite;
}

BOOL CUniSpracheWaehlenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // Classic style keeps the "<big>" markup; newer styles show the texts as h1 headings.
    if (ThemeMetrics[THEME_METRIC_UI_STYLE] > THEME_UI_CLASSIC) {
        for (int nID : {IDC_LANGUAGE_TEXT, IDC_DATE_FORMAT_TEXT}) {
            CString strCaption;
            GetDlgItemText(nID, strCaption);
            strCaption.Replace("<big>", "<h1>");
            strCaption.Replace("</big>", "</h1>");
            SetDlgItemText(nID, strCaption);
        }
    }
    ShowIconsOnBody();
    FillLanguages();
    FillDateFormats();
    UpdateData(FALSE);
    return TRUE;
}

void CUniSpracheWaehlenDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_DropDownValue(pDX, IDC_LANGUAGE_DROPDOWN, m_nLanguage);
    DDX_DropDownValue(pDX, IDC_DATE_FORMAT_DROPDOWN, m_nDateFormat);
}

void CUniSpracheWaehlenDlg::ShowIconsOnBody()
{
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        char szClass[8] = {};
        ::GetClassNameA(pChild->m_hWnd, szClass, sizeof szClass);
        // The 8-char buffer holds "Static" and its terminator. Only statics of bitmap type are
        // recoloured.
        if (CString(szClass).CompareNoCase("Static") != 0 || (pChild->GetStyle() & SS_TYPEMASK) != SS_BITMAP)
            continue;
        auto hBitmap = reinterpret_cast<HBITMAP>(pChild->SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0));
        if (hBitmap == nullptr)
            continue;
        CNewBitmapX bitmap;
        // The handle is attached only to recolour it and is detached again, so the bitmap stays
        // with the static.
        bitmap.Attach(hBitmap);
        // The key colour becomes the body colour, so the icon's background blends into the white
        // body. Invalidate then repaints it.
        bitmap.ReplaceColor(BITMAP_KEY_COLOR, m_BodyColor);
        bitmap.Detach();
        pChild->Invalidate();
    }
}

void CUniSpracheWaehlenDlg::FillLanguages()
{
    XDropDownCtrl* pDropDown = DropDownItem(this, IDC_LANGUAGE_DROPDOWN);
    if (pDropDown == nullptr)
        return;
    pDropDown->m_nImageStrip = IDB_LANGUAGE_BADGES;
    for (int i = 0; i < UiTextTable::nLanguages; ++i) {
        // Index 0 is added whatever its flag says.
        if (i != 0 && !m_abAvailable[i])
            continue;
        CString strName;
        // Names come from consecutive string ids, e.g. index 2 reads IDS_LANGUAGE_GERMAN + 2. The
        // index is also the entry's value and its badge image.
        LoadTranslatedString(strName, IDS_LANGUAGE_GERMAN + static_cast<UINT>(i));
        AddEntry(pDropDown, i, i, strName);
    }
}

void CUniSpracheWaehlenDlg::FillDateFormats()
{
    XDropDownCtrl* pDropDown = DropDownItem(this, IDC_DATE_FORMAT_DROPDOWN);
    if (pDropDown == nullptr)
        return;
    // For a format text containing dd, mm and yyyy, day 5 and month 3 fill in as "05" and "03",
    // and the year as four digits. The entry shows the filled text followed by the raw format in
    // parentheses.
    SYSTEMTIME today {};
    GetLocalTime(&today);
    CString strDay, strMonth, strYear;
    strDay.Format("%02d", today.wDay);
    strMonth.Format("%02d", today.wMonth);
    strYear.Format("%04d", today.wYear);
    for (int nCode = 0; nCode < kDateFormatCount; ++nCode) {
        CString strFormat;
        LoadTranslatedString(strFormat, IDS_DATE_FORMAT_DMY_DOTS + static_cast<UINT>(nCode));
        CString strText = strFormat;
        strText.Replace("dd", strDay);
        strText.Replace("mm", strMonth);
        strText.Replace("yyyy", strYear);
        // Date entries have no image (-1), and their value is the format code 0..5.
        AddEntry(pDropDown, -1, nCode, strText + " (" + strFormat + ")");
    }
}
