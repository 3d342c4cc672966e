/*
 * Builds the lists gallery. Build attaches the multi-line list before conversion and converts the
 * dialog with list conversion on. For that call only, the list class metric is set to the virtual
 * list. Build then looks up each converted control and fills them. FillGroups makes one static
 * child window per group under the group list and keeps both the windows and the panels in owning
 * vectors while handing raw pointers to the group list, so this object must outlive the dialog's
 * use of them. CListsGalleryDialog answers WM_MEASUREITEM for the owner-drawn lists through
 * RowHeight.
 */
#include "tests/framework/ui/framework_lists_gallery.h"

#include <iterator>
#include <string>

#include "framework/controls/column_wnd.h"
#include "framework/controls/new_check_box.h"
#include "framework/controls/new_group_list.h"
#include "framework/controls/new_list_ctrl5.h"
#include "framework/controls/new_list_ctrl6.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/control_convert_context.h"
#include "framework/ui/new_dialog.h"
#include "platform/win32/base/ansi_literal.h"
#include "tests/framework/ui/fixtures/lists_gallery.h"

namespace {

constexpr COLORREF kAmountText = RGB(0x00, 0x3C, 0x78);
constexpr COLORREF kAmountBack = RGB(0xE6, 0xF0, 0xFA);
constexpr COLORREF kStateBack = RGB(0xF4, 0xF4, 0xE8);

template <class T>
T* Converted(const CWnd& dlg, UINT nID)
{
    // dynamic_cast gives null for an item without a framework object or with one of another class,
    // and Build then fails.
    return dynamic_cast<T*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, int(nID))));
}

} // namespace

bool FrameworkListsGallery::Build(CDialog& dlg)
{
    // The multi-line list is made by its owner; attached first, the conversion leaves it.
    if (!multiList.SubclassDlgItem(IDC_LG_MULTI, &dlg))
        return false;
    AfxSetResourceHandle(::GetModuleHandleA(nullptr));
    // The metric is restored right after conversion, before its result is checked, so a failed
    // conversion also leaves the theme as it was.
    const int nSavedListClass = GetThemeMetric(THEME_METRIC_LIST_CLASS);
    ThemeMetrics[THEME_METRIC_LIST_CLASS] = THEME_LIST_VIRTUAL;
    ControlConvertContext context;
    context.Reset();
    // List conversion is switched on after Reset, so it holds for this call.
    context.m_ConvertLists = TRUE;
    const BOOL bConverted = ConvertDialogControls(&dlg, &context);
    ThemeMetrics[THEME_METRIC_LIST_CLASS] = nSavedListClass;
    if (!bConverted)
        return false;
    m_pColored = Converted<CNewListCtrl5>(dlg, IDC_LG_COLORED);
    m_pStrip = Converted<CColumnWnd>(dlg, IDC_LG_STRIP);
    m_pVirtual = Converted<CNewListCtrl6>(dlg, IDC_LG_VIRTUAL);
    m_pTwoState = Converted<CNewCheckBox>(dlg, IDC_LG_TWO_STATE);
    m_pThreeState = Converted<CNewCheckBox>(dlg, IDC_LG_THREE_STATE);
    m_pGroups = Converted<CNewGroupList>(dlg, IDC_LG_GROUP);
    // Beyond being present, the coloured list must point at the very strip found under
    // IDC_LG_STRIP, which shows that the conversion linked the two.
    if (m_pColored == nullptr || m_pStrip == nullptr || m_pColored->m_pColumnWnd != m_pStrip ||
        m_pVirtual == nullptr || m_pTwoState == nullptr || m_pThreeState == nullptr || m_pGroups == nullptr)
        return false;
    FillColored();
    FillMulti();
    FillVirtual();
    FillGroups();
    m_pTwoState->m_nState = CHECK_BOX_CHECKED;
    m_pThreeState->m_nState = CHECK_BOX_INDETERMINATE;
    return true;
}

