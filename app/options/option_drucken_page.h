#pragma once

// The first page of the settings sheet: font, size and stationery of new documents, and whether
// a new document starts empty or from a template document.

#include "platform/mfc/mfc.h"

#include "app/options/program_options.h"
#include "framework/ui/bg_property_page.h"
#include "resources/resource.h"

class COptionDruckenPage : public CBgPropertyPage {
public:
    /// The page shows and changes options; the sheet's caller stores them.
    explicit COptionDruckenPage(ProgramOptions& options);
    enum { IDD = IDD_OPTION_DRUCKEN };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnEmptyDocument();
    afx_msg void OnTemplateDocument();
    /// The catalogue's open dialog chooses the template document.
    afx_msg void OnChooseTemplate();
    DECLARE_MESSAGE_MAP()

private:
    /// Takes the controls' values, sets the template switch and shows the values again.
    void SetTemplateSwitch(int nVorlage);
    /// The template's title, and its controls enabled only while new documents start from it.
    void UpdateTemplateControls();

    ProgramOptions& m_options;
};
