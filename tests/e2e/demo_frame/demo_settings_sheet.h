#pragma once

// The demo's settings: a three-page CNewPropertySheet. Each page reports when it becomes active,
// with the header the sheet shows for it; once the strip has been drawn, the sheet reports the
// screen centre of every tab.

#include "framework/ui/bg_property_page.h"
#include "framework/ui/new_property_sheet.h"

/// A settings page that reports its activation.
class CDemoSheetPage : public CBgPropertyPage {
public:
    CDemoSheetPage(UINT nTemplateId, int nNumber);
    BOOL OnSetActive() override;

private:
    int m_nNumber;
};

class CDemoSettingsSheet : public CNewPropertySheet {
public:
    explicit CDemoSettingsSheet(CWnd* pParent);
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnReportHeader(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    /// Reports the tab centres once the strip knows them; FALSE while it does not yet.
    BOOL ReportTabs();

    CDemoSheetPage m_General;
    CDemoSheetPage m_View;
    CDemoSheetPage m_Save;
};

/// Shows the sheet modally; logs open and close with the result, which it returns.
INT_PTR RunDemoSettings(CWnd* pParent);
