/*
 * Holds strings converted to UTF-16 and hands them to the system's auto-completion through
 * IEnumString. m_nPosition is the shared cursor: Next advances it, Skip moves it, Reset clears it
 * and Clone copies it. The owned instance outlives Release, while a clone deletes itself.
 */
#include "framework/controls/auto_complete.h"

#include <algorithm>
#include <new>

AutoComplete::~AutoComplete()
{
    // Drops the reference to any bound auto-completion object before the strings go.
    Unbind();
}

void AutoComplete::AddString(LPCSTR lpszText)
{
    // With input length -1 the first pass returns the length including the terminator: "abc" gives
    // 4.
    const int nLength = ::MultiByteToWideChar(CP_ACP, 0, lpszText, -1, nullptr, 0);
    // The buffer holds at least one character, so a failed conversion (0) still gets a valid
    // buffer and the resize below leaves an empty string.
    std::u16string strWide(static_cast<size_t>(std::max(nLength, 1)), u'\0');
    ::MultiByteToWideChar(CP_ACP, 0, lpszText, -1, strWide.data(), nLength);
    strWide.resize(strWide.size() - 1);
    m_Strings.push_back(std::move(strWide));
}

void AutoComplete::Unbind()
{
    if (m_pAutoComplete != nullptr)
        m_pAutoComplete->Release();
    m_pAutoComplete = nullptr;
    m_bBound = FALSE;
}

HRESULT AutoComplete::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IEnumString)) {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    *ppvObject = static_cast<IEnumString*>(this);
    // The caller gets a reference of its own, as COM requires of QueryInterface.
    AddRef();
    return S_OK;
}

ULONG AutoComplete::AddRef()
{
    return ++m_nRefCount;
}

ULONG AutoComplete::Release()
{
    const ULONG nCount = m_nRefCount == 0 ? 0 : --m_nRefCount;
    if (nCount == 0 && m_bDeleteOnRelease)
        delete this;
    return nCount;
}

HRESULT AutoComplete::Next(ULONG celt, LPOLESTR* rgelt, ULONG* pceltFetched)
{
    if (celt > 0 && rgelt == nullptr)
        return E_POINTER;
    ULONG nFetched = 0;
    while (nFetched < celt && m_nPosition >= 0 && static_cast<size_t>(m_nPosition) < m_Strings.size()) {
        const std::u16string& str = m_Strings[static_cast<size_t>(m_nPosition)];
        // Each string is copied into task memory, which the caller frees.
        auto* pCopy = static_cast<LPOLESTR>(CoTaskMemAlloc((str.size() + 1) * sizeof(OLECHAR)));
        if (pCopy == nullptr) {
            // When an allocation fails, the strings already handed out are freed, so the caller
            // owns none of them and sees 0 fetched.
            while (nFetched > 0)
                CoTaskMemFree(rgelt[--nFetched]);
            if (pceltFetched != nullptr)
                *pceltFetched = 0;
            return E_OUTOFMEMORY;
        }
        std::copy(str.begin(), str.end(), pCopy);
        pCopy[str.size()] = u'\0';
        rgelt[nFetched++] = pCopy;
        ++m_nPosition;
    }
    if (pceltFetched != nullptr)
        *pceltFetched = nFetched;
    return nFetched == celt ? S_OK : S_FALSE;
}

HRESULT AutoComplete::Skip(ULONG celt)
{
    const size_t nPosition = static_cast<size_t>(std::max(m_nPosition, 0)) + celt;
    // With 5 strings at position 3, Skip(4) reaches 7, which is past the end, so the position
    // becomes 0; Skip(2) reaches exactly 5, the end of the list.
    m_nPosition = nPosition > m_Strings.size() ? 0 : static_cast<int>(nPosition);
    return S_OK;
}

HRESULT AutoComplete::Reset()
{
    m_nPosition = 0;
    return S_OK;
}

HRESULT AutoComplete::Clone(IEnumString** ppenum)
{
    if (ppenum == nullptr)
        return E_POINTER;
    auto* pClone = new (std::nothrow) AutoComplete;
    if (pClone == nullptr) {
        *ppenum = nullptr;
        return E_OUTOFMEMORY;
    }
    pClone->m_Strings = m_Strings;
    pClone->m_nPosition = m_nPosition;
    pClone->m_bDeleteOnRelease = TRUE;
    pClone->AddRef();
    *ppenum = pClone;
    return S_OK;
}
