/*
 * Implements CString over std::string and CStringW over std::u16string. Every allocating step runs
 * inside guard_allocation, so std::bad_alloc leaves as the MFC memory exception. The view helpers
 * turn null C strings into empty views, and to_int maps std search results to MFC's -1 convention.
 * Both classes share one set of templates for GetBuffer, GetBufferSetLength and ReleaseBuffer: the
 * caller writes into storage from one of the first two, then calls ReleaseBuffer to fix the
 * length. Conversions between the two classes use the Win32 two-pass call through the ANSI code
 * page: first ask the size, then convert.
 */
#include "platform/mfc/string.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/exception.h"
#include "platform/win32/base/codepage.h"

namespace {

using platform::mfc::guard_allocation;

constexpr std::string_view k_white_space = " \t\r\n\v\f";

// Gives every LPCSTR-taking member a view that is empty for a null pointer, so null is never used
// to construct a string_view.
std::string_view view(LPCSTR psz)
{
    return psz != nullptr ? std::string_view(psz) : std::string_view();
}

std::u16string_view view(LPCWSTR psz)
{
    return psz != nullptr ? std::u16string_view(psz) : std::u16string_view();
}

// Maps a std::string search result to MFC's convention: npos becomes -1, and any other index is
// returned as an int.
int to_int(size_t index)
{
    return index == std::string::npos ? -1 : static_cast<int>(index);
}

std::strong_ordering order(std::string_view a, std::string_view b)
{
    // char_traits<char> compares as unsigned char, which is the byte order CString promises.
    const int result = a.compare(b);
    return result < 0 ? std::strong_ordering::less
                      : result > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

// Collapses any compare result to -1, 0 or 1: 7 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

/// The protocol of GetBuffer for both string kinds: the text is kept and the storage made at
/// least nMinBufLength long, so that the caller may write that many characters and a NUL.
template <class String>
auto* get_buffer(String& text, int nMinBufLength)
{
    // A negative request is rejected before the size_t cast, where -1 would turn into a huge
    // length.
    if (nMinBufLength < 0)
        AfxThrowInvalidArgException();
    // This only grows: a request below the current length keeps the text, so GetBuffer(0) on "abc"
    // still holds "abc". Growth pads with NULs, which release_buffer relies on when it looks for
    // the terminator.
    if (static_cast<size_t>(nMinBufLength) > text.size())
        guard_allocation([&] { text.resize(static_cast<size_t>(nMinBufLength)); });
    return text.data();
}

template <class String>
auto* get_buffer_set_length(String& text, int nNewLength)
{
    if (nNewLength < 0)
        AfxThrowInvalidArgException();
    // Unlike get_buffer this also shrinks, so the length equals nNewLength at once: "hello" with 2
    // becomes "he".
    guard_allocation([&] { text.resize(static_cast<size_t>(nNewLength)); });
    return text.data();
}

template <class String>
void release_buffer(String& text, int nNewLength)
{
    if (nNewLength < 0) {
        // The caller wrote a NUL-terminated text; GetBuffer's padding is NULs as well.
        const auto end = std::find(text.begin(), text.end(), typename String::value_type());
        text.erase(end, text.end());
        return;
    }
    // An explicit length cuts or pads with NULs and does not look for a terminator, so any NULs
    // below nNewLength stay in the text.
    guard_allocation([&] { text.resize(static_cast<size_t>(nNewLength)); });
}

} // namespace

// The copy is made inside guard_allocation, so a failed allocation in the member initialiser
// throws the MFC memory exception.
CString::CString(const CString& stringSrc)
    : m_str(guard_allocation([&] { return stringSrc.m_str; }))
{
}

CString::CString(LPCSTR psz)
    : m_str(guard_allocation([&] { return std::string(view(psz)); }))
{
}

// A null pointer is accepted only with length 0. A negative length, or a null pointer with
// characters, throws. Length 0 leaves the string empty without reading pch.
CString::CString(LPCSTR pch, int nLength)
{
    if (nLength < 0 || (pch == nullptr && nLength > 0))
        AfxThrowInvalidArgException();
    if (nLength > 0)
        m_str = guard_allocation([&] { return std::string(pch, static_cast<size_t>(nLength)); });
}

// A repeat count of zero or below gives an empty string rather than an error.
CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str = guard_allocation([&] { return std::string(static_cast<size_t>(nRepeat), ch); });
}

CString::CString(std::string_view text)
    : m_str(guard_allocation([&] { return std::string(text); }))
{
}

