#include "framework/ui/frame_request.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/framework/ui/allocation_hooks.h"
#include "tests/framework/ui/frame_request_wnd.h"

namespace {
namespace frame_request_test {
namespace {

void ProcessQueue()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

XJsonValue Change(int nId)
{
    XJsonValue change;
    change.SetString("class", "adressen");
    change.SetInt("id", nId);
    return change;
}

/// A main window that counts the live messages it handled and whether each equalled the
/// expected value. It keeps no text, so that everything it allocates goes with it.
struct LiveWorld {
    CWinApp app{"Live"};
    CFrameRequestWnd main;
    int& nHandled;
    int& nEqual;

    LiveWorld(const XJsonValue& expected, int& nHandledOut, int& nEqualOut)
        : nHandled(nHandledOut), nEqual(nEqualOut)
    {
        EXPECT_TRUE(main.CreateTop());
        app.m_pMainWnd = &main;
        main.m_onLiveMessage = [this, &expected](XJsonValue& value) {
            ++nHandled;
            if (&value != &expected && value.ToJson() == expected.ToJson())
                ++nEqual;
        };
    }
    ~LiveWorld()
    {
        app.m_pMainWnd = nullptr;
        if (main.m_hWnd != nullptr)
            main.DestroyWindow();
    }
};

TEST(PostLiveMessageTest, TheMainWindowGetsACopyAndEveryOtherPathFreesWhatItMade)
{
    struct Row {
        const char* name;
        std::function<void(LiveWorld&)> run;
        int nHandled;
    };
    const XJsonValue change = Change(7);
    const Row rows[] = {
        {"posted and handled", [&](LiveWorld&) { EXPECT_TRUE(PostLiveMessage(change)); }, 1},
        {"gate closed", [&](LiveWorld& w) {
             CloseFrameRequestGate(w.main.m_hWnd);
             EXPECT_FALSE(PostLiveMessage(change));
         }, 0},
        {"handle no longer a window", [&](LiveWorld& w) {
             const HWND hDead = w.main.m_hWnd;
             w.main.DestroyWindow();
             CWnd stale;
             stale.m_hWnd = hDead;
             w.app.m_pMainWnd = &stale;
             EXPECT_FALSE(PostLiveMessage(change));
             w.app.m_pMainWnd = nullptr;
             stale.m_hWnd = nullptr;
         }, 0},
        {"three queued when the window goes", [&](LiveWorld& w) {
             for (int i = 0; i < 3; ++i)
                 EXPECT_TRUE(PostLiveMessage(change));
             // As the frame does when it goes.
             CloseFrameRequestGate(w.main.m_hWnd);
             w.main.DestroyWindow();
         }, 0},
        {"thread without a thread object", [&](LiveWorld&) {
             BOOL bPosted = TRUE;
             std::thread([&] { bPosted = PostLiveMessage(change); }).join();
             EXPECT_FALSE(bPosted);
         }, 0},
    };
    for (const Row& row : rows) {
        // Each row runs once before it is counted, so that one-time allocations of the layer
        // (queues, class atoms, handle maps, which grow to the most entries they held so far in
        // the process) stay out of the count.
        for (const bool bCounted : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (bCounted ? ", counted" : ", first run"));
            int nHandled = 0;
            int nEqual = 0;
            std::size_t nLive = 0;
            {
                // The host's records of windows grow with every window made, so the count starts
                // once the window exists and ends after it has gone.
                std::optional<LiveWorld> world(std::in_place, change, nHandled, nEqual);
                std::optional<allocation_hooks::LiveAllocations> live;
                if (bCounted)
                    live.emplace();
                row.run(*world);
                ProcessQueue();
                world.reset();
                ProcessQueue();
                nLive = live ? live->LiveCount() - live->LiveCount(allocation_hooks::kMessageQueueBlockBytes) : 0;
            }
            EXPECT_EQ(nHandled, row.nHandled);
            EXPECT_EQ(nEqual, row.nHandled);
            EXPECT_EQ(nLive, 0u);
            EXPECT_EQ(allocation_hooks::RecoverableLeakCheck(), 0);
        }
    }
}

TEST(FrameRequestGateTest, ASendBehindAClosedGateAllocatesAndSendsNothing)
{
    int nHandled = 0;
    int nEqual = 0;
    const XJsonValue box = Change(1);
    LiveWorld world(box, nHandled, nEqual);
    int nBoxes = 0;
    world.main.m_onMessageBox = [&](XJsonValue&) { return ++nBoxes; };
    CloseFrameRequestGate(world.main.m_hWnd);
    std::size_t nLive = 0;
    int nAnswer = -1;
    {
        allocation_hooks::LiveAllocations live;
        nAnswer = SendJsonMessageBox(box);
        nLive = live.LiveCount();
    }
    EXPECT_EQ(nAnswer, 0);
    EXPECT_EQ(nBoxes, 0);
    EXPECT_EQ(nLive, 0u);
}

} // namespace

} // namespace frame_request_test
} // namespace
