/*
 * Implements the demo settings sheet of three numbered pages. A page being activated posts its
 * number to the sheet, which logs the header text once the post arrives. From OnInitDialog on, a
 * 50 ms timer polls until the tab strip hit-tests all three tabs; the sheet then logs each tab's
 * screen centre and "dialog settings shown" once and stops the timer. RunDemoSettings wraps
 * DoModal in open and close lines.
 */
#include "tests/e2e/demo_frame/demo_settings_sheet.h"

#include <string>

#include "tests/e2e/demo_frame/demo_frame_ids.h"
#include "tests/e2e/demo_frame/demo_log.h"

namespace {

/// Posted by a page that became active: the sheet has set its header by the time it arrives.
constexpr UINT WM_DEMO_REPORT_HEADER = WM_APP + 1;
constexpr UINT_PTR k_tabTimer = 1;
constexpr UINT k_tabInterval = 50;
constexpr int k_tabCount = 3;

} // namespace

CDemoSheetPage::CDemoSheetPage(UINT nTemplateId, int nNumber) : CBgPropertyPage(nTemplateId), m_nNumber(nNumber) {}

BOOL CDemoSheetPage::OnSetActive()
{
    if (!CBgPropertyPage::OnSetActive())
        return FALSE;
    // Posted rather than sent, so it is handled after the activation has finished and the header
    // shows this page.
    GetParent()->PostMessage(WM_DEMO_REPORT_HEADER, WPARAM(m_nNumber), 0);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CDemoSettingsSheet, CNewPropertySheet)
    ON_WM_TIMER()
    ON_MESSAGE(WM_DEMO_REPORT_HEADER, &CDemoSettingsSheet::OnReportHeader)
END_MESSAGE_MAP()

CDemoSettingsSheet::CDemoSettingsSheet(CWnd* pParent)
    : CNewPropertySheet(IDS_DEMO_SHEET_CAPTION, pParent),
      m_General(IDD_DEMO_SHEET_GENERAL, 1),
      m_View(IDD_DEMO_SHEET_VIEW, 2),
      m_Save(IDD_DEMO_SHEET_SAVE, 3)
{
    AddPage(&m_General);
    AddPage(&m_View);
    AddPage(&m_Save);
}

BOOL CDemoSettingsSheet::OnInitDialog()
{
    const BOOL bResult = CNewPropertySheet::OnInitDialog();
    SetTimer(k_tabTimer, k_tabInterval, nullptr);
    return bResult;
}

void CDemoSettingsSheet::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != k_tabTimer) {
        CNewPropertySheet::OnTimer(nIDEvent);
        return;
    }
    // The timer stops only after a complete report, so the centres and the "shown" line are logged
    // exactly once.
    if (ReportTabs()) {
        KillTimer(k_tabTimer);
        DemoLog("dialog settings shown");
    }
}

BOOL CDemoSettingsSheet::ReportTabs()
{
    // Before the strip's window exists there is nothing to measure; the next tick tries again.
    if (m_TopTabs.m_hWnd == nullptr)
        return FALSE;
    CRect rcStrip;
    m_TopTabs.GetClientRect(&rcStrip);
    // The strip knows its tabs once it has drawn them; each tab's centre is found along the
    // strip's middle line.
    int anFirst[k_tabCount];
    int anLast[k_tabCount];
    for (int i = 0; i < k_tabCount; ++i)
        anFirst[i] = anLast[i] = -1;
    const int y = rcStrip.CenterPoint().y;
    // Every x along the middle line is hit-tested, recording the first and last x each tab covers;
    // a tab spanning x 0..79 yields a centre of 39.
    for (int x = rcStrip.left; x < rcStrip.right; ++x) {
        const int nTab = m_TopTabs.HitTest(CPoint(x, y));
        if (nTab < 0 || nTab >= k_tabCount)
            continue;
        if (anFirst[nTab] < 0)
            anFirst[nTab] = x;
        anLast[nTab] = x;
    }
    // If any tab was not hit yet, the report waits for the next tick.
    for (int i = 0; i < k_tabCount; ++i) {
        if (anFirst[i] < 0)
            return FALSE;
    }
    for (int i = 0; i < k_tabCount; ++i) {
        CPoint centre((anFirst[i] + anLast[i]) / 2, y);
        m_TopTabs.ClientToScreen(&centre);
        DemoLog("sheet tab " + std::to_string(i + 1) + " " + std::to_string(centre.x) + " " +
                std::to_string(centre.y));
    }
    return TRUE;
}

LRESULT CDemoSettingsSheet::OnReportHeader(WPARAM wParam, LPARAM)
{
    CString strHeader;
    // Without a header window, the log line carries an empty header.
    if (m_Header.m_hWnd != nullptr)
        m_Header.GetWindowText(strHeader);
    DemoLog("sheet page " + std::to_string(int(wParam)) + " header " + std::string(strHeader));
    return 0;
}

INT_PTR RunDemoSettings(CWnd* pParent)
{
    CDemoSettingsSheet sheet(pParent);
    DemoLog("dialog settings opened");
    const INT_PTR nResult = sheet.DoModal();
    DemoLog("dialog settings closed " + std::to_string(nResult));
    return nResult;
}
