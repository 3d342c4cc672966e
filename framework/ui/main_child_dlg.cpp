/*
 * Scales a page dialog's controls with its size and serves the ten year-select commands.
 * OnInitDialog has CaptureLayout record the client rectangle and the children's rectangles at
 * their template size, and each OnSize has ScaleLayout stretch them from those records by the
 * client's growth. Year commands map to years counted back from m_LastYear, and the update handler
 * checks the one equal to m_SelectedYear. Drop-down menus go straight to an existing XIconBtn
 * child, or else are kept in the parallel m_DropDownIds and m_DropDownMenus arrays.
 */
#include "framework/ui/main_child_dlg.h"

#include <algorithm>
#include <cctype>

#include "framework/controls/dc_state_saver.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/x_icon_btn.h"
#include "resources/resource.h"

namespace {

/// The year commands, oldest first; the last one stands for m_LastYear itself.
constexpr UINT YearCommands[] = {
    ID_YEAR_SELECT_1, ID_YEAR_SELECT_2, ID_YEAR_SELECT_3, ID_YEAR_SELECT_4, ID_YEAR_SELECT_5,
    ID_YEAR_SELECT_6, ID_YEAR_SELECT_7, ID_YEAR_SELECT_8, ID_YEAR_SELECT_9, ID_YEAR_SELECT_10,
};

/// The style bits that mark a bitmap or metafile static (SS_BITMAP and SS_ENHMETAFILE share them).
constexpr DWORD ImageStaticBits = 0xE;

int CurrentYear()
{
    SYSTEMTIME now {};
    ::GetLocalTime(&now);
    // Taken from local time, so the default selection follows the user's calendar rather than UTC.
    return now.wYear;
}

CString LowerClassName(HWND hWnd)
{
    // Longer class names are cut to fit, which is enough for the substring checks in
    // CaptureLayout.
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    for (char* p = szClass; *p != '\0'; ++p)
        *p = char(std::tolower(static_cast<unsigned char>(*p)));
    return szClass;
}

CRect ClientRectInParent(HWND hChild, HWND hParent)
{
    CRect rc;
    ::GetClientRect(hChild, &rc);
    ::MapWindowPoints(hChild, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

} // namespace

int YearOfYearCommand(UINT nCommandId, int nLastYear)
{
    const UINT* pEnd = std::end(YearCommands);
    const UINT* pFound = std::find(std::begin(YearCommands), pEnd, nCommandId);
    if (pFound == pEnd)
        return 0;
    // Counts back from the end of the table: with last year L, ID_YEAR_SELECT_10 gives L and
    // ID_YEAR_SELECT_1 gives L - 9. An id outside the table gives 0, which never matches a
    // selected year.
    return nLastYear - int(pEnd - pFound - 1);
}

BOOL DestroyPageWindow(CMainChildDlg* pPage)
{
    if (pPage == nullptr)
        return FALSE;
    // The result tells only whether a window was destroyed; the object is deleted either way, so
    // the caller's pointer is dangling afterwards.
    const BOOL bHadWindow = pPage->GetSafeHwnd() != nullptr;
    if (bHadWindow)
        pPage->DestroyWindow();
    delete pPage;
    return bHadWindow;
}

IMPLEMENT_DYNAMIC(CMainChildDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CMainChildDlg, CNewDialog)
    ON_WM_SIZE()
    ON_COMMAND_RANGE(ID_YEAR_SELECT_1, ID_YEAR_SELECT_1, &CMainChildDlg::OnYearCommand)
    ON_COMMAND_RANGE(ID_YEAR_SELECT_2, ID_YEAR_SELECT_10, &CMainChildDlg::OnYearCommand)
    ON_UPDATE_COMMAND_UI(ID_YEAR_SELECT_1, &CMainChildDlg::OnUpdateYearCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_YEAR_SELECT_2, ID_YEAR_SELECT_10, &CMainChildDlg::OnUpdateYearCommand)
END_MESSAGE_MAP()

CMainChildDlg::CMainChildDlg(UINT nTemplateId, CWnd*)
    : m_TemplateId(nTemplateId), m_SelectedYear(CurrentYear()), m_LastYear(m_SelectedYear + 1)
{
    m_IsPage = TRUE;
    m_BodyColor = GetThemeColor(THEME_COLOR_PAGE_BACKGROUND);
    m_HeaderColor = GetThemeColor(THEME_COLOR_PAGE_HEADER);
    m_FrameColor = GetThemeColor(THEME_COLOR_FRAME_LINE);
    m_BodyTextColor = GetThemeColor(THEME_COLOR_PAGE_TEXT);
}

BOOL CMainChildDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    CaptureLayout(int(m_TemplateId));
    return TRUE;
}

BOOL CMainChildDlg::CaptureLayout(int)
{
    // Record 0 is the reference client rectangle; child records start at 1 and stop at
    // MaxLayoutRecords.
    std::fill(std::begin(m_Layout), std::end(m_Layout), PageLayoutRecord {});
    CRect rcClient;
    GetClientRect(&rcClient);
    m_Layout[0].rc = rcClient;
    m_LayoutCount = 1;
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr && m_LayoutCount < MaxLayoutRecords;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        const int nId = ::GetDlgCtrlID(hChild);
        // Controls without an id are skipped, and so is any id missing from a non-empty
        // m_ScaledIds, which leaves such controls where they are.
        if (nId == 0 || (m_ScaledIds.GetSize() > 0 && m_ScaledIds.Find(DWORD(nId)) < 0))
            continue;
        const CString strClass = LowerClassName(hChild);
        PageLayoutRecord& record = m_Layout[m_LayoutCount++];
        record.nId = nId;
        record.bCombo = strClass.Find("combobox") >= 0;
        record.bBitmap = strClass.Find("static") >= 0 &&
                         (DWORD(::GetWindowLongA(hChild, GWL_STYLE)) & ImageStaticBits) == ImageStaticBits;
        ::GetWindowRect(hChild, &record.rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&record.rc), 2);
    }
    return TRUE;
}

