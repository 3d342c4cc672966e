#pragma once

// The conversion's "<html>" row, kept apart from the other rows because the markup view and the
// markup text control each name their tags in the global namespace.

#include "platform/mfc/mfc.h"

/// Subclasses item nID of pDialog as a self-deleting markup view with a vertical scroll bar, the
/// font, colours and caption given, its layout to be made at the next draw. FALSE, with the item
/// as it was, when the item cannot be subclassed. Throws std::bad_alloc.
BOOL ConvertToMarkupView(CWnd* pDialog, UINT nID, const LOGFONT& lf, COLORREF crBack, COLORREF crText,
                         const CString& strCaption);
