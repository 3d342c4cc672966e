#include "framework/base/copy_text_to_clipboard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace copy_text_to_clipboard_test {
namespace {

/// The clipboard's CF_TEXT block as bytes, terminating zero included; empty when there is none.
std::string ClipboardText()
{
    if (!::OpenClipboard(nullptr))
        return {};
    std::string bytes;
    if (HANDLE hBlock = ::GetClipboardData(CF_TEXT)) {
        bytes.assign(static_cast<const char*>(::GlobalLock(hBlock)), ::GlobalSize(hBlock));
        ::GlobalUnlock(hBlock);
    }
    ::CloseClipboard();
    return bytes;
}

class CopyTextToClipboardTest : public testing::Test {
protected:
    void SetUp() override { platform::user::headless_host().set_foreign_clipboard({}); }
};

// The desktop's clipboard must show the Windows-1252 text as UTF-8, and the program must read back
// exactly the bytes it gave.
TEST_F(CopyTextToClipboardTest, TextRoundTripsThroughTheDesktop)
{
    const CString strText("Gr\xFC\xDF" "e");
    ASSERT_TRUE(CopyTextToClipboard(strText));
    EXPECT_EQ(ClipboardText(), std::string("Gr\xFC\xDF" "e", 6));
    const platform::host::ClipboardData handed = platform::user::headless_host().read_clipboard();
    ASSERT_TRUE(handed.text.has_value());
    EXPECT_EQ(*handed.text, "Gr\xC3\xBC\xC3\x9F" "e");

    // A second copy replaces the first; the first block went with the emptying.
    ASSERT_TRUE(CopyTextToClipboard(CString("zwei")));
    EXPECT_EQ(ClipboardText(), std::string("zwei", 5));
}

// While another window holds the clipboard open the text is refused, the clipboard keeps what it
// had, and the block is freed (the leak check of the test run sees a lost one).
TEST_F(CopyTextToClipboardTest, RefusedWhileAnotherWindowHoldsTheClipboard)
{
    ASSERT_TRUE(CopyTextToClipboard(CString("vorher")));
    platform::controls::register_standard_classes();
    HWND hWndOther = ::CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(::OpenClipboard(hWndOther));
    EXPECT_FALSE(CopyTextToClipboard(CString("neu")));
    EXPECT_EQ(::GetOpenClipboardWindow(), hWndOther);
    ::CloseClipboard();
    ::DestroyWindow(hWndOther);
    EXPECT_EQ(ClipboardText(), std::string("vorher", 7));
}

} // namespace

} // namespace copy_text_to_clipboard_test
} // namespace