CString::CString(const CStringW& stringSrc)
{
    const int wide_length = stringSrc.GetLength();
    // An empty source returns early and leaves this string empty, so the conversion calls never
    // see a zero length.
    if (wide_length == 0)
        return;
    // The first call has no output buffer, so it returns the needed byte count. The second call
    // writes into storage that GetBufferSetLength already sized, so the length is right without
    // ReleaseBuffer.
    const int length = WideCharToMultiByte(CP_ACP, 0, stringSrc.GetString(), wide_length, nullptr, 0,
                                           nullptr, nullptr);
    WideCharToMultiByte(CP_ACP, 0, stringSrc.GetString(), wide_length, GetBufferSetLength(length),
                        length, nullptr, nullptr);
}

CString& CString::operator=(const CString& stringSrc)
{
    guard_allocation([&] { m_str = stringSrc.m_str; });
    return *this;
}

CString& CString::operator=(LPCSTR psz)
{
    guard_allocation([&] { m_str = view(psz); });
    return *this;
}

CString& CString::operator=(char ch)
{
    guard_allocation([&] { m_str.assign(1, ch); });
    return *this;
}

char CString::GetAt(int iChar) const
{
    if (iChar < 0 || iChar > GetLength())
        AfxThrowInvalidArgException();
    return m_str.c_str()[iChar];
}

void CString::SetAt(int iChar, char ch)
{
    // Unlike GetAt, an index equal to GetLength() throws here, so the terminator is never written.
    if (iChar < 0 || iChar >= GetLength())
        AfxThrowInvalidArgException();
    m_str[static_cast<size_t>(iChar)] = ch;
}

CString& CString::operator+=(const CString& str)
{
    guard_allocation([&] { m_str += str.m_str; });
    return *this;
}

CString& CString::operator+=(LPCSTR psz)
{
    guard_allocation([&] { m_str += view(psz); });
    return *this;
}

CString& CString::operator+=(char ch)
{
    guard_allocation([&] { m_str += ch; });
    return *this;
}

int CString::Compare(LPCSTR psz) const
{
    // A null or empty psz compares as empty text, so any non-empty string gives 1.
    return sign(std::string_view(m_str).compare(view(psz)));
}

int CString::CompareNoCase(LPCSTR psz) const
{
    return sign(platform::base::compare_no_case(m_str, view(psz)));
}

int CString::Find(char ch, int iStart) const
{
    // A start past the end gives -1 without searching. A start equal to the length still searches
    // and finds nothing.
    if (iStart > GetLength())
        return -1;
    return to_int(m_str.find(ch, static_cast<size_t>(std::max(iStart, 0))));
}

int CString::Find(LPCSTR pszSub, int iStart) const
{
    // An empty or null pszSub matches at the clamped start itself: "abc" with iStart 3 returns 3,
    // and a negative iStart returns 0.
    if (iStart > GetLength())
        return -1;
    return to_int(m_str.find(view(pszSub), static_cast<size_t>(std::max(iStart, 0))));
}

int CString::ReverseFind(char ch) const
{
    return to_int(m_str.rfind(ch));
}

int CString::FindOneOf(LPCSTR pszCharSet) const
{
    const std::string_view set = view(pszCharSet);
    if (set.empty())
        return -1;
    return to_int(m_str.find_first_of(set));
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Mid(int iFirst) const
{
    // GetLength() as the count always reaches the end, because substr trims the count to what
    // remains.
    return Mid(iFirst, GetLength());
}

CString CString::Mid(int iFirst, int nCount) const
{
    // The start is clamped to 0..GetLength(), and a negative count becomes 0. substr then trims
    // the count: "hello".Mid(3, 10) gives "lo", and Mid(9, 2) gives an empty string.
    const size_t first = static_cast<size_t>(std::clamp(iFirst, 0, GetLength()));
    const size_t count = static_cast<size_t>(std::max(nCount, 0));
    return CString(std::string_view(m_str).substr(first, count));
}

CString CString::Right(int nCount) const
{
    // Clamping first keeps the start non-negative: "abc".Right(5) becomes Mid(0, 3), and Right(-1)
    // becomes Mid(3, 0), an empty string.
    const int count = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - count, count);
}

