#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "framework/base/mutex_array.h"

namespace {
namespace mutex_array_test {
namespace {

/// A value whose comparison says that it began and then waits until the test lets it go, so that
/// a Contains holds the list's mutex for as long as the test wants.
struct SlowValue {
    int n = 0;
    std::shared_future<void> release;
    std::promise<void>* pComparing = nullptr;
    bool operator==(const SlowValue& other) const
    {
        for (const SlowValue* pValue : { this, &other }) {
            if (pValue->pComparing != nullptr)
                pValue->pComparing->set_value();
            if (pValue->release.valid())
                pValue->release.wait();
        }
        return n == other.n;
    }
};

} // namespace

TEST(MutexArrayTest, HandsElementsOutFirstInFirstOut)
{
    MutexArrayT<CString> list;
    EXPECT_TRUE(list.Add("a", 500));
    EXPECT_TRUE(list.Add("b", 500));
    BOOL bFound = FALSE;
    EXPECT_TRUE(list.Contains("b", bFound, 500));
    EXPECT_TRUE(bFound);
    EXPECT_TRUE(list.Contains("c", bFound, 500));
    EXPECT_FALSE(bFound);
    CString strTaken;
    EXPECT_TRUE(list.TakeFirst(strTaken, 500));
    EXPECT_STREQ(strTaken, "a");
    int nCount = -1;
    EXPECT_TRUE(list.GetCount(nCount, 500));
    EXPECT_EQ(nCount, 1);
    EXPECT_TRUE(list.RemoveAll(500));
    EXPECT_FALSE(list.TakeFirst(strTaken, 500)) << "an empty list hands nothing out";
    EXPECT_STREQ(strTaken, "a");
}

TEST(MutexArrayTest, GivesUpWhileAnotherThreadHoldsTheList)
{
    MutexArrayT<SlowValue> list;
    std::promise<void> release;
    ASSERT_TRUE(list.Add(SlowValue{ 1, {} }, 500));
    std::promise<void> comparing;
    std::thread holder([&] {
        BOOL bFound = FALSE;
        SlowValue probe{ 1, release.get_future().share(), &comparing };
        list.Contains(probe, bFound, INFINITE);
    });
    // The holder compares only while it holds the list's mutex.
    comparing.get_future().wait();
    EXPECT_FALSE(list.Add(SlowValue{ 2, {} }, 10));
    int nCount = -1;
    EXPECT_FALSE(list.GetCount(nCount, 10));
    EXPECT_EQ(nCount, -1) << "a failed access leaves its answer as it was";
    release.set_value();
    holder.join();
    EXPECT_TRUE(list.GetCount(nCount, 500));
    EXPECT_EQ(nCount, 1);
}

} // namespace mutex_array_test
} // namespace
