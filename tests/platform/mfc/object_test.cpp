/*
 * Declares a small class tree with the runtime-class macros. The tests check how IsKindOf walks
 * base classes, what the runtime-class records hold, and that CreateObject builds a creatable
 * class. CreateObject returns null for a class declared only dynamic and for one whose constructor
 * throws bad_alloc.
 */
#include <new>

#include <gtest/gtest.h>

#include "platform/mfc/arrays.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/object.h"

namespace {
namespace object_test {
namespace {

// Declared dynamic but not creatable, so it has a runtime class but CreateObject on it gives null.
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)

public:
    // The default 7 shows that CreateObject ran the member initialiser.
    int m_nRadius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

/// A creatable class whose construction runs out of memory.
class CHungry : public CObject {
    DECLARE_DYNCREATE(CHungry)

public:
    // Construction always throws, and the test expects CreateObject to return null rather than let
    // the exception out.
    CHungry() { throw std::bad_alloc(); }
};
IMPLEMENT_DYNCREATE(CHungry, CObject)

TEST(RuntimeClassTest, IsKindOfFollowsTheBaseChain)
{
    const CCircle circle;
    const CShape& shape = circle;
    const CFileException fileError;
    const CDWordArray numbers;
    struct Case {
        const CObject* object;
        const CRuntimeClass* klass;
        BOOL expected;
    };
    // shape is a CShape reference to a CCircle, so IsKindOf goes by the dynamic class and is TRUE
    // for CCircle. Classes outside the chain, such as CException for a circle or CUIntArray for a
    // CDWordArray, give FALSE.
    const Case cases[] = {
        {&shape, RUNTIME_CLASS(CCircle), TRUE},
        {&circle, RUNTIME_CLASS(CShape), TRUE},
        {&circle, RUNTIME_CLASS(CObject), TRUE},
        {&circle, RUNTIME_CLASS(CException), FALSE},
        {&fileError, RUNTIME_CLASS(CException), TRUE},
        {&fileError, RUNTIME_CLASS(CMemoryException), FALSE},
        {&numbers, RUNTIME_CLASS(CObject), TRUE},
        {&numbers, RUNTIME_CLASS(CUIntArray), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->GetRuntimeClass()->m_lpszClassName + std::string(" as ") + c.klass->m_lpszClassName);
        EXPECT_EQ(c.object->IsKindOf(c.klass), c.expected);
    }
    EXPECT_EQ(shape.GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_STREQ(RUNTIME_CLASS(CCircle)->m_lpszClassName, "CCircle");
    // m_nObjectSize holds the sizeof of the class.
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_pBaseClass, RUNTIME_CLASS(CShape));
    // CObject ends every base chain, with a null base.
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
}

TEST(RuntimeClassTest, CreateObjectBuildsOnlyCreatableClasses)
{
    CObject* created = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(static_cast<CCircle*>(created)->m_nRadius, 7);
    delete created;

    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CHungry)->CreateObject(), nullptr);
}

} // namespace

} // namespace object_test
} // namespace
