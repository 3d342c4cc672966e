#pragma once

// The generic COM names: identifiers, result codes, IUnknown, and the string enumerator that an
// edit's auto-completion reads. The layer has no COM runtime: an object is a C++ class deriving
// from the interface, with the documented method order and no virtual destructor, so an
// implementation that deletes itself in Release is declared final. Task memory is the C heap.

#include "platform/win32/base/types.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPCLSID = CLSID*;

inline bool operator==(const GUID& left, const GUID& right)
{
    if (left.Data1 != right.Data1 || left.Data2 != right.Data2 || left.Data3 != right.Data3)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (left.Data4[i] != right.Data4[i])
            return false;
    }
    return true;
}

inline BOOL IsEqualGUID(REFGUID left, REFGUID right)
{
    return left == right;
}

inline BOOL IsEqualIID(REFIID left, REFIID right)
{
    return left == right;
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

inline constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}

inline constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

/// The root of every interface: identity and reference counting.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

using LPUNKNOWN = IUnknown*;

/// The wide characters of COM strings: 16 bits, as on Windows.
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

inline constexpr IID IID_IEnumString = {0x00000101, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

/// A sequence of strings handed out in task memory, which the caller frees with CoTaskMemFree.
struct IEnumString : IUnknown {
    virtual HRESULT Next(ULONG celt, LPOLESTR* rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumString** ppenum) = 0;

protected:
    ~IEnumString() = default;
};

/// The system's auto-completion object, which reads an IEnumString for an edit. Nothing on this
/// platform provides one, so a pointer to it stays null.
struct IAutoComplete : IUnknown {
    virtual HRESULT Init(HWND hwndEdit, IUnknown* punkACL, LPCOLESTR pwszRegKeyPath, LPCOLESTR pwszQuickComplete) = 0;
    virtual HRESULT Enable(BOOL fEnable) = 0;

protected:
    ~IAutoComplete() = default;
};

/// A block of task memory; a zero-byte request still gives a distinct pointer. Null when memory
/// runs out.
LPVOID CoTaskMemAlloc(SIZE_T cb);
/// Frees a block of CoTaskMemAlloc; null does nothing.
void CoTaskMemFree(LPVOID pv);
