/*
 * Builds and logs a dialog that holds one control of each common window class, including
 * owner-drawn button, static and report items whose small classes paint them. OnInitDialog
 * subclasses the template's controls, fills them and attaches the toolbar to the rebar, and only
 * then turns logging on. After that, OnCommand, OnNotify and OnHScroll each append one text line
 * per notification to m_log. The lines are built from the control-name and code-name tables.
 * Queries the controls make while painting go to AnswerQuery, which answers them without logging
 * them.
 */
#include "tests/platform/mfc/controls_gallery_dialog.h"

#include <cstdio>
#include <iterator>
#include <string_view>

namespace {

// Pairs a notification code with the name a log line prints; the tables below are searched
// linearly by NameOfCode.
struct CodeName {
    UINT nCode;
    const char* pszName;
};

const CodeName k_buttonCodes[] = {
    {BN_CLICKED, "BN_CLICKED"},   {BN_DOUBLECLICKED, "BN_DOUBLECLICKED"}, {BN_SETFOCUS, "BN_SETFOCUS"},
    {BN_KILLFOCUS, "BN_KILLFOCUS"}, {BN_HILITE, "BN_HILITE"},             {BN_UNHILITE, "BN_UNHILITE"},
};

const CodeName k_staticCodes[] = {
    {STN_CLICKED, "STN_CLICKED"}, {STN_DBLCLK, "STN_DBLCLK"}, {STN_ENABLE, "STN_ENABLE"}, {STN_DISABLE, "STN_DISABLE"},
};

const CodeName k_editCodes[] = {
    {EN_SETFOCUS, "EN_SETFOCUS"}, {EN_KILLFOCUS, "EN_KILLFOCUS"}, {EN_CHANGE, "EN_CHANGE"},
    {EN_UPDATE, "EN_UPDATE"},     {EN_ERRSPACE, "EN_ERRSPACE"},   {EN_MAXTEXT, "EN_MAXTEXT"},
    {EN_HSCROLL, "EN_HSCROLL"},   {EN_VSCROLL, "EN_VSCROLL"},
};

const CodeName k_listBoxCodes[] = {
    {LBN_SELCHANGE, "LBN_SELCHANGE"}, {LBN_DBLCLK, "LBN_DBLCLK"},     {LBN_SETFOCUS, "LBN_SETFOCUS"},
    {LBN_KILLFOCUS, "LBN_KILLFOCUS"}, {LBN_ERRSPACE, "LBN_ERRSPACE"},
};

const CodeName k_comboCodes[] = {
    {CBN_SELCHANGE, "CBN_SELCHANGE"},   {CBN_DBLCLK, "CBN_DBLCLK"},           {CBN_SETFOCUS, "CBN_SETFOCUS"},
    {CBN_KILLFOCUS, "CBN_KILLFOCUS"},   {CBN_EDITCHANGE, "CBN_EDITCHANGE"},   {CBN_EDITUPDATE, "CBN_EDITUPDATE"},
    {CBN_DROPDOWN, "CBN_DROPDOWN"},     {CBN_CLOSEUP, "CBN_CLOSEUP"},         {CBN_SELENDOK, "CBN_SELENDOK"},
    {CBN_SELENDCANCEL, "CBN_SELENDCANCEL"}, {CBN_ERRSPACE, "CBN_ERRSPACE"},
};

// All WM_NOTIFY codes share one table because they come from several control classes; header and
// label-edit codes are listed under their ANSI variants, printed without the trailing A.
const CodeName k_notifyCodes[] = {
    {NM_CLICK, "NM_CLICK"},
    {NM_DBLCLK, "NM_DBLCLK"},
    {NM_RETURN, "NM_RETURN"},
    {NM_RCLICK, "NM_RCLICK"},
    {NM_RDBLCLK, "NM_RDBLCLK"},
    {NM_SETFOCUS, "NM_SETFOCUS"},
    {NM_KILLFOCUS, "NM_KILLFOCUS"},
    {LVN_ITEMCHANGING, "LVN_ITEMCHANGING"},
    {LVN_ITEMCHANGED, "LVN_ITEMCHANGED"},
    {LVN_INSERTITEM, "LVN_INSERTITEM"},
    {LVN_DELETEITEM, "LVN_DELETEITEM"},
    {LVN_DELETEALLITEMS, "LVN_DELETEALLITEMS"},
    {LVN_BEGINLABELEDITA, "LVN_BEGINLABELEDIT"},
    {LVN_ENDLABELEDITA, "LVN_ENDLABELEDIT"},
    {LVN_COLUMNCLICK, "LVN_COLUMNCLICK"},
    {LVN_BEGINDRAG, "LVN_BEGINDRAG"},
    {LVN_BEGINRDRAG, "LVN_BEGINRDRAG"},
    {LVN_ITEMACTIVATE, "LVN_ITEMACTIVATE"},
    {LVN_ODSTATECHANGED, "LVN_ODSTATECHANGED"},
    {LVN_ODFINDITEMA, "LVN_ODFINDITEM"},
    {LVN_KEYDOWN, "LVN_KEYDOWN"},
    {LVN_MARQUEEBEGIN, "LVN_MARQUEEBEGIN"},
    {HDN_ITEMCHANGINGA, "HDN_ITEMCHANGING"},
    {HDN_ITEMCHANGEDA, "HDN_ITEMCHANGED"},
    {HDN_ITEMCLICKA, "HDN_ITEMCLICK"},
    {HDN_ITEMDBLCLICKA, "HDN_ITEMDBLCLICK"},
    {HDN_DIVIDERDBLCLICKA, "HDN_DIVIDERDBLCLICK"},
    {HDN_BEGINTRACKA, "HDN_BEGINTRACK"},
    {HDN_ENDTRACKA, "HDN_ENDTRACK"},
    {HDN_TRACKA, "HDN_TRACK"},
    {HDN_BEGINDRAG, "HDN_BEGINDRAG"},
    {HDN_ENDDRAG, "HDN_ENDDRAG"},
    {TCN_KEYDOWN, "TCN_KEYDOWN"},
    {TCN_SELCHANGE, "TCN_SELCHANGE"},
    {TCN_SELCHANGING, "TCN_SELCHANGING"},
    {TBN_DROPDOWN, "TBN_DROPDOWN"},
    {RBN_HEIGHTCHANGE, "RBN_HEIGHTCHANGE"},
};

// What painting, hovering and the tooltips' timers ask for: answered, never logged.
bool IsTimingDriven(UINT nCode)
{
    // Every code listed here, and every tooltip code, is kept out of the log, because how often
    // they arrive depends on repainting rather than on user input.
    switch (nCode) {
    case NM_CUSTOMDRAW:
    case NM_HOVER:
    case LVN_GETDISPINFOA:
    case LVN_GETDISPINFOW:
    case LVN_ODCACHEHINT:
    case LVN_HOTTRACK:
    case LVN_GETINFOTIPA:
    case LVN_GETINFOTIPW:
    case HDN_GETDISPINFOA:
    case HDN_GETDISPINFOW:
        return true;
    default:
        // Tooltip codes run from TTN_FIRST down to TTN_LAST.
        return int(nCode) <= int(TTN_FIRST) && int(nCode) >= int(TTN_LAST);
    }
}

// Looks up a code in any of the tables above, with the table size taken from the array type, so
// every table can share this one function.
template <std::size_t N>
std::string NameOfCode(const CodeName (&table)[N], UINT nCode)
{
    for (const CodeName& entry : table) {
        if (entry.nCode == nCode)
            return entry.pszName;
    }
    // An unnamed code prints as a signed number, so notification codes, which are negative as int,
    // print like "-12" rather than as a large unsigned value.
    return std::to_string(int(nCode));
}

std::string ClassOf(HWND hWnd)
{
    // The buffer is zeroed so a failed GetClassNameA call yields an empty string; class names
    // longer than 63 characters are truncated.
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    return szClass;
}

std::string Hex(UINT nValue)
{
    char szText[16] = {};
    // Sixteen characters hold "0x" plus at most eight hex digits and the terminator, so no 32-bit
    // value is cut short.
    std::snprintf(szText, sizeof szText, "0x%X", nValue);
    return szText;
}

struct ControlName {
    UINT nID;
    const char* pszName;
};

// Maps dialog and toolbar command ids to the names used in log lines; Name searches it and falls
// back to the decimal id.
const ControlName k_controlNames[] = {
    {IDOK, "ok"},
    {IDCANCEL, "cancel"},
    {IDC_GALLERY_PUSH, "push"},
    {IDC_GALLERY_CHECK, "check"},
    {IDC_GALLERY_GROUP, "group"},
    {IDC_GALLERY_RADIO1, "radio1"},
    {IDC_GALLERY_RADIO2, "radio2"},
    {IDC_GALLERY_OWNER_BUTTON, "owner-button"},
    {IDC_GALLERY_TEXT, "text"},
    {IDC_GALLERY_BITMAP, "bitmap"},
    {IDC_GALLERY_OWNER_STATIC, "owner-static"},
    {IDC_GALLERY_EDIT, "edit"},
    {IDC_GALLERY_MULTILINE, "multiline"},
    {IDC_GALLERY_PASSWORD, "password"},
    {IDC_GALLERY_LIST, "list"},
    {IDC_GALLERY_DROPLIST, "droplist"},
    {IDC_GALLERY_COMBO, "combo"},
    {IDC_GALLERY_REPORT, "report"},
    {IDC_GALLERY_OWNERDATA, "ownerdata"},
    {IDC_GALLERY_ICONS, "icons"},
    {IDC_GALLERY_PROGRESS, "progress"},
    {IDC_GALLERY_TABS, "tabs"},
    {IDC_GALLERY_SCROLL, "scroll"},
    {IDC_GALLERY_REBAR, "rebar"},
    {IDC_GALLERY_TOOLBAR, "toolbar"},
    {IDC_GALLERY_STATUS, "status"},
    {ID_GALLERY_TOOL_RED, "tool-red"},
    {ID_GALLERY_TOOL_GREEN, "tool-green"},
    {ID_GALLERY_TOOL_BLUE, "tool-blue"},
};

// Indexed by button position (0 red, 1 green, 2 blue); it is shared by the icon-view labels and
// the toolbar tooltip answers.
const char* const k_toolTips[] = {"Red", "Green", "Blue"};

const char* ScrollCodeName(UINT nSBCode)
{
    static const char* const names[] = {"SB_LINELEFT",      "SB_LINERIGHT",  "SB_PAGELEFT", "SB_PAGERIGHT",
                                        "SB_THUMBPOSITION", "SB_THUMBTRACK", "SB_LEFT",     "SB_RIGHT",
                                        "SB_ENDSCROLL"};
    // The scroll codes start at 0 for SB_LINELEFT and run up to SB_ENDSCROLL, so the code is the
    // index; any code past the table prints as "SB_?".
    return nSBCode < std::size(names) ? names[nSBCode] : "SB_?";
}

} // namespace

void CGalleryOwnerButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // A copy of the draw structure is kept so tests can check the type, id and action of the last
    // paint.
    m_lastDraw = *lpDrawItemStruct;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    // ODS_SELECTED is set while the button is held down, which selects the darker colour.
    const bool bPushed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    pDC->FillSolidRect(&lpDrawItemStruct->rcItem, bPushed ? crPushed : crFace);
    CString strText;
    GetWindowText(strText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0xFF, 0xFF, 0xFF));
    RECT rcText = lpDrawItemStruct->rcItem;
    // The text is drawn transparently over the filled face, centred on one line within the item
    // rectangle.
    pDC->DrawText(strText, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CGalleryOwnerStatic::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    m_lastDraw = *lpDrawItemStruct;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    pDC->FillSolidRect(&lpDrawItemStruct->rcItem, crFace);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    RECT rcText = lpDrawItemStruct->rcItem;
    pDC->DrawText("Owner static", -1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CGalleryReport::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Counts paints so a test can check that every visible row went through this object.
    ++m_nDraws;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int nItem = int(lpDrawItemStruct->itemID);
    const bool bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    // Selection overrides the stripe colour; otherwise even item indexes get crEvenRow, so row 3
    // gets crOddRow.
    pDC->FillSolidRect(&lpDrawItemStruct->rcItem,
                       bSelected ? ::GetSysColor(COLOR_HIGHLIGHT) : (nItem % 2 == 0 ? crEvenRow : crOddRow));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(bSelected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    // The column count comes from the header, falling back to a single column when the report has
    // none.
    const int nColumns = pHeader != nullptr ? pHeader->GetItemCount() : 1;
    for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
        CRect rcCell;
        // A column whose subitem rectangle can't be found is skipped, and the remaining columns
        // are still drawn.
        if (!GetSubItemRect(nItem, nColumn, LVIR_LABEL, rcCell))
            continue;
        // The text is inset four pixels from the cell's left edge.
        rcCell.left += 4;
        pDC->DrawText(GetItemText(nItem, nColumn), &rcCell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

void CGalleryReport::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    ++m_nMeasures;
    // Every row gets the same height, so one WM_MEASUREITEM sets the height of all rows.
    lpMeasureItemStruct->itemHeight = nRowHeight;
}

// Only WM_HSCROLL is mapped; commands and notifications arrive through the OnCommand and OnNotify
// overrides.
BEGIN_MESSAGE_MAP(CControlsGalleryDialog, CDialog)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CControlsGalleryDialog::CControlsGalleryDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

std::string CControlsGalleryDialog::Name(UINT nID)
{
    for (const ControlName& entry : k_controlNames) {
        if (entry.nID == nID)
            return entry.pszName;
    }
    // Unnamed ids print as unsigned decimal numbers.
    return std::to_string(nID);
}

BOOL CControlsGalleryDialog::OnInitDialog()
{
    // The base call creates the template's controls; they must exist before AttachControls can
    // subclass them.
    CDialog::OnInitDialog();
    AttachControls();
    FillLists();
    FillListViews();
    FillBars();
    // Logging starts only after filling, so the notifications caused by AddString, SetCurSel,
    // InsertItem and the rest never reach the log.
    m_bLogging = true;
    return TRUE;
}

void CControlsGalleryDialog::AttachControls()
{
    // Only controls that need a C++ object are listed; the others are reached through their ids.
    const struct {
        CWnd* pWnd;
        UINT nID;
    } controls[] = {
        {&m_wndOwnerButton, IDC_GALLERY_OWNER_BUTTON}, {&m_wndOwnerStatic, IDC_GALLERY_OWNER_STATIC},
        {&m_wndReport, IDC_GALLERY_REPORT},            {&m_wndOwnerData, IDC_GALLERY_OWNERDATA},
        {&m_wndIcons, IDC_GALLERY_ICONS},              {&m_wndList, IDC_GALLERY_LIST},
        {&m_wndDropList, IDC_GALLERY_DROPLIST},        {&m_wndCombo, IDC_GALLERY_COMBO},
        {&m_wndTabs, IDC_GALLERY_TABS},                {&m_wndScroll, IDC_GALLERY_SCROLL},
        {&m_wndProgress, IDC_GALLERY_PROGRESS},        {&m_wndRebar, IDC_GALLERY_REBAR},
        {&m_wndToolBar, IDC_GALLERY_TOOLBAR},          {&m_wndStatus, IDC_GALLERY_STATUS},
    };
    // SubclassDlgItem fails if the id is missing or the window already has an object; VERIFY
    // checks the result in debug builds.
    for (const auto& control : controls)
        VERIFY(control.pWnd->SubclassDlgItem(control.nID, this));

    // The swatches bitmap holds the three images side by side.
    CBitmap swatches;
    // The bitmap is loaded from the current resource module, which the tests switch to the
    // gallery's module.
    swatches.Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_GALLERY_SWATCHES)));
    // The list is 16 x 16 with room for three images; Add cuts the bitmap into 16-pixel-wide
    // images, left to right.
    m_images.Create(16, 16, ILC_COLOR24, 3, 0);
    m_images.Add(&swatches, nullptr);
}

