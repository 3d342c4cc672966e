/*
 * Tests the text side of XJsonValue. It covers parsing of a public JSON test suite under the
 * parser's liberal rules, and the value model's rules for numbers: 32-bit integers that wrap, and
 * decimals stored as hundredths. It also covers partial trees after a failed parse, the nesting
 * cap, compact writing, UTF-8 conversion at the edges, display texts and numbers, comparisons, a
 * Python round trip, and the per-thread missing value. Decimal builds values straight from
 * hundredths so the writer and the comparisons can be tested with values such as INT_MIN. Parsed
 * expects a successful parse.
 */
#include <gtest/gtest.h>

#include <barrier>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "framework/base/json_utf8.h"
#include "framework/base/x_json_value.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {
namespace json_text_test {
namespace {

namespace fs = std::filesystem;
using test_support::std_string;

// The fixture root comes from the SCRIVLO_TEST_DIR macro.
const fs::path k_fixtures = fs::path(SCRIVLO_TEST_DIR) / "fixtures" / "json";

// Sets the type and the hundredths directly, without parsing. For example, 150 stands for 1.5.
XJsonValue Decimal(int nHundredths)
{
    XJsonValue v;
    v.m_nType = XJsonValue::typeDecimal;
    v.m_nNumber = nHundredths;
    return v;
}

XJsonValue Parsed(const char* pszText)
{
    XJsonValue v;
    EXPECT_TRUE(v.Parse(pszText)) << pszText;
    return v;
}

/// nDepth containers around the number 1.
std::string Nested(const char* pszOpen, const char* pszClose, int nDepth)
{
    std::string text;
    for (int i = 0; i < nDepth; ++i)
        text += pszOpen;
    text += '1';
    for (int i = 0; i < nDepth; ++i)
        text += pszClose;
    return text;
}

} // namespace

// The parser is liberal on purpose (text after the value, capitalised keywords, raw control
// characters, the end at a NUL) and strict where the value model has no room (exponents, NUL
// characters, nesting beyond the cap). The lists name every file whose outcome differs from its
// prefix.
TEST(JsonTextTest, TestSuiteFilesParseAsTheLiberalRulesSay)
{
    // Files marked y that fail: each name points to an exponent, an extreme number or an escaped
    // NUL, none of which the model can hold.
    const std::set<std::string> acceptedThatFail = {
        "y_number.json", "y_number_0e+1.json", "y_number_0e1.json", "y_number_int_with_exp.json",
        "y_number_real_capital_e.json", "y_number_real_capital_e_neg_exp.json",
        "y_number_real_capital_e_pos_exp.json", "y_number_real_exponent.json",
        "y_number_real_fraction_exponent.json", "y_number_real_neg_exp.json",
        "y_number_real_pos_exponent.json", "y_object_extreme_numbers.json",
        "y_string_null_escape.json", "y_object_escaped_null_in_key.json",
    };
    // Files marked n that parse: trailing text after a complete value, a capitalised keyword, and
    // raw tabs or newlines inside strings.
    const std::set<std::string> rejectedThatParse = {
        "n_array_comma_after_close.json", "n_array_extra_close.json", "n_object_trailing_comment.json",
        "n_object_trailing_comment_open.json", "n_object_trailing_comment_slash_open.json",
        "n_object_trailing_comment_slash_open_incomplete.json", "n_object_with_trailing_garbage.json",
        "n_string_with_trailing_garbage.json", "n_structure_array_trailing_garbage.json",
        "n_structure_array_with_extra_array_close.json", "n_structure_close_unopened_array.json",
        "n_structure_double_array.json", "n_structure_number_with_trailing_garbage.json",
        "n_structure_object_followed_by_closing_object.json", "n_structure_object_with_trailing_garbage.json",
        "n_structure_trailing_#.json", "n_string_unescaped_newline.json", "n_string_unescaped_tab.json",
        "n_structure_capitalized_True.json", "n_multidigit_number_then_00.json",
    };
    // Files marked i that fail: exponent overflow or underflow, UTF-16 text, and a UTF-8 byte
    // order mark.
    const std::set<std::string> undecidedThatFail = {
        "i_number_double_huge_neg_exp.json", "i_number_huge_exp.json", "i_number_neg_int_huge_exp.json",
        "i_number_pos_double_huge_exp.json", "i_number_real_neg_overflow.json",
        "i_number_real_pos_overflow.json", "i_number_real_underflow.json", "i_string_UTF-16LE_with_BOM.json",
        "i_string_utf16BE_no_BOM.json", "i_string_utf16LE_no_BOM.json", "i_structure_UTF-8_BOM_empty_object.json",
    };

    const fs::path folder = k_fixtures / "test_parsing";
    ASSERT_TRUE(fs::is_directory(folder)) << "missing fixture folder " << folder;
    // A listed name that does not exist would never match a file, so a misspelt name is caught
    // here instead of going unnoticed.
    for (const auto* names : {&acceptedThatFail, &rejectedThatParse, &undecidedThatFail}) {
        for (const std::string& name : *names)
            EXPECT_TRUE(fs::exists(folder / name)) << "listed file missing: " << name;
    }

    std::set<char> prefixes;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const char prefix = name[0];
        bool expected = false;
        // y files should parse unless listed, n files should fail unless listed, and i files
        // should parse unless listed. Files with any other prefix are skipped.
        if (prefix == 'y')
            expected = !acceptedThatFail.contains(name);
        else if (prefix == 'n')
            expected = rejectedThatParse.contains(name);
        else if (prefix == 'i')
            expected = !undecidedThatFail.contains(name);
        else
            continue;
        prefixes.insert(prefix);
        // The file's bytes as a C string: whatever follows a NUL is not part of the text.
        const std::string bytes = test_support::read_file(entry.path().string());
        XJsonValue fromUtf8;
        XJsonValue fromAnsi;
        // The UTF-8 parser and the parser for raw code-page bytes must agree on every file.
        EXPECT_EQ(fromUtf8.ParseUtf8(bytes.c_str()) != FALSE, expected) << name;
        EXPECT_EQ(fromAnsi.Parse(bytes.c_str()) != FALSE, expected) << name << " (raw bytes)";
    }
    // This fails if the folder lacks any of the three prefixes, so a missing or emptied fixture
    // set cannot pass.
    EXPECT_EQ(prefixes, (std::set<char>{'i', 'n', 'y'}));
}

