#pragma once

// CObject, run-time class information and the debugging macros of the MFC model.

#include "platform/win32/base/types.h"

class CArchive;
class CObject;

/// The run-time description of a class: its name, size, how to create it and its base. The
/// instances are constant-initialised statics, so they are usable during static initialisation.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)(); ///< null unless the class is dynamically creatable
    CRuntimeClass* m_pBaseClass;     ///< null for CObject

    /// A new object of the class, or null when the class is not creatable or memory runs out.
    CObject* CreateObject();
    /// TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static CRuntimeClass class##class_name;                                                        \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define SCRIVLO_IMPLEMENT_RUNTIME_CLASS(class_name, base_class_name, create_function)              \
    CRuntimeClass class_name::class##class_name = {                                                \
        #class_name, static_cast<int>(sizeof(class_name)), create_function,                        \
        RUNTIME_CLASS(base_class_name) };                                                          \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    SCRIVLO_IMPLEMENT_RUNTIME_CLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject() { return new class_name; }                                 \
    SCRIVLO_IMPLEMENT_RUNTIME_CLASS(class_name, base_class_name, class_name::CreateObject)

/// The root of the MFC class tree. Objects are not copyable unless a class says otherwise.
class CObject {
public:
    static CRuntimeClass classCObject;

    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    /// Does nothing here; classes with stored state override it.
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

namespace platform::mfc {

/// Reports a failed ASSERT on standard error and aborts: a programming error must not go on.
[[noreturn]] void assertion_failed(const char* expression, const char* file, int line);

} // namespace platform::mfc

// ASSERT is for programming errors only. Release builds do not evaluate the expression, but
// still see it, so that a variable used only in an ASSERT raises no warning there.
#ifdef NDEBUG
#define ASSERT(expression) static_cast<void>(sizeof(!(expression)))
#define VERIFY(expression) static_cast<void>(expression)
#else
#define ASSERT(expression)                                                                         \
    ((expression) ? static_cast<void>(0)                                                           \
                  : platform::mfc::assertion_failed(#expression, __FILE__, __LINE__))
#define VERIFY(expression) ASSERT(expression)
#endif
#define ASSERT_VALID(pObject) ASSERT((pObject) != nullptr)
