/*
 * Checks the layer's printf-style format against outside references, then against a table of
 * Windows-specific expectations. The integer test puts every spec-and-value pair into one
 * coreutils printf command line, runs it once and compares the printed lines in order. The
 * floating test sends tab-separated lines to a Python oracle script, and very long fixed and
 * exponent forms are compared directly with snprintf. A table of rows covers where the layer
 * departs from C: argument widths, type-safe arguments, missing arguments, atoi/atol saturation
 * and MulDiv rounding. The last test switches the C library's numeric locale and expects the
 * decimal point to stay a dot.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/win32/windows.h"
#include "tests/platform/win32/base/user_locale.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"

namespace {
namespace format_test {
namespace {

using platform::base::format;
using test_support::split_lines;

/// A class that hands out its text as const char*, as CString does.
struct Text {
    // The text handed out by the conversion; the rows below expect format to print it under both
    // %s and %d.
    std::string bytes;
    operator const char*() const { return bytes.c_str(); }
};

// Builds every combination of flag, width, precision and conversion in fixed nesting order, so
// callers can add values in the same order as the specs. The count is flags times 4 widths times 6
// precisions times conversions. For example, flags {"-"} and conversions {"d"} give 24 specs,
// running from "%-d" to "%-24.12d".
std::vector<std::string> spec_grid(const std::vector<std::string>& flags, const std::vector<std::string>& conversions)
{
    const char* widths[] = {"", "1", "8", "24"};
    // A lone "." means precision zero in C, so it is tested beside ".0" and expected to behave the
    // same.
    const char* precisions[] = {"", ".", ".0", ".1", ".3", ".12"};
    std::vector<std::string> specs;
    for (const std::string& flag : flags) {
        for (const char* width : widths) {
            for (const char* precision : precisions) {
                for (const std::string& conversion : conversions)
                    specs.push_back("%" + flag + width + precision + conversion);
            }
        }
    }
    return specs;
}

// Integers against the C library's printf (coreutils printf formats with intmax_t, so it shows
// C's rules without any width surprise): flags, width, precision, and the zero cases.
TEST(Format, IntegersMatchPrintf)
{
    // The values cover zero, the 32-bit edges, values that need 64 bits, and the 64-bit minimum,
    // which has no positive counterpart.
    const std::vector<long long> values = {0, 1, -1, 7, -42, 123456, 2147483647, -2147483647 - 1,
                                           1LL << 40, -(1LL << 40), std::numeric_limits<long long>::min()};
    // argv[1] grows into one printf format with one spec per line, and the values follow in the
    // same order. The value of case i is therefore argv[i + 2].
    std::vector<std::string> argv = {"printf", ""};
    std::vector<std::string> actual;
    auto add = [&](const std::string& spec, long long value) {
        // The "|" after each spec keeps trailing padding visible and ends each result at a known
        // point.
        argv[1] += spec + "|\n";
        argv.push_back(std::to_string(value));
        // Values that fit in 32 bits are passed as int and the rest as long long. The same spec,
        // with no length modifier, must then print both argument widths the way printf prints
        // intmax_t.
        actual.push_back(value >= INT32_MIN && value <= INT32_MAX ? format(spec.c_str(), int(value))
                                                                  : format(spec.c_str(), value));
    };
    // 9 flag sets times 24 width/precision pairs times 2 conversions gives 432 specs, each run
    // with all 11 values.
    for (const std::string& spec : spec_grid({"", "-", "+", " ", "0", "-+", "+0", " 0", "-0"}, {"d", "i"})) {
        for (long long value : values)
            add(spec, value);
    }
    // Unsigned conversions of non-negative values; "+" and " " mean nothing to them, "#" only
    // to the octal and hex forms.
    std::vector<std::string> unsigned_specs = spec_grid({"", "-", "0"}, {"u"});
    for (const std::string& spec : spec_grid({"", "-", "0", "#", "-#", "#0"}, {"x", "X", "o"}))
        unsigned_specs.push_back(spec);
    for (const std::string& spec : unsigned_specs) {
        for (long long value : values) {
            if (value >= 0)
                add(spec, value);
        }
    }
    // All cases run in a single process. A non-zero exit means printf rejected some spec or
    // argument, and its stderr is shown.
    test_support::ToolResult expected = test_support::run_tool(argv);
    ASSERT_EQ(expected.exit_status, 0) << expected.err;
    const std::vector<std::string> lines = split_lines(expected.out);
    // Splitting the format itself by lines recovers the specs in case order; they are used only to
    // label failures.
    const std::vector<std::string> specs = split_lines(argv[1]);
    // Equal counts guarantee that each spec produced exactly one line, so index i pairs the right
    // actual result with the right expected one.
    ASSERT_EQ(lines.size(), actual.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(actual[i] + "|", lines[i]) << specs[i] << " with " << argv[i + 2];
}

// Floating conversions against Python's % operator, which implements C's rules exactly for
// doubles (glibc itself gets "%#g" wrong when rounding adds a digit, e.g. 999999.5).
TEST(Format, FloatingMatchesPython)
{
    // The values cover signed zero, exact halfway cases for rounding (2.5, 9.5, 999999.5), values
    // near where %g switches between fixed and exponent form, the smallest subnormal, the largest
    // double, the infinities and NaN.
    const double values[] = {0.0, -0.0, 1.0, 1.5, 2.5, -2.5, 0.125, -3.14159, 0.1, 2.0 / 3, 1e-5, 9.9999e-5,
                             1e-4, 123456789.0, 999999.5, 9.5, 1e15, 1e16, 1e21, 1e300, -1e-300, 5e-324,
                             std::numeric_limits<double>::max(), HUGE_VAL, -HUGE_VAL, std::nan("")};
    std::string input;
    std::vector<std::string> actual;
    std::vector<std::string> cases;
    for (const std::string& spec : spec_grid({"", "-", "+", " ", "0", "#", "-+", "+0", "#0", " -#"}, {"f", "e", "E", "g", "G"})) {
        for (double value : values) {
            // Python pads infinities and NaN with zeros under "0"; C uses spaces (checked below).
            if (!std::isfinite(value) && spec.find('0') != std::string::npos && spec.find('-') == std::string::npos)
                continue;
            char repr[64];
            *std::to_chars(repr, repr + sizeof repr - 1, value).ptr = '\0';
            // One input line per case, so output line i below is compared with case i.
            input += spec + "\t" + repr + "\n";
            cases.push_back(spec + " with " + repr);
            actual.push_back(format(spec.c_str(), value));
        }
    }
    const std::vector<std::string> lines = test_support::oracle_lines("printf_float.py", {}, input);
    ASSERT_EQ(lines.size(), actual.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(actual[i], lines[i]) << cases[i];
}

// Fixed numbers of up to 309 integer digits and long precisions need far more room than a short
// buffer holds; the C library's snprintf is the reference.
TEST(Format, LongNumbersMatchTheCLibrary)
{
    // These specs reach 1100 fraction digits and widths of 700 and 720. They also mix in "+", "-"
    // and "0" padding and "#" with %g.
    const char* specs[] = {"%.100f", "%f", "%.0f", "%+.340f", "%-700.20f", "%0720.3f", "%.1100f",
                           "%.500e", "%.800g", "%#.350g", "%.1000G"};
    const double values[] = {1e308, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                             5e-324, -1e-300, 0.1, 2.0 / 3, 123456.789, 0.0};
    for (const char* spec : specs) {
        for (double value : values) {
            // The first snprintf, given a null buffer, only measures the output. The second writes
            // into a string of exactly that length, and its terminating null lands in the string's
            // own terminator slot.
            const int length = std::snprintf(nullptr, 0, spec, value);
            ASSERT_GT(length, 0);
            std::string expected(std::size_t(length), '\0');
            std::snprintf(expected.data(), expected.size() + 1, spec, value);
            EXPECT_EQ(format(spec, value), expected) << spec << " with " << value;
        }
    }
}

// One expectation: a label for failure messages, a deferred call that produces the actual text,
// and the text it must equal.
struct Row {
    const char* what;
    // The call is deferred so it runs inside the checking loop, where a failure is reported with
    // the row's label.
    std::function<std::string()> actual;
    std::string expected;
};

// Turns integer results into text, so atoi/atol and MulDiv rows fit the same string-comparing Row.
std::string number(long long value)
{
    return std::to_string(value);
}

// Where the layer differs from a C printf on Linux: Windows widths, type-safe arguments, missing
// arguments, and the run-time's atoi/atol and MulDiv.
TEST(Format, WindowsBehaviourTable)
{
    // Two adjacent literals end the hex escape before "ck"; in one literal, the 'c' would be read
    // as a further hex digit.
    const Text text{"Zur\xFC" "ck"};
    // A null char pointer held in a variable, tested separately from the nullptr_t row below.
    const char* null_text = nullptr;
    // In these rows the argument's own type, not the length modifier, decides the width: %d of a
    // 64-bit value prints all of it, and %hd does not truncate. Non-matching types are printed by
    // their type: a double under %d prints "2.5", and an int under %s prints "42". A missing
    // argument prints nothing for its spec, and an unknown conversion is echoed. %p gives 16
    // uppercase hex digits. atoi/atol clamp to the range of their result, and MulDiv rounds halves
    // away from zero, returning -1 on overflow or a zero divisor.
    const Row rows[] = {
        {"%lu of DWORD max", [] { return format("%lu", DWORD(0xFFFFFFFF)); }, "4294967295"},
        {"%ld of LONG -1", [] { return format("%ld", LONG(-1)); }, "-1"},
        {"%u of int -1", [] { return format("%u", -1); }, "4294967295"},
        {"%x of int -1", [] { return format("%x", -1); }, "ffffffff"},
        {"%d of DWORD max", [] { return format("%d", DWORD(0xFFFFFFFF)); }, "-1"},
        {"%d of a 64-bit value", [] { return format("%d", 1LL << 40); }, "1099511627776"},
        {"%u of a 64-bit -1", [] { return format("%u", -1LL); }, "18446744073709551615"},
        {"%I64d", [] { return format("%I64d", std::int64_t(-5)); }, "-5"},
        {"%llu", [] { return format("%llu", ~0ULL); }, "18446744073709551615"},
        {"%zu", [] { return format("%zu", sizeof(std::int64_t)); }, "8"},
        {"%hd keeps the value", [] { return format("%hd", 70000); }, "70000"},
        {"%hhu of a char", [] { return format("%hhu", char(65)); }, "65"},
        {"%s of a class with text", [&] { return format("[%s]", text); }, "[Zur\xFC" "ck]"},
        {"%d of a class with text", [&] { return format("[%d]", text); }, "[Zur\xFC" "ck]"},
        {"%-8s of a class", [&] { return format("[%-8s]", text); }, "[Zur\xFC" "ck  ]"},
        {"%.3s", [&] { return format("[%.3s]", text); }, "[Zur]"},
        {"%s of a null pointer", [&] { return format("[%s]", null_text); }, "[(null)]"},
        {"%s of nullptr", [] { return format("[%s]", nullptr); }, "[(null)]"},
        {"%s of an int", [] { return format("[%s]", 42); }, "[42]"},
        {"%d of a double", [] { return format("[%d]", 2.5); }, "[2.5]"},
        {"%f of an int", [] { return format("[%.1f]", 3); }, "[3.0]"},
        {"%c", [] { return format("%c%c", 'A', char('\xFC')); }, "A\xFC"},
        {"missing argument", [] { return format("a%db%sc"); }, "abc"},
        {"missing second argument", [] { return format("%d-%d", 1); }, "1-"},
        {"surplus arguments", [] { return format("%d", 1, 2, "three"); }, "1"},
        {"%% and a trailing %", [] { return format("100%% of 5%", 1); }, "100% of 5%"},
        {"unknown conversion", [] { return format("%y%d", 7); }, "%y7"},
        {"* width", [] { return format("[%*d]", 5, 42); }, "[   42]"},
        {"negative * width", [] { return format("[%*d]", -5, 42); }, "[42   ]"},
        {"* precision", [] { return format("[%.*f]", 2, 3.14159); }, "[3.14]"},
        {"negative * precision", [] { return format("[%.*f]", -1, 3.5); }, "[3.500000]"},
        {"%05d of negative", [] { return format("%05d", -42); }, "-0042"},
        {"%#o", [] { return format("%#o", 8); }, "010"},
        {"%#x of 0", [] { return format("%#x", 0); }, "0"},
        {"%.0d of 0", [] { return format("[%.0d]", 0); }, "[]"},
        {"%08.3d", [] { return format("[%08.3d]", 7); }, "[     007]"},
        {"%05f of infinity", [] { return format("[%05f]", HUGE_VAL); }, "[  inf]"},
        {"%p of null", [] { return format("%p", static_cast<void*>(nullptr)); }, "0000000000000000"},
        {"%p of an address", [] { return format("%p", reinterpret_cast<void*>(std::uintptr_t(0xABCDEF))); },
         "0000000000ABCDEF"},
        {"null format", [] { return format(nullptr, 1); }, ""},

        {"atoi at INT_MAX", [] { return number(atoi("2147483647")); }, "2147483647"},
        {"atoi above INT_MAX", [] { return number(atoi("2147483648")); }, "2147483647"},
        {"atoi far above", [] { return number(atoi("99999999999999999999999")); }, "2147483647"},
        {"atoi at INT_MIN", [] { return number(atoi("-2147483648")); }, "-2147483648"},
        {"atoi below INT_MIN", [] { return number(atoi("-2147483649")); }, "-2147483648"},
        {"atoi blanks, sign, tail", [] { return number(atoi(" \t\n+12abc")); }, "12"},
        {"atoi of no digits", [] { return number(atoi("abc")); }, "0"},
        {"atoi of empty", [] { return number(atoi("")); }, "0"},
        {"atoi sign without digits", [] { return number(atoi("- 5")); }, "0"},
        {"atol above LONG", [] { return number(atol("4294967296")); }, "2147483647"},
        {"atol below LONG", [] { return number(atol("-4294967296")); }, "-2147483648"},

        {"MulDiv rounds half up", [] { return number(MulDiv(5, 3, 2)); }, "8"},
        {"MulDiv rounds half away (neg number)", [] { return number(MulDiv(-5, 3, 2)); }, "-8"},
        {"MulDiv rounds half away (neg divisor)", [] { return number(MulDiv(5, 3, -2)); }, "-8"},
        {"MulDiv two negatives", [] { return number(MulDiv(-5, 3, -2)); }, "8"},
        {"MulDiv below half", [] { return number(MulDiv(-7, 1, 3)); }, "-2"},
        {"MulDiv -0.5", [] { return number(MulDiv(-1, 1, 2)); }, "-1"},
        {"MulDiv 64-bit product", [] { return number(MulDiv(2147483647, 2147483647, 2147483647)); }, "2147483647"},
        {"MulDiv font height", [] { return number(MulDiv(10, 96, 72)); }, "13"},
        {"MulDiv INT_MIN", [] { return number(MulDiv(-2147483647 - 1, 1, 1)); }, "-2147483648"},
        {"MulDiv zero divisor", [] { return number(MulDiv(1, 1, 0)); }, "-1"},
        {"MulDiv overflow", [] { return number(MulDiv(2147483647, 2, 1)); }, "-1"},
        {"MulDiv negative overflow", [] { return number(MulDiv(-2147483647 - 1, -1, 1)); }, "-1"},
    };
    // Each row's call runs here, one at a time, and the row's label is attached to any failure.
    for (const Row& row : rows)
        EXPECT_EQ(row.actual(), row.expected) << row.what;
}

// atoi and atol in code that includes the layer are the layer's, with the Windows types.
static_assert(std::is_same_v<decltype(atoi("1")), int>);
static_assert(std::is_same_v<decltype(atol("1")), LONG>);

// The decimal point stays "." even when the user's locale, and the C library's own numeric
// locale, say ",".
TEST(Format, DecimalPointIgnoresTheLocale)
{
    test_support::ScopedUserLocale german("de_DE");
    // The test is skipped rather than failed where the de_DE locale cannot be set up.
    if (!german.active())
        GTEST_SKIP() << "de_DE cannot be compiled here";
    test_support::ScopedLeakCheckPause pause;
    // An empty name makes setlocale take the numeric locale from the environment; a null result
    // would mean it could not be set.
    ASSERT_NE(std::setlocale(LC_NUMERIC, ""), nullptr);
    char c_library[32];
    // The C library's own output under that locale, checked below, shows that the comma really is
    // in force.
    std::snprintf(c_library, sizeof c_library, "%.2f", 3.14159);
    const std::string formatted = format("%.2f %e %g", 3.14159, 1.5, 0.25);
    // The C locale is put back right after the two calls, before any check, so later tests run
    // under it.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_STREQ(c_library, "3,14"); // the locale is really in force
    EXPECT_EQ(formatted, "3.14 1.500000e+00 0.25");
}

} // namespace

} // namespace format_test
} // namespace
