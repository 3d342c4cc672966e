#pragma once

// Asks for the title and rubric of a document. Saving a new letter also needs the name of its new
// body file, which the dialog reserves on OK (an empty file the caller then writes over or
// removes); the edit mode changes title and rubric of a stored letter and reserves nothing. The
// multi mode stands for several letters at once: their titles stay, only the rubric is chosen.
// The rubric combo offers "Neue Rubrik erstellen..." while a slot is free.

#include "framework/controls/new_bitmap_x.h"
#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// Run modally; the caller presets m_title, m_rubric, m_editMode and m_multiMode and reads
/// m_title, m_rubric and (outside edit mode) m_fileName after IDOK.
class CSaveDlg : public CNewDialog {
    DECLARE_DYNAMIC(CSaveDlg)

public:
    explicit CSaveDlg(CWnd* pParent);
    enum { IDD = IDD_SAVE_DOCUMENT };

    /// Emptied in multi mode.
    CString m_title;
    /// The reserved body file's name in the data folder; empty in edit mode and before OK.
    CString m_fileName;
    /// A rubric preset that names no rubric (-1, 200, any odd value) is kept unless the user
    /// chooses one; a preset naming an empty slot reads back as -1.
    int m_rubric = 0;
    BOOL m_editMode = FALSE;
    BOOL m_multiMode = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnTitleChanged();
    afx_msg void OnRubricChanged();
    DECLARE_MESSAGE_MAP()

private:
    /// The catalogue's rubrics as loaded now, then "Neue Rubrik erstellen..." while a slot is free.
    void FillRubrics();
    /// The rubric as the combo shows it, with the preset rules above.
    void ExchangeRubric(CDataExchange* pDX);
    /// Lets the user make a rubric in a free slot and saves it into the file as it is now. The
    /// slot it took, or nFallback when the catalogue did not load, no slot was free, the user
    /// cancelled or the file did not take it.
    int CreateRubric(int nFallback);
    /// Enabled while there is a title, or always in multi mode.
    void UpdateOkButton();
    CComboBox* RubricCombo();

    /// The picture beside the header, the key colour in the dialog's colour.
    CNewBitmapX m_picture;
    /// The controls show the fields: from then on a change of the title is the user's.
    BOOL m_bControlsSet = FALSE;
};
