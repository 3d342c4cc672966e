#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/ui/send_json_message_box.h"
#include "platform/win32/user/nested_loop.h"
#include "tests/framework/ui/frame_request_wnd.h"

namespace {
namespace send_json_message_box_test {
namespace {

/// What a worker sent and got back.
struct Request {
    XJsonValue box;
    std::atomic<int> answer{-1};
};

UINT SendFromWorker(LPVOID pParam)
{
    auto* pRequest = static_cast<Request*>(pParam);
    pRequest->answer = SendJsonMessageBox(pRequest->box);
    return 0;
}

/// Starts a worker that sends the request, suspended so that the caller can change the world
/// before it runs; the caller resumes and deletes it.
CWinThread* StartSuspended(Request& request)
{
    CWinThread* pWorker = AfxBeginThread(SendFromWorker, &request, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (pWorker != nullptr)
        pWorker->m_bAutoDelete = FALSE;
    return pWorker;
}

void Finish(CWinThread* pWorker)
{
    WaitForSingleObject(pWorker->m_hThread, INFINITE);
    delete pWorker;
}

TEST(SendJsonMessageBoxTest, TheMainWindowAnswersACopyOnItsOwnThread)
{
    CWinApp app("Nachrichten");
    CFrameRequestWnd main;
    ASSERT_TRUE(main.CreateTop());
    app.m_pMainWnd = &main;

    Request request;
    request.box.SetString("html", "Speichern?");
    request.box.SetInt("style", 36);
    const XJsonValue* pSeen = nullptr;
    CString strSeen;
    DWORD dwHandledOn = 0;
    main.m_onMessageBox = [&](XJsonValue& value) {
        pSeen = &value;
        strSeen = value.ToJson();
        dwHandledOn = GetCurrentThreadId();
        return IDNO;
    };
    CWinThread* pWorker = StartSuspended(request);
    ASSERT_NE(pWorker, nullptr);
    pWorker->ResumeThread();
    ASSERT_TRUE(platform::user::run_nested_loop([&] { return dwHandledOn != 0; }, "worker's box"));
    Finish(pWorker);

    EXPECT_EQ(request.answer, IDNO);
    EXPECT_STREQ(strSeen, request.box.ToJson());
    EXPECT_NE(pSeen, &request.box);
    EXPECT_EQ(dwHandledOn, GetCurrentThreadId());
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST(SendJsonMessageBoxTest, WithoutALiveMainWindowTheAnswerIsZeroAndNothingIsSent)
{
    enum class World { NoThreadObject, NoMainWindow, MainWindowDestroyed };
    for (World world : {World::NoThreadObject, World::NoMainWindow, World::MainWindowDestroyed}) {
        SCOPED_TRACE(int(world));
        CWinApp app("Nachrichten");
        CFrameRequestWnd main;
        ASSERT_TRUE(main.CreateTop());
        int nRequests = 0;
        main.m_onMessageBox = [&](XJsonValue&) { return ++nRequests; };
        Request request;
        request.box.SetString("html", "x");

        if (world == World::NoThreadObject) {
            // A thread the framework did not start has no thread object to find a window through.
            app.m_pMainWnd = &main;
            std::thread([&request] { SendFromWorker(&request); }).join();
            app.m_pMainWnd = nullptr;
        } else {
            app.m_pMainWnd = world == World::MainWindowDestroyed ? &main : nullptr;
            CWinThread* pWorker = StartSuspended(request);
            ASSERT_NE(pWorker, nullptr);
            // The worker keeps the main window it was started with, whose window then dies.
            app.m_pMainWnd = nullptr;
            if (world == World::MainWindowDestroyed)
                main.DestroyWindow();
            pWorker->ResumeThread();
            Finish(pWorker);
        }
        EXPECT_EQ(request.answer, 0);
        EXPECT_EQ(nRequests, 0);
        if (main.m_hWnd != nullptr)
            main.DestroyWindow();
    }
}

TEST(SendJsonMessageBoxTest, AWindowThatDiesBeforeHandlingTheRequestLeavesTheCopyToTheSender)
{
    CWinApp app("Nachrichten");
    CFrameRequestWnd main;
    ASSERT_TRUE(main.CreateTop());
    int nRequests = 0;
    main.m_onMessageBox = [&](XJsonValue&) { return ++nRequests; };
    app.m_pMainWnd = &main;
    Request request;
    request.box.SetString("html", "x");
    CWinThread* pWorker = StartSuspended(request);
    ASSERT_NE(pWorker, nullptr);
    app.m_pMainWnd = nullptr;
    pWorker->ResumeThread();
    // The request waits in this thread's queue; the window dies before anything retrieves it.
    while (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) == 0)
        std::this_thread::yield();
    main.DestroyWindow();
    Finish(pWorker);
    // The leak check of the sanitized run sees a copy that nobody freed.
    EXPECT_EQ(request.answer, 0);
    EXPECT_EQ(nRequests, 0);
}

} // namespace

} // namespace send_json_message_box_test
} // namespace
