/*
 * Tests CDarkWndStack, a static stack of CDarkWnd overlays. Each overlay covers the application's
 * main window and is owned by the window passed to Push, or by the main window for nullptr. Only
 * the newest overlay is visible; Pop and Remove destroy an overlay's window and show the one below
 * it. The fixture sets a virtual clock, creates a main window and two popups it owns, and makes
 * the first the app's main window. TearDown empties the stack before it destroys those windows.
 */
#include "framework/controls/dark_wnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/base/clock.h"

namespace {
namespace dark_wnd_test {
namespace {

class DarkWndTest : public testing::Test {
protected:
    void SetUp() override
    {
        // TearDown switches back to the real clock.
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "Hauptfenster", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                                    nullptr));
        ASSERT_TRUE(m_first.CreateEx(0, nullptr, "Dialog 1", WS_POPUP | WS_VISIBLE, 150, 150, 200, 100,
                                     m_main.m_hWnd, nullptr));
        ASSERT_TRUE(m_second.CreateEx(0, nullptr, "Fenster", WS_POPUP | WS_VISIBLE, 180, 180, 200, 100,
                                      m_main.m_hWnd, nullptr));
        // Overlays cover whatever m_pMainWnd points to; cases set it to nullptr to take the main
        // window away.
        m_app.m_pMainWnd = &m_main;
    }

    void TearDown() override
    {
        // The stack is static, so it is emptied here, before the owner windows are destroyed.
        CDarkWndStack::RemoveAll();
        m_app.m_pMainWnd = nullptr;
        for (CWnd* pWnd : {&m_second, &m_first, &m_main})
            pWnd->DestroyWindow();
        // Frees any temporary CWnd objects MFC made for handles during the case.
        CWnd::DeleteTempMap();
        platform::base::use_real_clock();
    }

    /// Where a top-level stands from the top of the z-order.
    static int ZIndex(HWND hWnd)
    {
        int nIndex = 0;
        // Walks the top-level windows from the top, so a smaller index is higher; -1 means not
        // found.
        for (HWND h = GetTopWindow(nullptr); h != nullptr; h = GetWindow(h, GW_HWNDNEXT), ++nIndex) {
            if (h == hWnd)
                return nIndex;
        }
        return -1;
    }

    static RECT WindowRect(HWND hWnd)
    {
        RECT rect {};
        GetWindowRect(hWnd, &rect);
        return rect;
    }

