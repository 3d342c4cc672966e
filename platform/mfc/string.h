#pragma once

// CString (= CStringA), a value type over std::string holding Windows-1252 bytes, and CStringW,
// its UTF-16 counterpart. Copies are real copies: there is no copy-on-write to go wrong across
// threads.

#include <compare>
#include <concepts>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/win32/base/format.h"
#include "platform/win32/base/types.h"

class CStringW;

/// Thrown as CMemoryException*; declared here as well because every allocating member of the
/// MFC subset funnels std::bad_alloc into it.
[[noreturn]] void AfxThrowMemoryException();

namespace platform::mfc {

/// Runs an allocating operation; std::bad_alloc leaves it as CMemoryException*, which is what
/// MFC callers catch.
template <class Operation>
decltype(auto) guard_allocation(Operation&& operation)
{
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

} // namespace platform::mfc

/// Text in the ANSI code page. A null `const char*` argument counts as empty text; a bad index
/// throws CInvalidArgException*, a failed allocation CMemoryException*.
class CString {
public:
    CString() noexcept = default;
    CString(const CString& stringSrc);
    CString(CString&& stringSrc) noexcept = default;
    CString(LPCSTR psz);
    CString(LPCSTR pch, int nLength);
    explicit CString(char ch, int nRepeat = 1);
    explicit CString(std::string_view text);
    /// Converts through the ANSI code page; characters it cannot hold become "?".
    explicit CString(const CStringW& stringSrc);
    ~CString() = default;

    CString& operator=(const CString& stringSrc);
    CString& operator=(CString&& stringSrc) noexcept = default;
    CString& operator=(LPCSTR psz);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    LPCSTR GetString() const { return m_str.c_str(); }
    operator LPCSTR() const { return m_str.c_str(); }

    /// Reading at GetLength() gives the terminating NUL, as MFC allows.
    char GetAt(int iChar) const;
    void SetAt(int iChar, char ch);
    /// A template so that any integer index binds here rather than to the built-in subscript of
    /// the `const char*` conversion.
    template <std::integral Index>
    char operator[](Index iChar) const
    {
        return GetAt(checked_index(iChar));
    }

    CString& operator+=(const CString& str);
    CString& operator+=(LPCSTR psz);
    CString& operator+=(char ch);

    /// Unsigned byte order: <0, 0 or >0.
    int Compare(LPCSTR psz) const;
    /// Byte order after folding both sides through the cp1252 case table.
    int CompareNoCase(LPCSTR psz) const;

    /// Index of the first match at or after iStart (a negative start counts as 0), -1 when there
    /// is none or iStart lies past the end.
    int Find(char ch, int iStart = 0) const;
    int Find(LPCSTR pszSub, int iStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR pszCharSet) const;

    /// The arguments are clamped to the text, so these never fail.
    CString Left(int nCount) const;
    CString Mid(int iFirst) const;
    CString Mid(int iFirst, int nCount) const;
    CString Right(int nCount) const;

    /// Replaces every occurrence, case-sensitively; returns how many were replaced. An empty old
    /// text replaces nothing.
    int Replace(char chOld, char chNew);
    int Replace(LPCSTR pszOld, LPCSTR pszNew);
    /// Removes every occurrence of ch; returns how many were removed.
    int Remove(char ch);
    /// These clamp the index to the text and return the new length.
    int Insert(int iIndex, char ch);
    int Insert(int iIndex, LPCSTR psz);
    int Delete(int iIndex, int nCount = 1);

    /// Without an argument these remove white space (blank, tab, CR, LF, VT, FF).
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(LPCSTR pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(LPCSTR pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(LPCSTR pszTargets);

    /// Case through the cp1252 fold table.
    CString& MakeLower();
    CString& MakeUpper();

    /// The next token at or after iStart, skipping leading delimiters; iStart moves past the
    /// token's closing delimiter. At the end the result is empty and iStart becomes -1.
    CString Tokenize(LPCSTR pszTokens, int& iStart) const;

    /// A writable buffer of at least nMinBufLength characters plus the NUL, holding the text.
    /// Until ReleaseBuffer the length of the string is unspecified.
    LPSTR GetBuffer(int nMinBufLength);
    LPSTR GetBuffer();
    LPSTR GetBufferSetLength(int nNewLength);
    /// Sets the length after writing into the buffer; -1 takes the text up to the first NUL.
    void ReleaseBuffer(int nNewLength = -1);

    /// Replaces the text by string nID of the string table of AfxGetResourceHandle() (or of
    /// hInstance); FALSE, with the text unchanged, when the table has no such string.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

    /// printf-style, each argument formatted by its real type.
    template <class... Args>
    void Format(LPCSTR pszFormat, const Args&... args)
    {
        m_str = platform::mfc::guard_allocation(
            [&] { return platform::base::format(pszFormat, args...); });
    }
    template <class... Args>
    void AppendFormat(LPCSTR pszFormat, const Args&... args)
    {
        platform::mfc::guard_allocation(
            [&] { m_str += platform::base::format(pszFormat, args...); });
    }

    friend bool operator==(const CString& str1, const CString& str2) { return str1.m_str == str2.m_str; }
    friend bool operator==(const CString& str1, LPCSTR psz2);
    friend std::strong_ordering operator<=>(const CString& str1, const CString& str2);
    friend std::strong_ordering operator<=>(const CString& str1, LPCSTR psz2);

private:
    template <std::integral Index>
    static int checked_index(Index iChar)
    {
        // An index beyond int range is as bad as any other bad index; -1 makes GetAt reject it.
        return std::in_range<int>(iChar) ? static_cast<int>(iChar) : -1;
    }

    std::string m_str;
};

CString operator+(const CString& str1, const CString& str2);
CString operator+(const CString& str1, LPCSTR psz2);
CString operator+(LPCSTR psz1, const CString& str2);
CString operator+(const CString& str1, char ch2);
CString operator+(char ch1, const CString& str2);

using CStringA = CString;

/// UTF-16 text, for the places where the Win32 surface takes wide strings.
class CStringW {
public:
    CStringW() noexcept = default;
    CStringW(const CStringW& stringSrc);
    CStringW(CStringW&& stringSrc) noexcept = default;
    CStringW(LPCWSTR psz);
    CStringW(LPCWSTR pch, int nLength);
    /// Converts through the ANSI code page.
    explicit CStringW(const CString& stringSrc);
    ~CStringW() = default;

    CStringW& operator=(const CStringW& stringSrc);
    CStringW& operator=(CStringW&& stringSrc) noexcept = default;
    CStringW& operator=(LPCWSTR psz);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    LPCWSTR GetString() const { return m_str.c_str(); }
    operator LPCWSTR() const { return m_str.c_str(); }

    CStringW& operator+=(const CStringW& str);
    CStringW& operator+=(LPCWSTR psz);
    CStringW& operator+=(WCHAR ch);

    /// The same buffer protocol as CString's, counted in UTF-16 code units.
    LPWSTR GetBuffer(int nMinBufLength);
    LPWSTR GetBuffer();
    LPWSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

    friend bool operator==(const CStringW& str1, const CStringW& str2) { return str1.m_str == str2.m_str; }
    friend bool operator==(const CStringW& str1, LPCWSTR psz2);

private:
    std::u16string m_str;
};
