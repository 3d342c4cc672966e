#pragma once

// The conversion of a dialog's standard items into framework controls. Templates are written with
// standard items only; a tag at the start of a button's caption ("<text>", "<htext>", "<img>", ...
// compared without case), and the class and style of the other items, choose the framework control
// that takes the item's place. Each control is made on the heap, subclassed over the item and
// deletes itself with its window; it takes the colours of the area the item stands on (a body
// region, or the band outside every region) and the dialog's font. The caption after the tag is
// the caption proper. Buttons with id -1 are never converted.
//
// Column strips ("<colwnd>", "<colwnd2>") are paired with the report lists beside them in the walk
// (ColumnStripPairing).

#include "framework/base/rect_array.h"
#include "platform/mfc/mfc.h"

/// What the caller tells the conversion about the dialog; Reset gives the defaults.
struct ControlConvertContext {
    /// Body areas in dialog client coordinates (a dialog's content panel first, then its regions).
    CRectArray m_Regions;
    COLORREF m_BodyColor = RGB(0xFF, 0xFF, 0xFF);
    COLORREF m_BodyTextColor = RGB(0x14, 0x14, 0x14);
    /// For items outside every region.
    COLORREF m_BandColor = RGB(0xFF, 0xFF, 0xFF);
    COLORREF m_BandTextColor = RGB(0x14, 0x14, 0x14);
    /// For "<head>" items.
    COLORREF m_TitleColor = RGB(0xFF, 0xFF, 0xFF);
    COLORREF m_TitleTextColor = RGB(0x14, 0x14, 0x14);
    /// Frame of the markup text items.
    COLORREF m_FrameColor = RGB(0xA0, 0xA0, 0xA0);
    /// Convert untagged push buttons (and every other remaining button kind).
    BOOL m_ConvertButtons = TRUE;
    /// Convert list views and owner-drawn list boxes.
    BOOL m_ConvertLists = FALSE;
    BOOL m_ConvertCombos = FALSE;
    BOOL m_IsPage = FALSE;
    /// Receives the id of each list view converted; the last one stays. May be null.
    int* m_pListCtrlId = nullptr;
    /// The dialog font; null means a 9-point UI font in the dialog face.
    LOGFONT* m_pFont = nullptr;
    /// The dialog's text height in pixels; 0 means the 96-DPI defaults.
    int m_TextHeight = 0;

    /// Empties the regions and sets the defaults above.
    void Reset();
};

/// Converts every child of pDialog in z-order. FALSE when memory ran out while making a button's
/// control: the walk stops there and the later items keep their template form.
BOOL ConvertDialogControls(CWnd* pDialog, ControlConvertContext* pContext);

/// Removes the client and static edges, replaces WS_BORDER by dwBorder (0 or WS_BORDER) and
/// applies the frame change without moving, sizing or activating.
void MakeControlFlat(CWnd* pControl, DWORD dwBorder);
