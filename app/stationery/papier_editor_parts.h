#pragma once

// What the stationery editor's pages and item dialogs share: the preview pane on the right, the
// page switch above it, the list of page rules, and the bounds of typed numbers.

#include "app/stationery/papier_item.h"
#include "framework/base/page_document.h"
#include "framework/controls/new_dc_preview.h"
#include "platform/mfc/mfc.h"

/// Typed positions and margins stay on the A4 page, so that products such as x x 10 never
/// overflow; values read from files are not touched.
inline constexpr int PapierPageWidthMm = 210;
inline constexpr int PapierPageHeightMm = 297;
/// A picture's scale in percent.
inline constexpr int PapierMinScale = 1;
inline constexpr int PapierMaxScale = 1000;
/// The frame the editor's previews draw around their pages.
inline constexpr COLORREF PapierPreviewFrame = RGB(160, 160, 160);

/// Makes the dialog's preview button (IDC_PAPIER_PREVIEW) a pane showing the document at the full
/// width, with a vertical scroll bar when the page is taller than the pane.
void AttachPapierPreview(CNewDCPreview& preview, CWnd* pDialog, CPageDocument* pDocument);
/// Writes the page switch (IDC_PAPIER_PAGE_SWITCH): "Vorschau:" and the two page numbers, the
/// shown one (0 or 1) bold, the other a link.
void ShowPapierPageSwitch(CWnd* pDialog, int nShownPage);
/// Fills the page list (IDC_PAPIER_PAGES) with the page rules in the order of their value.
void FillPapierPageRules(CWnd* pDialog);
/// Draws a stationery holding just this item, as the file would hold it, on page 1, or on page 2
/// for an item of the following pages.
void DrawPapierItemPreview(const PapierItem& item, CPageDocument* pDocument);
