#include "platform/host/gtk/conversions.h"

#include <gtest/gtest.h>

namespace platform::host {
namespace {
namespace conversions_test {
namespace {

TEST(KeyboardRepeatTest, MapsXkbMillisecondsToSystemUnits)
{
    struct Case {
        unsigned int delay_ms;
        unsigned int interval_ms;
        int delay;
        int speed;
    };
    const Case cases[] = {
        { 660, 40, 2, 30 },  // the X server's defaults
        { 250, 400, 0, 0 },  // the formulas' zero points
        { 374, 395, 0, 0 },  // rounding down
        { 375, 394, 1, 1 },  // half rounds up
        { 1000, 33, 3, 31 }, // the top of both ranges
        { 2000, 1, 3, 31 },  // clamped above
        { 100, 900, 0, 0 },  // clamped below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delay_ms) + "/" + std::to_string(c.interval_ms));
        const KeyboardRepeat repeat = keyboard_repeat_from_xkb(c.delay_ms, c.interval_ms);
        EXPECT_EQ(repeat.delay, c.delay);
        EXPECT_EQ(repeat.speed, c.speed);
    }
}

TEST(ScrollAccumulatorTest, SmoothDeltasBecomeWholeNotchesWithTheLayersSign)
{
    ScrollAccumulator scroll;
    EXPECT_EQ(scroll.add(0.5, false), 0);
    EXPECT_EQ(scroll.add(0.75, false), -120); // 1.25 down: one notch towards the user
    EXPECT_EQ(scroll.add(-1.5, false), 120); // back up to 0.25 above the last notch
    EXPECT_EQ(scroll.add(-3.0, true), -360); // horizontal keeps its own sum and sign
    EXPECT_EQ(scroll.add(-0.75, false), 120); // the vertical remainder was kept
}

TEST(FilePatternTest, MatchesIgnoringCase)
{
    const std::vector<std::string> text { "*.txt", "*.rtf" };
    const std::vector<std::string> all { "*.*" };
    const std::vector<std::string> single { "brief?.doc" };
    EXPECT_TRUE(matches_file_patterns("Notes.TXT", text));
    EXPECT_TRUE(matches_file_patterns("a.Rtf", text));
    EXPECT_FALSE(matches_file_patterns("a.txt.bak", text));
    EXPECT_TRUE(matches_file_patterns("no_extension", all));
    EXPECT_TRUE(matches_file_patterns("BRIEF1.DOC", single));
    EXPECT_FALSE(matches_file_patterns("brief12.doc", single));
    EXPECT_FALSE(matches_file_patterns("x.txt", {}));
}

TEST(MessageBoxLayoutTest, ButtonsDefaultsAndCloseAnswerFollowTheStyle)
{
    struct Case {
        unsigned int style;
        std::vector<int> results;
        int default_result;
        int close_result;
        MessageBoxLayout::Icon icon;
    };
    using Icon = MessageBoxLayout::Icon;
    const Case cases[] = {
        { 0x00, { 1 }, 1, 1, Icon::None },                  // MB_OK
        { 0x31, { 1, 2 }, 1, 2, Icon::Warning },             // MB_OKCANCEL | MB_ICONEXCLAMATION
        { 0x12, { 3, 4, 5 }, 3, 0, Icon::Error },            // MB_ABORTRETRYIGNORE | MB_ICONHAND
        { 0x223, { 6, 7, 2 }, 2, 2, Icon::Question },        // MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3
        { 0x104, { 6, 7 }, 7, 0, Icon::None },               // MB_YESNO | MB_DEFBUTTON2: no way to close
        { 0x345, { 4, 2 }, 4, 2, Icon::Information },        // MB_RETRYCANCEL | MB_ICONASTERISK, default 4 falls back
        { 0x06, { 2, 10, 11 }, 2, 2, Icon::None },           // MB_CANCELTRYCONTINUE
        { 0x81, { 1, 2 }, 1, 2, Icon::None },                // MB_OKCANCEL | MB_USERICON: no icon of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const MessageBoxLayout layout = message_box_layout(c.style);
        std::vector<int> results;
        for (const MessageBoxLayout::Button& button : layout.buttons)
            results.push_back(button.result);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(layout.default_result, c.default_result);
        EXPECT_EQ(layout.close_result, c.close_result);
        EXPECT_EQ(layout.icon, c.icon);
    }
}

} // namespace
} // namespace conversions_test
} // namespace
} // namespace platform::host
