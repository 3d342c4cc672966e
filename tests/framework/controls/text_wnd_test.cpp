/*
 * Tests how CTextWnd draws, which window gets its context-menu commands, its run-time class and
 * its self-deletion, using the spy parent from ControlSpyTest. A namespace-scope menu module
 * supplies menu kMenuId. CSpyFrame records every WM_COMMAND it receives. FirstInkColumn reads a
 * canvas the panel was drawn into and gives the column where its text or image begins.
 */
#include "framework/controls/text_wnd.h"

#include <gtest/gtest.h>

#include <iterator>

#include "platform/win32/user/resource_module.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"
#include "tests/framework/controls/self_delete_check.h"
#include "tests/support/headless/menu_script.h"

namespace {
namespace text_wnd_test {
namespace {

using namespace platform::user;

constexpr UINT kPanelId = 72;
constexpr RECT kRect {10, 10, 210, 34};
constexpr COLORREF kBack = RGB(230, 240, 250);
constexpr COLORREF kText = RGB(20, 20, 20);
constexpr WORD kMenuId = 8;
constexpr WORD kMenuCommand = 4712;

// A MENU template: one popup ("x") holding one item ("A", kMenuCommand); texts in UTF-16.
constexpr BYTE kMenuTemplate[] = {
    0, 0, 0, 0,                                                         // version 0, no header extra
    0x90, 0x00, 'x', 0, 0, 0,                                           // MF_POPUP | MF_END
    0x80, 0x00, kMenuCommand & 0xFF, kMenuCommand >> 8, 'A', 0, 0, 0, // MF_END
};
// The entry of type 4 with id kMenuId points at the template above; the context-menu test finds it
// through module_handle(g_menuModule).
const ResourceEntry g_menuEntries[] = {{4, kMenuId, kMenuTemplate, sizeof kMenuTemplate}}; // RT_MENU
const ResourceModule g_menuModule {"text_wnd_menus", g_menuEntries, std::size(g_menuEntries)};
const ModuleRegistration g_menuRegistration(g_menuModule, ModuleRole::Library);

/// A frame that records the commands it gets.
class CSpyFrame : public CFrameWnd {
public:
    std::vector<WPARAM> m_Commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Records the command first, then passes every message on so the frame still handles it as
        // usual.
        if (message == WM_COMMAND)
            m_Commands.push_back(wParam);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

using TextWndTest = ControlSpyTest;

/// The first column of the canvas that shows anything but the background or the colour skipped.
int FirstInkColumn(const MemoryCanvas& canvas, COLORREF crSkipped)
{
    // Scans column by column, top to bottom within a column, over a canvas the size of kRect;
    // returns -1 when every pixel is the background or crSkipped.
    const int cx = kRect.right - kRect.left;
    const int cy = kRect.bottom - kRect.top;
    for (int x = 0; x < cx; ++x) {
        for (int y = 0; y < cy; ++y) {
            const COLORREF cr = GetPixel(canvas.dc(), x, y);
            if (cr != kBack && cr != crSkipped)
                return x;
        }
    }
    return -1;
}

TEST_F(TextWndTest, AnImageIndexMovesTheTextBehindTheImagePlaceWithOrWithoutAList)
{
    AddItem(kPanelId, "Mm", kRect);
    CTextWnd panel;
    panel.m_crBackground = kBack;
    panel.m_crText = kText;
    ASSERT_TRUE(panel.SubclassDlgItem(kPanelId, &parent));

    const int nPlain = FirstInkColumn(*DrawnCanvas(panel, 0), kBack);
    ASSERT_GE(nPlain, panel.m_nMarginX);
    panel.m_nImage = 0;
    // An image index alone, with no list loaded, still moves the text 19 columns right.
    EXPECT_EQ(FirstInkColumn(*DrawnCanvas(panel, 0), kBack), nPlain + 19);

    panel.LoadImageList(IDB_TEST_WIDE_RED);
    ASSERT_NE(panel.m_ImageList.GetSafeHandle(), nullptr);
    const auto canvas = DrawnCanvas(panel, 0);
    // The red image is drawn at the margin and 15 columns further; red is then skipped so the text
    // is found at the same 19-column shift as without a list.
    EXPECT_EQ(GetPixel(canvas->dc(), panel.m_nMarginX, 12), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas->dc(), panel.m_nMarginX + 15, 12), RGB(255, 0, 0));
    EXPECT_EQ(FirstInkColumn(*canvas, RGB(255, 0, 0)), nPlain + 19);

