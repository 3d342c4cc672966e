#include <gtest/gtest.h>

#include <string>

#include "framework/base/file_error.h"
#include "framework/ui/show_file_error_uni_box.h"
#include "tests/framework/ui/frame_request_wnd.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace show_file_error_uni_box_test {
namespace {

using namespace uni_box_probe;
namespace script = platform::user::script;

/// Installs the box reporter for one test and fails an open in an empty folder.
class ShowFileErrorUniBoxTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetFileErrorReporter(ShowFileErrorUniBox); }
    void TearDown() override
    {
        // The release of the key that ended a modal loop comes after it.
        EXPECT_TRUE(platform::user::script::run_to_end());
        SetFileErrorReporter(m_previous);
    }

    /// Opens a file that does not exist and reports it, as storage code does; returns the text
    /// the report gives for the error.
    CString FailOpen()
    {
        const HANDLE hFile =
            ::CreateFileA(m_strPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(hFile, INVALID_HANDLE_VALUE);
        const CString strErrorText = GetFileErrorText(GetLastError());
        ShowFileError(m_strPath);
        return strErrorText;
    }

    CWinApp m_app{"Textverarbeitung"};
    test_support::TempDir m_dir;
    CString m_strPath = (m_dir.path() + "/fehlt.vdt").c_str();
    FileErrorReporter m_previous = nullptr;
};

/// Runs a worker that fails an open, serving the requests of this thread meanwhile.
template <class Body>
void RunWorker(Body body)
{
    struct Param {
        Body* pBody;
    } param{&body};
    CWinThread* pWorker = AfxBeginThread(
        [](LPVOID p) -> UINT {
            (*static_cast<Param*>(p)->pBody)();
            return 0;
        },
        &param, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(pWorker, nullptr);
    pWorker->m_bAutoDelete = FALSE;
    pWorker->ResumeThread();
    const HANDLE hThread = pWorker->m_hThread;
    while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    delete pWorker;
}

TEST_F(ShowFileErrorUniBoxTest, AFailedOpenShowsAWarningWithTheErrorAndTheFile)
{
    BoxSeen seen;
    CaptureWhenOpen(seen);
    script::press_key(VK_RETURN);
    const CString strError = FailOpen();

    ASSERT_NE(seen.hwnd, nullptr);
    EXPECT_TRUE(seen.buttons[0].visible);
    EXPECT_STREQ(seen.buttons[0].caption, "OK");
    EXPECT_FALSE(seen.buttons[1].visible);
    EXPECT_FALSE(seen.buttons[2].visible);
    EXPECT_EQ(seen.view.Find("<img30>"), 0);
    for (const CString& part : {CString("Dateifehler"), strError, m_strPath}) {
        SCOPED_TRACE(part.GetString());
        EXPECT_FALSE(part.IsEmpty());
        EXPECT_NE(seen.view.Find(part), -1);
    }
}

TEST_F(ShowFileErrorUniBoxTest, AWorkersFileErrorShowsThroughTheMainWindow)
{
    CFrameRequestWnd main;
    ASSERT_TRUE(main.CreateTop());
    BoxSeen seen;
    main.m_onMessageBox = [&](XJsonValue& value) {
        CaptureWhenOpen(seen);
        script::press_key(VK_RETURN);
        return UniMessageBoxJson(value);
    };
    m_app.m_pMainWnd = &main;
    testing::internal::CaptureStderr();
    RunWorker([this] { FailOpen(); });
    const std::string written = testing::internal::GetCapturedStderr();
    m_app.m_pMainWnd = nullptr;
    main.DestroyWindow();

    EXPECT_NE(seen.view.Find(m_strPath), -1);
    EXPECT_EQ(written, "");
}

TEST_F(ShowFileErrorUniBoxTest, AWorkersFileErrorWithoutAMainWindowGoesToStandardError)
{
    CString strError;
    testing::internal::CaptureStderr();
    RunWorker([&] { strError = FailOpen(); });
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, std::string(strError) + ": " + std::string(m_strPath) + "\n");
}

TEST_F(ShowFileErrorUniBoxTest, ABoxThatCannotComeUpLeavesTheErrorOnStandardError)
{
    // A resource module without the box's template, as a program with resources of its own has.
    AfxSetResourceHandle(::GetModuleHandleA("dialog_gallery"));
    ASSERT_NE(AfxGetResourceHandle(), ::GetModuleHandleA("scrivlo"));
    testing::internal::CaptureStderr();
    const CString strError = FailOpen();
    const std::string written = testing::internal::GetCapturedStderr();
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(written, std::string(strError) + ": " + std::string(m_strPath) + "\n");
}

} // namespace

} // namespace show_file_error_uni_box_test
} // namespace
