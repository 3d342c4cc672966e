/*
 * Tests AskDynaPdfAbort by queuing the answer before the call. CaptureWhenOpen stores the box the
 * call opens in BoxSeen, the row's action answers it, and run_to_end plays the script out. Yes and
 * Escape abort, and only No goes on. Without an application object, as in the second test, the
 * call aborts without asking.
 */
#include <gtest/gtest.h>

#include "framework/ui/ask_dyna_pdf_abort.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace ask_dyna_pdf_abort_test {
namespace {

using namespace uni_box_probe;
namespace script = platform::user::script;

constexpr char kMessage[] = "pdfInsertImageExA: The picture file cannot be read: <bilder>/logo.png";

TEST(AskDynaPdfAbortTest, TheLibrarysMessageAsksWhetherToAbortAndOnlyNoGoesOn)
{
    // The application object lets the box open; the second test has none.
    CWinApp app{"Textverarbeitung"};
    struct Row {
        const char* name;
        void (*answer)();
        BOOL bAbort;
    };
    const Row rows[] = {
        {"yes", [] { ClickItem(IDC_UNI_BOX_BUTTON1); }, TRUE},
        {"no", [] { ClickItem(IDC_UNI_BOX_BUTTON2); }, FALSE},
        {"closed", [] { script::press_key(VK_ESCAPE); }, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoxSeen seen;
        CaptureWhenOpen(seen);
        row.answer();
        EXPECT_EQ(AskDynaPdfAbort(kMessage), row.bAbort);
        EXPECT_TRUE(script::run_to_end());

        ASSERT_NE(seen.hwnd, nullptr);
        EXPECT_STREQ(seen.buttons[0].caption, "Ja");
        EXPECT_STREQ(seen.buttons[1].caption, "Nein");
        // Only two buttons show; the third slot stays hidden.
        EXPECT_FALSE(seen.buttons[2].visible);
        // The message as it stands, its "<" not taken for a tag, and the question two lines below.
        EXPECT_NE(seen.view.Find("cannot be read: <lt>bilder>/logo.png<br><tab45><br><tab45>Abort?"), -1)
            << seen.view.GetString();
    }
}

TEST(AskDynaPdfAbortTest, WithoutWindowsToAskTheDocumentIsAborted)
{
    EXPECT_TRUE(AskDynaPdfAbort(kMessage));
}

} // namespace
} // namespace ask_dyna_pdf_abort_test
} // namespace