TEST(JsonTextTest, TransformFilesGiveTheModelsValues)
{
    struct Case {
        const char* file;
        BOOL parses;
        int type;
        int number;
        const char* text;
    };
    // Integers too large for 32 bits still parse, and the -2^63 case keeps only its low 32 bits,
    // which are 0. The long decimal rounds to 100 hundredths. Escaped code points that are invalid
    // each become '?'. An escaped NUL fails.
    const Case cases[] = {
        {"number_-9223372036854775808.json", TRUE, XJsonValue::typeInt, 0, ""},
        {"number_10000000000000000999.json", TRUE, XJsonValue::typeInt, -1981283353, ""},
        {"number_1.000000000000000005.json", TRUE, XJsonValue::typeDecimal, 100, ""},
        {"string_2_escaped_invalid_codepoints.json", TRUE, XJsonValue::typeString, 0, "??"},
        {"string_with_escaped_NULL.json", FALSE, 0, 0, ""},
    };
    const fs::path folder = k_fixtures / "test_transform";
    ASSERT_TRUE(fs::is_directory(folder)) << "missing fixture folder " << folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = test_support::read_file((folder / c.file).string());
        ASSERT_FALSE(bytes.empty());
        XJsonValue v;
        ASSERT_EQ(v.ParseUtf8(bytes.c_str()), c.parses);
        if (!c.parses)
            continue;
        // Each transform fixture wraps its value in a one-element array.
        EXPECT_EQ(v.m_nType, XJsonValue::typeArray);
        ASSERT_EQ(v.GetCount(), 1);
        EXPECT_EQ(v.GetAt(0).m_nType, c.type);
        EXPECT_EQ(v.GetAt(0).m_nNumber, c.number);
        EXPECT_EQ(std_string(v.GetAt(0).m_strText), c.text);
    }

    XJsonValue twice;
    // Both fields named "a" are kept and written in order, and Get returns the later one.
    ASSERT_TRUE(twice.ParseUtf8(test_support::read_file((folder / "object_same_key_different_values.json").string()).c_str()));
    EXPECT_EQ(twice.GetCount(), 2);
    EXPECT_EQ(twice.Get("a").GetInt(), 2);
    EXPECT_EQ(std_string(twice.ToJson()), R"({"a":1,"a":2})");
}

