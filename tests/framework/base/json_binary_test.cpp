/*
 * Tests the binary form of XJsonValue: the exact bytes each type is written as, which byte
 * sequences the reader accepts, the nesting cap, and agreement with a separate Python codec. All
 * reads go through read_guarded. It copies the input so that it ends right before an inaccessible
 * page, so any read past the input faults rather than passing unseen. Each read also checks that
 * the cursor moved forward and stayed within the input.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/x_json_value.h"
#include "tests/support/oracle.h"
#include "tests/support/strings.h"

namespace {
namespace json_binary_test {
namespace {

// Writes the value, expects the write to succeed, and returns the bytes as a std::string so that
// to_hex and substr apply to them.
std::string binary_of(const XJsonValue& value)
{
    ByteArray out;
    EXPECT_TRUE(value.WriteBinary(out));
    return std::string(out.begin(), out.end());
}

XJsonValue parsed(const char* text)
{
    XJsonValue value;
    EXPECT_TRUE(value.Parse(text)) << text;
    return value;
}

// Bytes that end right where an inaccessible page begins, so that reading one byte past them
// faults in every build, not only under the address sanitizer.
class GuardedBytes {
public:
    // Example: with a 4096-byte page and 10 input bytes, readable is 4096 and m_size is 8192. The
    // bytes fill the last 10 bytes of the first page. The +1 keeps readable above the input size
    // even when the size is an exact page multiple.
    explicit GuardedBytes(std::string_view bytes)
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t readable = (bytes.size() / page + 1) * page;
        m_size = readable + page;
        void* base = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            throw std::runtime_error("mmap failed");
        m_base = static_cast<BYTE*>(base);
        // The second page becomes inaccessible, so m_end points at its first byte.
        if (mprotect(m_base + readable, page, PROT_NONE) != 0)
            throw std::runtime_error("mprotect failed");
        m_end = m_base + readable;
        m_begin = m_end - bytes.size();
        std::memcpy(m_begin, bytes.data(), bytes.size());
    }
    // Unmaps both pages. Copying is deleted because two copies would unmap the same region.
    ~GuardedBytes() { munmap(m_base, m_size); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    const BYTE* begin() const { return m_begin; }
    const BYTE* end() const { return m_end; }

private:
    BYTE* m_base = nullptr;
    size_t m_size = 0;
    BYTE* m_begin = nullptr;
    BYTE* m_end = nullptr;
};

struct ReadResult {
    BOOL ok;
    ptrdiff_t consumed;
    XJsonValue value;
};

ReadResult read_guarded(std::string_view bytes)
{
    GuardedBytes guarded(bytes);
    ReadResult result{ FALSE, 0, {} };
    const BYTE* cursor = guarded.begin();
    result.ok = result.value.ReadBinary(cursor, guarded.end());
    // consumed is how far ReadBinary moved the cursor, including on failure.
    result.consumed = cursor - guarded.begin();
    EXPECT_GE(result.consumed, 0);
    EXPECT_LE(result.consumed, static_cast<ptrdiff_t>(bytes.size()));
    return result;
}

// Builds depth-1 openers around the empty array's encoding, so the result holds depth containers.
// For example, depth 2 gives one opener and one empty array.
std::string nested(std::string_view opener_hex, int depth)
{
    std::string hex;
    for (int level = 1; level < depth; ++level)
        hex += opener_hex;
    return test_support::from_hex(hex + "0600000000");
}

TEST(JsonBinaryTest, WritesEachTypeAsItsTypeByteAndPayload)
{
    struct Case {
        const char* json;
        const char* hex;
    };
    const Case cases[] = {
        { "258", "0202010000" },
        { "-2", "02feffffff" },
        { "1.5", "0596000000" },
        { "true", "0301" },
        { "false", "0300" },
        { "null", "01" },
        { "\"ab\"", "04616200" },
        { "\"\\u00e4\\u20ac\"", "04e48000" },
        { "\"\"", "0400" },
        { "{\"a\":1}", "070100000061000201000000" },
        { "[]", "0600000000" },
        { "{}", "0700000000" },
        { "[{\"\":[null]},\"x\"]", "06020000000701000000000601000000010478" "00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const XJsonValue value = parsed(c.json);
        const std::string bytes = binary_of(value);
        EXPECT_EQ(test_support::to_hex(bytes), c.hex);
        // Each encoding must read back from guarded memory, use up every byte, and give the same
        // text.
        const ReadResult back = read_guarded(bytes);
        EXPECT_TRUE(back.ok);
        EXPECT_EQ(back.consumed, static_cast<ptrdiff_t>(bytes.size()));
        EXPECT_STREQ(back.value.ToJson(), value.ToJson());
    }

    // An empty value comes back as an empty object with a child list.
    const ReadResult empty = read_guarded(binary_of(XJsonValue()));
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.value.m_nType, XJsonValue::typeObject);
    EXPECT_NE(empty.value.m_pChildren, nullptr);
    EXPECT_EQ(test_support::to_hex(binary_of(XJsonValue())), "0700000000");

    // A failed lookup stored into a tree is written as null, so the tree stays readable.
    XJsonValue list;
    // Get on an array with a name yields a typeMissing value, and Append stores that value as the
    // array's only element.
    list.Append(list.Get("absent"));
    ASSERT_EQ(list.GetAt(0).m_nType, XJsonValue::typeMissing);
    EXPECT_EQ(test_support::to_hex(binary_of(list)), "060100000001");
}

TEST(JsonBinaryTest, ReadsOnlyWhatTheFormAllows)
{
    struct Case {
        const char* hex;
        BOOL ok;
        ptrdiff_t consumed;
        const char* json; ///< the value read, when ok
    };
    // A consumed of -1 leaves the cursor position unchecked, and only the result is compared.
    const Case cases[] = {
        { "0800", TRUE, 2, "null" },            // a missing value from older writers
        { "0841", FALSE, -1, nullptr },
        { "00", FALSE, 0, nullptr },            // type 0 never starts a value
        { "09", FALSE, -1, nullptr },
        { "0302", TRUE, 2, "false" },           // only the byte 1 is true
        { "01ff", TRUE, 1, "null" },            // the cursor stops behind the value
        { "06ffffff7f010101", FALSE, -1, nullptr }, // counts beyond what the bytes can hold
        { "07ffffff7f010101", FALSE, -1, nullptr },
        { "06ffffffff", FALSE, -1, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const ReadResult result = read_guarded(test_support::from_hex(c.hex));
        EXPECT_EQ(result.ok, c.ok);
        if (c.consumed >= 0) {
            EXPECT_EQ(result.consumed, c.consumed);
        }
        if (c.json != nullptr) {
            EXPECT_STREQ(result.value.ToJson(), c.json);
        }
    }
}

TEST(JsonBinaryTest, EveryTruncationFailsWithoutReadingPastTheEnd)
{
    // The first encoding holds every type and nested containers, and the second is built by hand.
    const std::string encodings[] = {
        binary_of(parsed("{\"i\":258,\"d\":-1.25,\"b\":true,\"n\":null,\"s\":\"\xE4x\","
                         "\"a\":[1,[],{},\"\",[[false]]],\"o\":{\"\":0}}")),
        test_support::from_hex("060200000008000301"),
    };
    for (const std::string& bytes : encodings) {
        SCOPED_TRACE(test_support::to_hex(bytes));
        // Every proper prefix must fail, including the empty one. The guard page means a read
        // beyond a prefix crashes instead of reading the bytes that were cut off.
        for (size_t length = 0; length < bytes.size(); ++length) {
            SCOPED_TRACE(length);
            EXPECT_FALSE(read_guarded(std::string_view(bytes).substr(0, length)).ok);
        }
        const ReadResult whole = read_guarded(bytes);
        EXPECT_TRUE(whole.ok);
        EXPECT_EQ(whole.consumed, static_cast<ptrdiff_t>(bytes.size()));
    }
}

TEST(JsonBinaryTest, NestingStopsAfter512Containers)
{
    // Arrays of one array, and objects of one field named "" holding an object.
    for (const char* opener : { "0601000000", "070100000000" }) {
        SCOPED_TRACE(opener);
        // Exactly MaxDepth nested containers are read, and one more fails, for both arrays and
        // objects.
        EXPECT_TRUE(read_guarded(nested(opener, XJsonValue::MaxDepth)).ok);
        EXPECT_FALSE(read_guarded(nested(opener, XJsonValue::MaxDepth + 1)).ok);
    }
}

TEST(JsonBinaryTest, AgreesWithAnIndependentCodec)
{
    // The Python script generates 300 documents. Each is parsed as UTF-8, written, and read back.
    // All results then go to the script's check mode as lines of document, hex bytes and UTF-8
    // text, and an empty output is the pass condition.
    const std::vector<std::string> documents = test_support::oracle_lines("bjson.py", { "generate", "300" });
    ASSERT_EQ(documents.size(), 300u);
    std::string check;
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        XJsonValue value;
        ASSERT_TRUE(value.ParseUtf8(document.c_str()));
        const std::string bytes = binary_of(value);
        const ReadResult back = read_guarded(bytes);
        EXPECT_TRUE(back.ok);
        EXPECT_EQ(back.consumed, static_cast<ptrdiff_t>(bytes.size()));
        EXPECT_STREQ(back.value.ToJson(), value.ToJson());
        check += document + "\t" + test_support::to_hex(bytes) + "\t" + value.ToJsonUtf8().GetString() + "\n";
    }
    EXPECT_EQ(test_support::oracle_output("bjson.py", { "check" }, check), "");
}

} // namespace

} // namespace json_binary_test
} // namespace
