/*
 * Exercises XJsonValue, a JSON tree that can be built, parsed and serialised, together with its
 * child list XJsonArray. Values are built with the Set and Append calls or parsed by the Parsed
 * helper. Each case then compares ToJson output, so one expectation pins both the stored tree and
 * the order of its children. The cases cover repeated field names, an object turning into an array
 * on append, deep copies that read from the tree they overwrite, the fallback values returned for
 * failed lookups, field sets by name, and GetRect's four-child rule.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/base/x_json_value.h"
#include "tests/support/cstring.h"

namespace {
namespace x_json_value_test {
namespace {

using test_support::std_string;

// A false result from Parse records a failure that quotes the text. The value is still returned,
// so the caller's later expectations run and show what was parsed.
XJsonValue Parsed(const char* pszText)
{
    XJsonValue v;
    EXPECT_TRUE(v.Parse(pszText)) << pszText;
    return v;
}

// Keeps the literals in the given order, for the name lists that RemoveFields takes.
Uni::StringArray Names(std::initializer_list<const char*> names)
{
    Uni::StringArray array;
    for (const char* pszName : names)
        array.Add(pszName);
    return array;
}

// Each name is followed by a semicolon, so a whole list compares in one EXPECT_EQ: {a, c} gives
// "a;c;" and an empty list gives "".
std::string Joined(const Uni::StringArray& names)
{
    std::string text;
    for (const CString& name : names)
        text += std_string(name) + ";";
    return text;
}

} // namespace

TEST(JsonValueTest, BuildingConvertsTheValueAndKeepsRepeatedNames)
{
    // The constructor's text does not survive setting fields: the expected JSON holds no trace of
    // "dropped".
    XJsonValue v("dropped");
    v.m_strName = "field";
    v.SetInt("a", 1);
    v.SetString("s", "x");
    // A null string is stored as JSON null.
    v.SetString("n", nullptr);
    v.SetEnabled(TRUE);
    // A second "a" is appended after the other fields instead of replacing the first, and Get then
    // returns this later one, as the address check shows.
    XJsonValue& second = v.Set("a", XJsonValue(2));
    EXPECT_EQ(std_string(v.ToJson()), R"({"a":1,"s":"x","n":null,"enabled":true,"a":2})");
    EXPECT_EQ(std_string(v.m_strName), "field");
    EXPECT_EQ(&v.Get("a"), &second);
    EXPECT_TRUE(v.Has("enabled"));
    // Names match case-sensitively. A failed Get returns a value of type typeMissing instead of
    // failing.
    EXPECT_FALSE(v.Has("A"));
    EXPECT_EQ(v.Get("A").m_nType, XJsonValue::typeMissing);

    v.AppendInt(7); // an object becomes an array
    v.Append(Parsed("{\"k\":[1]}"));
    EXPECT_EQ(std_string(v.ToJson()), R"([7,{"k":[1]}])");
    // The array holds two children, so index 2 and a negative index both give the missing value.
    EXPECT_EQ(v.GetAt(2).m_nType, XJsonValue::typeMissing);
    EXPECT_EQ(v.GetAt(-1).m_nType, XJsonValue::typeMissing);

    XJsonArray list;
    list.Add(new XJsonValue(1));
    list.Add(new XJsonValue("b"));
    // SetArray stores the list under a field name. AssignArray makes the value itself that array,
    // so the "list" field is gone.
    v.SetArray("list", list);
    EXPECT_EQ(std_string(v.ToJson()), R"({"list":[1,"b"]})");
    v.AssignArray(list);
    EXPECT_EQ(std_string(v.ToJson()), R"([1,"b"])");
    // Both children are unnamed, and the empty name finds index 1, the later one. A name that no
    // child has gives -1.
    EXPECT_EQ(list.FindName(""), 1);
    EXPECT_EQ(list.FindName("x"), -1);
}

TEST(JsonValueTest, CopiesAreDeepAndMayComeFromTheirOwnTree)
{
    XJsonValue v = Parsed(R"({"a":{"b":[1,2]},"c":3})");
    // The copy is deep: appending under copy leaves v's nested array as it was.
    XJsonValue copy(v);
    copy.Get("a").Get("b").AppendInt(9);
    EXPECT_EQ(std_string(v.ToJson()), R"({"a":{"b":[1,2]},"c":3})");
    EXPECT_EQ(std_string(copy.ToJson()), R"({"a":{"b":[1,2,9]},"c":3})");

    // Each of these reads from the tree it replaces or extends.
    v.Assign(v.Get("a"));
    EXPECT_EQ(std_string(v.ToJson()), R"({"b":[1,2]})");
    // Assign takes over the child's name as well as its contents.
    EXPECT_EQ(std_string(v.m_strName), "a");
    v.Set("again", v);
    EXPECT_EQ(std_string(v.ToJson()), R"({"b":[1,2],"again":{"b":[1,2]}})");
    XJsonValue& list = v.Get("b");
    // Appending a list to itself adds a copy of the list as it was before the append, so the
    // result is [1,2,[1,2]] and not a loop.
    list.Append(list);
    EXPECT_EQ(std_string(list.ToJson()), "[1,2,[1,2]]");
    // CopyFrom of a list into itself appends a copy of its children: the two children b and again
    // become four.
    v.m_pChildren->CopyFrom(*v.m_pChildren);
    EXPECT_EQ(v.GetCount(), 4);
    XJsonValue text("abc");
    // The expected "bc" holds only if SetString reads its source before it frees the text that the
    // pointer points into.
    text.SetString(text.m_strText.GetString() + 1); // a pointer into the text it replaces
    EXPECT_EQ(std_string(text.m_strText), "bc");
}

TEST(JsonValueTest, SpareAndMissingValuesComeBackEmpty)
{
    XJsonArray list;
    // An out-of-range index gives a spare value instead of null.
    XJsonValue* pSpare = list.At(3);
    pSpare->m_strName = "junk";
    pSpare->SetInt("x", 1);
    // Index -1 gives the same spare again, but reset: the name and field written into it above are
    // gone.
    XJsonValue* pAgain = list.At(-1);
    EXPECT_EQ(pAgain, pSpare);
    EXPECT_EQ(pAgain->m_nType, XJsonValue::typeEmpty);
    EXPECT_EQ(pAgain->GetCount(), 0);
    EXPECT_TRUE(pAgain->m_strName.IsEmpty());

    // Each list has a spare of its own, made when first asked for: a write into one list's
    // spare never shows through another's.
    pAgain->SetString("x", "kept");
    XJsonArray other;
    XJsonValue* pOther = other.At(0);
    EXPECT_NE(pOther, pAgain);
    EXPECT_EQ(pOther->m_nType, XJsonValue::typeEmpty);
    EXPECT_EQ(pAgain->Get("x").GetString(), CString("kept"));

    // A failed Get on a const value and GetAt on the same value return one missing object. Writes
    // through const_cast do not last, because the next lookup sees the object reset.
    const XJsonValue empty;
    XJsonValue& missing = const_cast<XJsonValue&>(empty.Get("x"));
    missing.m_strText = "junk";
    missing.AppendInt(1);
    const XJsonValue& again = empty.GetAt(0);
    EXPECT_EQ(&again, &missing);
    EXPECT_EQ(again.m_nType, XJsonValue::typeMissing);
    EXPECT_EQ(again.GetCount(), 0);
    EXPECT_TRUE(again.m_strText.IsEmpty());
    EXPECT_TRUE(again.GetString().IsEmpty());
}

TEST(JsonValueTest, FieldSetsWorkByName)
{
    const XJsonValue other = Parsed(R"({"a":1,"b":"x","c":2,"c":3,"d":1.5,"e":""})");

    // The later "c" counts, a decimal compares by its display text, and "f" has no partner, not
    // even an empty one.
    Uni::StringArray equal;
    // Trace: a equals 1; b differs because "X" is not "x"; c's 3 matches the later c; d matches; e
    // exists only in other; f exists only here. The result is a;c;d;.
    Parsed(R"({"a":1,"b":"X","c":3,"d":"1.50","f":""})").CollectEqualFields(other, equal);
    EXPECT_EQ(Joined(equal), "a;c;d;");

    XJsonValue v = Parsed(R"({"a":1,"b":2,"a":3,"c":4})");
    // Both fields named a are removed. "C" removes nothing, because names match case-sensitively.
    v.RemoveFields(Names({"a", "C"}));
    EXPECT_EQ(std_string(v.ToJson()), R"({"b":2,"c":4})");

    XJsonValue target = Parsed(R"({"a":0,"c":0,"c":0,"z":true})");
    // a is replaced in its first position. Only the later of the two c fields is replaced, so the
    // first keeps 0. z is untouched, and the unknown name "new" is added at the end.
    target.MergeFields(Parsed(R"({"c":{"n":1},"new":"y","a":[2]})"));
    EXPECT_EQ(std_string(target.ToJson()), R"({"a":[2],"c":0,"c":{"n":1},"z":true,"new":"y"})");
}

TEST(JsonValueTest, RectanglesNeedExactlyFourChildren)
{
    struct Case {
        const char* json;
        RECT rect;
    };
    // Children are read in order as left, top, right and bottom. "10px" gives 10, true gives 1 and
    // 1.5 gives 150. Three children, five children or a plain string give an all-zero rectangle.
    const Case cases[] = {
        {"[1,2,3,4]", {1, 2, 3, 4}},
        {R"({"l":"10px","t":-2,"r":true,"b":1.5})", {10, -2, 1, 150}},
        {"[1,2,3]", {0, 0, 0, 0}},
        {"[1,2,3,4,5]", {0, 0, 0, 0}},
        {"\"1,2,3,4\"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const RECT rect = Parsed(c.json).GetRect();
        EXPECT_EQ(rect.left, c.rect.left);
        EXPECT_EQ(rect.top, c.rect.top);
        EXPECT_EQ(rect.right, c.rect.right);
        EXPECT_EQ(rect.bottom, c.rect.bottom);
    }
}

} // namespace x_json_value_test
} // namespace
