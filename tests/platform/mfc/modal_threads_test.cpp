// A modal dialog keeps the user-interface thread serving other threads and owns the boxes asked
// for without an owner while it runs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/mfc/dialog.h"
#include "platform/win32/user/window_host.h"
#include "tests/platform/mfc/dialog_fixture.h"

namespace {
namespace modal_threads_test {
namespace {

using namespace dialog_fixture;
namespace script = platform::user::script;

constexpr UINT k_ask = WM_APP + 17;
std::atomic<DWORD> g_answeredOn { 0 };

LRESULT AnswerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == k_ask) {
        g_answeredOn = GetCurrentThreadId();
        return LRESULT(wParam) * 2;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

class ModalThreadsTest : public DialogTestBase {};

TEST_F(ModalThreadsTest, AWorkersSendIsAnsweredWhileAScriptedModalDialogRuns)
{
    static const bool bRegistered = [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = AnswerProc;
        wc.lpszClassName = "ModalThreadsAnswer";
        return RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(bRegistered);
    HWND hWndAnswer = CreateWindowExA(0, "ModalThreadsAnswer", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      nullptr, nullptr);
    ASSERT_NE(hWndAnswer, nullptr);
    g_answeredOn = 0;

    CDialog dlg(IDD_NAME, Owner());
    std::atomic<LRESULT> answer { 0 };
    std::thread worker;
    // The worker asks once the dialog's loop runs, and closes the dialog with the answer in: if
    // the loop did not serve the send, the dialog would never end.
    script::then([&] {
        const HWND hWndDlg = dlg.m_hWnd;
        worker = std::thread([&answer, hWndAnswer, hWndDlg] {
            answer = SendMessageA(hWndAnswer, k_ask, 21, 0);
            PostMessageA(hWndDlg, WM_COMMAND, IDCANCEL, 0);
        });
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(g_answeredOn, GetCurrentThreadId());
    DestroyWindow(hWndAnswer);
}

TEST_F(ModalThreadsTest, ABoxWithoutOwnerAskedInsideADialogIsOwnedByTheDialog)
{
    CWinApp app("ModalThreads");
    CWnd main;
    ASSERT_TRUE(main.Attach(m_hWndOwner));
    app.m_pMainWnd = &main;

    CDialog dlg(IDD_NAME, Owner());
    int nAnswer = 0;
    platform::host::NativeWindow dialogNative = 0;
    script::then([&] {
        dialogNative = platform::user::native_of_window(dlg.m_hWnd);
        script::answer_message_box(IDOK);
        nAnswer = AfxMessageBox("Nichts gefunden.");
        EndDialog(dlg.m_hWnd, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(nAnswer, IDOK);
    const platform::host::MessageBoxRecord box = script::message_boxes().back();
    EXPECT_EQ(box.request.text, "Nichts gefunden.");
    EXPECT_EQ(box.request.caption, "ModalThreads");
    EXPECT_NE(dialogNative, 0u);
    EXPECT_EQ(box.owner, dialogNative);

    app.m_pMainWnd = nullptr;
    main.Detach();
}

} // namespace

} // namespace modal_threads_test
} // namespace
