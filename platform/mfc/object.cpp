/*
 * Implements the run-time class records of the MFC model. It creates an object through a class's
 * factory, tests derivation by walking the chain of base records, and defines the root record of
 * CObject. It also reports a failed ASSERT.
 */
#include "platform/mfc/object.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/mfc/exception.h"

CObject* CRuntimeClass::CreateObject()
{
    // A class declared without DYNCREATE has a null factory, so it is not creatable.
    if (m_pfnCreateObject == nullptr)
        return nullptr;
    // Running out of memory in the factory, thrown either as std::bad_alloc or as a
    // CMemoryException pointer, yields null; the exception object is released with Delete.
    try {
        return m_pfnCreateObject();
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (CMemoryException* e) {
        e->Delete();
        return nullptr;
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Walks from this class up through m_pBaseClass until the null base of CObject, so a class
    // counts as derived from itself.
    for (const CRuntimeClass* pClass = this; pClass != nullptr; pClass = pClass->m_pBaseClass) {
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass CObject::classCObject = { "CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr };

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&)
{
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

namespace platform::mfc {

void assertion_failed(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: ASSERT(%s) failed\n", file, line, expression);
    std::abort();
}

} // namespace platform::mfc
