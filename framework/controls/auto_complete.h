#pragma once

// The strings an edit offers to the system's auto-completion, handed out through IEnumString.
// The object lives on the user-interface thread, so its reference count is a plain counter. The
// instance an edit owns is deleted by the edit, never by Release; a clone has no owner and
// deletes itself at its last Release.

#include <string>
#include <vector>

#include "platform/mfc/mfc.h"
#include "platform/win32/base/com.h"

class AutoComplete final : public IEnumString {
public:
    AutoComplete() = default;
    AutoComplete(const AutoComplete&) = delete;
    AutoComplete& operator=(const AutoComplete&) = delete;
    ~AutoComplete();

    /// Appends a cp1252 string.
    void AddString(LPCSTR lpszText);
    /// Releases the bound auto-completion object, when there is one, and clears the bound flag.
    void Unbind();

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    /// Up to celt strings from the position on, each in task memory; S_FALSE when fewer came.
    /// celt 0 fetches nothing and answers S_OK.
    HRESULT Next(ULONG celt, LPOLESTR* rgelt, ULONG* pceltFetched) override;
    /// A position past the last string wraps to 0.
    HRESULT Skip(ULONG celt) override;
    HRESULT Reset() override;
    /// A self-deleting copy with the same strings and position, referenced once.
    HRESULT Clone(IEnumString** ppenum) override;

    std::vector<std::u16string> m_Strings;
    /// The system's object that reads these strings; null where nothing binds one.
    IAutoComplete* m_pAutoComplete = nullptr;
    int m_nPosition = 0;
    ULONG m_nRefCount = 0;
    BYTE m_bBound = FALSE;

private:
    /// Set on clones only.
    BOOL m_bDeleteOnRelease = FALSE;
};
