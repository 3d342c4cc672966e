/*
 * Runs register_standard_classes on four threads at once, then checks that the common-control init
 * calls succeed. Each standard class must be found by a name given in any case, carry the expected
 * CS_DBLCLKS bit and report its stored class name. An unregistered name must make CreateWindowExA
 * fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/win32/controls/common_controls.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/window.h"

namespace {
namespace standard_classes_test {
namespace {

TEST(StandardClassesTest, RegisterOnceUnderTheirNamesFromAnyThread)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] { platform::controls::register_standard_classes(); });
    for (std::thread& t : threads)
        t.join();
    INITCOMMONCONTROLSEX init { sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES };
    EXPECT_TRUE(InitCommonControlsEx(&init));
    EXPECT_TRUE(InitCommonControls());

    struct Case {
        const char* asked;
        const char* name;
        bool double_clicks;
    };
    // `asked` is the name in the case a caller might use; `name` is the spelling GetClassNameA
    // must return.
    const Case cases[] = {
        { "button", "Button", true },
        { "STATIC", "Static", false },
        { "Edit", "Edit", false },
        { "systabcontrol32", "SysTabControl32", false },
        { "msctls_statusbar32", "msctls_statusbar32", false },
    };
    // A popup window serves as the parent for the WS_CHILD controls.
    HWND top = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        WNDCLASSA info {};
        // A null instance makes the lookup find the classes registered for the whole process.
        ASSERT_TRUE(GetClassInfoA(nullptr, c.asked, &info));
        EXPECT_EQ((info.style & CS_DBLCLKS) != 0, c.double_clicks);
        HWND control = CreateWindowExA(0, c.asked, "", WS_CHILD, 0, 0, 5, 5, top, nullptr, nullptr, nullptr);
        ASSERT_NE(control, nullptr);
        char name[64] = {};
        GetClassNameA(control, name, sizeof name);
        EXPECT_STREQ(name, c.name);
    }
    // Destroying the popup also destroys the child controls made in the loop.
    DestroyWindow(top);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchControl", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr);
}

} // namespace

} // namespace standard_classes_test
} // namespace
