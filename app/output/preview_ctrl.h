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

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Null draws only the background.
    CTextDocument* m_pTextDocument = nullptr;
};
