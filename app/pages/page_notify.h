#pragma once

// Requests a page sends the main window as WM_NOTIFY, for actions that belong to the frame (a page
// knows no frame). The header's idFrom is the sending page's id (page_ids.h), hwndFrom its window.

#include "platform/mfc/mfc.h"

/// Open a stored document: the frame makes the record current and shows it, asking first about
/// unsaved changes of the current one.
inline constexpr UINT PAGE_NM_OPEN_DOCUMENT = 0U - 4001U;

/// The WM_NOTIFY block of PAGE_NM_OPEN_DOCUMENT.
struct NMPAGEOPENDOCUMENT {
    NMHDR hdr;
    /// The record id of the document to open.
    DWORD dwId;
};
