#pragma once

// Edition branding of a dialog's texts that come from its template: a partner edition shows the
// partner's name and domain where the template names the maker's (BrandText).

#include "platform/mfc/mfc.h"

class CNewDialog;

/// Passes the text of the dialog's control nID through BrandText and sets it again; nothing when
/// the dialog has no such control.
void BrandDlgItemText(UINT nID, CNewDialog* pDlg);
