#pragma once

// What the owner-drawn list tests share: a parent that records the lists' posted messages, one
// row drawn straight through DrawItem into a canvas, and a pixel count of one colour.

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/controls/list_messages.h"
#include "tests/framework/controls/control_spy_parent.h"

struct ListPosted {
    UINT message;
    WPARAM wParam;
    bool operator==(const ListPosted&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ListPosted& p)
{
    return os << "{" << p.message << ", " << static_cast<INT_PTR>(p.wParam) << "}";
}

/// The list's parent: records the list messages, which must come through the queue, and checks
/// that they name the list when m_nListId is set.
class CListParent : public CSpyParent {
public:
    std::vector<ListPosted> m_Posted;
    UINT m_nListId = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_LISTSELCHANGE || message == UM_LISTSTATECHANGE) {
            EXPECT_FALSE(InSendMessage()) << "list messages are posted";
            if (m_nListId != 0) {
                EXPECT_EQ(lParam, LPARAM(m_nListId));
            }
            m_Posted.push_back({message, wParam});
        }
        return CSpyParent::WindowProc(message, wParam, lParam);
    }
};

/// The row drawn by the list's DrawItem into a canvas of its client size, filled with crCanvas
/// first.
inline std::unique_ptr<MemoryCanvas> DrawListRow(CListCtrl& list, int nRow, UINT itemState = 0,
                                                 COLORREF crCanvas = RGB(0, 0, 0))
{
    CRect rcClient;
    list.GetClientRect(&rcClient);
    auto canvas = std::make_unique<MemoryCanvas>(rcClient.Width(), rcClient.Height(), crCanvas);
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_LISTVIEW;
    item.CtlID = static_cast<UINT>(list.GetDlgCtrlID());
    item.itemID = static_cast<UINT>(nRow);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = itemState;
    item.hwndItem = list.m_hWnd;
    item.hDC = canvas->dc();
    list.GetItemRect(nRow, &item.rcItem, LVIR_BOUNDS);
    list.DrawItem(&item);
    return canvas;
}

/// The pixels of one colour inside the area.
inline int CountPixels(const MemoryCanvas& canvas, COLORREF cr, const RECT& area)
{
    const std::string picture = canvas.picture(cr, area);
    return int(std::count(picture.begin(), picture.end(), '#'));
}
