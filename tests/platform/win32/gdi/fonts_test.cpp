/*
 * Checks font creation and metrics. It covers fc-match on Windows face names under
 * resources/fonts.conf, and the rule that FONTCONFIG_FILE wins over a fonts.conf beside the
 * program, checked in a separate font_config_probe process. It also covers CreateFont keeping its
 * LOGFONT for unknown faces, the stock fonts, metrics compared with figures a Python script reads
 * from the font files, fallback by pitch and family, and metrics under a scaling map mode.
 * make_font builds a font from a few LOGFONT fields, and metrics_of reads its TEXTMETRIC through a
 * throwaway memory DC.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/gdi/gdi.h"
#include "tests/platform/win32/gdi/project_fonts.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fonts_test {
namespace {

// Unset fields stay zero, and the default charset 0 is ANSI_CHARSET. The caller owns the returned
// font and deletes it.
HFONT make_font(LONG height, const char* face, LONG weight = FW_NORMAL, BYTE pitch_and_family = 0, BYTE charset = 0)
{
    LOGFONTA log {};
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfCharSet = charset;
    log.lfPitchAndFamily = pitch_and_family;
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&log);
}

// The old font is selected back before the DC is deleted, so the caller's font is not left in a
// dead DC.
TEXTMETRIC metrics_of(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm {};
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm;
}

/// A configuration that finds the Liberation faces and ties "Probe Face" to one of them.
std::string probe_config(const std::string& family)
{
    // liberation_folder is the only font directory, so the probe's answer depends only on which
    // family the configuration ties "Probe Face" to.
    return "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + liberation_folder + "</dir>\n"
           "  <alias binding=\"same\"><family>Probe Face</family><prefer><family>" + family
           + "</family></prefer></alias>\n</fontconfig>\n";
}

} // namespace

TEST(FontsTest, ConfigurationResolvesWindowsFacesToLiberation)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        { "Arial", "Liberation Sans" },          { "Times New Roman", "Liberation Serif" },
        { "Courier New", "Liberation Mono" },    { "Segoe UI", "Liberation Sans" },
        { "MS Shell Dlg", "Liberation Sans" },   { "MS Shell Dlg 2", "Liberation Sans" },
        { "Tahoma", "Liberation Sans" },         { "MS Sans Serif", "Liberation Sans" },
        { "System", "Liberation Sans" },
    };
    // fc-match prints only the first family of its best match for each face.
    for (const auto& [face, family] : cases) {
        const auto result = test_support::run_tool({ "env", "FONTCONFIG_FILE=" SCRIVLO_SOURCE_DIR "/resources/fonts.conf",
                                                     "fc-match", "-f", "%{family[0]}", face });
        ASSERT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.out, family) << face;
    }
}

TEST(FontsTest, ConfigurationNamedInTheEnvironmentWinsOverTheProgramsOwn)
{
    // The program finds the user's fonts through fonts.conf beside it; tests name theirs in
    // FONTCONFIG_FILE, which must win, or a face that only one machine has could change a result.
    test_support::TempDir dir;
    // The probe is copied into a temporary folder so that a fonts.conf can sit beside it.
    const std::string program = dir.file("font_config_probe");
    std::filesystem::copy_file(FONT_CONFIG_PROBE, program);
    // The config beside the program maps to Serif and the named one to Mono, so the printed family
    // tells which one was read.
    dir.write("fonts.conf", probe_config("Liberation Serif"));
    const std::string named = dir.write("named.conf", probe_config("Liberation Mono"));
    struct Case {
        const char* name;
        std::vector<std::string> environment; ///< what env(1) changes
        std::string family;
    };
    // "-u FONTCONFIG_FILE" removes the variable, leaving only the file beside the program.
    const Case cases[] = {
        { "beside the program only", { "-u", "FONTCONFIG_FILE" }, "Liberation Serif" },
        { "named in the environment too", { "FONTCONFIG_FILE=" + named }, "Liberation Mono" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv { "env" };
        argv.insert(argv.end(), c.environment.begin(), c.environment.end());
        argv.insert(argv.end(), { program, "Probe Face" });
        const auto result = test_support::run_tool(argv);
        ASSERT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.out, c.family + "\n");
    }
}

TEST(FontsTest, CreationNeverFailsAndKeepsTheLogfont)
{
    // The face exists nowhere, yet a font object still comes back.
    HFONT font = CreateFont(-20, 0, 0, 0, FW_BOLD, TRUE, TRUE, FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_ROMAN, "No Such Face Anywhere");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    LOGFONT log {};
    // GetObject returns the fields as given, not what the face realised as.
    ASSERT_EQ(GetObject(font, sizeof log, &log), int(sizeof log));
    EXPECT_EQ(log.lfHeight, -20);
    EXPECT_EQ(log.lfWeight, FW_BOLD);
    EXPECT_EQ(log.lfItalic, 1);
    EXPECT_EQ(log.lfUnderline, 1);
    EXPECT_EQ(log.lfCharSet, EASTEUROPE_CHARSET);
    EXPECT_STREQ(log.lfFaceName, "No Such Face Anywhere");
    EXPECT_TRUE(DeleteObject(font));
    // Only a null LOGFONT pointer makes creation fail.
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

TEST(FontsTest, StockFontsAndTheFreshDcFont)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A fresh memory DC holds the stock system font.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    for (int index : { SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT }) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        EXPECT_EQ(GetObjectType(stock), OBJ_FONT);
        LOGFONT log {};
        EXPECT_EQ(GetObject(stock, sizeof log, &log), int(sizeof log));
        EXPECT_TRUE(DeleteObject(stock));
    }
    TEXTMETRIC tm {};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // Bold weight and a 16-pixel cell are expected of the stock system font.
    EXPECT_EQ(tm.tmHeight, 16); // the system font is a 16-px cell
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    DeleteDC(dc);
}

// Expected figures come from the font files' own tables, read by a separate script.
TEST(FontsTest, TextMetricsMatchTheFontTables)
{
    struct Case {
        const char* face;
        LONG height;
        const char* file;
        int em;
        BYTE pitch_and_family;
    };
    // A negative height asks for an em of that many pixels, and height 0 gets em 13. Segoe UI
    // resolves to Liberation Sans. In TEXTMETRIC a set TMPF_FIXED_PITCH means variable pitch, so
    // only Courier New lacks it.
    const std::vector<Case> cases {
        { "Arial", -13, "LiberationSans-Regular.ttf", 13, TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS },
        { "Arial", 0, "LiberationSans-Regular.ttf", 13, TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS },
        { "Segoe UI", -12, "LiberationSans-Regular.ttf", 12, TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS },
        { "Times New Roman", -16, "LiberationSerif-Regular.ttf", 16,
          TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_ROMAN },
        { "Courier New", -15, "LiberationMono-Regular.ttf", 15, TMPF_VECTOR | TMPF_TRUETYPE | FF_MODERN },
        // A cell height asks for the largest em whose rounded-up cell fits: 19 px for 23.
        { "Arial", 23, "LiberationSans-Regular.ttf", 19, TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS },
    };
    for (const Case& c : cases) {
        const auto oracle = test_support::run_python(SCRIVLO_TEST_DIR "/oracles/font_metrics.py",
                                                     { liberation_folder + c.file, std::to_string(c.em) });
        ASSERT_EQ(oracle.exit_status, 0) << oracle.err;
        std::istringstream figures(oracle.out);
        int ascent = 0, descent = 0, internal = 0, external = 0, average = 0, maximum = 0;
        // The script prints six whitespace-separated figures in this order.
        figures >> ascent >> descent >> internal >> external >> average >> maximum;

        // Weight 0 asks for no particular weight, and the metrics must still report FW_NORMAL.
        HFONT font = make_font(c.height, c.face, 0);
        const TEXTMETRIC tm = metrics_of(font);
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        EXPECT_EQ(tm.tmAscent, ascent);
        EXPECT_EQ(tm.tmDescent, descent);
        EXPECT_EQ(tm.tmHeight, ascent + descent);
        EXPECT_EQ(tm.tmInternalLeading, internal);
        EXPECT_EQ(tm.tmExternalLeading, external);
        EXPECT_EQ(tm.tmAveCharWidth, average);
        EXPECT_EQ(tm.tmMaxCharWidth, maximum);
        EXPECT_EQ(tm.tmWeight, FW_NORMAL);
        EXPECT_EQ(tm.tmPitchAndFamily, c.pitch_and_family);
        DeleteObject(font);
    }
}

TEST(FontsTest, UnknownFacesFallBackByFamily)
{
    struct Case {
        BYTE pitch_and_family;
        const char* equivalent;
    };
    // FIXED_PITCH alone falls back to Courier New, the same as FF_MODERN; the large -40 size makes
    // width differences show.
    for (const Case& c : { Case { FF_SWISS, "Arial" }, Case { FF_ROMAN, "Times New Roman" },
                           Case { FF_MODERN, "Courier New" }, Case { FIXED_PITCH, "Courier New" } }) {
        HFONT unknown = make_font(-40, "Nonexistent Face", FW_NORMAL, c.pitch_and_family);
        HFONT known = make_font(-40, c.equivalent);
        const TEXTMETRIC a = metrics_of(unknown);
        const TEXTMETRIC b = metrics_of(known);
        EXPECT_EQ(a.tmAveCharWidth, b.tmAveCharWidth) << c.equivalent;
        EXPECT_EQ(a.tmPitchAndFamily, b.tmPitchAndFamily) << c.equivalent;
        EXPECT_EQ(a.tmAscent, b.tmAscent) << c.equivalent;
        DeleteObject(unknown);
        DeleteObject(known);
    }
}

TEST(FontsTest, HeightsScaleWithTheMapping)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = make_font(-13, "Arial");
    HFONT doubled = make_font(-26, "Arial");
    SelectObject(dc, doubled);
    TEXTMETRIC device {};
    GetTextMetrics(dc, &device);
    SelectObject(dc, font);
    // A window extent of 1 and a viewport extent of 2 scale logical units by 2 into device pixels.
    // The -13 font then realises like the -26 font under the default mapping.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 2, 2, nullptr);
    TEXTMETRIC mapped {};
    GetTextMetrics(dc, &mapped);
    // The 13-unit font is 26 device pixels tall; the metrics come back in logical units.
    EXPECT_EQ(mapped.tmHeight * 2, device.tmHeight);
    EXPECT_EQ(mapped.tmAscent * 2, device.tmAscent);
    // The stock font goes back in so neither font is selected when it is deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteObject(doubled);
    DeleteDC(dc);
}

} // namespace fonts_test
} // namespace
