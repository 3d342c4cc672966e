#pragma once

// The second page of the settings sheet: the margins of letters without stationery and those of
// printed lists, in millimetres.

#include "platform/mfc/mfc.h"

#include "app/options/program_options.h"
#include "framework/ui/bg_property_page.h"
#include "resources/resource.h"

class COptionRandPage : public CBgPropertyPage {
public:
    explicit COptionRandPage(ProgramOptions& options);
    enum { IDD = IDD_OPTION_RAND };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    /// Leaving a margin shows all eight again, each as a number with its unit.
    afx_msg void OnMarginLeft();
    DECLARE_MESSAGE_MAP()

private:
    ProgramOptions& m_options;
};
