/*
 * Checks the system tables against fixed expected values: GetSystemMetrics at 96 and 144 DPI,
 * system colours and their shared brushes, SystemParametersInfoA for wheel lines, work area,
 * keyboard repeat and non-client metrics, and the reported Windows version. The primary monitor
 * set through set_primary_monitor feeds the metrics, the work area and GDI's screen caps, so tests
 * change it freely. The fixture saves the monitor and keyboard repeat in SetUp and writes them
 * back in TearDown.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/system_tables.h"

namespace {
namespace system_tables_test {
namespace {

/// Gives back the monitor and keyboard settings a test found: the work area is the host's once a
/// window has been shown, and the tests after this one expect that host's.
class SystemTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_monitor = platform::user::primary_monitor();
        // A fatal failure here stops the test body from running if the values to restore cannot be
        // read.
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &m_keyboardDelay, 0));
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &m_keyboardSpeed, 0));
    }
    void TearDown() override
    {
        platform::user::set_primary_monitor(m_monitor);
        platform::user::set_keyboard_repeat(m_keyboardDelay, m_keyboardSpeed);
    }

private:
    platform::user::PrimaryMonitor m_monitor;
    int m_keyboardDelay = 0;
    DWORD m_keyboardSpeed = 0;
};

// One metric with its expected value at 96 and at 144 DPI; name labels any failure.
struct MetricCase {
    int index;
    const char* name;
    int at_96;
    int at_144;
};

TEST_F(SystemTables, MetricsAt96And144Dpi)
{
    // Each scaled value is the 96-DPI value times 1.5, rounded half up. For example, 17 gives 25.5
    // and so 26, 3 gives 4.5 and so 5, and 1 gives 1.5 and so 2.
    const MetricCase cases[] = {
        { SM_CXVSCROLL, "SM_CXVSCROLL", 17, 26 },     { SM_CYHSCROLL, "SM_CYHSCROLL", 17, 26 },
        { SM_CXHSCROLL, "SM_CXHSCROLL", 17, 26 },     { SM_CYVSCROLL, "SM_CYVSCROLL", 17, 26 },
        { SM_CXHTHUMB, "SM_CXHTHUMB", 17, 26 },       { SM_CYVTHUMB, "SM_CYVTHUMB", 17, 26 },
        { SM_CXBORDER, "SM_CXBORDER", 1, 2 },         { SM_CYBORDER, "SM_CYBORDER", 1, 2 },
        { SM_CXEDGE, "SM_CXEDGE", 2, 3 },             { SM_CYEDGE, "SM_CYEDGE", 2, 3 },
        { SM_CXFIXEDFRAME, "SM_CXFIXEDFRAME", 3, 5 }, { SM_CYFIXEDFRAME, "SM_CYFIXEDFRAME", 3, 5 },
        { SM_CXSIZEFRAME, "SM_CXSIZEFRAME", 4, 6 },   { SM_CYSIZEFRAME, "SM_CYSIZEFRAME", 4, 6 },
        { SM_CXPADDEDBORDER, "SM_CXPADDEDBORDER", 4, 6 },
        { SM_CYCAPTION, "SM_CYCAPTION", 23, 35 },     { SM_CYMENU, "SM_CYMENU", 20, 30 },
        { SM_CXICON, "SM_CXICON", 32, 48 },           { SM_CYICON, "SM_CYICON", 32, 48 },
        { SM_CXSMICON, "SM_CXSMICON", 16, 24 },       { SM_CYSMICON, "SM_CYSMICON", 16, 24 },
        { SM_CXCURSOR, "SM_CXCURSOR", 32, 48 },       { SM_CYCURSOR, "SM_CYCURSOR", 32, 48 },
        { SM_CXDOUBLECLK, "SM_CXDOUBLECLK", 4, 6 },   { SM_CYDOUBLECLK, "SM_CYDOUBLECLK", 4, 6 },
        { SM_CXDRAG, "SM_CXDRAG", 4, 6 },             { SM_CYDRAG, "SM_CYDRAG", 4, 6 },
        // Counts and flags do not scale.
        { SM_CMOUSEBUTTONS, "SM_CMOUSEBUTTONS", 3, 3 },
        { SM_MOUSEWHEELPRESENT, "SM_MOUSEWHEELPRESENT", 1, 1 },
        // The default screen is 1920x1080 and all of it is work area; the full-screen height
        // leaves out the caption.
        { SM_CXSCREEN, "SM_CXSCREEN", 1920, 2560 },   { SM_CYSCREEN, "SM_CYSCREEN", 1080, 1440 },
        { SM_CXFULLSCREEN, "SM_CXFULLSCREEN", 1920, 2560 },
        { SM_CYFULLSCREEN, "SM_CYFULLSCREEN", 1080 - 23, 1400 - 35 },
        // An index the table does not hold.
        { 1000, "unknown", 0, 0 },
    };
    // An empty PrimaryMonitor gives the default screen at 96 DPI.
    platform::user::set_primary_monitor({});
    for (const MetricCase& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.at_96) << c.name << " at 96 DPI";

    // The work area is 1400 rows tall, so SM_CYFULLSCREEN is 1400 less the 35-row caption at 144
    // DPI.
    platform::user::set_primary_monitor({ 2560, 1440, { 0, 0, 2560, 1400 }, 144 });
    for (const MetricCase& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.at_144) << c.name << " at 144 DPI";
}

TEST_F(SystemTables, MonitorIsTheGdiScreen)
{
    platform::user::set_primary_monitor({ 1280, 1024, { 0, 30, 1280, 1024 }, 120 });
    // A memory DC reports the screen's resolution and DPI.
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1280);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 120);
    DeleteDC(dc);
    const platform::user::PrimaryMonitor monitor = platform::user::primary_monitor();
    EXPECT_EQ(monitor.width, 1280);
    EXPECT_EQ(monitor.height, 1024);
    EXPECT_EQ(monitor.work_area.top, 30);
    EXPECT_EQ(monitor.dpi, 120);
    // The work area is 1024 - 30 = 994 rows, and the caption's 28.75 rounds up to 29.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 994 - 29); // 23 * 120 / 96 = 28.75
}

TEST_F(SystemTables, ColorsAndTheirBrushes)
{
    struct ColorCase {
        int index;
        const char* name;
        COLORREF color;
    };
    const ColorCase cases[] = {
        { COLOR_SCROLLBAR, "COLOR_SCROLLBAR", RGB(200, 200, 200) },
        { COLOR_BACKGROUND, "COLOR_BACKGROUND", RGB(0, 0, 0) },
        { COLOR_ACTIVECAPTION, "COLOR_ACTIVECAPTION", RGB(153, 180, 209) },
        { COLOR_INACTIVECAPTION, "COLOR_INACTIVECAPTION", RGB(191, 205, 219) },
        { COLOR_MENU, "COLOR_MENU", RGB(240, 240, 240) },
        { COLOR_WINDOW, "COLOR_WINDOW", RGB(255, 255, 255) },
        { COLOR_WINDOWFRAME, "COLOR_WINDOWFRAME", RGB(100, 100, 100) },
        { COLOR_MENUTEXT, "COLOR_MENUTEXT", RGB(0, 0, 0) },
        { COLOR_WINDOWTEXT, "COLOR_WINDOWTEXT", RGB(0, 0, 0) },
        { COLOR_CAPTIONTEXT, "COLOR_CAPTIONTEXT", RGB(0, 0, 0) },
        { COLOR_ACTIVEBORDER, "COLOR_ACTIVEBORDER", RGB(180, 180, 180) },
        { COLOR_INACTIVEBORDER, "COLOR_INACTIVEBORDER", RGB(244, 247, 252) },
        { COLOR_APPWORKSPACE, "COLOR_APPWORKSPACE", RGB(171, 171, 171) },
        { COLOR_HIGHLIGHT, "COLOR_HIGHLIGHT", RGB(0, 120, 215) },
        { COLOR_HIGHLIGHTTEXT, "COLOR_HIGHLIGHTTEXT", RGB(255, 255, 255) },
        { COLOR_BTNFACE, "COLOR_BTNFACE", RGB(240, 240, 240) },
        { COLOR_BTNSHADOW, "COLOR_BTNSHADOW", RGB(160, 160, 160) },
        { COLOR_GRAYTEXT, "COLOR_GRAYTEXT", RGB(109, 109, 109) },
        { COLOR_BTNTEXT, "COLOR_BTNTEXT", RGB(0, 0, 0) },
        { COLOR_INACTIVECAPTIONTEXT, "COLOR_INACTIVECAPTIONTEXT", RGB(0, 0, 0) },
        { COLOR_BTNHIGHLIGHT, "COLOR_BTNHIGHLIGHT", RGB(255, 255, 255) },
        { COLOR_3DDKSHADOW, "COLOR_3DDKSHADOW", RGB(105, 105, 105) },
        { COLOR_3DLIGHT, "COLOR_3DLIGHT", RGB(227, 227, 227) },
        { COLOR_INFOTEXT, "COLOR_INFOTEXT", RGB(0, 0, 0) },
        { COLOR_INFOBK, "COLOR_INFOBK", RGB(255, 255, 225) },
        { COLOR_HOTLIGHT, "COLOR_HOTLIGHT", RGB(0, 102, 204) },
        { COLOR_GRADIENTACTIVECAPTION, "COLOR_GRADIENTACTIVECAPTION", RGB(185, 209, 234) },
        { COLOR_GRADIENTINACTIVECAPTION, "COLOR_GRADIENTINACTIVECAPTION", RGB(215, 228, 242) },
        { COLOR_MENUHILIGHT, "COLOR_MENUHILIGHT", RGB(0, 120, 215) },
        { COLOR_MENUBAR, "COLOR_MENUBAR", RGB(240, 240, 240) },
    };
    // Each index must give its colour, the same brush on every call, and a solid brush of that
    // same colour.
    for (const ColorCase& c : cases) {
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.name;
        HBRUSH brush = GetSysColorBrush(c.index);
        ASSERT_NE(brush, nullptr) << c.name;
        EXPECT_EQ(GetSysColorBrush(c.index), brush) << c.name << " is one brush for the process";
        LOGBRUSH log {};
        // GetObjectA fills a LOGBRUSH and returns its size when the handle is a brush.
        ASSERT_EQ(GetObjectA(brush, sizeof log, &log), int(sizeof log)) << c.name;
        EXPECT_EQ(log.lbStyle, UINT(BS_SOLID)) << c.name;
        EXPECT_EQ(log.lbColor, c.color) << c.name;
    }
    // 25 is a gap in the numbering; 31 is past the end.
    for (int index : { 25, 31, -1 }) {
        EXPECT_EQ(GetSysColor(index), 0u) << index;
        EXPECT_EQ(GetSysColorBrush(index), nullptr) << index;
    }
}

TEST_F(SystemTables, DeleteObjectLeavesSystemBrushes)
{
    HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
    // DeleteObject reports success on a system brush, yet the brush keeps working with its colour.
    EXPECT_TRUE(DeleteObject(brush));
    LOGBRUSH log {};
    ASSERT_EQ(GetObjectA(brush, sizeof log, &log), int(sizeof log));
    EXPECT_EQ(log.lbColor, RGB(0, 120, 215));
}

TEST_F(SystemTables, FillRectTakesSystemColorIndexes)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // The 8 x 8 bitmap selected into the memory DC gives FillRect pixels to write to.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all { 0, 0, 8, 8 };
    // FillRect accepts a system colour index plus one in place of a brush handle.
    ASSERT_TRUE(FillRect(dc, &all, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(240, 240, 240));
    const RECT corner { 0, 0, 2, 2 };
    ASSERT_TRUE(FillRect(dc, &corner, GetSysColorBrush(COLOR_HIGHLIGHT)));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 120, 215));
    // The rectangle's right and bottom edges are excluded, so pixel (2, 2) keeps the button face
    // colour.
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(240, 240, 240));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(SystemTables, ParametersInfo)
{
    UINT lines = 0;
    // SPI_GETWHEELSCROLLLINES writes a UINT, and three lines is the value expected here.
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);

    platform::user::set_primary_monitor({});
    RECT area {};
    // With the default monitor, the work area is the whole 1920 x 1080 screen.
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.right, 1920);
    EXPECT_EQ(area.bottom, 1080);
    // A work area 40 rows shorter than the screen comes back as it was set, with bottom 1040.
    platform::user::set_primary_monitor({ 1920, 1080, { 0, 0, 1920, 1040 }, 96 });
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.bottom, 1040);

    int delay = -1;
    DWORD speed = 0;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0));
    EXPECT_EQ(delay, 1);
    EXPECT_EQ(speed, 31u);
    // The host's values are clamped into the documented ranges.
    platform::user::set_keyboard_repeat(7, 40);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0));
    EXPECT_EQ(delay, 3);
    EXPECT_EQ(speed, 31u);
    // Values inside the ranges pass through unchanged, including a delay of 0.
    platform::user::set_keyboard_repeat(0, 5);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0));
    EXPECT_EQ(delay, 0);
    EXPECT_EQ(speed, 5u);

    EXPECT_EQ(GetDoubleClickTime(), 500u);

    SetLastError(0);
    // An unknown action fails with ERROR_INVALID_PARAMETER, and a null output buffer fails as
    // well.
    EXPECT_FALSE(SystemParametersInfoA(0x7777, 0, &lines, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, nullptr, 0));
}

TEST_F(SystemTables, NonClientMetrics)
{
    NONCLIENTMETRICSA metrics {};
    metrics.cbSize = sizeof metrics;
    // Both cbSize and the size argument hold the full structure size.
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    EXPECT_EQ(metrics.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
    // The caption and menu heights in the structure leave out one border width that the metrics
    // include.
    EXPECT_EQ(metrics.iCaptionHeight + metrics.iBorderWidth, GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(metrics.iMenuHeight + metrics.iBorderWidth, GetSystemMetrics(SM_CYMENU));
    // 4 equals SM_CXPADDEDBORDER at 96 DPI in the metrics table above.
    EXPECT_EQ(metrics.iPaddedBorderWidth, 4);
    for (const LOGFONTA* font : { &metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                                  &metrics.lfStatusFont, &metrics.lfMessageFont }) {
        EXPECT_STREQ(font->lfFaceName, "Segoe UI");
        EXPECT_EQ(font->lfHeight, -12);
        EXPECT_EQ(font->lfWeight, FW_NORMAL);
    }

    platform::user::set_primary_monitor({ 1920, 1080, { 0, 0, 1920, 1080 }, 144 });
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    // Font height scales like the metrics: -12 times 1.5 gives -18, and the scroll width becomes
    // 26.
    EXPECT_EQ(metrics.lfMessageFont.lfHeight, -18);
    EXPECT_EQ(metrics.iScrollWidth, 26);

    // A program built for older systems passes the size without the padded border, which is
    // then left as it was.
    NONCLIENTMETRICSA old {};
    // offsetof gives the size of everything before iPaddedBorderWidth, and -5 is a marker the call
    // must not overwrite.
    old.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
    old.iPaddedBorderWidth = -5;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, old.cbSize, &old, 0));
    // cbSize comes back unchanged.
    EXPECT_EQ(old.cbSize, offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth));
    EXPECT_STREQ(old.lfMessageFont.lfFaceName, "Segoe UI");
    EXPECT_EQ(old.iPaddedBorderWidth, -5);

    NONCLIENTMETRICSA wrong {};
    // A size of 12 is refused with ERROR_INVALID_PARAMETER.
    wrong.cbSize = 12;
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 12, &wrong, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(SystemTables, VersionIsWindows10)
{
    OSVERSIONINFOA info {};
    // Filling szCSDVersion with 'x' shows that the call writes the empty string, terminator
    // included, instead of leaving the field alone.
    std::memset(info.szCSDVersion, 'x', sizeof info.szCSDVersion);
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, 19045u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(std::string(info.szCSDVersion), "");

    // dwOSVersionInfoSize is 0 here, so the call fails with ERROR_INSUFFICIENT_BUFFER.
    OSVERSIONINFOA unsized {};
    SetLastError(0);
    EXPECT_FALSE(GetVersionExA(&unsized));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
}

} // namespace

} // namespace system_tables_test
} // namespace