int FrameworkListsGallery::RowHeight(UINT nID)
{
    switch (nID) {
    case IDC_LG_COLORED:
        // Each owner-drawn list reports its own class's row height; 0 tells the caller to measure
        // the default way.
        return GetListRowHeight();
    case IDC_LG_MULTI:
        return CMultiListCtrl::GetItemHeight();
    case IDC_LG_VIRTUAL:
        return CNewListCtrl6::GetRowHeight();
    default:
        return 0;
    }
}

void FrameworkListsGallery::FillColored()
{
    CNewListCtrl5& list = *m_pColored;
    // Both the extended style and the list's own flag are set for check boxes.
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    list.m_bCheckBoxes = TRUE;
    list.SetColumnCount(4);
    list.SetColumnHeader(0, "Name");
    list.SetColumnHeader(1, "Betrag");
    list.SetColumnHeader(2, "Datum");
    list.SetColumnHeader(3, "Stand");
    // Betrag sorts as integers and Datum as dates; the other two columns keep their default sort.
    list.m_SortTypes[1] = LIST_SORT_INTEGER;
    list.m_SortTypes[2] = LIST_SORT_DATE;
    const struct {
        const char* pszName;
        const char* pszAmount;
        const char* pszDate;
        const char* pszState;
    } rows[] = {
        {"<b>Müller"_ansi, "1.250", "03.02.2024", "<proz>80"},
        {"<tab>Meier", "-40", "17.11.2023", "<proz>-20"},
        {"<green>Schmidt", "980", "01.06.2025", "<proz>45"},
        {"<red>Weber", "12", "", "<proz>100"},
        {"<blue>Fischer", "3.400", "28.02.2022", "<proz>0"},
        {"Becker", "77", "09.09.2024", "<proz>60"},
        {"<strike>Wagner", "505", "30.04.2021", "<gray>ruht"},
    };
    for (const auto& row : rows) {
        const int nRow = list.InsertRow(row.pszName, -1);
        list.SetCellText(nRow, 1, row.pszAmount);
        list.SetCellText(nRow, 2, row.pszDate);
        list.SetCellText(nRow, 3, row.pszState);
    }
    list.SetColumnColors(1, kAmountText, kAmountBack);
    // Column 3 keeps its current text colour; only its background changes.
    list.SetColumnColors(3, list.GetColumnTextColor(3), kStateBack);
    list.SetCheck(0, 1);
    list.SetCheck(2, 1);
    const int chars[] = {14, 8, 12, 8};
    list.SetColumnWidthsInChars(0, chars);
    // The strip's column 1 gets fixed text equal to the Betrag column's sum: 1.250 − 40 + 980 + 12
    // + 3.400 + 77 + 505 = 6.184.
    m_pStrip->SetText(1, "6.184");
    CString strCount;
    // The count follows the table, so seven rows give 7 Einträge.
    strCount.Format("%d Einträge"_ansi, static_cast<int>(std::size(rows)));
    m_pStrip->SetFreeText(strCount);
}

void FrameworkListsGallery::FillMulti()
{
    multiList.SetColumnCount(2);
    multiList.SetColumnHeader(0, "Termin");
    multiList.SetColumnHeader(1, "Notiz");
    const struct {
        const char* pszFirst;
        const char* pszSecond;
    } rows[] = {
        {"<b>Besprechung\n10:00 Uhr", "Raum 2\n<gray>mit Protokoll"},
        {"<h1>Abgabe\n<red>heute", "<green>fertig\nan die Druckerei"},
        {"<x>Abgesagt\nMontag", "<blue>neuer Termin\nfolgt"},
    };
    for (const auto& row : rows) {
        const int nRow = multiList.InsertRow(row.pszFirst, -1);
        multiList.SetCellText(nRow, 1, row.pszSecond);
    }
    multiList.ApplyDefaultStyles();
    multiList.AutoSizeColumns(1);
}