void CMainChildDlg::ScaleLayout()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const CRect rcReference = m_Layout[0].rc;
    // An empty reference would divide by zero.
    if (rcClient.Width() < 1 || rcClient.Height() < 1 || m_LayoutCount < 2 || rcReference.Width() < 1 ||
        rcReference.Height() < 1)
        return;
    const double fx = double(rcClient.Width()) / rcReference.Width();
    const double fy = double(rcClient.Height()) / rcReference.Height();
    for (int i = 1; i < m_LayoutCount; ++i) {
        const PageLayoutRecord& record = m_Layout[i];
        const RECT& rc = record.rc;
        // Position and size are scaled separately and truncated: reference width 400 and client
        // width 600 give fx 1.5, so a child at left 100 with width 80 moves to 150 and widens to
        // 120.
        const int x = int(rc.left * fx);
        const int y = int(rc.top * fy);
        int cx = int((rc.right - rc.left) * fx);
        int cy = int((rc.bottom - rc.top) * fy);
        if (record.bCombo || record.bBitmap)
            cy = rc.bottom - rc.top;
        if (record.bBitmap)
            cx = rc.right - rc.left;
        if (HWND hChild = ::GetDlgItem(m_hWnd, record.nId); hChild != nullptr)
            ::SetWindowPos(hChild, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CMainChildDlg::OnSize(UINT nType, int cx, int cy)
{
    CNewDialog::OnSize(nType, cx, cy);
    if (m_LayoutCount > 0)
        ScaleLayout();
    if (!m_ContentRect.IsRectEmpty()) {
        // m_ContentRect is refreshed only once it is non-empty, and the panel serves just as a
        // marker for where content goes, so it is kept hidden.
        if (HWND hPanel = ::GetDlgItem(m_hWnd, IDC_CONTENT_PANEL); hPanel != nullptr) {
            m_ContentRect = ClientRectInParent(hPanel, m_hWnd);
            ::ShowWindow(hPanel, SW_HIDE);
        }
    }
}

void CMainChildDlg::OnIdleUpdate()
{
    UpdateDialogControls(this, FALSE);
}

void CMainChildDlg::OnLeavePage() {}

int CMainChildDlg::AdjustMenu(CMenu*)
{
    return 0;
}

BOOL CMainChildDlg::DrawMetroItem(CDC*, const CRect&, COLORREF, MetroItem*)
{
    return FALSE;
}

void CMainChildDlg::ShowMetroItemMenu(int, int, CWnd*, MetroItem*) {}

void CMainChildDlg::SetDropDownMenu(UINT nCommandId, UINT nMenuId)
{
    // A command already listed only has its menu replaced, which keeps the two arrays the same
    // length.
    if (const int nIndex = m_DropDownIds.Find(nCommandId); nIndex >= 0) {
        m_DropDownMenus.SetAt(nIndex, nMenuId);
        return;
    }
    if (m_hWnd != nullptr) {
        if (HWND hChild = ::GetDlgItem(m_hWnd, int(nCommandId)); hChild != nullptr) {
            CWnd* pChild = CWnd::FromHandlePermanent(hChild);
            // A matching icon button takes the menu itself and nothing is stored for that command.
            if (pChild != nullptr && pChild->IsKindOf(RUNTIME_CLASS(XIconBtn))) {
                auto* pButton = static_cast<XIconBtn*>(pChild);
                pButton->m_nMenuId = nMenuId;
                pButton->m_pMenuOwner = nullptr;
                return;
            }
        }
    }
    m_DropDownIds.Add(nCommandId);
    m_DropDownMenus.Add(nMenuId);
}

void CMainChildDlg::SetCommandImage(UINT nCommandId, UINT nMenuId)
{
    SetDropDownMenu(nCommandId, nMenuId);
}

BOOL CMainChildDlg::IsInActiveWindow() const
{
    const HWND hActive = ::GetActiveWindow();
    if (hActive == nullptr || m_hWnd == nullptr)
        return FALSE;
    // IsChild is true when this page is a descendant of the active window, so the page counts as
    // active inside its active frame.
    return hActive == m_hWnd || ::IsChild(hActive, m_hWnd);
}

void CMainChildDlg::DrawBackground(CDC* pDC, CRect rcClip)
{
    CNewDialog::DrawBackground(pDC, rcClip);
    if (GetThemeMetric(THEME_METRIC_PAGE_TOP_LINE) == 0)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // Made before the saver, so that the DC lets go of them before they are deleted.
    CPen pen(PS_SOLID, 1, m_FrameColor);
    CDCStateSaver saved(pDC);
    if (!rcClip.IsRectEmpty())
        pDC->IntersectClipRect(&rcClip);
    pDC->SelectObject(&pen);
    pDC->MoveTo(rcClient.left, rcClient.top);
    pDC->LineTo(rcClient.right, rcClient.top);
}

// Left empty so that Enter and Escape do not end the page the way the dialog defaults would.
void CMainChildDlg::OnOK() {}

void CMainChildDlg::OnCancel() {}

// The selector's commands stop at the page, which offers them; a page that lets the user choose a
// year maps them itself and changes m_SelectedYear.
void CMainChildDlg::OnYearCommand(UINT) {}

void CMainChildDlg::OnUpdateYearCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(YearOfYearCommand(pCmdUI->m_nID, m_LastYear) == m_SelectedYear);
}