TEST(JsonTextTest, ParsesScalarsByTheModelsRules)
{
    struct Case {
        const char* text;
        BOOL parses;
        int type;
        int number;
        const char* string;
    };
    // Decimals round once, at the third fraction digit. So 0.005 is 1 hundredth and 0.004 is 0,
    // while 0.0045 is 0 because only its third digit 4 is looked at. Values wrap at 32 bits:
    // 21474836.48 is 2147483648 hundredths, which becomes INT_MIN, and 3000000000 becomes
    // 3000000000 - 2^32 = -1294967296. "1." fails because a fraction needs a digit. Keywords match
    // without regard to case. An escape the code page lacks becomes '?', and the two halves of a
    // surrogate pair give two of them.
    const Case cases[] = {
        {"12", TRUE, XJsonValue::typeInt, 12, ""},
        {"0.5", TRUE, XJsonValue::typeDecimal, 50, ""},
        {"0.05", TRUE, XJsonValue::typeDecimal, 5, ""},
        {"0.005", TRUE, XJsonValue::typeDecimal, 1, ""},
        {"0.004", TRUE, XJsonValue::typeDecimal, 0, ""},
        {"0.999", TRUE, XJsonValue::typeDecimal, 100, ""}, // the rounded fraction carries
        {"-1.25", TRUE, XJsonValue::typeDecimal, -125, ""},
        {"0.0045", TRUE, XJsonValue::typeDecimal, 0, ""},  // rounded once, at the third digit
        {"0.9949", TRUE, XJsonValue::typeDecimal, 99, ""},
        {"-0.005", TRUE, XJsonValue::typeDecimal, -1, ""},
        {"1.000000000000000005", TRUE, XJsonValue::typeDecimal, 100, ""},
        {"21474836.48", TRUE, XJsonValue::typeDecimal, INT_MIN, ""},
        {"3000000000", TRUE, XJsonValue::typeInt, -1294967296, ""}, // an id above 2^31 keeps its DWORD
        {"-2147483648", TRUE, XJsonValue::typeInt, INT_MIN, ""},
        {"1e5", TRUE, XJsonValue::typeInt, 1, ""},                  // the rest of the text is not read
        {"01", TRUE, XJsonValue::typeInt, 0, ""},
        {"-", FALSE, XJsonValue::typeInt, 0, ""},
        {"1.", FALSE, XJsonValue::typeInt, 0, ""},
        {"TrUe", TRUE, XJsonValue::typeBool, 1, ""},
        {"FALSE", TRUE, XJsonValue::typeBool, 0, ""},
        {"Null", TRUE, XJsonValue::typeNull, 0, ""},
        {"nul", FALSE, XJsonValue::typeNull, 0, ""},
        {"  \t\r\n\"x\"", TRUE, XJsonValue::typeString, 0, "x"},
        {"\"\\u00e4\\u00C4\"", TRUE, XJsonValue::typeString, 0, "\xE4\xC4"}, // ä Ä
        {"\"\\u20ac\\u0081\"", TRUE, XJsonValue::typeString, 0, "\x80\x81"}, // € and an undefined byte
        {"\"\\u0142\\ud834\\udd1e\"", TRUE, XJsonValue::typeString, 0, "???"},
        {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", TRUE, XJsonValue::typeString, 0, "\"\\/\b\f\n\r\t"},
        {"\"tab\there\"", TRUE, XJsonValue::typeString, 0, "tab\there"},
        {"\"\\u0000\"", FALSE, XJsonValue::typeString, 0, ""},
        {"\"\\u00g0\"", FALSE, XJsonValue::typeString, 0, ""},
        {"\"\\x\"", FALSE, XJsonValue::typeString, 0, ""},
        {"\"open", FALSE, XJsonValue::typeString, 0, ""},
        {"", FALSE, XJsonValue::typeEmpty, 0, ""},
        {"'a'", FALSE, XJsonValue::typeEmpty, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XJsonValue v;
        EXPECT_EQ(v.Parse(c.text), c.parses);
        // The type is compared even when the parse fails, because a failed parse keeps whatever
        // type it set.
        EXPECT_EQ(v.m_nType, c.type);
        if (c.parses) {
            EXPECT_EQ(v.m_nNumber, c.number);
            EXPECT_EQ(std_string(v.m_strText), c.string);
        }
    }
}

TEST(JsonTextTest, ParsesContainers)
{
    struct Case {
        const char* text;
        BOOL parses;
        const char* written; // what ToJson gives back when it parses
    };
    // Text after a complete value is ignored. Trailing commas, missing separators, unquoted keys
    // and a bad element all fail.
    const Case cases[] = {
        {"[]", TRUE, "[]"},
        {"{}", TRUE, "{}"},
        {" [ 1 , \"a\" , [ ] , { } ] ", TRUE, R"([1,"a",[],{}])"},
        {"{\"a\" : {\"b\":[true,null]} }xyz", TRUE, R"({"a":{"b":[true,null]}})"},
        {"{\"a\":1,\"a\":2}", TRUE, R"({"a":1,"a":2})"},
        {"[1e5]", FALSE, nullptr},
        {"[1,]", FALSE, nullptr},
        {"[1,", FALSE, nullptr},
        {"[1 2]", FALSE, nullptr},
        {"{\"a\":1,}", FALSE, nullptr},
        {"{\"a\"}", FALSE, nullptr},
        {"{a:1}", FALSE, nullptr},
        {"[\"a\",nul]", FALSE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XJsonValue v;
        ASSERT_EQ(v.Parse(c.text), c.parses);
        if (c.parses) {
            EXPECT_EQ(std_string(v.ToJson()), c.written);
        }
    }

    // A failed parse keeps what was built, and the name the value had.
    XJsonValue field;
    field.m_strName = "kept";
    EXPECT_FALSE(field.Parse("[1,2,x]"));
    EXPECT_EQ(field.m_nType, XJsonValue::typeArray);
    EXPECT_EQ(field.GetCount(), 3);
    EXPECT_EQ(field.GetAt(1).GetInt(), 2);
    EXPECT_EQ(std_string(field.m_strName), "kept");
    // Nested containers keep theirs too, up to the value that failed.
    EXPECT_FALSE(field.Parse(R"({"a":[1,{"b":2,"c":x}],"d":3})"));
    // "c" already holds an empty object when its value x fails, and "d" is never reached.
    EXPECT_EQ(std_string(field.ToJson()), R"({"a":[1,{"b":2,"c":{}}]})");
}

TEST(JsonTextTest, NestingStopsAtFiveHundredTwelveContainers)
{
    for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{\"a\":", "}"}}) {
        SCOPED_TRACE(open);
        XJsonValue v;
        EXPECT_TRUE(v.Parse(Nested(open, close, XJsonValue::MaxDepth).c_str()));
        EXPECT_FALSE(v.Parse(Nested(open, close, XJsonValue::MaxDepth + 1).c_str()));
    }
    // Mixed containers count alike.
    XJsonValue mixed;
    // Each level of "{\"a\":[" opens two containers, so MaxDepth/2 levels reach the cap exactly,
    // and the extra outer "[" goes one beyond it.
    EXPECT_FALSE(mixed.Parse(("[" + Nested("{\"a\":[", "]}", XJsonValue::MaxDepth / 2) + "]").c_str()));
    EXPECT_TRUE(mixed.Parse(Nested("{\"a\":[", "]}", XJsonValue::MaxDepth / 2).c_str()));
}

