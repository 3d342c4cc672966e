/*
 * Checks that ClassVector<Counted>::At returns the element for a valid index and the vector's one
 * spare object for negative or past-the-end indexes, and that destroying the vector destroys all
 * of them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/base/class_vector.h"
#include "tests/framework/base/counted.h"

namespace {
namespace class_vector_test {
namespace {

TEST(ClassVectorTest, AtGivesTheSpareForEveryBadIndex)
{
    const int before = Counted::live;
    {
        ClassVector<Counted> vector;
        vector.push_back(std::make_unique<Counted>(7));
        vector.push_back(std::make_unique<Counted>(8));
        EXPECT_EQ(vector.At(1)->value, 8);
        EXPECT_EQ(vector.At(-1), &vector.Spare());
        EXPECT_EQ(vector.At(2), &vector.Spare());
        // The three live objects are the two pushed elements plus the spare.
        EXPECT_EQ(Counted::live, before + 3);
    }
    EXPECT_EQ(Counted::live, before);
}

} // namespace

} // namespace class_vector_test
} // namespace