void FrameworkListsGallery::FillVirtual()
{
    CNewListCtrl6& list = *m_pVirtual;
    // Rows are reset first so that a second fill starts empty.
    list.ResetRows();
    list.m_bMarkup = TRUE;
    const int chars[] = {20};
    list.SetColumnWidthsInChars(chars);
    list.SetColumnHeader(0, "Bezeichnung");
    for (int nRow = 0; nRow < kVirtualRows; ++nRow) {
        // Row texts count from 1 and every index ending in 3 is green, so row 3 reads Eintrag 4
        // and row 13 Eintrag 14, both green.
        const std::string text = (nRow % 10 == 3 ? "<green>Eintrag " : "Eintrag ") + std::to_string(nRow + 1);
        list.m_Rows.AddRow(text.c_str(), -1, nRow);
    }
    // The virtual list view knows only as many items as it is told, here the 1000 stored rows.
    list.SetItemCountEx(list.m_Rows.GetRowCount());
    // Every tenth row from 0 is bold: rows 0, 10, …, 990, which makes 100 rows in all.
    for (int nRow = 0; nRow < kVirtualRows; nRow += 10)
        list.SetRowFlags(nRow, LIST_ROW_BOLD);
}

void FrameworkListsGallery::FillGroups()
{
    const struct {
        const char* pszTitle;
        std::vector<CString> items;
    } groups[] = {
        {"Kontakte", {"Alle Kontakte", "Kunden", "Lieferanten"}},
        {"Dokumente", {"Briefe", "Rechnungen", "Angebote", "Mahnungen"}},
        {"Vorlagen", {"Briefbogen", "Etiketten"}},
        {"Archiv", {"2024", "2025", "2026"}},
    };
    // Commands run on across groups; when every window is created, Kontakte gets 0x9D00 to 0x9D02,
    // Dokumente 0x9D03 to 0x9D06, Vorlagen 0x9D07 and 0x9D08, and Archiv 0x9D09 to 0x9D0B.
    UINT nCommand = kFirstGroupCommand;
    for (const auto& group : groups) {
        auto& pWindow = m_PanelWindows.emplace_back(std::make_unique<CWnd>());
        // The id follows the window count, so the panels get IDC_LG_GROUP + 1 to + 4; the
        // reference to the new unique_ptr is used only before the next emplace_back can move the
        // vector's storage.
        const UINT nPanelId = IDC_LG_GROUP + static_cast<UINT>(m_PanelWindows.size());
        if (!pWindow->CreateEx(0, "Static", group.pszTitle, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), m_pGroups,
                               nPanelId))
            continue;
        auto& pPanel = m_Panels.emplace_back(std::make_unique<GroupPanel>());
        pPanel->pWnd = pWindow.get();
        pPanel->itemTexts = group.items;
        for (std::size_t i = 0; i < group.items.size(); ++i)
            pPanel->itemCommands.push_back(nCommand++);
        // The panel is stored at the current count, which then grows by one.
        m_pGroups->m_pPanels[m_pGroups->m_nPanelCount++] = pPanel.get();
    }
    // Layout runs once, after all panels are in.
    m_pGroups->Layout();
}

BEGIN_MESSAGE_MAP(CListsGalleryDialog, CDialog)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CListsGalleryDialog::CListsGalleryDialog() : CDialog(IDD_LISTS_GALLERY) {}

void CListsGalleryDialog::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Only list views are measured through RowHeight; any other control type, or a height of 0,
    // falls through to CDialog's handling.
    const int nHeight = lpMeasureItemStruct->CtlType == ODT_LISTVIEW
                            ? FrameworkListsGallery::RowHeight(static_cast<UINT>(nIDCtl))
                            : 0;
    if (nHeight > 0)
        lpMeasureItemStruct->itemHeight = static_cast<UINT>(nHeight);
    else
        CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}
