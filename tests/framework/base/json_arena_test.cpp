#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/base/json_arena.h"
#include "framework/base/x_json_value.h"
#include "tests/support/cstring.h"

namespace {
namespace json_arena_test {
namespace {

using test_support::std_string;

/// An object of nFields fields "f<i>" holding {"n":i,"t":"<text>"}, large enough to fill several
/// slabs.
std::string Fields(int nFields, const std::string& text)
{
    std::string json = "{";
    for (int i = 0; i < nFields; ++i) {
        if (i > 0)
            json += ',';
        json += "\"f" + std::to_string(i) + "\":{\"n\":" + std::to_string(i) + ",\"t\":\"" + text + "\"}";
    }
    return json + "}";
}

/// The binary form of a parsed text.
ByteArray Binary(const std::string& json)
{
    XJsonValue v;
    EXPECT_TRUE(v.Parse(json.c_str()));
    ByteArray bytes;
    v.WriteBinary(bytes);
    return bytes;
}

} // namespace

// A value of a parse is freed on its own: removed fields, cleared children and the rest of a tree
// go while single values stay, and whatever memory the freed ones give back may serve the next
// parses without touching what stayed. Both readers are covered: text and binary.
TEST(JsonArenaTest, ValuesThatStayOutliveTheirNeighboursAndLaterParses)
{
    const std::string text = "a text longer than any short string buffer";
    for (const bool bBinary : {false, true}) {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        XJsonValue kept;
        if (bBinary) {
            const ByteArray bytes = Binary(Fields(3000, text));
            const BYTE* cursor = bytes.GetData();
            ASSERT_TRUE(kept.ReadBinary(cursor, bytes.GetData() + bytes.GetCount()));
        } else {
            ASSERT_TRUE(kept.Parse(Fields(3000, text).c_str()));
        }
        // Every field but each 700th goes, in three sweeps spread over the slabs.
        for (int nSweep = 0; nSweep < 3; ++nSweep) {
            Uni::StringArray names;
            for (int i = nSweep; i < 3000; i += 3) {
                if (i % 700 != 0)
                    names.Add(CString(("f" + std::to_string(i)).c_str()));
            }
            kept.RemoveFields(names);
        }
        kept.Get("f700").Clear();

        // Later parses, freed at once, take up what the removed fields gave back.
        for (int nRound = 0; nRound < 4; ++nRound) {
            XJsonValue other;
            ASSERT_TRUE(other.Parse(Fields(3000, "other").c_str()));
        }

        EXPECT_EQ(std_string(kept.ToJson()), "{\"f0\":{\"n\":0,\"t\":\"" + text + "\"},\"f700\":{}," +
                                                 "\"f1400\":{\"n\":1400,\"t\":\"" + text + "\"},\"f2100\":{\"n\":2100,\"t\":\"" +
                                                 text + "\"},\"f2800\":{\"n\":2800,\"t\":\"" + text + "\"}}");
    }
}

// Values copied out of a parsed tree belong to their new tree alone: they stay when the source is
// gone, and the source's values stay when the copies are gone.
TEST(JsonArenaTest, CopiesAndSourcesOutliveEachOther)
{
    XJsonValue target;
    XJsonValue list;
    XJsonArray owned;
    {
        XJsonValue source;
        ASSERT_TRUE(source.Parse(R"({"a":{"x":[1,2]},"b":"two","c":[{"d":3}]})"));
        target.MergeFields(source);
        list.Append(source.Get("c"));
        owned.Add(new XJsonValue(source.Get("a")));
        XJsonValue copy(source);
        EXPECT_EQ(std_string(copy.ToJson()), std_string(source.ToJson()));
    }
    for (int nRound = 0; nRound < 3; ++nRound) {
        XJsonValue other;
        ASSERT_TRUE(other.Parse(Fields(1000, "overwrite").c_str()));
    }
    EXPECT_EQ(std_string(target.ToJson()), R"({"a":{"x":[1,2]},"b":"two","c":[{"d":3}]})");
    EXPECT_EQ(std_string(list.ToJson()), R"([[{"d":3}]])");
    EXPECT_EQ(std_string(owned[0]->ToJson()), R"({"x":[1,2]})");
}

// Trees parsed on some threads are freed on others while those parse too.
TEST(JsonArenaTest, TreesAreFreedOnOtherThreads)
{
    constexpr int Threads = 4;
    constexpr int TreesPerThread = 20;
    std::mutex lock;
    std::vector<std::unique_ptr<XJsonValue>> handed;
    int nChecked = 0;
    bool bAllIntact = true;

    auto body = [&](int nThread) {
        const std::string text = "thread " + std::to_string(nThread) + " with a text on the heap";
        const std::string json = Fields(300, text);
        for (int i = 0; i < TreesPerThread; ++i) {
            auto pTree = std::make_unique<XJsonValue>();
            const bool bParsed = pTree->Parse(json.c_str()) != FALSE;
            std::unique_ptr<XJsonValue> pOthers;
            {
                const std::lock_guard<std::mutex> guard(lock);
                if (!handed.empty()) {
                    pOthers = std::move(handed.back());
                    handed.pop_back();
                }
                handed.push_back(std::move(pTree));
                bAllIntact = bAllIntact && bParsed;
            }
            if (pOthers != nullptr) {
                const bool bIntact = pOthers->GetCount() == 300 &&
                                     std_string(pOthers->Get("f299").Get("t").m_strText).starts_with("thread ");
                const std::lock_guard<std::mutex> guard(lock);
                ++nChecked;
                bAllIntact = bAllIntact && bIntact;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i)
        threads.emplace_back(body, i);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_TRUE(bAllIntact);
    EXPECT_EQ(nChecked + static_cast<int>(handed.size()), Threads * TreesPerThread);
}

// Blocks outside a scope come from the heap; inside one, blocks of any size come back intact
// however they are freed, in or after the scope.
TEST(JsonArenaTest, BlocksKeepTheirBytesUntilFreed)
{
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    auto fill = [&](size_t nBytes) {
        auto* p = static_cast<unsigned char*>(JsonArena::Allocate(nBytes));
        for (size_t i = 0; i < nBytes; ++i)
            p[i] = static_cast<unsigned char>(nBytes + i);
        blocks.emplace_back(p, nBytes);
    };
    fill(24);
    {
        const JsonArena::Scope scope;
        for (size_t n = 0; n < 3000; ++n)
            fill(n % 97 * 7 + 1);
        fill(100000);
        {
            const JsonArena::Scope nested;
            fill(40);
        }
        // Every other block goes while the scope is open.
        for (size_t i = 0; i < blocks.size(); i += 2)
            JsonArena::Free(std::exchange(blocks[i].first, nullptr));
    }
    JsonArena::Free(nullptr);
    bool bIntact = true;
    for (const auto& [p, nBytes] : blocks) {
        for (size_t i = 0; p != nullptr && i < nBytes; ++i)
            bIntact = bIntact && p[i] == static_cast<unsigned char>(nBytes + i);
        JsonArena::Free(p);
    }
    EXPECT_TRUE(bIntact);
}

} // namespace json_arena_test
} // namespace
