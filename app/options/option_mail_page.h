#pragma once

// The third page of the settings sheet: the text of PDF mails, with a menu of the placeholders
// that a mail fills in for the current contact.

#include "platform/mfc/mfc.h"

#include "app/options/program_options.h"
#include "framework/ui/bg_property_page.h"
#include "resources/resource.h"

class COptionMailPage : public CBgPropertyPage {
public:
    explicit COptionMailPage(ProgramOptions& options);
    enum { IDD = IDD_OPTION_MAIL };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    /// The placeholder menu, at the link's left edge just above it.
    afx_msg void OnAddVariable();
    afx_msg void OnPicture();
    /// Replaces the text's selection by the command's placeholder, as one step of undo.
    afx_msg void OnPlaceholder(UINT nID);
    /// The address block: company, its second line, name, street and town, each on its own line.
    afx_msg void OnAddress();
    DECLARE_MESSAGE_MAP()

private:
    void ReplaceSelection(const CString& strText);

    ProgramOptions& m_options;
};
