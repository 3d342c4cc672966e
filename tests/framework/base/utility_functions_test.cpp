/*
 * Checks the framework's small helpers against fixed tables, a Python oracle and host tools. Most
 * tests run a table of inputs through one function, with SCOPED_TRACE naming the entry that fails.
 * The colour test builds one input text, gives it to colour_arithmetic.py and parses the same text
 * again, so line N of the oracle's output answers line N of the input. The DPI, version and
 * computer name checks expect a test screen of 96 DPI and version code 10, and they take the
 * expected name from the hostname tool.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

#include "framework/base/color_arithmetic.h"
#include "framework/base/computer_name.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/system_helpers.h"
#include "framework/base/text_helpers.h"
#include "framework/base/uni_array.h"
#include "framework/base/x_font.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

TEST(TextHelpersTest, FormatsAndParses)
{
    EXPECT_STREQ(FormatText("%s-%03d", "Nr", 7), "Nr-007");
    EXPECT_STREQ(IntToString(-42), "-42");
    EXPECT_STREQ(FormatPercent(85), "85 %");
    EXPECT_STREQ(MakeLinkMarkup("Hilfe"), "<link>Hilfe</link>");
    EXPECT_STREQ(StringCopy("Text"), "Text");

    struct NumberCase {
        const char* text;
        int expected;
    };
    // ParseTrailingNumber takes the last run of digits: "Seite 4 von 5" gives 5, "-5" gives 5
    // because the minus sign is not read, and text without digits gives 0.
    const NumberCase numbers[] = {
        {"Nr. 12", 12}, {"a12b", 12}, {"Papier 3", 3}, {"abc", 0}, {"12", 12}, {"-5", 5}, {"", 0},
        // Only the last ten digits count.
        {"x991234567890", 1234567890}, {"Seite 4 von 5", 5},
    };
    for (const NumberCase& c : numbers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTrailingNumber(c.text), c.expected);
    }

    struct ColourCase {
        const char* text;
        COLORREF expected;
    };
    // ParseHexColor takes an optional '#' and two digits per channel. Three digits give one digit
    // per channel, so "abc" is 10, 11, 12 rather than doubled digits. Five digits give black, and
    // a pair that is not hex, such as "zz", reads as 0.
    const ColourCase colours[] = {
        {"#ff0000", RGB(255, 0, 0)}, {"ff0000", RGB(255, 0, 0)}, {"#f00", RGB(15, 0, 0)},
        {"0a0B0c", RGB(10, 11, 12)}, {"abc", RGB(10, 11, 12)},  {"fffff", RGB(0, 0, 0)},
        {"zz00ff", RGB(0, 0, 255)},  {"", RGB(0, 0, 0)},
    };
    for (const ColourCase& c : colours) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseHexColor(c.text), c.expected);
    }
}

TEST(ColorArithmeticTest, MatchesTheRulesComputedByPython)
{
    std::ostringstream input;
    // Each generated line is "r g b delta". The multipliers scatter the channels over 0..255, and
    // delta cycles through 0, 20, ..., 120.
    for (int i = 0; i < 200; ++i) {
        // A spread of colours, the corners and the luminance threshold among them.
        const int r = (i * 37) % 256, g = (i * 91 + 13) % 256, b = (i * 53 + 200) % 256;
        input << r << ' ' << g << ' ' << b << ' ' << (i % 7) * 20 << '\n';
    }
    // These fixed lines follow the generated ones: white and black, two neighbouring greys, and a
    // delta of 300, larger than any channel.
    input << "255 255 255 20\n0 0 0 20\n160 160 160 30\n161 161 161 30\n250 5 128 300\n";
    const std::vector<std::string> expected = test_support::oracle_lines("colour_arithmetic.py", {}, input.str());
    std::istringstream lines(input.str());
    size_t index = 0;
    // The loop counts parsed lines. ASSERT_LT stops before it indexes past the oracle's output,
    // and the check after the loop catches extra oracle lines.
    for (int r, g, b, delta; lines >> r >> g >> b >> delta; ++index) {
        ASSERT_LT(index, expected.size());
        const COLORREF colour = RGB(r, g, b);
        const COLORREF shaded = ShadeColor(colour, delta);
        std::ostringstream actual;
        actual << GetLuminance(colour) << ' ' << int(GetRValue(shaded)) << ' ' << int(GetGValue(shaded)) << ' '
               << int(GetBValue(shaded));
        EXPECT_EQ(actual.str(), expected[index]) << r << ' ' << g << ' ' << b << ' ' << delta;
    }
    EXPECT_EQ(index, expected.size());
    // AddToColor clamps each channel to 0..255: 250 + 10 gives 255 and 5 - 10 gives 0, while 128
    // moves freely to 138 or 118.
    EXPECT_EQ(AddToColor(RGB(250, 5, 128), 10), RGB(255, 15, 138));
    EXPECT_EQ(AddToColor(RGB(250, 5, 128), -10), RGB(240, 0, 118));
}

TEST(DpiScalingTest, ScalesAboveAFactorOfOneAndAQuarter)
{
    struct Case {
        int dpi;
        int value;
        int scaled;
    };
    // ScaleSizeByFactor leaves values alone at 120 DPI (factor 1.25) and below. At 144 DPI 10
    // becomes 15, at 192 DPI 7 becomes 14, and 288 DPI gives 20 like 240, so the factor stops at
    // 2. Zero, -5 and 1 at 144 DPI come back unchanged.
    const Case cases[] = {
        {96, 10, 10},  {120, 10, 10}, {144, 10, 15}, {144, 0, 0},   {144, -5, -5},
        {192, 7, 14},  {240, 10, 20}, {288, 10, 20}, {72, 10, 10},  {144, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " DPI, " << c.value);
        EXPECT_EQ(ScaleSizeByFactor(c.value, 0, SizeScaleFactor(c.dpi)).cx, c.scaled);
        EXPECT_EQ(ScaleSizeByFactor(0, c.value, SizeScaleFactor(c.dpi)).cy, c.scaled);
    }

    // Font sizes shrink by at most 1.5, never below the minimum.
    EXPECT_EQ(UnscaleByFactor(12, FontUnscaleFactor(144), 8), 8);
    // Worked values: 30 at 144 DPI is 30 / 1.5 = 20, and at 240 DPI it is still 20. 25 at 120 DPI
    // is 25 / 1.25 = 20. 9 at 144 DPI would be 6 and is raised to the minimum 8.
    EXPECT_EQ(UnscaleByFactor(9, FontUnscaleFactor(144), 8), 8);
    EXPECT_EQ(UnscaleByFactor(30, FontUnscaleFactor(144), 8), 20);
    EXPECT_EQ(UnscaleByFactor(30, FontUnscaleFactor(240), 8), 20);
    EXPECT_EQ(UnscaleByFactor(25, FontUnscaleFactor(120), 8), 20);
    EXPECT_EQ(UnscaleByFactor(12, FontUnscaleFactor(96), 8), 12);

    // The screen of the tests has 96 DPI.
    EXPECT_EQ(GetScreenDpi(), 96);
    // At 96 DPI the helpers pass values through, but UnscaleForDpiMin still raises 6 to its
    // minimum of 10.
    EXPECT_EQ(ScaleForDpi(37), 37);
    EXPECT_EQ(ScaleSizeForDpi(3, 4).cy, 4);
    EXPECT_EQ(UnscaleForDpiMin(12, 10), 12);
    EXPECT_EQ(UnscaleForDpiMin(6, 10), 10);
}

TEST(DpiScalingTest, DialogUnitsFollowTheDialogFont)
{
    TEXTMETRIC tm;
    GetFontTextMetrics(tm, 90, nullptr);
    const SIZE units = GetFontBaseUnits();
    // The base units are the average character width and the height from the font's text metrics.
    EXPECT_EQ(units.cx, tm.tmAveCharWidth);
    EXPECT_EQ(units.cy, tm.tmHeight);

    RECT rect = {4, 8, 10, 20};
    // MapDialogUnits turns x values into quarters of the base width and y values into eighths of
    // the base height, so left 4 becomes cx and top 8 becomes cy.
    MapDialogUnits(rect);
    EXPECT_EQ(rect.left, units.cx);
    EXPECT_EQ(rect.top, units.cy);
    EXPECT_EQ(rect.right, MulDiv(10, units.cx, 4));
    EXPECT_EQ(rect.bottom, MulDiv(20, units.cy, 8));
}

TEST(SystemHelpersTest, VersionComputerNameAndFiles)
{
    struct Case {
        DWORD major, minor;
        int code;
    };
    // WindowsVersionCode maps major.minor as follows: up to 5.0 gives 4, 5.1 and 5.2 give 5, 6.0
    // gives 6, 6.1 gives 7, 6.2 and 6.3 give 8, and 7.0 or higher gives 10.
    const Case cases[] = {{4, 10, 4}, {5, 0, 4}, {5, 1, 5}, {5, 2, 5}, {6, 0, 6},
                          {6, 1, 7},  {6, 2, 8}, {6, 3, 8}, {7, 0, 10}, {10, 0, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(WindowsVersionCode(c.major, c.minor), c.code) << c.major << "." << c.minor;
    EXPECT_EQ(GetWindowsVersion(), 10);

    // The host name before its first dot, upper case, at most 15 characters.
    const test_support::ToolResult hostname = test_support::run_tool({"hostname"});
    ASSERT_EQ(hostname.exit_status, 0);
    // The tool ends its output with a newline, so the name is cut at the first dot or at that
    // newline.
    std::string expected = hostname.out.substr(0, hostname.out.find_first_of(".\n"));
    std::transform(expected.begin(), expected.end(), expected.begin(), [](unsigned char c) { return std::toupper(c); });
    expected.resize(std::min<size_t>(expected.size(), 15));
    // An empty host name is expected to come back as "LOCALHOST".
    if (expected.empty())
        expected = "LOCALHOST";
    EXPECT_EQ(std::string(GetComputerNameString()), expected);

    test_support::TempDir folder;
    const std::string file = folder.write("weg.txt", "x");
    EXPECT_TRUE(DeleteFileSafe(file.c_str()));
    EXPECT_TRUE(folder.read("weg.txt").empty());
    // A second delete of the file that is already gone must report failure.
    EXPECT_FALSE(DeleteFileSafe(file.c_str()));

    // Only existing paths and web addresses are opened.
    EXPECT_FALSE(ShellOpen(folder.file("fehlt.pdf").c_str()));
    EXPECT_FALSE(ShellOpen("ftp://example.org/datei"));
}

TEST(UniArrayTest, GetAtOrZeroGivesZeroOutsideTheArray)
{
    // GetAtOrZero answers any index outside 0..size-1, negative ones included, with 0.
    Uni::ArrayT<int> array;
    array.Add(5);
    array.Add(-7);
    EXPECT_EQ(array.GetAtOrZero(0), 5);
    EXPECT_EQ(array.GetAtOrZero(1), -7);
    EXPECT_EQ(array.GetAtOrZero(2), 0);
    EXPECT_EQ(array.GetAtOrZero(-1), 0);
}
