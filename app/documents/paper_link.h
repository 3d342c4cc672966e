#pragma once

// The link IDC_PAPER_LINK of the pages that show the current document's stationery (the editor,
// the preview): it names the document's stationery slot, and a click offers the slots to choose
// from. A page without the link is left alone.

#include "platform/mfc/mfc.h"

/// Shows the current document's stationery in the link IDC_PAPER_LINK of the page.
void ShowPaperLink(CWnd& page);
/// Offers "no stationery" and the eight slots below the page's link, the document's own marked. A
/// choice, even the one already set, becomes the document's slot and marks it modified; TRUE
/// then. FALSE when the list was dismissed or the page has no link.
BOOL ChoosePaper(CWnd& page);

/// The text naming a stationery slot: "Kein Briefpapier" below 0, else the stationery's name, or
/// "Briefpapier" with the slot counted from 1 while it has none.
CString PaperSlotText(int nSlot);