TEST(JsonTextTest, WritesTheCompactForm)
{
    // A missing value writes as an empty string, and an array with no child list writes as "[]".
    // SetInt with a name already present adds a second field instead of replacing the first, as
    // the expected object shows.
    XJsonValue missing;
    missing.m_nType = XJsonValue::typeMissing;
    XJsonValue list;
    list.m_nType = XJsonValue::typeArray; // an array without a child list
    XJsonValue object;
    object.SetInt("a", 1);
    object.SetInt("a", 2);
    object.Set("n", XJsonValue(static_cast<const char*>(nullptr)));
    object.Set("b", XJsonValue(false));

    struct Case {
        XJsonValue value;
        const char* written;
    };
    const Case cases[] = {
        {XJsonValue(), "{}"},
        {missing, "\"\""},
        {list, "[]"},
        {XJsonValue(-7), "-7"},
        {XJsonValue(true), "true"},
        {Decimal(150), "1.5"},
        {Decimal(500), "5.0"},
        {Decimal(0), "0.0"},
        {Decimal(50), "0.5"},
        {Decimal(5), "0.05"},
        {Decimal(-5), "-0.05"},
        {Decimal(-50), "-0.5"},
        {Decimal(-120), "-1.2"},
        {Decimal(12345), "123.45"},
        {Decimal(INT_MIN), "-21474836.48"},
        {Decimal(INT_MAX), "21474836.47"},
        {XJsonValue("a\xE4\x01"), "\"a\xE4\\u0001\""},
        {XJsonValue("\"\\/\b\t\n\f\r"), R"("\"\\/\b\t\n\f\r")"},
        {XJsonValue("\x80\x81\x7F\xE9\xC4\xD6\xDC\xDF\xF6\xFC\x0B"),
         "\"\\u20AC\\u0081\\u007F\\u00E9\xC4\xD6\xDC\xDF\xF6\xFC\\u000B\""},
        {object, R"({"a":1,"a":2,"n":null,"b":false})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(std_string(c.value.ToJson()), c.written);
    }

    // ToJson with a string argument appends to what the string already holds.
    CString strOut = "x=";
    XJsonValue(1).ToJson(strOut);
    EXPECT_EQ(std_string(strOut), "x=1");
}

TEST(JsonTextTest, Utf8FormsConvertAtTheEdge)
{
    XJsonValue v;
    ASSERT_TRUE(v.ParseUtf8("{\"gr\xC3\xBC\xC3\x9F\":\"\xE2\x82\xAC \xC5\x82\"}")); // grüß: "€ ł"
    // The key converts to the code page. The character the code page lacks becomes '?', and it
    // stays '?' when written back as UTF-8.
    EXPECT_EQ(std_string(v.Get("gr\xFC\xDF").m_strText), "\x80 ?");
    EXPECT_EQ(std_string(v.ToJsonUtf8()), "{\"gr\xC3\xBC\xC3\x9F\":\"\\u20AC ?\"}");
}

// ParseUtf8 converts strings as it reads them; parsing the text converted whole is the reference,
// down to the partly built tree a failed parse leaves. Where text is ill-formed or a character
// is missing from the code page, the position decides what the converted text holds.
TEST(JsonTextTest, Utf8ParseGivesWhatTheConvertedTextGives)
{
    // Parsing the converted text is the reference. The result, the type and the written text,
    // including any partial tree, must all match the result of ParseUtf8.
    auto expectSame = [](const std::string& name, const std::string& utf8) {
        SCOPED_TRACE(name);
        XJsonValue converted;
        XJsonValue direct;
        const BOOL bConverted = converted.Parse(JsonUtf8ToAnsi(utf8.c_str()));
        EXPECT_EQ(direct.ParseUtf8(utf8.c_str()), bConverted);
        EXPECT_EQ(direct.m_nType, converted.m_nType);
        EXPECT_EQ(std_string(direct.ToJson()), std_string(converted.ToJson()));
    };
    const std::pair<const char*, const char*> cases[] = {
        {"umlauts in keys and texts", "{\"gr\xC3\xBC\xC3\x9F\":\"M\xC3\xBCller\",\"\xC3\x84\":[\"\xC3\x9F\"]}"},
        {"three-byte characters", "[\"\xE2\x82\xAC 5\",\"\xE2\x80\x9Equote\xE2\x80\x9C\"]"},
        {"escapes beside characters", "[\"\\u00e4\xC3\xA4\\n\xC3\xA4\\\"\"]"},
        {"a character the code page lacks", "{\"a\":\"x\xC5\x82y\"}"},
        {"a key the code page lacks", "{\"\xC5\x82\":1}"},
        {"outside the plane", "[\"\xF0\x9F\x98\x80\"]"},
        {"a lone continuation byte", "[\"a\x80z\"]"},
        {"a sequence cut by the quote", "[\"a\xC3\"]"},
        {"a sequence cut by the end", "[\"a\xE2\x82"},
        {"an overlong form", "[\"\xC0\xAF\"]"},
        {"a surrogate", "[\"\xED\xA0\x80\"]"},
        {"a character as a value", "[1,\xC3\xA4]"},
        {"a character after a number", "[12\xC3\xA4]"},
        {"a character in a keyword", "[tru\xC4\x93]"},
        {"a wide digit", "[\xEF\xBC\x91]"},
        {"a byte order mark", "\xEF\xBB\xBF{}"},
        {"ill-formed text after the value", "{\"a\":\"\xC3\xA4\"} \xFF\xC3"},
        {"a failure after characters", "[\"\xC3\xA4\",\"\xC5\x82\",}"},
    };
    for (const auto& [name, utf8] : cases)
        expectSame(name, utf8);

    const fs::path folder = k_fixtures / "test_parsing";
    ASSERT_TRUE(fs::is_directory(folder)) << "missing fixture folder " << folder;
    // Every fixture file, whatever its prefix, must also give the same result by both routes.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        expectSame(entry.path().filename().string(), test_support::read_file(entry.path().string()));
}

TEST(JsonTextTest, ReadsDisplayTextsAndNumbers)
{
    struct Case {
        const char* json;
        const char* display;
        int number;
    };
    // Decimals display with two digits. A string's number is read from its leading digits. Typed
    // objects display one of their fields: name for File, url when present, objectId and iso. This
    // holds for each spelling of the type used here. A Bytes object, like a plain array, displays
    // its JSON text.
    const Case cases[] = {
        {"null", "null", 0},
        {"-3", "-3", -3},
        {"true", "true", 1},
        {"1.5", "1.50", 150},
        {"-0.05", "-0.05", -5},
        {"\"42abc\"", "42abc", 42},
        {"[1,\"a\"]", "[1,\"a\"]", 0},
        {R"({"__type":"File","name":"a.pdf"})", "a.pdf", 0},
        {R"({"__type":"file","name":"a.pdf","url":"http://x/a.pdf"})", "http://x/a.pdf", 0},
        {R"({"__type":"POINTER","objectId":"k7"})", "k7", 0},
        {R"({"__type":"Date","iso":"2024-01-02T00:00:00.000Z"})", "2024-01-02T00:00:00.000Z", 0},
        {R"({"__type":"Bytes","base64":"AA=="})", R"({"__type":"Bytes","base64":"AA=="})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const XJsonValue v = Parsed(c.json);
        EXPECT_EQ(std_string(v.GetString()), c.display);
        EXPECT_EQ(v.GetInt(), c.number);
    }
    // An empty value displays as an empty string, and the missing value reads as 0.
    EXPECT_EQ(std_string(XJsonValue().GetString()), "");
    EXPECT_EQ(XJsonValue::Missing().GetInt(), 0);
}

TEST(JsonTextTest, ComparesTheWayTheRightOperandSays)
{
    struct Case {
        XJsonValue left;
        XJsonValue right;
        BOOL equals;
        BOOL less;
        BOOL greater;
    };
    // The right operand's type picks the comparison. Against a bool, only a left of 1 is true, so
    // "1" equals true and 2 is less than true. Against a string, equality minds case but order
    // does not. Against a decimal, the left operand counts in hundredths: 3 is 300, and "1,50" is
    // 150. Here 30000000 times 100 exceeds INT_MAX and still compares greater. Against a string,
    // Decimal(150) compares by its display text "1.50".
    const Case cases[] = {
        {XJsonValue(true), XJsonValue(false), FALSE, FALSE, TRUE},
        {XJsonValue(false), XJsonValue(true), FALSE, TRUE, FALSE},
        {XJsonValue(2), XJsonValue(true), FALSE, TRUE, FALSE},   // only 1 counts as true
        {XJsonValue("1"), XJsonValue(true), TRUE, FALSE, FALSE},
        {XJsonValue("abc"), XJsonValue("ABC"), FALSE, FALSE, FALSE},
        {XJsonValue("abc"), XJsonValue("abd"), FALSE, TRUE, FALSE},
        {XJsonValue("\xE4z"), XJsonValue("\xC4" "a"), FALSE, FALSE, TRUE}, // äz against Äa
        {XJsonValue("12abc"), XJsonValue(12), TRUE, FALSE, FALSE},
        {XJsonValue(3), XJsonValue(-4), FALSE, FALSE, TRUE},
        {XJsonValue(3), Decimal(300), TRUE, FALSE, FALSE},
        {XJsonValue("1,50"), Decimal(150), TRUE, FALSE, FALSE},
        {Decimal(149), Decimal(150), FALSE, TRUE, FALSE},
        {XJsonValue(30000000), Decimal(INT_MAX), FALSE, FALSE, TRUE}, // no overflow in times 100
        {XJsonValue(true), Decimal(1), FALSE, TRUE, FALSE},           // a bool is 0 hundredths
        {XJsonValue(12), XJsonValue("12"), TRUE, FALSE, FALSE},
        {Decimal(150), XJsonValue("1.50"), TRUE, FALSE, FALSE},
        {XJsonValue(), XJsonValue(""), TRUE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std_string(c.left.ToJson()) + " against " + std_string(c.right.ToJson()));
        EXPECT_EQ(c.left.Equals(c.right), c.equals);
        EXPECT_EQ(c.left.IsLess(c.right), c.less);
        EXPECT_EQ(c.left.IsGreater(c.right), c.greater);
    }
}

TEST(JsonTextTest, PythonReadsBackEveryDocumentUnchanged)
{
    // The result of oracle_output is not checked here, so any mismatch must be reported through
    // oracle_output itself.
    test_support::oracle_output("json_roundtrip.py", {JSON_TOOL_PATH, "400"});
}

TEST(JsonTextTest, EachThreadHasItsOwnMissingValue)
{
    // Each thread marks its missing value. In turn, one thread resets its own by failed lookups
    // (and marks it again) while the other checks that its mark is still there.
    const XJsonValue empty;
    const char* const marks[2] = {"first", "second"};
    const XJsonValue* addresses[2] = {};
    bool intact[2] = {};
    std::barrier sync(2);

    auto body = [&](int i) {
        XJsonValue& mine = const_cast<XJsonValue&>(empty.Get("x"));
        addresses[i] = &mine;
        mine.m_strText = marks[i];
        // Both marks must be set before either thread takes its turn.
        sync.arrive_and_wait();
        for (int turn = 0; turn < 2; ++turn) {
            // On its turn, a thread's failed lookups may reset its own missing value, so it writes
            // its mark again. The other thread then checks that its own mark is still there.
            if (turn == i) {
                empty.Get("y");
                empty.GetAt(3);
                mine.m_strText = marks[i];
            }
            sync.arrive_and_wait();
            if (turn != i)
                intact[i] = mine.m_nType == XJsonValue::typeMissing && std_string(mine.m_strText) == marks[i];
            sync.arrive_and_wait();
        }
    };
    std::thread first(body, 0);
    std::thread second(body, 1);
    first.join();
    second.join();

    EXPECT_NE(addresses[0], addresses[1]);
    EXPECT_TRUE(intact[0]);
    EXPECT_TRUE(intact[1]);
    // The main thread's missing value is a third object, distinct from the first worker's.
    EXPECT_NE(&empty.Get("z"), addresses[0]);
}

} // namespace json_text_test
} // namespace
