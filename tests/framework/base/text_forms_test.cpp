/*
 * Table-driven tests for four text forms: parsing amounts into hundredths, formatting hundredths
 * back to text, making file names from Latin-1 text, and replacing accented letters with plain
 * ones. A second test formats values and parses them back, including the int extremes, to show the
 * two amount functions are inverse.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "framework/base/hundredths.h"
#include "framework/base/text_forms.h"

namespace {
namespace text_forms_test {
TEST(TextFormsTest, AmountsFileNamesAndPlainLetters)
{
    enum class Form { ParseHundredths, FormatHundredths, SafeFileName, Transliterate };
    struct Case {
        Form form;
        const char* input;
        const char* expected;
    };
    // Expected values are written as text so that parse results and format inputs share one
    // column. For example "1.234,56" and "1,234.56" both give 123456, and "-,5" gives -50. Results
    // clamp to the int range, so "21474836,48" gives 2147483647.
    const Case cases[] = {
        {Form::ParseHundredths, "1.234,56", "123456"},
        {Form::ParseHundredths, "1,234.56", "123456"},
        {Form::ParseHundredths, "12.345,6789", "1234567"}, // digits after the second are ignored
        {Form::ParseHundredths, "12,5", "1250"},
        {Form::ParseHundredths, "12.5", "1250"},
        {Form::ParseHundredths, "1,05", "105"},
        {Form::ParseHundredths, "-0,5", "-50"},
        {Form::ParseHundredths, "-,5", "-50"},
        {Form::ParseHundredths, ",5", "50"},
        {Form::ParseHundredths, "-2,25", "-225"},
        {Form::ParseHundredths, "-5", "-500"},
        {Form::ParseHundredths, "7", "700"},
        {Form::ParseHundredths, "7.", "700"},
        {Form::ParseHundredths, "1,5.", "150"},
        {Form::ParseHundredths, "EUR 1.000,00", "100000"},
        {Form::ParseHundredths, "abc", "0"},
        {Form::ParseHundredths, "", "0"},
        {Form::ParseHundredths, "21474836,47", "2147483647"},
        {Form::ParseHundredths, "21474836,48", "2147483647"}, // saturates instead of overflowing
        {Form::ParseHundredths, "99999999999", "2147483647"},
        {Form::ParseHundredths, "-21474836,48", "-2147483648"},
        {Form::ParseHundredths, "-2147483648,99", "-2147483648"},
        {Form::FormatHundredths, "0", "0.00"},
        {Form::FormatHundredths, "5", "0.05"},
        {Form::FormatHundredths, "100", "1.00"},
        {Form::FormatHundredths, "1234", "12.34"},
        {Form::FormatHundredths, "-5", "-0.05"},
        {Form::FormatHundredths, "-123", "-1.23"},
        {Form::FormatHundredths, "-1234", "-12.34"},
        {Form::FormatHundredths, "2147483647", "21474836.47"},
        {Form::FormatHundredths, "-2147483648", "-21474836.48"},
        {Form::SafeFileName, "M\xFCller: Brief/1", "Mueller__Brief_1"},
        {Form::SafeFileName, "\xC4rger \xD6l \xDC" "bel \xDF \xE4\xF6\xFC", "Aerger_Oel_Uebel_ss_aeoeue"},
        {Form::SafeFileName, "caf\xE9 \xE8", "cafe_e"},
        {Form::SafeFileName, "a*b?c<d>e|f\"g\\h:i", "a_b_c_d_e_f_g_h_i"},
        {Form::SafeFileName, "!~\x7F", "!~\x7F"},
        {Form::SafeFileName, "\x80\xA0\xE0\x01\t", "_____"},
        {Form::SafeFileName, "", ""},
        {Form::Transliterate, "\xC4rger", "AErger"},
        {Form::Transliterate, "plain ASCII: ~!", "plain ASCII: ~!"},
        {Form::Transliterate, "M\xFC\xDFig \xD6l \xDC" "ber \xE4\xF6", "Muessig OEl UEber aeoe"},
        {Form::Transliterate, "\xD1" "and\xFA \xC9l est\xE1", "Nandu El esta"},
        {Form::Transliterate, "\xC1\xC9\xCD\xD3\xDA\xC8\xC2 \xE1\xE9\xED\xF3\xFA\xE8\xE2", "AEIOUEA aeiouea"},
        {Form::Transliterate, "\xCC\xD8\x80x", "\xCC\xD8\x80x"}, // not in the table: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        switch (c.form) {
        case Form::ParseHundredths:
            EXPECT_EQ(std::to_string(ParseHundredths(c.input)), c.expected);
            break;
        case Form::FormatHundredths:
            // strtoll reads the text as a long long before the cast, so "-2147483648" reaches
            // FormatHundredths as INT_MIN without overflowing while being parsed.
            EXPECT_STREQ(FormatHundredths(int(std::strtoll(c.input, nullptr, 10))), c.expected);
            break;
        case Form::SafeFileName:
            // Per the cases, umlauts and ß become two letters ("ü" to "ue"), and other accented
            // letters lose their accent. Spaces, characters not allowed in Windows file names,
            // other bytes from 0x80 up and control characters below the space become '_'. 0x7F is
            // kept.
            EXPECT_STREQ(MakeSafeFileName(c.input), c.expected);
            break;
        case Form::Transliterate: {
            CString text(c.input);
            // Edits the text in place. A capital umlaut becomes two capitals ("Ä" to "AE"), unlike
            // the file-name form's "Ae", and bytes outside its table stay as they are.
            TransliterateAccents(text);
            EXPECT_STREQ(text, c.expected);
            break;
        }
        }
    }
}

TEST(TextFormsTest, FormattedAmountsReadBackUnchanged)
{
    // The loop uses long long so the bound and the comparison stay exact. A step of 37 covers both
    // signs and many cent values between -3000.00 and 3000.00.
    for (long long value = -300000; value <= 300000; value += 37)
        ASSERT_EQ(ParseHundredths(FormatHundredths(int(value))), value) << FormatHundredths(int(value));
    // These values check that the text for INT_MIN and INT_MAX parses back to the same value
    // instead of clamping, along with the values around zero and one unit.
    for (int value : {INT_MIN, INT_MIN + 1, INT_MAX, -1, 0, 1, -99, 99, -100, 100})
        EXPECT_EQ(ParseHundredths(FormatHundredths(value)), value) << FormatHundredths(value);
}

} // namespace text_forms_test
} // namespace