    panel.LoadImageList(IDB_TEST_MISSING);
    EXPECT_EQ(panel.m_ImageList.GetSafeHandle(), nullptr);
    panel.DestroyWindow();
}

TEST_F(TextWndTest, ContextMenuIsOwnedByTheFrameOrElseByTheParent)
{
    const HINSTANCE hProgram = AfxGetResourceHandle();
    // Points MFC's resource handle at the menu module so menu kMenuId is found there; the
    // program's handle is put back near the end.
    AfxSetResourceHandle(module_handle(g_menuModule));

    // A frame deletes itself when its window goes.
    auto* pFrame = new CSpyFrame;
    CSpyFrame& frame = *pFrame;
    // Nothing on this frame's route handles the command; the page of a real frame would.
    frame.m_bAutoMenuEnable = FALSE;
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 420, 320)));
    CSpyParent page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, "page", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, frame.m_hWnd, nullptr));
    CreateWindowExA(0, "Button", "text", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 100, 20, page.m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPanelId)), nullptr, nullptr);
    CTextWnd inFrame;
    inFrame.m_nMenuId = kMenuId;
    ASSERT_TRUE(inFrame.SubclassDlgItem(kPanelId, &page));
    // The menu pick is scripted before WM_CONTEXTMENU is sent, and Pump delivers the resulting
    // command; inside a frame it reaches the frame and not the page that is the panel's parent.
    script::choose_menu_item(kMenuCommand);
    inFrame.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(inFrame.m_hWnd), MAKELPARAM(60, 60));
    Pump();
    EXPECT_EQ(frame.m_Commands, std::vector<WPARAM> {kMenuCommand});
    EXPECT_TRUE(page.m_Commands.empty());

    AddItem(kPanelId, "text", kRect);
    CTextWnd alone;
    alone.m_nMenuId = kMenuId;
    ASSERT_TRUE(alone.SubclassDlgItem(kPanelId, &parent));
    script::choose_menu_item(kMenuCommand);
    alone.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(alone.m_hWnd), MAKELPARAM(60, 60));
    Pump();
    ASSERT_EQ(parent.m_Commands.size(), 1u);
    EXPECT_EQ(parent.m_Commands[0].wParam, kMenuCommand);

    AfxSetResourceHandle(hProgram);
    alone.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(TextWndTest, KeepsTheButtonRunTimeClass)
{
    AddItem(kPanelId, "text", kRect);
    auto* pPanel = new CTextWnd;
    pPanel->m_bAutoDelete = TRUE;
    // With m_bAutoDelete set, DestroyWindow below also deletes this heap panel.
    ASSERT_TRUE(pPanel->SubclassDlgItem(kPanelId, &parent));
    CWnd* pFound = CWnd::FromHandlePermanent(::GetDlgItem(parent.m_hWnd, kPanelId));
    EXPECT_EQ(dynamic_cast<CTextWnd*>(pFound), pPanel);
    // The permanent map holds the CTextWnd itself, while its run-time class still reports CButton.
    EXPECT_EQ(pFound->GetRuntimeClass(), RUNTIME_CLASS(CButton));
    pPanel->DestroyWindow();
}

TEST_F(TextWndTest, DeletesItselfOnlyWhenAsked)
{
    // The check creates item 99 on the parent itself, twice.
    ExpectDeletesItselfOnlyWhenAsked<CTextWnd>(&parent, 99);
}

} // namespace

} // namespace text_wnd_test
} // namespace
