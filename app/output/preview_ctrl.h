#pragma once

// One page of a letter as it will print, stationery included: the letter renders that page
// itself into the control. Fitted whole, or with zoom at the full width of the control and
// scrolled. The base's page number, zoom (its scrolling mode) and landscape flag are the
// control's; the letter belongs to the owner.

#include "platform/mfc/mfc.h"

#include "framework/controls/new_dc_preview.h"

class CTextDocument;

class CPreviewCtrl : public CNewDCPreview {
public:
    CPreviewCtrl() = default;

    /// Takes over the dialog item nId of pParent as a portrait preview with a vertical scroll bar:
    /// page nPage of pDocument (null: the background alone), at full width and scrolled when
    /// bZoom. FALSE, with nothing set, when the item cannot be subclassed.
    BOOL SubclassPreview(UINT nId, CWnd* pParent, CTextDocument* pDocument, int nPage, BOOL bZoom);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Null draws only the background.
    CTextDocument* m_pTextDocument = nullptr;
};
