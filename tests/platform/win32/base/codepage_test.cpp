#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/windows.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace codepage_test {
namespace {

using test_support::from_hex;
using test_support::to_hex;

/// Runs the oracle with one hex line per input; returns its lines.
std::vector<std::string> oracle(const std::vector<std::string>& args, const std::vector<std::string>& inputs = {})
{
    std::string input;
    for (const std::string& bytes : inputs)
        input += to_hex(bytes) + "\n";
    return test_support::oracle_lines("codepage.py", args, input);
}

std::u16string to_wide(UINT code_page, std::string_view bytes, DWORD flags = 0)
{
    const int length = MultiByteToWideChar(code_page, flags, bytes.data(), int(bytes.size()), nullptr, 0);
    std::u16string wide(std::size_t(length), u'\0');
    if (length > 0)
        MultiByteToWideChar(code_page, flags, bytes.data(), int(bytes.size()), wide.data(), length);
    return wide;
}

std::string to_bytes(UINT code_page, std::u16string_view wide, LPCSTR default_char = nullptr,
                     LPBOOL used_default = nullptr)
{
    const int length = WideCharToMultiByte(code_page, 0, wide.data(), int(wide.size()), nullptr, 0, default_char,
                                           used_default);
    std::string bytes(std::size_t(length), '\0');
    if (length > 0)
        WideCharToMultiByte(code_page, 0, wide.data(), int(wide.size()), bytes.data(), length, default_char,
                            used_default);
    return bytes;
}

std::string utf16le_bytes(std::u16string_view wide)
{
    std::string bytes;
    for (char16_t unit : wide) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string all_bytes()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

struct SingleByteCase {
    UINT code_page;
    const char* codec;
    const char* iconv_name;
    std::vector<unsigned char> undefined;
};

void PrintTo(const SingleByteCase& param, std::ostream* out)
{
    *out << param.codec << " as code page " << param.code_page;
}

class SingleByteCodePage : public testing::TestWithParam<SingleByteCase> {};

// Every byte against Python's codec; the bytes the codec leaves undefined must be exactly the
// expected ones and map to the C1 control of the same value.
TEST_P(SingleByteCodePage, EveryByteMatchesPythonAndIconvAndRoundTrips)
{
    const SingleByteCase& param = GetParam();
    const std::string bytes = all_bytes();
    const std::u16string wide = to_wide(param.code_page, bytes);
    ASSERT_EQ(wide.size(), 256u);

    const std::vector<std::string> table = oracle({"table", param.codec});
    ASSERT_EQ(table.size(), 256u);
    std::vector<unsigned char> undefined;
    std::string defined_bytes;
    std::u16string defined_wide;
    for (int byte = 0; byte < 256; ++byte) {
        if (table[byte] == "-") {
            undefined.push_back(static_cast<unsigned char>(byte));
            EXPECT_EQ(int(wide[byte]), byte) << "undefined byte " << byte;
            continue;
        }
        EXPECT_EQ(int(wide[byte]), std::stoi(table[byte], nullptr, 16)) << "byte " << byte;
        defined_bytes += static_cast<char>(byte);
        defined_wide += wide[byte];
    }
    EXPECT_EQ(undefined, param.undefined);

    // iconv refuses the undefined bytes, so it sees only the others.
    test_support::ToolResult iconv =
        test_support::run_tool({"iconv", "-f", param.iconv_name, "-t", "UTF-16LE"}, defined_bytes);
    ASSERT_EQ(iconv.exit_status, 0) << iconv.err;
    EXPECT_EQ(iconv.out, utf16le_bytes(defined_wide));

    BOOL used_default = TRUE;
    EXPECT_EQ(to_bytes(param.code_page, wide, nullptr, &used_default), bytes);
    EXPECT_FALSE(used_default);

    // The UTF-8 helpers agree with the wide conversion.
    std::string utf8 = to_bytes(CP_UTF8, wide);
    if (param.code_page != 1250) {
        EXPECT_EQ(platform::base::ansi_to_utf8(bytes), utf8);
        EXPECT_EQ(platform::base::utf8_to_ansi(utf8), bytes);
    } else {
        EXPECT_EQ(platform::base::cp1250_to_utf8(bytes), utf8);
        EXPECT_EQ(platform::base::utf8_to_cp1250(utf8), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Codepage, SingleByteCodePage,
                         testing::Values(SingleByteCase{1252, "cp1252", "CP1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
                                         SingleByteCase{CP_ACP, "cp1252", "CP1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
                                         SingleByteCase{1250, "cp1250", "CP1250", {0x81, 0x83, 0x88, 0x90, 0x98}}),
                         [](const testing::TestParamInfo<SingleByteCase>& info) {
                             return info.param.code_page == CP_ACP ? std::string("acp")
                                                                   : "cp" + std::to_string(info.param.code_page);
                         });

// Each maximal ill-formed subpart becomes one U+FFFD, as Python's 'replace' does; with
// MB_ERR_INVALID_CHARS exactly the ill-formed inputs fail.
TEST(Codepage, IllFormedUtf8MatchesPythonReplace)
{
    const std::vector<std::string> inputs = {
        "plain ASCII",
        "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80",          // ü € and a character beyond the BMP
        "\x80",                                          // lone continuation
        "\xBF\x80\x80",                                  // three of them
        "\xC0\x80",                                      // overlong NUL
        "\xC1\xBF",                                      // overlong, C1 never starts a sequence
        "\xE0\x80\x80",                                  // overlong three-byte form
        "\xE0\x9F\xBF",                                  // just below the three-byte range
        "\xED\xA0\x80",                                  // encoded surrogate
        "\xED\x9F\xBF",                                  // last character before the surrogates
        "\xF0\x8F\xBF\xBF",                              // overlong four-byte form
        "\xF4\x90\x80\x80",                              // above U+10FFFF
        "\xF5\x80\x80\x80",                              // F5 never starts a sequence
        "\xF8\x88\x80\x80\x80",                          // old five-byte form
        "\xFE\xFF",                                      // never in UTF-8
        "\xC2",                                          // truncated at the end
        "\xE2\x82",                                      // truncated three-byte sequence
        "\xF0\x9F\x98",                                  // truncated four-byte sequence
        "\xE2\x82\x41",                                  // truncated, then ASCII
        "\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41",          // several truncated sequences in a row
        "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", // mixed
        std::string("a\0b", 3),                          // an embedded NUL is a character
    };
    const std::vector<std::string> replaced = oracle({"decode-replace"}, inputs);
    const std::vector<std::string> strict = oracle({"decode-strict"}, inputs);
    const std::vector<std::string> ansi = oracle({"encode-replace", "cp1252"}, inputs);
    ASSERT_EQ(replaced.size(), inputs.size());
    ASSERT_EQ(strict.size(), inputs.size());
    ASSERT_EQ(ansi.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(to_hex(inputs[i]));
        EXPECT_EQ(to_hex(utf16le_bytes(to_wide(CP_UTF8, inputs[i]))), replaced[i]);
        EXPECT_EQ(to_hex(platform::base::utf8_to_ansi(inputs[i])), ansi[i]);
        SetLastError(0);
        const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, inputs[i].data(),
                                               int(inputs[i].size()), nullptr, 0);
        if (strict[i] == "ok") {
            EXPECT_GT(length, 0);
        } else {
            EXPECT_EQ(length, 0);
            EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
        }
    }
}

// What a code page cannot hold becomes "?" (or the given default) once per code point, without
// best fit, as Python's encode(..., 'replace') does.
TEST(Codepage, UnmappableCharactersMatchPythonReplace)
{
    const std::vector<std::string> texts = {
        "Z\xC3\xBCrich \xE2\x80\x93 \xE2\x82\xAC" "5",           // Zürich – €5: all in cp1252
        "\xC5\x81\xC3\xB3\x64\xC5\xBA",                            // Łódź
        "\xC4\x80\xC4\x81 \xC3\xA5",                               // Āā å: Ā has a best fit, not here
        "\xF0\x9F\x98\x80!",                                       // one surrogate pair, one "?"
        "\xCE\xA9\xE2\x84\xA2\xC5\xB8\xC3\xBF",                    // Ω ™ Ÿ ÿ
    };
    for (const char* codec : {"cp1252", "cp1250"}) {
        const UINT code_page = std::strcmp(codec, "cp1252") == 0 ? 1252 : 1250;
        const std::vector<std::string> expected = oracle({"encode-replace", codec}, texts);
        ASSERT_EQ(expected.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(std::string(codec) + " " + to_hex(texts[i]));
            const std::u16string wide = to_wide(CP_UTF8, texts[i]);
            const std::string python = from_hex(expected[i]);
            BOOL used_default = -1;
            EXPECT_EQ(to_bytes(code_page, wide, nullptr, &used_default), python);
            EXPECT_EQ(used_default != FALSE, python.find('?') != std::string::npos);
            if (code_page == 1252)
                EXPECT_EQ(platform::base::utf8_to_ansi(texts[i]), python);
            else
                EXPECT_EQ(platform::base::utf8_to_cp1250(texts[i]), python);
        }
    }

    BOOL used_default = FALSE;
    EXPECT_EQ(to_bytes(1252, u"a\u0100b\U0001F600", "#", &used_default), "a#b#");
    EXPECT_TRUE(used_default);
}

TEST(Codepage, LoneSurrogates)
{
    struct Case {
        std::u16string wide;
        const char* utf8;
        const char* ansi;
    };
    const Case cases[] = {
        {u"a\xD800" "b", "a\xEF\xBF\xBD" "b", "a?b"},
        {u"\xDC00", "\xEF\xBF\xBD", "?"},
        {u"\xD800", "\xEF\xBF\xBD", "?"},
        {u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80", "??"},
        {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD", "??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_hex(c.utf8));
        EXPECT_EQ(to_bytes(CP_UTF8, c.wide), c.utf8);
        BOOL used_default = FALSE;
        EXPECT_EQ(to_bytes(1252, c.wide, nullptr, &used_default), c.ansi);
        EXPECT_TRUE(used_default);
    }
}

TEST(Codepage, SizeProtocolAndErrors)
{
    EXPECT_EQ(GetACP(), 1252u);

    WCHAR wide[8] = {};
    // -1 counts and writes the NUL; an explicit length does not.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xE4\x62", -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xE4\x62", -1, wide, 8), 3);
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"\u00E4b\0", 3));
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA4xyz", 3, wide, 8), 2);

    char bytes[8] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E4b", -1, nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E4b", -1, bytes, 8, nullptr, nullptr), 4);
    EXPECT_STREQ(bytes, "\xC3\xA4" "b");

    struct Failure {
        const char* what;
        std::function<int()> call;
        DWORD error;
    };
    const Failure failures[] = {
        {"short wide buffer", [&] { return MultiByteToWideChar(1252, 0, "abc", -1, wide, 3); },
         ERROR_INSUFFICIENT_BUFFER},
        {"short byte buffer", [&] { return WideCharToMultiByte(CP_UTF8, 0, u"\u00E4", 1, bytes, 1, nullptr, nullptr); },
         ERROR_INSUFFICIENT_BUFFER},
        {"OEM code page", [&] { return MultiByteToWideChar(CP_OEMCP, 0, "abc", -1, wide, 8); }, ERROR_INVALID_PARAMETER},
        {"code page 437", [&] { return WideCharToMultiByte(437, 0, u"a", 1, bytes, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"zero length", [&] { return MultiByteToWideChar(1252, 0, "abc", 0, wide, 8); }, ERROR_INVALID_PARAMETER},
        {"null source", [&] { return MultiByteToWideChar(1252, 0, nullptr, 3, wide, 8); }, ERROR_INVALID_PARAMETER},
        {"default char for UTF-8", [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 8, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
        {"unknown flag", [&] { return MultiByteToWideChar(1252, 0x4, "abc", -1, wide, 8); }, ERROR_INVALID_FLAGS},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        SetLastError(0);
        EXPECT_EQ(failure.call(), 0);
        EXPECT_EQ(GetLastError(), failure.error);
    }
}

// The fold table holds exactly the pairs that Python's lower() and upper() give within cp1252.
TEST(Codepage, FoldTableMatchesPython)
{
    const std::vector<std::string> pairs = oracle({"fold", "cp1252"});
    ASSERT_EQ(pairs.size(), 256u);
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const int lower = std::stoi(pairs[byte].substr(0, 2), nullptr, 16);
        const int upper = std::stoi(pairs[byte].substr(3, 2), nullptr, 16);
        EXPECT_EQ(platform::base::fold_lower(static_cast<unsigned char>(byte)), lower);
        EXPECT_EQ(platform::base::fold_upper(static_cast<unsigned char>(byte)), upper);
    }

    // The string forms use the same table.
    std::string text = all_bytes().substr(1);
    std::string lowered = text;
    CharLowerA(lowered.data());
    std::string uppered = text;
    CharUpperBuffA(uppered.data(), DWORD(uppered.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        EXPECT_EQ(static_cast<unsigned char>(lowered[i]), platform::base::fold_lower(byte));
        EXPECT_EQ(static_cast<unsigned char>(uppered[i]), platform::base::fold_upper(byte));
    }
    // A pointer value below 0x10000 is one character, not a string.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(std::uintptr_t(0xE4)))), 0xC4u);
    char buffer[] = "\xC4Ml\xD6";
    EXPECT_EQ(CharLowerBuffA(buffer, 2), 2u);
    EXPECT_STREQ(buffer, "\xE4ml\xD6");
}

TEST(Codepage, CompareNoCaseAndBytes)
{
    struct Case {
        const char* a;
        const char* b;
        int no_case; // sign of _mbsicmp
        int exact;   // sign of _mbscmp
    };
    const Case cases[] = {
        {"Stra\xDF" "e", "STRA\xDF" "E", 0, 1},   // ß has no capital and stays
        {"\xC4rger", "\xE4RGER", 0, -1},          // Ä and ä
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", 0, -1}, // Š Œ Ž Ÿ
        {"\xD7", "\xF7", -1, -1},                 // × and ÷ are no pair
        {"Stra\xDF" "e", "STRASSE", 1, 1},
        {"z", "\xE4", -1, -1},                     // unsigned: ä sorts after z
        {"abc", "ABCD", -1, 1},
        {"", "", 0, 0},
    };
    auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_hex(c.a) + " " + to_hex(c.b));
        const auto* a = reinterpret_cast<const unsigned char*>(c.a);
        const auto* b = reinterpret_cast<const unsigned char*>(c.b);
        EXPECT_EQ(sign(_mbsicmp(a, b)), c.no_case);
        EXPECT_EQ(sign(_mbsicmp(b, a)), -c.no_case);
        EXPECT_EQ(sign(platform::base::compare_no_case(c.a, c.b)), c.no_case);
        EXPECT_EQ(platform::base::equal_no_case(c.a, c.b), c.no_case == 0);
        EXPECT_EQ(sign(_mbscmp(a, b)), c.exact);
    }
    // Views with embedded NULs compare whole.
    EXPECT_LT(platform::base::compare_no_case(std::string_view("a\0b", 3), std::string_view("A\0C", 3)), 0);
}

// UTF-8 literals in the sources become cp1252 bytes while compiling.
constexpr const char* k_lasting = "Größe – 5 €"_ansi; // a constant pointer: the bytes have static storage
static_assert(A("Zurück").size() == 6);
static_assert(A("Zurück").bytes[3] == '\xFC');

TEST(Codepage, AnsiLiterals)
{
    EXPECT_STREQ(A("Zurück"), "Zur\xFC" "ck");
    EXPECT_STREQ(k_lasting, "Gr\xF6\xDF" "e \x96 5 \x80");
    EXPECT_STREQ(A("ŠŒŽšœžŸ™"), "\x8A\x8C\x8E\x9A\x9C\x9E\x9F\x99");
    EXPECT_EQ(std::string(A("ÄÖÜäöüß")), platform::base::utf8_to_ansi("ÄÖÜäöüß"));
}

// A character that cp1252 cannot hold stops the build; the same source with a character it can
// hold compiles, so the failure comes from the literal and not from the set-up.
TEST(Codepage, AnsiLiteralOutsideCp1252DoesNotCompile)
{
    test_support::TempDir dir;
    auto compiles = [&](const std::string& expression) {
        const std::string source = dir.write("literal.cpp", "#include \"platform/win32/base/ansi_literal.h\"\n"
                                                            "unsigned long f() { return std::string_view(" + expression + ").size(); }\n");
        test_support::ToolResult result = test_support::run_tool(
            {"g++", "-std=c++20", "-fsyntax-only", "-I", SCRIVLO_SOURCE_DIR, source});
        return result.exit_status == 0;
    };
    EXPECT_TRUE(compiles("A(\"Zürich\")"));
    EXPECT_FALSE(compiles("A(\"Łódź\")"));
    EXPECT_TRUE(compiles("\"Zürich\"_ansi"));
    EXPECT_FALSE(compiles("\"Łódź\"_ansi"));
}

} // namespace

} // namespace codepage_test
} // namespace
