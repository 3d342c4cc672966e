/*
 * Tests the progress bar control through its window messages and its pixels: clamping the position
 * to the range, delta and step moves that wrap, 16- and 32-bit ranges, messages posted from
 * another thread, and the fill drawn in smooth and block styles. Each test creates the bar under
 * the ControlTest fixture's parent. It runs pending messages and paints with pump() and reads the
 * pixels through Snapshot.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/controls/progress.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace {
namespace progress_test {
namespace {

using namespace control_test;

using ProgressTest = ControlTest;

TEST_F(ProgressTest, MessagesKeepThePositionInTheRange)
{
    HWND bar = create(PROGRESS_CLASSA, "", 0, { 10, 10, 210, 30 });
    // The -1 seeds show whether the query actually wrote both limits.
    PBRANGE range { -1, -1 };
    // With wParam TRUE the return value is the low limit, 0 on a new bar, while the struct
    // receives both limits.
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    struct Step {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        // The expected return value: the old position for the position messages, the old step for
        // PBM_SETSTEP and the old range packed as MAKELONG(low, high) for the range messages.
        LRESULT result;
        int position;
    };
    // With a step of 40 the position goes 40, 80, and then 120 passes the maximum of 100, so it
    // starts over at 0. Setting the range to 10..20 pulls position 0 up to 10, and 65536 only
    // survives because positions are kept as full ints.
    const Step steps[] = {
        { "past the maximum", PBM_SETPOS, 150, 0, 0, 100 },
        { "below the minimum", PBM_SETPOS, WPARAM(-5), 0, 100, 0 },
        { "delta", PBM_DELTAPOS, 30, 0, 0, 30 },
        { "negative delta", PBM_DELTAPOS, WPARAM(-40), 0, 30, 0 },
        { "step", PBM_SETSTEP, 40, 0, 10, 0 },
        { "step it", PBM_STEPIT, 0, 0, 0, 40 },
        { "step it again", PBM_STEPIT, 0, 0, 40, 80 },
        { "step past the maximum starts over", PBM_STEPIT, 0, 0, 80, 0 },
        { "16-bit range moves the position in", PBM_SETRANGE, 0, MAKELPARAM(10, 20), MAKELONG(0, 100), 10 },
        { "32-bit range", PBM_SETRANGE32, WPARAM(-50), 70000, MAKELONG(10, 20), 10 },
        { "32-bit position", PBM_SETPOS, 65536, 0, 10, 65536 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(SendMessageA(bar, step.message, step.wParam, step.lParam), step.result);
        EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), step.position);
    }
    // With FALSE the answer is the high limit, with TRUE the low limit, of the range set last.
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 70000);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, 0), -50);
}

TEST_F(ProgressTest, APositionPostedByAWorkerFillsTheBar)
{
    // 202 pixels wide: 200 inside the frame, so the fill is easy to reckon.
    HWND bar = create(PROGRESS_CLASSA, "", PBS_SMOOTH, { 10, 10, 212, 30 });
    std::thread worker([bar] {
        // Both posts queue on the bar's thread; after the join, pump() delivers them in order, so
        // the range is set before the position.
        PostMessageA(bar, PBM_SETRANGE32, 0, 1000);
        PostMessageA(bar, PBM_SETPOS, 400, 0);
    });
    worker.join();
    pump();
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 400);
    Snapshot shown(bar);
    const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF empty = GetSysColor(COLOR_BTNFACE);
    // 400 of a range of 0..1000 across 200 inner pixels fills 80 columns, and rows 1..18 give 80 *
    // 18 filled pixels; the other 120 columns stay empty.
    EXPECT_EQ(shown.count(bar, { 1, 1, 81, 19 }, fill), 80 * 18);
    EXPECT_EQ(shown.count(bar, { 81, 1, 201, 19 }, empty), 120 * 18);
    // The corner pixel belongs to the frame, which is drawn in the shadow colour.
    EXPECT_EQ(shown.at(bar, 0, 0), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(ProgressTest, RepaintsOnlyWhenTheFilledLengthChanges)
{
    HWND bar = create(PROGRESS_CLASSA, "", PBS_SMOOTH, { 10, 10, 212, 30 });
    SendMessageA(bar, PBM_SETRANGE32, 0, 1000);
    pump();
    // 4 * 200 / 1000 is 0.8 of a pixel, so the filled length stays 0 and nothing is invalidated; 5
    // reaches a full pixel.
    SendMessageA(bar, PBM_SETPOS, 4, 0); // less than a pixel
    EXPECT_FALSE(GetUpdateRect(bar, nullptr, FALSE));
    SendMessageA(bar, PBM_SETPOS, 5, 0);
    EXPECT_TRUE(GetUpdateRect(bar, nullptr, FALSE));
}

TEST_F(ProgressTest, WithoutSmoothStyleTheFillComesInBlocks)
{
    HWND bar = create(PROGRESS_CLASSA, "", 0, { 10, 10, 212, 30 });
    SendMessageA(bar, PBM_SETPOS, 100, 0);
    pump();
    // The 18-pixel inside gives blocks of 12 with 2-pixel gaps.
    Snapshot shown(bar);
    const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT);
    // Position 100 in the default range of 0..100 fills the bar; the first block covers x 1..12,
    // the gap x 13..14, and the next block starts at 15.
    EXPECT_EQ(shown.at(bar, 1, 10), fill);
    EXPECT_EQ(shown.at(bar, 12, 10), fill);
    EXPECT_EQ(shown.at(bar, 13, 10), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(shown.at(bar, 15, 10), fill);
}

} // namespace

} // namespace progress_test
} // namespace
