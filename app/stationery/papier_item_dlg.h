#pragma once

// The base of the dialogs of one stationery item, a picture or a text: the item being edited,
// whose fields the dialog exchanges directly, and a live preview of the item on its right as the
// file will hold it. The caller presets the item and reads it after OK.

#include "app/stationery/papier_item.h"
#include "framework/base/page_document.h"
#include "framework/controls/new_dc_preview.h"
#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"

class CPapierItemDlg : public CNewDialog {
    DECLARE_DYNAMIC(CPapierItemDlg)

public:
    /// A new dialog's item is of the kind given, at 0, 0 mm, otherwise reset.
    CPapierItemDlg(UINT nTemplateId, int nKind, CWnd* pParent);
    ~CPapierItemDlg() override;

    /// Draws the item into the preview.
    void UpdatePreview();

    CNewDCPreview m_Preview;
    CPageDocument m_Document;
    PapierItem m_item;

protected:
    /// Once the lists are filled: the preview pane, the fields shown, the preview drawn.
    void ShowItem();
    /// The place in millimetres, kept on the page when it is read.
    void ExchangePlace(CDataExchange* pDX);
    /// Reads the fields, shows them again as read and draws the preview.
    afx_msg void OnFieldChanged();
};