void CControlsGalleryDialog::FillLists()
{
    // Item 2 here ("Charlie") is the row the scripted test clicks, logged as "sel 2".
    for (const char* pszItem : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"})
        m_wndList.AddString(pszItem);
    for (const char* pszItem : {"Red", "Green", "Blue", "Yellow"})
        m_wndDropList.AddString(pszItem);
    // The drop list starts at index 0, so two Down presses select 1 and then 2.
    m_wndDropList.SetCurSel(0);
    for (const char* pszItem : {"One", "Two", "Three", "Four"})
        m_wndCombo.AddString(pszItem);
    // The CR LF pair splits the text into two lines, which EM_GETLINECOUNT reports as 2.
    SetDlgItemText(IDC_GALLERY_MULTILINE, "Line one\r\nLine two");
    SetDlgItemText(IDC_GALLERY_PASSWORD, "secret");
}

void CControlsGalleryDialog::FillListViews()
{
    m_wndReport.InsertColumn(0, "Name", LVCFMT_LEFT, 90);
    m_wndReport.InsertColumn(1, "Size", LVCFMT_LEFT, 70);
    for (int nItem = 0; nItem < 6; ++nItem) {
        m_wndReport.InsertItem(nItem, ("Row " + std::to_string(nItem)).c_str());
        // The second column holds (n + 1) * 128, so row 0 shows 128 and row 5 shows 768.
        m_wndReport.SetItemText(nItem, 1, std::to_string((nItem + 1) * 128).c_str());
    }
    // The font arrived before the object was attached; setting it again measures the rows here.
    m_wndReport.SetFont(GetFont());

    m_wndOwnerData.InsertColumn(0, "Line", LVCFMT_LEFT, 120);
    // No items are inserted here: the list only has a count, and each text comes from AnswerQuery
    // on LVN_GETDISPINFOA.
    m_wndOwnerData.SetItemCountEx(nOwnerDataRows);

    m_wndIcons.SetImageList(&m_images, LVSIL_NORMAL);
    // Item n uses image n and the n-th tooltip text as its label, giving red, green and blue
    // icons.
    for (int nItem = 0; nItem < 3; ++nItem)
        m_wndIcons.InsertItem(nItem, k_toolTips[nItem], nItem);
}

void CControlsGalleryDialog::FillBars()
{
    // The struct size must be set before AddButtons so the toolbar reads the TBBUTTON array
    // correctly.
    m_wndToolBar.SetButtonStructSize(sizeof(TBBUTTON));
    m_wndToolBar.SetImageList(&m_images);
    TBBUTTON buttons[3] = {};
    const int commands[] = {ID_GALLERY_TOOL_RED, ID_GALLERY_TOOL_GREEN, ID_GALLERY_TOOL_BLUE};
    for (int nButton = 0; nButton < 3; ++nButton) {
        buttons[nButton].iBitmap = nButton;
        buttons[nButton].idCommand = commands[nButton];
        buttons[nButton].fsState = TBSTATE_ENABLED;
        buttons[nButton].fsStyle = BTNS_BUTTON;
        // An iString of -1 means the buttons have no text; they show only their images.
        buttons[nButton].iString = -1;
    }
    m_wndToolBar.AddButtons(3, buttons);

    // The band owns the toolbar's window: it moves into the bar, which places it.
    CRect rcToolBar;
    // The size is read before reparenting; it becomes the band's minimum child size.
    m_wndToolBar.GetWindowRect(&rcToolBar);
    m_wndToolBar.SetParent(&m_wndRebar);
    REBARBANDINFOA band {};
    band.cbSize = sizeof band;
    // Only the child, child-size and style fields are valid; the mask tells the rebar to ignore
    // the rest.
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE;
    band.fStyle = RBBS_CHILDEDGE;
    band.hwndChild = m_wndToolBar.m_hWnd;
    band.cxMinChild = UINT(rcToolBar.Width());
    band.cyMinChild = UINT(rcToolBar.Height());
    m_wndRebar.InsertBand(0, &band);

    // The first part ends 200 pixels from the left; -1 extends the second part to the right edge.
    int edges[] = {200, -1};
    m_wndStatus.SetParts(2, edges);
    m_wndStatus.SetText("Ready", 0, 0);
    m_wndStatus.SetText("Gallery", 1, 0);

    m_wndProgress.SetRange32(0, 100);
    // Position 40 of 100 fills the bar to 40% of its width, which the pixel test checks at 20% and
    // 80%.
    m_wndProgress.SetPos(40);

    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 100;
    // With a page of 10, the highest position the bar accepts is 91, not 100.
    info.nPage = 10;
    info.nPos = 0;
    m_wndScroll.SetScrollInfo(&info);

    for (const char* pszTab : {"First", "Second", "Third"})
        m_wndTabs.InsertItem(m_wndTabs.GetItemCount(), pszTab);
}

BOOL CControlsGalleryDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base handler runs whether or not logging is on, so buttons such as Cancel still end the
    // dialog.
    if (m_bLogging) {
        const UINT nID = LOWORD(wParam);
        const UINT nCode = HIWORD(wParam);
        const auto hWndControl = reinterpret_cast<HWND>(lParam);
        // A null lParam means the command came from a menu or accelerator rather than a control,
        // so only the id is logged.
        if (hWndControl == nullptr) {
            m_log.push_back("command " + Name(nID));
        } else {
            const std::string strClass = ClassOf(hWndControl);
            std::string strLine = Name(nID) + " ";
            // Toolbar buttons send WM_COMMAND with the toolbar as sender and code 0, so they use
            // the button table: "tool-green BN_CLICKED".
            if (strClass == "Button" || strClass == "ToolbarWindow32")
                strLine += NameOfCode(k_buttonCodes, nCode);
            else if (strClass == "Static")
                strLine += NameOfCode(k_staticCodes, nCode);
            else if (strClass == "Edit")
                strLine += NameOfCode(k_editCodes, nCode);
            else if (strClass == "ListBox")
                strLine += NameOfCode(k_listBoxCodes, nCode);
            else if (strClass == "ComboBox")
                strLine += NameOfCode(k_comboCodes, nCode);
            else
                strLine += std::to_string(int(nCode));
            // For these codes the new selection is read from the control and appended, for example
            // "list LBN_SELCHANGE sel 2".
            if ((strClass == "ListBox" && (nCode == LBN_SELCHANGE || nCode == LBN_DBLCLK))
                || (strClass == "ComboBox" && (nCode == CBN_SELCHANGE || nCode == CBN_SELENDOK))) {
                const UINT nGetCurSel = strClass == "ListBox" ? LB_GETCURSEL : CB_GETCURSEL;
                strLine += " sel " + std::to_string(int(::SendMessageA(hWndControl, nGetCurSel, 0, 0)));
            }
            m_log.push_back(strLine);
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CControlsGalleryDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    // Answered queries return without calling the base class and without logging.
    if (AnswerQuery(pHeader, pResult))
        return TRUE;
    // The NMHDR at lParam is read for every notification; timing-driven codes are filtered out
    // here.
    if (m_bLogging && !IsTimingDriven(pHeader->code)) {
        std::string strLine = NameOfSender(pHeader->hwndFrom, pHeader->idFrom) + " "
            + NameOfCode(k_notifyCodes, pHeader->code);
        // An empty detail adds nothing, so the line stays "<sender> <CODE>".
        const std::string strDetail = NotifyDetail(pHeader);
        if (!strDetail.empty())
            strLine += " " + strDetail;
        m_log.push_back(strLine);
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CControlsGalleryDialog::AnswerQuery(NMHDR* pHeader, LRESULT* pResult)
{
    if (pHeader->code == LVN_GETDISPINFOA && pHeader->hwndFrom == m_wndOwnerData.m_hWnd) {
        auto* pInfo = reinterpret_cast<NMLVDISPINFOA*>(pHeader);
        if ((pInfo->item.mask & LVIF_TEXT) != 0 && pInfo->item.pszText != nullptr && pInfo->item.cchTextMax > 0)
            std::snprintf(pInfo->item.pszText, std::size_t(pInfo->item.cchTextMax), "Line %d", pInfo->item.iItem);
        *pResult = 0;
        return TRUE;
    }
    // The index into k_toolTips is the id minus the red id, which relies on the red, green and
    // blue ids being consecutive in that order.
    if (pHeader->code == TTN_GETDISPINFOA && pHeader->idFrom >= ID_GALLERY_TOOL_RED
        && pHeader->idFrom <= ID_GALLERY_TOOL_BLUE) {
        auto* pInfo = reinterpret_cast<NMTTDISPINFOA*>(pHeader);
        pInfo->lpszText = const_cast<LPSTR>(k_toolTips[pHeader->idFrom - ID_GALLERY_TOOL_RED]);
        *pResult = 0;
        return TRUE;
    }
    return FALSE;
}

std::string CControlsGalleryDialog::NameOfSender(HWND hWndFrom, UINT_PTR nIDFrom) const
{
    HWND hWndParent = ::GetParent(hWndFrom);
    // Direct children of the dialog or the rebar, and windows without a parent, are named by their
    // own id, so the toolbar inside the rebar is still "toolbar".
    if (hWndParent == m_hWnd || hWndParent == m_wndRebar.m_hWnd || hWndParent == nullptr)
        return Name(UINT(nIDFrom));
    // A control's own child, such as a list view's header, goes by its owner and its role.
    std::string strRole = ClassOf(hWndFrom) == "SysHeader32" ? "header" : std::to_string(nIDFrom);
    // Names are built recursively up the parent chain: the report's header becomes
    // "report-header", and any other nested child gets its id as its role.
    return NameOfSender(hWndParent, UINT_PTR(::GetDlgCtrlID(hWndParent))) + "-" + strRole;
}

std::string CControlsGalleryDialog::NotifyDetail(const NMHDR* pHeader) const
{
    // The class is read once, but it is only used for the NM_* click codes.
    const std::string strClass = ClassOf(pHeader->hwndFrom);
    switch (pHeader->code) {
    case LVN_ITEMCHANGING:
    case LVN_ITEMCHANGED: {
        const auto* pInfo = reinterpret_cast<const NMLISTVIEW*>(pHeader);
        std::string strDetail = "item " + std::to_string(pInfo->iItem);
        if ((pInfo->uChanged & LVIF_STATE) != 0)
            strDetail += " state " + Hex(pInfo->uNewState) + " was " + Hex(pInfo->uOldState);
        return strDetail;
    }
    case NM_CLICK:
    case NM_DBLCLK:
    case NM_RCLICK:
    case NM_RDBLCLK:
        // Only a list view's click notifications carry an NMITEMACTIVATE; for other senders the
        // bare NMHDR gets no detail.
        if (strClass != "SysListView32")
            return {};
        return "item " + std::to_string(reinterpret_cast<const NMITEMACTIVATE*>(pHeader)->iItem);
    case LVN_ITEMACTIVATE:
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
    case LVN_DELETEITEM:
    case LVN_INSERTITEM:
        return "item " + std::to_string(reinterpret_cast<const NMLISTVIEW*>(pHeader)->iItem);
    case LVN_COLUMNCLICK:
        return "column " + std::to_string(reinterpret_cast<const NMLISTVIEW*>(pHeader)->iSubItem);
    case LVN_KEYDOWN:
        return "key " + std::to_string(reinterpret_cast<const NMLVKEYDOWN*>(pHeader)->wVKey);
    case TCN_SELCHANGE:
        // The selection is read back from the tab control, because TCN_SELCHANGE itself doesn't
        // carry it.
        return "sel " + std::to_string(int(::SendMessageA(pHeader->hwndFrom, TCM_GETCURSEL, 0, 0)));
    case TBN_DROPDOWN:
        return "item " + std::to_string(reinterpret_cast<const NMTOOLBARA*>(pHeader)->iItem);
    case HDN_ITEMCHANGINGA:
    case HDN_ITEMCHANGEDA:
    case HDN_ITEMCLICKA:
    case HDN_ITEMDBLCLICKA:
    case HDN_DIVIDERDBLCLICKA:
    case HDN_BEGINTRACKA:
    case HDN_ENDTRACKA:
    case HDN_TRACKA:
    case HDN_BEGINDRAG:
    case HDN_ENDDRAG: {
        const auto* pInfo = reinterpret_cast<const NMHEADERA*>(pHeader);
        std::string strDetail = "item " + std::to_string(pInfo->iItem);
        // pitem may be null, and its width is only valid when HDI_WIDTH is set in its mask.
        if (pInfo->pitem != nullptr && (pInfo->pitem->mask & HDI_WIDTH) != 0)
            strDetail += " width " + std::to_string(pInfo->pitem->cxy);
        return strDetail;
    }
    default:
        return {};
    }
}

void CControlsGalleryDialog::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Scroll messages from anything other than the gallery's own bar go to the base handler
    // unchanged.
    if (pScrollBar == nullptr || pScrollBar->m_hWnd != m_wndScroll.m_hWnd) {
        CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    m_wndScroll.GetScrollInfo(&info);
    // Starting from the current position, each line step moves by 1, each page by nPage (10), and
    // the thumb jumps to nPos.
    int nNew = info.nPos;
    switch (nSBCode) {
    case SB_LINELEFT: nNew -= 1; break;
    case SB_LINERIGHT: nNew += 1; break;
    case SB_PAGELEFT: nNew -= int(info.nPage); break;
    case SB_PAGERIGHT: nNew += int(info.nPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: nNew = int(nPos); break;
    case SB_LEFT: nNew = info.nMin; break;
    case SB_RIGHT: nNew = info.nMax; break;
    // SB_ENDSCROLL and unknown codes leave the position where it is, so the end of a click logs
    // the same position again.
    default: break;
    }
    // SetScrollPos clamps to the range, so SB_RIGHT asks for 100 but lands at 91.
    m_wndScroll.SetScrollPos(nNew);
    if (m_bLogging)
        m_log.push_back(std::string("scroll ") + ScrollCodeName(nSBCode) + " " + std::to_string(m_wndScroll.GetScrollPos()));
}
