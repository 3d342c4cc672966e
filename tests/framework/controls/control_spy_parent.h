#pragma once

// The fixture of the owner-drawn control tests: a shown parent window of the MFC layer (so that
// WM_DRAWITEM reaches the controls' DrawItem) that records the background requests and the
// commands it receives, on the virtual clock.

#include <memory>
#include <vector>

#include "framework/controls/control_messages.h"
#include "platform/mfc/mfc.h"
#include "tests/platform/win32/gdi/draw_item.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/parent_window_test.h"

class CSpyParent : public CWnd {
public:
    struct Command {
        WPARAM wParam;
        LPARAM lParam;
        bool posted; ///< it came through the queue, not as a call
    };
    std::vector<CRect> m_BackgroundRequests;
    std::vector<Command> m_Commands;
    /// Commands still waiting in the queue.
    std::vector<MSG> PeekPostedCommands() const
    {
        std::vector<MSG> posted;
        MSG msg;
        while (PeekMessageA(&msg, m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            posted.push_back(msg);
        return posted;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_PAINTPARENTBG) {
            m_BackgroundRequests.emplace_back(*reinterpret_cast<const RECT*>(lParam));
            return 0;
        }
        if (message == WM_COMMAND)
            m_Commands.push_back({wParam, lParam, false});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ControlSpyTest : public ParentWindowTest<CSpyParent> {
protected:
    static constexpr COLORREF kParentBackground = RGB(255, 255, 255);

    /// A child button item of the parent, as a dialog template makes it.
    HWND AddItem(UINT nID, LPCSTR caption, RECT rc, DWORD style = BS_OWNERDRAW)
    {
        return CreateWindowExA(0, "Button", caption, WS_CHILD | WS_VISIBLE | style, rc.left, rc.top,
                               rc.right - rc.left, rc.bottom - rc.top, parent.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)), nullptr, nullptr);
    }

    /// What the parent shows at a point of its client area after the pending paints.
    COLORREF Probe(int x, int y) const
    {
        platform::user::paint_and_present();
        return ProbePixel(parent.m_hWnd, x, y);
    }

    /// The control drawn by its DrawItem, in the given item state, into a canvas of its client
    /// size filled with crCanvas first.
    static std::unique_ptr<MemoryCanvas> DrawnCanvas(CButton& control, UINT itemState,
                                                     COLORREF crCanvas = RGB(255, 255, 255))
    {
        CRect rcClient;
        control.GetClientRect(&rcClient);
        auto canvas = std::make_unique<MemoryCanvas>(rcClient.Width(), rcClient.Height(), crCanvas);
        DRAWITEMSTRUCT item = whole_item_request(
            {.control_id = static_cast<UINT>(control.GetDlgCtrlID()), .state = itemState, .window = control.m_hWnd},
            canvas->dc(), rcClient);
        control.DrawItem(&item);
        return canvas;
    }

    /// How many pixels of an area of the control's client rectangle show the colour when the
    /// control draws itself in the given item state.
    static int CountDrawnColor(CButton& control, UINT itemState, RECT area, COLORREF cr)
    {
        const auto canvas = DrawnCanvas(control, itemState);
        int nCount = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                nCount += GetPixel(canvas->dc(), x, y) == cr;
        }
        return nCount;
    }
};
