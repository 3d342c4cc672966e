#pragma once

// The WM_DRAWITEM record a test hands to an owner-drawn control's DrawItem, to draw one whole item
// into a canvas.

#include "platform/win32/user/menus.h"

/// What an item request names besides the DC and the area; a test sets what its control reads.
struct ItemToDraw {
    UINT type = ODT_BUTTON;
    UINT control_id = 0;
    UINT item = 0;
    UINT state = 0;
    HWND window = nullptr;
    ULONG_PTR data = 0;
};

/// The request to draw the whole item (ODA_DRAWENTIRE) into dc over area.
inline DRAWITEMSTRUCT whole_item_request(const ItemToDraw& what, HDC dc, RECT area)
{
    DRAWITEMSTRUCT draw {};
    draw.CtlType = what.type;
    draw.CtlID = what.control_id;
    draw.itemID = what.item;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = what.state;
    draw.hwndItem = what.window;
    draw.hDC = dc;
    draw.rcItem = area;
    draw.itemData = what.data;
    return draw;
}
