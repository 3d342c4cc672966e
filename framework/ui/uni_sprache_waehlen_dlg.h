#pragma once

// The language dialog: the program language and the date format of this workstation, each in a
// drop-down. German is always offered, the other languages when they are marked available; the
// date formats show today's date in each form.

#include "framework/base/ui_language.h"
#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// The caller sets the flags and the current values, runs the dialog and reads the values on IDOK.
class CUniSpracheWaehlenDlg : public CNewDialog {
public:
    explicit CUniSpracheWaehlenDlg(CWnd* pParent);
    enum { IDD = IDD_CHOOSE_LANGUAGE };

    /// Which languages are offered, by index; German is offered whatever its flag says.
    BOOL m_abAvailable[UiTextTable::nLanguages];
    /// The language index.
    int m_nLanguage = 0;
    /// The date-format code.
    int m_nDateFormat = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    /// The icons beside the texts are keyed bitmaps, which a static shows as they are.
    void ShowIconsOnBody();
    void FillLanguages();
    void FillDateFormats();
};
