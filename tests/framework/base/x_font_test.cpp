/*
 * Checks that the CXFont creators and the dialog-font helpers choose face, size and character set
 * according to the current UI language. LanguageScope sets a language for one test and restores
 * the previous one when the scope ends, so no test leaks its language into the next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/base/ui_language.h"
#include "framework/base/x_font.h"

namespace {
namespace x_font_test {
namespace {

/// The current UI language for one test.
class LanguageScope {
public:
    // The previous language is read before the new one is set, so the destructor can put it back.
    explicit LanguageScope(unsigned int nLanguage) : m_nPrevious(GetCurrentLanguage()) { SetCurrentLanguage(nLanguage); }
    ~LanguageScope() { SetCurrentLanguage(m_nPrevious); }

private:
    unsigned int m_nPrevious;
};

LOGFONT LogFontOf(const CFont& font)
{
    LOGFONT lf;
    // Zeroed first, so the returned struct holds no stale stack bytes in fields GetLogFont leaves
    // unset.
    std::memset(&lf, 0, sizeof lf);
    font.GetLogFont(&lf);
    return lf;
}

} // namespace

TEST(XFontTest, PolishSwitchesEveryFontToCentralEurope)
{
    LOGFONT given;
    std::memset(&given, 0, sizeof given);
    given.lfHeight = -20;
    given.lfCharSet = ANSI_CHARSET;
    std::strcpy(given.lfFaceName, "Arial");

    struct Case {
        unsigned int language;
        BYTE point_charset;    // the character set of the point fonts
        BYTE indirect_charset; // of the copy of `given`
    };
    // Under language 6, both the point fonts and the copy of `given` switch to EASTEUROPE_CHARSET.
    // Under 0 and 2, the point fonts use DEFAULT_CHARSET and the copy keeps the ANSI_CHARSET it
    // was given.
    const Case cases[] = {{6, EASTEUROPE_CHARSET, EASTEUROPE_CHARSET}, {0, DEFAULT_CHARSET, ANSI_CHARSET},
                          {2, DEFAULT_CHARSET, ANSI_CHARSET}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const LanguageScope language(c.language);
        CXFont plain, bold, indirect;
        ASSERT_TRUE(plain.CreateUiFont(90, "Arial"));
        ASSERT_TRUE(bold.CreateUiBoldFont(90, "Arial"));
        ASSERT_TRUE(indirect.CreateUiFontIndirect(&given));

        CFont reference;
        ASSERT_TRUE(reference.CreatePointFont(90, "Arial"));
        const LOGFONT expected = LogFontOf(reference);
        const LOGFONT lfPlain = LogFontOf(plain);
        EXPECT_EQ(lfPlain.lfHeight, expected.lfHeight);
        // The 90-tenths-of-a-point font must match CreatePointFont, whose height here is -12.
        EXPECT_EQ(lfPlain.lfHeight, -12);
        EXPECT_STREQ(lfPlain.lfFaceName, "Arial");
        EXPECT_EQ(lfPlain.lfCharSet, c.point_charset);
        EXPECT_EQ(LogFontOf(bold).lfWeight, FW_BOLD);
        EXPECT_EQ(LogFontOf(bold).lfCharSet, c.point_charset);
        EXPECT_EQ(LogFontOf(indirect).lfHeight, -20);
        EXPECT_EQ(LogFontOf(indirect).lfCharSet, c.indirect_charset);
    }
}

TEST(XFontTest, DialogFontAndItsMetrics)
{
    EXPECT_STREQ(GetDialogFontName(), "Segoe UI");
    EXPECT_STREQ(GetDialogFontName(), "Segoe UI");

    LOGFONT lf;
    GetDialogLogFont(lf, 90);
    EXPECT_STREQ(lf.lfFaceName, "Segoe UI");
    EXPECT_EQ(lf.lfHeight, -12);

    // An empty face means the dialog font.
    TEXTMETRIC tmDialog, tmNamed;
    // An empty face must give the same metrics as naming Segoe UI.
    GetFontTextMetrics(tmDialog, 90, "");
    GetFontTextMetrics(tmNamed, 90, "Segoe UI");
    EXPECT_GT(tmDialog.tmHeight, 12);
    EXPECT_GT(tmDialog.tmAveCharWidth, 0);
    EXPECT_EQ(tmDialog.tmHeight, tmNamed.tmHeight);
    EXPECT_EQ(tmDialog.tmAveCharWidth, tmNamed.tmAveCharWidth);

    const LanguageScope polish(6);
    // A null face under language 6 also takes the East European character set.
    GetFontTextMetrics(tmDialog, 90, nullptr);
    EXPECT_EQ(tmDialog.tmCharSet, EASTEUROPE_CHARSET);
}

} // namespace x_font_test
} // namespace
