/*
 * Drives the framework's message box through scripted input: each test queues steps with the
 * script helpers (capture the open box, press a key, click an item, run a lambda) before calling
 * UniMessageBox, UniButtonBox or UniMessageBoxJson, and the box's modal loop then runs those steps
 * while it is open. The captured BoxSeen is checked after the call returns. Boxes asked for from
 * worker threads are answered by the main window's m_onMessageBox handler on the test's own
 * thread, which RunWorker keeps serving by pumping messages until the worker ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/dpi_scaling.h"
#include "framework/ui/uni_box_dlg.h"
#include "tests/framework/ui/frame_request_wnd.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/oracle.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace uni_box_dlg_test {
namespace {

using namespace uni_box_probe;
namespace script = platform::user::script;

// Used both as the application name and as the title every box is expected to show.
constexpr char kAppName[] = "Textverarbeitung";

/// The boxes run on the application's thread, which is the test's.
class UniBoxDlgTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The release of the key that ended a modal loop comes after it.
        EXPECT_TRUE(platform::user::script::run_to_end());
    }

    CWinApp m_app{kAppName};
};

/// The icon cell the view's markup starts with, or -1.
int IconOf(const CString& strView)
{
    // A view starting "<img28><tab45>" gives 28; any view not starting with "<img" and a number
    // gives -1.
    int nIcon = -1;
    return sscanf(strView, "<img%d>", &nIcon) == 1 ? nIcon : -1;
}

TEST_F(UniBoxDlgTest, ButtonSetsShowTheirCaptionsRightAlignedAndAnswer)
{
    struct Case {
        UINT style;
        std::vector<const char*> captions; ///< of the visible buttons, in order
        std::vector<int> answers;          ///< of the visible buttons, in order
    };
    // Abort/retry/ignore and retry/cancel have no set of their own here: both show a single OK
    // button.
    const Case cases[] = {
        {MB_OK, {"OK"}, {IDOK}},
        {MB_OKCANCEL, {"OK", "Abbrechen"}, {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {"OK"}, {IDOK}},
        {MB_YESNOCANCEL, {"Ja", "Nein", "Abbrechen"}, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {"Ja", "Nein"}, {IDYES, IDNO}},
        {MB_RETRYCANCEL, {"OK"}, {IDOK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        BoxSeen seen;
        CaptureWhenOpen(seen);
        // Escape cancels every set, even the one whose only button is OK.
        script::press_key(VK_ESCAPE);
        EXPECT_EQ(UniMessageBox("Weiter?", int(c.style)), IDCANCEL);

        EXPECT_STREQ(seen.title, kAppName);
        // Walks from the last button to the first: each visible button ends 10 px left of the
        // previous boundary, first the client's right edge, then the left edge of the button to
        // its right. For MB_YESNO button 2 is hidden, "Nein" ends at client.right - 10 and "Ja"
        // ends 10 px left of "Nein".
        int nRight = seen.client.right;
        for (int i = 2; i >= 0; --i) {
            const size_t n = size_t(i);
            SCOPED_TRACE(i);
            ASSERT_EQ(seen.buttons[n].visible, n < c.captions.size());
            if (!seen.buttons[n].visible)
                continue;
            EXPECT_STREQ(seen.buttons[n].caption, c.captions[n]);
            EXPECT_EQ(seen.buttons[n].rect.right, nRight - 10);
            nRight = seen.buttons[n].rect.left;
        }
        for (size_t i = 0; i < c.answers.size(); ++i) {
            SCOPED_TRACE(i);
            // The click is queued before the call, so it hits the i-th button of the box that call
            // opens.
            ClickItem(kButtonIds[i]);
            EXPECT_EQ(UniMessageBox("Weiter?", int(c.style)), c.answers[i]);
        }
    }
}

TEST_F(UniBoxDlgTest, EnterPressesTheDefaultButtonWhichHasTheFocus)
{
    const struct {
        UINT style;
        size_t focused;
        int answer;
    } cases[] = {
        {MB_YESNO, 0, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, 1, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, 2, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        BoxSeen seen;
        CaptureWhenOpen(seen);
        script::press_key(VK_RETURN);
        EXPECT_EQ(UniMessageBox("Speichern?", int(c.style)), c.answer);
        // The default button index comes from MB_DEFBUTTONn: MB_DEFBUTTON2 focuses index 1.
        EXPECT_EQ(seen.focus, seen.buttons[c.focused].hwnd);
    }
}

TEST_F(UniBoxDlgTest, OwnCaptionsReplaceTheTextsButNotTheAnswers)
{
    BoxSeen seen;
    CaptureWhenOpen(seen);
    ClickItem(IDC_UNI_BOX_BUTTON2);
    // Captions are split at '|'; MB_YESNO shows two buttons, so "Drei" is not shown, and the
    // second button still answers IDNO.
    EXPECT_EQ(UniButtonBox("Entwurf?", "Behalten|Ein viel zu langer Knopftext|Drei", MB_YESNO), IDNO);
    EXPECT_STREQ(seen.buttons[0].caption, "Behalten");
    EXPECT_STREQ(seen.buttons[1].caption, "Ein viel zu langer Knopftext");
    // The template's 50 dialog units are too narrow for the long caption; it still ends 10 px
    // from the edge, with the first button 10 px to its left.
    EXPECT_GT(seen.buttons[1].rect.Width(), seen.buttons[0].rect.Width());
    EXPECT_EQ(seen.buttons[1].rect.right, seen.client.right - 10);
    EXPECT_EQ(seen.buttons[0].rect.right, seen.buttons[1].rect.left - 10);
    EXPECT_FALSE(seen.buttons[2].visible);
}

TEST_F(UniBoxDlgTest, TheIconFollowsTheIconBits)
{
    const struct {
        UINT style;
        int icon;
    } cases[] = {
        {MB_ICONHAND, 29}, {MB_ICONQUESTION, 28}, {MB_ICONEXCLAMATION, 30},
        {MB_ICONASTERISK, 2}, {MB_USERICON, 27}, {MB_OK, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        BoxSeen seen;
        CaptureWhenOpen(seen);
        script::press_key(VK_ESCAPE);
        UniMessageBox("Hinweis", int(c.style));
        EXPECT_EQ(IconOf(seen.view), c.icon);
    }
}

TEST_F(UniBoxDlgTest, AStrongFirstLineBecomesAHeadingOnlyAboveMoreLines)
{
    const struct {
        const char* text;
        const char* view;
    } cases[] = {
        {"<strong>T</strong><br>Z", "<img30><tab45><h1>T</h1><br><tab45><br><tab45>Z<br>"},
        {"<strong>T</strong>", "<img30><tab45><strong>T</strong><br>"},
        {"a<br><strong>T</strong>", "<img30><tab45>a<br><tab45><strong>T</strong><br>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BoxSeen seen;
        CaptureWhenOpen(seen);
        script::press_key(VK_ESCAPE);
        UniMessageBox(c.text, MB_OK);
        EXPECT_STREQ(seen.view, c.view);
    }
}

TEST_F(UniBoxDlgTest, ALongTextGrowsTheBoxByAtMostTheLimitAndScrolls)
{
    BoxSeen shortBox;
    CaptureWhenOpen(shortBox);
    script::press_key(VK_ESCAPE);
    // The one-line box gives the sizes that the long box is measured against.
    UniMessageBox("Eine Zeile", MB_OK);

    CString strLong = "Zeile 1";
    // Forty lines are far more than fit, so the box stops at its growth limit.
    for (int i = 2; i <= 40; ++i)
        strLong.AppendFormat("<br>Zeile %d", i);
    BoxSeen longBox;
    SCROLLINFO scroll {};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_RANGE | SIF_PAGE;
    // The scroll range is read while the box is still open, since its view is gone once the call
    // returns.
    script::then([&] {
        longBox = Capture();
        ::GetScrollInfo(::GetDlgItem(longBox.hwnd, IDC_UNI_BOX_VIEW), SB_VERT, &scroll);
    });
    script::press_key(VK_ESCAPE);
    UniMessageBox(strLong, MB_OK);

    // Both the window height and the button row move down by exactly the limit, 250 px scaled for
    // the DPI.
    EXPECT_EQ(longBox.window.Height() - shortBox.window.Height(), ScaleForDpi(250));
    EXPECT_EQ(longBox.buttons[0].rect.top - shortBox.buttons[0].rect.top, ScaleForDpi(250));
    // A range larger than the page means the view holds more lines than it shows and can scroll.
    EXPECT_GT(scroll.nMax - scroll.nMin + 1, int(scroll.nPage));
}

/// The countdown texts seen, each once, in the order they appeared.
std::vector<std::string> g_countdowns;

void RecordCountdown(HWND, UINT, UINT_PTR, DWORD)
{
    CString strText;
    ::GetDlgItemText(::GetActiveWindow(), IDC_UNI_BOX_COUNTDOWN, strText.GetBuffer(256), 256);
    strText.ReleaseBuffer();
    // Empty text is skipped, and so is a repeat of the last entry, so that two reads within the
    // same second record it once.
    if (!strText.IsEmpty() && (g_countdowns.empty() || g_countdowns.back() != strText.GetString()))
        g_countdowns.emplace_back(strText);
}

TEST_F(UniBoxDlgTest, TheCountdownPressesTheDefaultButtonUnlessClicked)
{
    g_countdowns.clear();
    // Half a second off the box's own ticks, so that each second is read once.
    UINT_PTR nRecorder = 0;
    // A thread timer on the box's thread, 500 ms apart, so each one-second step of the countdown
    // is read at least once.
    script::then([&] { nRecorder = ::SetTimer(nullptr, 0, 500, RecordCountdown); });
    // An autoclose of 3 presses the default button, here the second one, so the answer is IDNO.
    EXPECT_EQ(UniMessageBox("Speichern?", int(MB_YESNO | MB_DEFBUTTON2), 3), IDNO);
    ::KillTimer(nullptr, nRecorder);
    const std::vector<std::string> expected = {
        "<link>Automatisch in 3 Sekunden</link>",
        "<link>Automatisch in 2 Sekunden</link>",
        "<link>Automatisch in 1 Sekunde</link>",
    };
    EXPECT_EQ(g_countdowns, expected);

    // A click on the countdown stops it for good: the box is still open long after.
    // The link is the text at the left end of the line.
    BoxSeen seen;
    // The x offset of 20 lands the click on the link at the left end of the countdown line.
    ClickItem(IDC_UNI_BOX_COUNTDOWN, 20);
    // The 4000 ms timer outlasts the 3-second countdown and then cancels the box; an IDCANCEL
    // result proves the countdown never pressed a button. It kills itself so it fires once.
    script::then([&] {
        ::SetTimer(nullptr, 0, 4000, [](HWND, UINT, UINT_PTR nID, DWORD) {
            ::KillTimer(nullptr, nID);
            platform::user::script::then([] { ::PostMessage(::GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); });
        });
        seen = Capture();
    });
    EXPECT_EQ(UniMessageBox("Speichern?", int(MB_YESNO | MB_DEFBUTTON2), 3), IDCANCEL);
    EXPECT_FALSE(seen.countdownVisible);
}

TEST_F(UniBoxDlgTest, JsonBoxesReadNumbersFromTextsAndDefaultToAWarning)
{
    struct Case {
        const char* json;
        std::vector<const char*> captions;
        int icon;
    };
    // Style 36 is MB_YESNO (4) plus MB_ICONQUESTION (32), given as a string; an empty buttons
    // string falls back to the style's own captions, and a missing style gives a single OK with
    // icon 30.
    const Case cases[] = {
        {R"({"html":"x","style":"36"})", {"Ja", "Nein"}, 28},
        {R"({"html":"x"})", {"OK"}, 30},
        {R"({"html":"x","buttons":"","style":1})", {"OK", "Abbrechen"}, 30},
        {R"({"html":"x","buttons":"Eins|Zwei","style":4})", {"Eins", "Zwei"}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        XJsonValue box;
        ASSERT_TRUE(box.Parse(c.json));
        BoxSeen seen;
        CaptureWhenOpen(seen);
        script::press_key(VK_ESCAPE);
        EXPECT_EQ(UniMessageBoxJson(box), IDCANCEL);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(seen.buttons[i].visible, i < c.captions.size());
            if (seen.buttons[i].visible) {
                EXPECT_STREQ(seen.buttons[i].caption, c.captions[i]);
            }
        }
        EXPECT_EQ(IconOf(seen.view), c.icon);
    }
}

TEST_F(UniBoxDlgTest, TheJsonFormKeepsItsKeysInOrder)
{
    const struct {
        const char* buttons;
        std::vector<std::string> keys;
    } cases[] = {
        {"Ja|Nein", {"html=str", "buttons=str", "style=int", "autoclose=int"}},
        {nullptr, {"html=str", "style=int", "autoclose=int"}},
    };
    for (const auto& c : cases) {
        const XJsonValue box = UniBoxJson("<b>Text</b>", c.buttons, 36, 5);
        // The oracle script prints one "key=type" line per key in document order; a null buttons
        // argument leaves that key out entirely.
        EXPECT_EQ(test_support::oracle_lines("json_keys.py", {}, std::string(box.ToJsonUtf8())), c.keys);
    }
}

/// A worker's box, with what it answered.
struct WorkerBox {
    CString text;
    // Stays -1 unless the worker's box call returns.
    int answer = -1;
};

UINT AskFromWorker(LPVOID pParam)
{
    auto* pBox = static_cast<WorkerBox*>(pParam);
    // Called on a thread other than the application's, so the box cannot be shown here directly.
    pBox->answer = UniMessageBox(pBox->text, int(MB_YESNO | MB_ICONQUESTION));
    return 0;
}

/// Runs the worker to its end, serving its requests meanwhile. Its end posts nothing here, so the
/// wait is on its handle as well as on messages.
void RunWorker(WorkerBox& box)
{
    CWinThread* pWorker = AfxBeginThread(AskFromWorker, &box, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(pWorker, nullptr);
    // The thread object must outlive the thread so that its handle can be waited on and the object
    // deleted here.
    pWorker->m_bAutoDelete = FALSE;
    pWorker->ResumeThread();
    const HANDLE hThread = pWorker->m_hThread;
    // Wakes when the worker ends or any input arrives; requests the worker sends to this thread's
    // windows are delivered while PeekMessage runs, and the loop ends only once the thread handle
    // is signalled.
    while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    delete pWorker;
}

TEST_F(UniBoxDlgTest, AWorkersBoxIsShownByTheMainWindow)
{
    CFrameRequestWnd main;
    ASSERT_TRUE(main.CreateTop());
    BoxSeen seen;
    DWORD dwShownOn = 0;
    main.m_onMessageBox = [&](XJsonValue& value) {
        // Scripted here, so that the steps wait for the box rather than run while nothing is open.
        dwShownOn = GetCurrentThreadId();
        CaptureWhenOpen(seen);
        ClickItem(IDC_UNI_BOX_BUTTON2);
        return UniMessageBoxJson(value);
    };
    m_app.m_pMainWnd = &main;
    WorkerBox box{"Vom Hintergrund", -1};
    RunWorker(box);
    m_app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    EXPECT_EQ(box.answer, IDNO);
    EXPECT_EQ(dwShownOn, GetCurrentThreadId());
    EXPECT_NE(seen.view.Find("Vom Hintergrund"), -1);
    // The worker asked with MB_ICONQUESTION, so the box shows cell 28 as in the icon test.
    EXPECT_EQ(IconOf(seen.view), 28);
}

TEST_F(UniBoxDlgTest, AWorkersBoxWithoutAMainWindowIsCancelledAtOnce)
{
    for (bool bDestroyed : {false, true}) {
        SCOPED_TRACE(bDestroyed);
        CFrameRequestWnd main;
        ASSERT_TRUE(main.CreateTop());
        int nRequests = 0;
        main.m_onMessageBox = [&](XJsonValue&) { return ++nRequests; };
        WorkerBox box{"Niemand da", -1};
        if (bDestroyed) {
            // The worker starts with the main window, which is gone before it asks.
            m_app.m_pMainWnd = &main;
            // The worker is created while m_pMainWnd points at the window, which is then destroyed
            // before the worker is resumed.
            CWinThread* pWorker = AfxBeginThread(AskFromWorker, &box, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
            ASSERT_NE(pWorker, nullptr);
            pWorker->m_bAutoDelete = FALSE;
            m_app.m_pMainWnd = nullptr;
            main.DestroyWindow();
            pWorker->ResumeThread();
            ::WaitForSingleObject(pWorker->m_hThread, INFINITE);
            delete pWorker;
        } else {
            RunWorker(box);
            main.DestroyWindow();
        }
        EXPECT_EQ(box.answer, IDCANCEL);
        // The handler never ran, so the cancel came from the worker's side alone.
        EXPECT_EQ(nRequests, 0);
    }
}

TEST_F(UniBoxDlgTest, RenderOfAQuestionWithCountdown)
{
    BoxSeen seen;
    script::then([&] {
        seen = Capture();
        // The picture is written while the box is open and shows the countdown.
        EXPECT_TRUE(RenderToPng(seen.hwnd, test_support::artifact_path("framework-messagebox.png").c_str()));
    });
    script::press_key(VK_ESCAPE);
    // An autoclose of 5 shows the countdown; Escape ends the box before it runs out.
    EXPECT_EQ(UniMessageBox("<strong>Dokument speichern?</strong><br>Die \xC4nderungen gehen sonst verloren.",
                            int(MB_YESNOCANCEL | MB_ICONQUESTION), 5),
              IDCANCEL);
    EXPECT_TRUE(seen.countdownVisible);
}

} // namespace

} // namespace uni_box_dlg_test
} // namespace
