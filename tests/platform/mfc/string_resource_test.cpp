// CString's loading from the string table of the resource module.

#include <string>

#include "tests/platform/mfc/fixtures/dialog_test.h"
#include "tests/platform/mfc/fixtures/frame_test.h"
#include "tests/platform/mfc/wnd_spy.h"

namespace {
namespace string_resource_test {
namespace {

using StringResourceTest = wnd_spy::WndTest;

/// The long fixture string as the resource script spells it.
std::string long_text()
{
    // Builds "Zeile000 Zeile001 … Zeile039": each number is padded with zeros to three digits, and
    // a space separates the words, with none before the first. For i = 7 the step adds "
    // Zeile007".
    std::string text;
    for (int i = 0; i < 40; ++i) {
        std::string number = std::to_string(i);
        text += (i == 0 ? "Zeile" : " Zeile") + std::string(3 - number.size(), '0') + number;
    }
    return text;
}

TEST_F(StringResourceTest, StringsComeFromTheResourceModuleOfTheMoment)
{
    CString text("unchanged");
    ASSERT_TRUE(text.LoadString(IDS_SHEET_CAPTION));
    EXPECT_STREQ(text, "Optionen");
    ASSERT_TRUE(text.LoadString(IDS_LONG_TEXT));
    // The whole long string must come back. The message shows the case is about a string longer
    // than one read.
    EXPECT_EQ(std::string(text.GetString()), long_text()) << "longer than one read";

    // The program's own handle is kept so the end of the test can check that it comes back.
    const HINSTANCE program = AfxGetResourceHandle();
    const HINSTANCE frames = ::GetModuleHandleA("mfc_frame_test");
    ASSERT_NE(frames, nullptr);
    // LoadString without a module now searches this module, so the program's caption is missing. A
    // failed load leaves the text as it was.
    AfxSetResourceHandle(frames);
    EXPECT_EQ(AfxGetResourceHandle(), frames);
    text = "unchanged";
    EXPECT_FALSE(text.LoadString(IDS_SHEET_CAPTION)) << "not in that module";
    EXPECT_STREQ(text, "unchanged");
    ASSERT_TRUE(text.LoadString(ID_TEST_REFRESH));
    EXPECT_STREQ(text, "Aktualisiert die Ansicht\nAktualisieren");
    // The overload that names a module ignores the current resource handle.
    ASSERT_TRUE(text.LoadString(program, IDS_VIEW_TITLE)) << "a module named explicitly";
    EXPECT_STREQ(text, "Darstellung");

    // Setting a null handle makes AfxGetResourceHandle give the program's handle again.
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), program);
}

} // namespace

} // namespace string_resource_test
} // namespace
