/*
 * Tests the WH_MOUSE hook chain for the calling thread. Two hooks write each call into g_calls,
 * and the fixture installs the older one first, so the newer one runs first. The newer hook can
 * swallow the one message named by g_discard, which ends the chain there. The tests cover call
 * order, hook codes for peeked and removed messages, swallowing, posted messages, and which
 * SetWindowsHookEx and UnhookWindowsHookEx calls are rejected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/win32/user/input_spy.h"

namespace {
namespace mouse_hook_test {
namespace {

using input_test::InputTest;
using input_test::Seen;
using input_test::handler;
using input_test::seen;

// One hook call as the hook saw it. The MOUSEHOOKSTRUCT is held by value, so later assertions
// never go back through lParam.
struct HookCall {
    std::string hook;
    int code;
    UINT message;
    MOUSEHOOKSTRUCT info;
};

// Both hooks append in call order, and SetUp clears it. Each test therefore sees only its own
// calls.
std::vector<HookCall> g_calls;
HHOOK g_older = nullptr;
HHOOK g_newer = nullptr;
// SetUp resets it to 0, so a discard chosen by one test does not carry over to the next.
UINT g_discard = 0; ///< the newer hook swallows this message

LRESULT older_hook(int code, WPARAM wParam, LPARAM lParam)
{
    g_calls.push_back({ "older", code, UINT(wParam), *reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam) });
    return CallNextHookEx(g_older, code, wParam, lParam);
}

LRESULT newer_hook(int code, WPARAM wParam, LPARAM lParam)
{
    g_calls.push_back({ "newer", code, UINT(wParam), *reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam) });
    // Negative codes are always passed on. Returning nonzero drops the message, and the older hook
    // is never called for it.
    if (code >= 0 && wParam == g_discard)
        return 1;
    return CallNextHookEx(g_newer, code, wParam, lParam);
}

class MouseHookTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        g_calls.clear();
        g_discard = 0;
        // Installing the older hook first puts the newer one at the head of the chain.
        g_older = SetWindowsHookEx(WH_MOUSE, older_hook, nullptr, GetCurrentThreadId());
        g_newer = SetWindowsHookEx(WH_MOUSE, newer_hook, nullptr, GetCurrentThreadId());
        ASSERT_NE(g_older, nullptr);
        ASSERT_NE(g_newer, nullptr);
    }

    void TearDown() override
    {
        // Both hooks come off before the base tear-down, so messages it causes are not recorded.
        UnhookWindowsHookEx(g_newer);
        UnhookWindowsHookEx(g_older);
        InputTest::TearDown();
    }
};

// (115, 120) lies over `left`. Both hooks get the screen point, not a client point, with `left` as
// the target and HTCLIENT as the hit code.
TEST_F(MouseHookTest, ChainRunsNewestFirstWithScreenPointTargetAndHitCode)
{
    move(115, 120);
    pump();
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].hook, "newer");
    EXPECT_EQ(g_calls[1].hook, "older");
    for (const HookCall& call : g_calls) {
        EXPECT_EQ(call.code, HC_ACTION);
        EXPECT_EQ(call.message, WM_MOUSEMOVE);
        EXPECT_EQ(call.info.pt.x, 115);
        EXPECT_EQ(call.info.pt.y, 120);
        EXPECT_EQ(call.info.hwnd, left);
        EXPECT_EQ(call.info.wHitTestCode, UINT(HTCLIENT));
    }
}

TEST_F(MouseHookTest, PeekingWithoutRemovingRunsTheChainWithNoRemove)
{
    move(115, 120);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    // Four entries in all. The PM_NOREMOVE peek runs both hooks with HC_NOREMOVE (entries 0 and
    // 1), then the PM_REMOVE peek runs them again with HC_ACTION (entries 2 and 3).
    ASSERT_EQ(g_calls.size(), 4u);
    EXPECT_EQ(g_calls[0].code, HC_NOREMOVE);
    EXPECT_EQ(g_calls[2].code, HC_ACTION);
}

TEST_F(MouseHookTest, NonZeroDiscardsAndPostedMessagesBypassTheChain)
{
    // Only the press is swallowed. The release of the same click still reaches `left`.
    g_discard = WM_LBUTTONDOWN;
    click(115, 120);
    pump();
    EXPECT_TRUE(received(left, { WM_LBUTTONDOWN }).empty());
    EXPECT_EQ(received(left, { WM_LBUTTONUP }).size(), 1u);
    // The discarding hook stops the chain: the older one never saw the press.
    for (const HookCall& call : g_calls)
        EXPECT_FALSE(call.hook == "older" && call.message == WM_LBUTTONDOWN);

    g_calls.clear();
    seen().clear();
    // A posted WM_MOUSEMOVE is not hardware input, so it reaches the window without any hook
    // seeing it.
    PostMessage(left, WM_MOUSEMOVE, 0, MAKELPARAM(1, 2));
    pump();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(received(left, { WM_MOUSEMOVE }).size(), 1u);
}

TEST(MouseHookFormsTest, OnlyTheCallingThreadsMouseHookCanBeSet)
{
    struct Case {
        const char* name;
        int id;
        HOOKPROC proc;
        HINSTANCE module;
        DWORD thread;
    };
    // The accepted form is WH_MOUSE, a procedure, no module and the current thread. Each case
    // changes one field from it.
    const Case cases[] = {
        { "keyboard hook", 2, older_hook, nullptr, GetCurrentThreadId() },
        { "with a module", WH_MOUSE, older_hook, GetModuleHandle(nullptr), GetCurrentThreadId() },
        { "global", WH_MOUSE, older_hook, nullptr, 0 },
        { "another thread", WH_MOUSE, older_hook, nullptr, GetCurrentThreadId() + 1 },
        { "no procedure", WH_MOUSE, nullptr, nullptr, GetCurrentThreadId() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error is cleared first, so the check shows that the failing call itself set
        // ERROR_INVALID_PARAMETER.
        SetLastError(0);
        EXPECT_EQ(SetWindowsHookEx(c.id, c.proc, c.module, c.thread), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }

    HHOOK hook = SetWindowsHookEx(WH_MOUSE, older_hook, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    SetLastError(0);
    // A second unhook of the same handle fails, and the error names the handle.
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
}

} // namespace

} // namespace mouse_hook_test
} // namespace