int CString::Replace(char chOld, char chNew)
{
    // Identical characters change nothing, so 0 is returned without scanning.
    if (chOld == chNew)
        return 0;
    int count = 0;
    for (char& ch : m_str) {
        if (ch == chOld) {
            ch = chNew;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCSTR pszOld, LPCSTR pszNew)
{
    const std::string_view old_text = view(pszOld);
    if (old_text.empty())
        return 0;
    const std::string_view new_text = view(pszNew);
    // Built aside, since either text may point into this string.
    std::string result;
    int count = 0;
    guard_allocation([&] {
        size_t from = 0;
        // Each pass copies the gap since the last match, then the new text, and resumes after the
        // match, so matches never overlap: "aaaa" with "aa" replaced by "b" gives "bb" and a count
        // of 2.
        for (size_t at = m_str.find(old_text); at != std::string::npos; at = m_str.find(old_text, from)) {
            result.append(m_str, from, at - from).append(new_text);
            from = at + old_text.size();
            ++count;
        }
        // With no match the result stays empty and m_str is never reassigned, so the string keeps
        // its storage.
        if (count > 0)
            result.append(m_str, from);
    });
    // The move is outside guard_allocation because it does not allocate. A throw inside the loop
    // leaves m_str unchanged.
    if (count > 0)
        m_str = std::move(result);
    return count;
}

int CString::Remove(char ch)
{
    // std::remove packs the kept characters to the front in order and returns the new end. The
    // distance to the old end is the count removed: "banana" without 'a' gives "bnn" and 3.
    const auto end = std::remove(m_str.begin(), m_str.end(), ch);
    const int count = static_cast<int>(m_str.end() - end);
    m_str.erase(end, m_str.end());
    return count;
}

int CString::Insert(int iIndex, char ch)
{
    // Out-of-range indexes are clamped rather than rejected: -5 inserts at the front, and anything
    // past the length appends.
    const size_t index = static_cast<size_t>(std::clamp(iIndex, 0, GetLength()));
    guard_allocation([&] { m_str.insert(index, 1, ch); });
    return GetLength();
}

int CString::Insert(int iIndex, LPCSTR psz)
{
    const size_t index = static_cast<size_t>(std::clamp(iIndex, 0, GetLength()));
    // The inserted text is copied into a temporary before insertion, so a psz pointing into this
    // string is read before m_str changes.
    guard_allocation([&] { m_str.insert(index, std::string(view(psz))); });
    return GetLength();
}

int CString::Delete(int iIndex, int nCount)
{
    // Invalid requests are ignored instead of throwing. erase trims nCount to the characters left,
    // so "hello".Delete(3, 10) gives "hel".
    if (iIndex >= 0 && iIndex < GetLength() && nCount > 0)
        m_str.erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
    return GetLength();
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(LPCSTR pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft()
{
    // For an all-white-space string find_first_not_of returns npos. min turns that into size(), so
    // everything is erased.
    m_str.erase(0, std::min(m_str.find_first_not_of(k_white_space), m_str.size()));
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    m_str.erase(0, std::min(m_str.find_first_not_of(chTarget), m_str.size()));
    return *this;
}

CString& CString::TrimLeft(LPCSTR pszTargets)
{
    // A null or empty target set matches nothing, so the first position is 0 (or min gives 0 on an
    // empty string) and nothing is erased.
    m_str.erase(0, std::min(m_str.find_first_not_of(view(pszTargets)), m_str.size()));
    return *this;
}

CString& CString::TrimRight()
{
    // For an empty or all-white-space string find_last_not_of returns npos, and npos + 1 wraps to
    // 0, so erase(0) clears the whole string. For "ab  " it returns 1 and erases from 2.
    m_str.erase(m_str.find_last_not_of(k_white_space) + 1);
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    m_str.erase(m_str.find_last_not_of(chTarget) + 1);
    return *this;
}

CString& CString::TrimRight(LPCSTR pszTargets)
{
    m_str.erase(m_str.find_last_not_of(view(pszTargets)) + 1);
    return *this;
}

CString& CString::MakeLower()
{
    // The cast to unsigned char gives bytes from 0x80 up as 128..255 rather than negative values
    // before they reach fold_lower.
    for (char& ch : m_str)
        ch = static_cast<char>(platform::base::fold_lower(static_cast<unsigned char>(ch)));
    return *this;
}

CString& CString::MakeUpper()
{
    for (char& ch : m_str)
        ch = static_cast<char>(platform::base::fold_upper(static_cast<unsigned char>(ch)));
    return *this;
}

CString CString::Tokenize(LPCSTR pszTokens, int& iStart) const
{
    const std::string_view delimiters = view(pszTokens);
    // A negative iStart marks a finished scan, so it ends at once. Otherwise leading delimiters
    // are skipped from iStart; a start past the end also yields npos.
    const size_t start = iStart < 0 ? std::string::npos : m_str.find_first_not_of(delimiters, static_cast<size_t>(iStart));
    if (start == std::string::npos) {
        iStart = -1;
        return CString();
    }
    // A last token with no closing delimiter ends at size(), so iStart becomes size() + 1 and the
    // next call reports the end. For "a,b" with ",": "a" with iStart 2, then "b" with iStart 4,
    // then empty with iStart -1.
    const size_t end = std::min(m_str.find_first_of(delimiters, start), m_str.size());
    iStart = static_cast<int>(end) + 1;
    return CString(std::string_view(m_str).substr(start, end - start));
}

LPSTR CString::GetBuffer(int nMinBufLength)
{
    return get_buffer(m_str, nMinBufLength);
}

LPSTR CString::GetBuffer()
{
    // Hands out the current storage without resizing, so only the existing GetLength() characters
    // are writable.
    return m_str.data();
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    return get_buffer_set_length(m_str, nNewLength);
}

void CString::ReleaseBuffer(int nNewLength)
{
    release_buffer(m_str, nNewLength);
}

bool operator==(const CString& str1, LPCSTR psz2)
{
    // A null psz2 compares as empty text, so an empty CString equals a null pointer.
    return str1.m_str == view(psz2);
}

std::strong_ordering operator<=>(const CString& str1, const CString& str2)
{
    return order(str1.m_str, str2.m_str);
}

std::strong_ordering operator<=>(const CString& str1, LPCSTR psz2)
{
    return order(str1.m_str, view(psz2));
}

CString operator+(const CString& str1, const CString& str2)
{
    CString result(str1);
    result += str2;
    return result;
}

CString operator+(const CString& str1, LPCSTR psz2)
{
    CString result(str1);
    result += psz2;
    return result;
}

CString operator+(LPCSTR psz1, const CString& str2)
{
    CString result(psz1);
    result += str2;
    return result;
}

CString operator+(const CString& str1, char ch2)
{
    CString result(str1);
    result += ch2;
    return result;
}

CString operator+(char ch1, const CString& str2)
{
    // CString(ch1) is the explicit char constructor with its default repeat of 1.
    CString result(ch1);
    result += str2;
    return result;
}

CStringW::CStringW(const CStringW& stringSrc)
    : m_str(guard_allocation([&] { return stringSrc.m_str; }))
{
}

CStringW::CStringW(LPCWSTR psz)
    : m_str(guard_allocation([&] { return std::u16string(view(psz)); }))
{
}

// Same argument rules as the CString counterpart: a null pointer only with length 0, and no
// negative length.
CStringW::CStringW(LPCWSTR pch, int nLength)
{
    if (nLength < 0 || (pch == nullptr && nLength > 0))
        AfxThrowInvalidArgException();
    if (nLength > 0)
        m_str = guard_allocation([&] { return std::u16string(pch, static_cast<size_t>(nLength)); });
}

CStringW::CStringW(const CString& stringSrc)
{
    const int length = stringSrc.GetLength();
    if (length == 0)
        return;
    // Every byte of the ANSI code page has a character, so the result has one unit per byte.
    const int wide_length = MultiByteToWideChar(CP_ACP, 0, stringSrc.GetString(), length, nullptr, 0);
    // Writes into storage that GetBufferSetLength sized to wide_length, so the length is already
    // final without ReleaseBuffer.
    MultiByteToWideChar(CP_ACP, 0, stringSrc.GetString(), length, GetBufferSetLength(wide_length),
                        wide_length);
}

CStringW& CStringW::operator=(const CStringW& stringSrc)
{
    guard_allocation([&] { m_str = stringSrc.m_str; });
    return *this;
}

CStringW& CStringW::operator=(LPCWSTR psz)
{
    guard_allocation([&] { m_str = view(psz); });
    return *this;
}

CStringW& CStringW::operator+=(const CStringW& str)
{
    guard_allocation([&] { m_str += str.m_str; });
    return *this;
}

CStringW& CStringW::operator+=(LPCWSTR psz)
{
    guard_allocation([&] { m_str += view(psz); });
    return *this;
}

CStringW& CStringW::operator+=(WCHAR ch)
{
    guard_allocation([&] { m_str += ch; });
    return *this;
}

LPWSTR CStringW::GetBuffer(int nMinBufLength)
{
    return get_buffer(m_str, nMinBufLength);
}

LPWSTR CStringW::GetBuffer()
{
    return m_str.data();
}

LPWSTR CStringW::GetBufferSetLength(int nNewLength)
{
    return get_buffer_set_length(m_str, nNewLength);
}

void CStringW::ReleaseBuffer(int nNewLength)
{
    release_buffer(m_str, nNewLength);
}

bool operator==(const CStringW& str1, LPCWSTR psz2)
{
    return str1.m_str == view(psz2);
}