    CWinApp m_app;
    CWnd m_main;
    CWnd m_first;
    CWnd m_second;
};

TEST_F(DarkWndTest, NestedOverlaysShowOnlyTheNewest)
{
    // A nullptr owner makes the main window the owner, as checked below.
    ASSERT_TRUE(CDarkWndStack::Push(nullptr));
    CDarkWnd* pOuter = CDarkWndStack::GetTop();
    ASSERT_TRUE(CDarkWndStack::Push(&m_first));
    CDarkWnd* pInner = CDarkWndStack::GetTop();
    EXPECT_EQ(CDarkWndStack::GetCount(), 2);
    EXPECT_FALSE(pOuter->IsWindowVisible());
    EXPECT_TRUE(pInner->IsWindowVisible());

    // Each overlay covers the main window, whoever owns it.
    const RECT main = WindowRect(m_main.m_hWnd);
    for (CDarkWnd* pDarkWnd : {pOuter, pInner}) {
        const RECT overlay = WindowRect(pDarkWnd->m_hWnd);
        EXPECT_EQ(overlay.left, main.left);
        EXPECT_EQ(overlay.top, main.top);
        EXPECT_EQ(overlay.right, main.right);
        EXPECT_EQ(overlay.bottom, main.bottom);
    }
    EXPECT_EQ(GetWindow(pOuter->m_hWnd, GW_OWNER), m_main.m_hWnd);
    EXPECT_EQ(GetWindow(pInner->m_hWnd, GW_OWNER), m_first.m_hWnd);

    // Popping the inner one shows the outer one again, without the activation, and brings the
    // inner one's owner (the dialog below the one that closes) to the top.
    m_second.BringWindowToTop();
    HWND hWndInner = pInner->m_hWnd;
    ASSERT_TRUE(CDarkWndStack::Pop());
    EXPECT_FALSE(IsWindow(hWndInner));
    EXPECT_EQ(CDarkWndStack::GetTop(), pOuter);
    EXPECT_TRUE(pOuter->IsWindowVisible());
    // Showing the outer overlay must not activate it.
    EXPECT_NE(GetActiveWindow(), pOuter->m_hWnd);
    EXPECT_LT(ZIndex(m_first.m_hWnd), ZIndex(m_second.m_hWnd));

    ASSERT_TRUE(CDarkWndStack::Pop());
    EXPECT_EQ(CDarkWndStack::GetCount(), 0);
    // Pop on an empty stack returns false and changes nothing.
    EXPECT_FALSE(CDarkWndStack::Pop());
    EXPECT_EQ(CDarkWndStack::GetCount(), 0);
}

TEST_F(DarkWndTest, RemovesOneGivenOverlayWhereverItStands)
{
    std::vector<CDarkWnd*> overlays;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(CDarkWndStack::Push(&m_first));
        overlays.push_back(CDarkWndStack::GetTop());
    }
    HWND hWndMiddle = overlays[1]->m_hWnd;
    // Removing the middle overlay destroys its window but leaves the newest on top and visible.
    ASSERT_TRUE(CDarkWndStack::Remove(overlays[1]));
    EXPECT_FALSE(IsWindow(hWndMiddle));
    EXPECT_EQ(CDarkWndStack::GetCount(), 2);
    EXPECT_EQ(CDarkWndStack::GetTop(), overlays[2]);
    EXPECT_TRUE(overlays[2]->IsWindowVisible());
    EXPECT_FALSE(overlays[0]->IsWindowVisible());
    // A pointer no longer on the stack is refused.
    EXPECT_FALSE(CDarkWndStack::Remove(overlays[1]));

    // Removing the newest acts as a pop.
    ASSERT_TRUE(CDarkWndStack::Remove(overlays[2]));
    EXPECT_TRUE(overlays[0]->IsWindowVisible());
    EXPECT_EQ(CDarkWndStack::GetCount(), 1);
}

TEST_F(DarkWndTest, AFailedPushStillPairsWithItsPop)
{
    ASSERT_TRUE(CDarkWndStack::Push(nullptr));
    CDarkWnd* pShown = CDarkWndStack::GetTop();

    // Without a main window there is nothing to cover: the push fails, the overlay below stays,
    // and the entry is kept for its pop.
    m_app.m_pMainWnd = nullptr;
    // The failed push still adds an entry without a window, so the later Pop has something to
    // balance.
    EXPECT_FALSE(CDarkWndStack::Push(&m_first));
    EXPECT_EQ(CDarkWndStack::GetCount(), 2);
    EXPECT_EQ(CDarkWndStack::GetTop()->m_hWnd, nullptr);
    EXPECT_TRUE(pShown->IsWindowVisible());
    m_app.m_pMainWnd = &m_main;

    // Popping the window-less entry leaves pShown on top and still visible.
    ASSERT_TRUE(CDarkWndStack::Pop());
    EXPECT_EQ(CDarkWndStack::GetTop(), pShown);
    EXPECT_TRUE(pShown->IsWindowVisible());
}

TEST_F(DarkWndTest, CreateReportsItsRealResult)
{
    CDarkWnd overlay;
    m_app.m_pMainWnd = nullptr;
    // Without a main window Create fails and leaves no handle.
    EXPECT_FALSE(overlay.Create(nullptr));
    EXPECT_EQ(overlay.m_hWnd, nullptr);
    m_app.m_pMainWnd = &m_main;
    ASSERT_TRUE(overlay.Create(nullptr));
    HWND hWnd = overlay.m_hWnd;
    EXPECT_TRUE(overlay.Create(&m_first)) << "an overlay that exists stays as it is";
    EXPECT_EQ(overlay.m_hWnd, hWnd);
    // The owner stays the main window from the first Create, not m_first.
    EXPECT_EQ(GetWindow(hWnd, GW_OWNER), m_main.m_hWnd);
    overlay.DestroyWindow();
}

} // namespace

} // namespace dark_wnd_test
} // namespace
