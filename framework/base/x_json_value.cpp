/*
 * Builds, copies, looks up and compares JSON values. Each value owns a list of heap children, and
 * copies walk the tree through CopyTree and CopyFrom, which call each other once per level.
 * Assignments copy into a temporary and then swap, so a value can be assigned from a part of its
 * own tree. Lack of memory is caught (nothrow new, CMemoryException, bad_alloc) and reported as
 * FALSE or as the thread's missing value instead of being thrown. A comparison reads both operands
 * as numbers or as texts, as the right operand's type decides.
 */
#include "framework/base/x_json_value.h"

#include <memory>
#include <new>
#include <utility>

#include "framework/base/hundredths.h"

namespace {

bool IsContainerType(int nType)
{
    return nType == XJsonValue::typeArray || nType == XJsonValue::typeObject;
}

/// Copies src into the empty value dst, children deeply. false when memory ran out on the way;
/// dst then holds what was copied so far.
bool CopyTree(XJsonValue& dst, const XJsonValue& src)
{
    dst.m_strName = src.m_strName;
    dst.m_nType = src.m_nType;
    dst.m_nNumber = src.m_nNumber;
    dst.m_strText = src.m_strText;
    // dst is empty, so it has no child list of its own yet; scalars and containers without a list
    // are finished here.
    if (!IsContainerType(src.m_nType) || src.m_pChildren == nullptr)
        return true;
    dst.m_pChildren = new (std::nothrow) XJsonArray;
    // The recursion goes through CopyFrom, which calls CopyTree for each child; when it stops
    // short, dst keeps the children it has so far.
    return dst.m_pChildren != nullptr && dst.m_pChildren->CopyFrom(*src.m_pChildren);
}

// Nothing here can fail, so Assign and AssignArray replace content in one step; the old content
// ends up in the temporary and is freed with it.
void SwapContent(XJsonValue& a, XJsonValue& b) noexcept
{
    std::swap(a.m_strName, b.m_strName);
    std::swap(a.m_nType, b.m_nType);
    std::swap(a.m_nNumber, b.m_nNumber);
    std::swap(a.m_strText, b.m_strText);
    std::swap(a.m_pChildren, b.m_pChildren);
}

/// Makes `value` a container of the type when it is none, and appends the owned child.
XJsonValue& AppendChild(XJsonValue& value, int nType, std::unique_ptr<XJsonValue> pChild)
{
    // A container of the other kind is cleared as well, so Set on an array drops its elements and
    // makes it an object; Clear keeps the name.
    if (value.m_nType != nType) {
        value.Clear();
        value.m_nType = nType;
    }
    if (value.m_pChildren == nullptr) {
        value.m_pChildren = new (std::nothrow) XJsonArray;
        // On this return pChild still owns the copy and frees it.
        if (value.m_pChildren == nullptr)
            return XJsonValue::Missing();
    }
    // The pointer is taken before release because Add takes ownership and deletes the value itself
    // when it fails.
    XJsonValue* pAdded = pChild.get();
    if (value.m_pChildren->Add(pChild.release()) < 0)
        return XJsonValue::Missing();
    return *pAdded;
}

/// A deep copy of v on the heap, named pszName unless that is null; null when memory runs out.
std::unique_ptr<XJsonValue> HeapCopy(const XJsonValue& v, const char* pszName)
{
    std::unique_ptr<XJsonValue> pCopy(XJsonValue::New());
    if (pCopy == nullptr)
        return nullptr;
    try {
        // A CopyTree that stops short still yields the partly copied value; only a thrown
        // CMemoryException gives null.
        CopyTree(*pCopy, v);
        if (pszName != nullptr)
            pCopy->m_strName = pszName;
    } catch (CMemoryException* e) {
        e->Delete();
        return nullptr;
    }
    return pCopy;
}

/// The int of the left operand of a comparison.
int ComparisonInt(const XJsonValue& v)
{
    // A string is read through atoi, so "12abc" gives 12 and "abc" gives 0; any other type gives
    // its number as stored, e.g. 150 for the decimal 1.5.
    return v.m_nType == XJsonValue::typeString ? atoi(v.m_strText) : v.m_nNumber;
}

/// The left operand in hundredths, for a decimal right operand. 64 bits, so that an integer
/// times 100 cannot overflow.
long long ComparisonHundredths(const XJsonValue& v)
{
    // For example, the int 3 against the decimal 2.50 (250) compares 300 with 250, so it is
    // greater.
    switch (v.m_nType) {
    case XJsonValue::typeInt:
        return static_cast<long long>(v.m_nNumber) * 100;
    case XJsonValue::typeString:
        return ParseHundredths(v.m_strText);
    case XJsonValue::typeDecimal:
        return v.m_nNumber;
    default:
        // A bool, null or container on the left reads as 0 against a decimal.
        return 0;
    }
}

/// <0, 0 or >0 for a right operand that is an integer, a bool or a decimal.
int CompareNumbers(const XJsonValue& l, const XJsonValue& r)
{
    long long left = 0;
    long long right = r.m_nNumber;
    if (r.m_nType == XJsonValue::typeDecimal) {
        left = ComparisonHundredths(l);
    } else if (r.m_nType == XJsonValue::typeBool) {
        // Only exactly 1 counts as true: the int 2 compared with true gives 0 against 1, so it is
        // less, not equal.
        left = ComparisonInt(l) == 1 ? 1 : 0;
        right = r.m_nNumber == 1 ? 1 : 0;
    } else {
        left = ComparisonInt(l);
    }
    return left < right ? -1 : left > right ? 1 : 0;
}

bool ComparesAsNumber(const XJsonValue& r)
{
    // Any other right operand (string, null, container, empty, missing) compares by display text.
    return r.m_nType == XJsonValue::typeInt || r.m_nType == XJsonValue::typeBool ||
           r.m_nType == XJsonValue::typeDecimal;
}

const unsigned char* Bytes(const CString& text)
{
    // The temporary CString from GetString lives until the end of the full expression, so the
    // pointer stays valid for the whole _mbscmp or _mbsicmp call.
    return reinterpret_cast<const unsigned char*>(text.GetString());
}

} // namespace

XJsonValue::XJsonValue(const char* pszText)
    : m_nType(pszText != nullptr ? typeString : typeNull)
    , m_strText(pszText)
{
}

XJsonValue::XJsonValue(int nValue)
    : m_nType(typeInt)
    , m_nNumber(nValue)
{
}

XJsonValue::XJsonValue(bool bValue)
    : m_nType(typeBool)
    , m_nNumber(bValue ? 1 : 0)
{
}

XJsonValue::XJsonValue(const XJsonValue& v)
{
    try {
        // A lack of memory is swallowed, leaving whatever was copied so far.
        CopyTree(*this, v);
    } catch (CMemoryException* e) {
        e->Delete();
    }
}

XJsonValue::~XJsonValue()
{
    // Freeing the list destroys each owned child, so a whole tree goes with its root.
    DeleteOwnedJsonArray(m_pChildren);
}

XJsonValue* XJsonValue::New()
{
    return new (std::nothrow) XJsonValue;
}

XJsonValue& XJsonValue::Missing()
{
    // One per thread: a failed lookup on a worker must not change what the UI thread is reading.
    thread_local XJsonValue s_missing;
    // Reset on each call, so the reference always reads as a nameless typeMissing value, whatever
    // an earlier caller did with it.
    s_missing.Clear();
    s_missing.m_strName.Empty();
    s_missing.m_nType = typeMissing;
    return s_missing;
}

XJsonValue& XJsonValue::Assign(const XJsonValue& v)
{
    if (&v == this)
        return *this;
    // Copy first: v may be a child of this value, which clearing would free.
    XJsonValue copy;
    try {
        // A failed copy still gets swapped in, leaving a partial tree.
        CopyTree(copy, v);
    } catch (CMemoryException* e) {
        e->Delete();
    }
    // The old content moves into copy and is freed only when copy goes out of scope, after v is no
    // longer read.
    SwapContent(*this, copy);
    return *this;
}

void XJsonValue::AssignArray(const XJsonArray& list)
{
    XJsonValue copy;
    // The name goes into the temporary so that the swap keeps it.
    copy.m_strName = m_strName;
    copy.m_nType = typeArray;
    copy.m_pChildren = new (std::nothrow) XJsonArray;
    // Without memory for the list the value becomes an array with no children (GetCount 0).
    if (copy.m_pChildren != nullptr)
        copy.m_pChildren->CopyFrom(list);
    SwapContent(*this, copy);
}

BOOL XJsonValue::MakeContainer(int nType)
{
    if (!IsContainerType(nType))
        return FALSE;
    // The list is allocated before Clear, so a failure leaves the value as it was.
    XJsonArray* pList = new (std::nothrow) XJsonArray;
    if (pList == nullptr)
        return FALSE;
    Clear();
    m_nType = nType;
    m_pChildren = pList;
    return TRUE;
}

void XJsonValue::SetString(const char* pszText)
{
    CString strText(pszText); // before clearing: the text may be this value's own
    Clear();
    m_nType = typeString;
    m_strText = std::move(strText);
}

void XJsonValue::Clear()
{
    m_nType = typeEmpty;
    m_nNumber = 0;
    m_strText.Empty();
    DeleteOwnedJsonArray(m_pChildren);
}

XJsonValue& XJsonValue::Set(const char* pszName, const XJsonValue& v)
{
    // A null name becomes "", because HeapCopy would otherwise keep v's own name.
    std::unique_ptr<XJsonValue> pField = HeapCopy(v, pszName != nullptr ? pszName : "");
    if (pField == nullptr)
        return Missing();
    return AppendChild(*this, typeObject, std::move(pField));
}

XJsonValue& XJsonValue::SetString(const char* pszName, const char* pszText)
{
    return Set(pszName, XJsonValue(pszText));
}

XJsonValue& XJsonValue::SetInt(const char* pszName, int nValue)
{
    return Set(pszName, XJsonValue(nValue));
}

XJsonValue& XJsonValue::SetArray(const char* pszName, const XJsonArray& list)
{
    XJsonValue array;
    // The array is built once in a temporary, and Set copies it a second time.
    array.AssignArray(list);
    return Set(pszName, array);
}

XJsonValue& XJsonValue::SetEnabled(BOOL bEnabled)
{
    return Set("enabled", XJsonValue(bEnabled != FALSE));
}

XJsonValue& XJsonValue::Append(const XJsonValue& v)
{
    // With nullptr the element keeps v's own name.
    std::unique_ptr<XJsonValue> pElement = HeapCopy(v, nullptr);
    if (pElement == nullptr)
        return Missing();
    return AppendChild(*this, typeArray, std::move(pElement));
}

XJsonValue& XJsonValue::AppendInt(int nValue)
{
    return Append(XJsonValue(nValue));
}

int XJsonValue::GetCount() const
{
    return m_pChildren != nullptr ? static_cast<int>(m_pChildren->size()) : 0;
}

XJsonValue& XJsonValue::GetAt(int i)
{
    if (i < 0 || i >= GetCount())
        return Missing();
    // A valid index implies a child list, since GetCount gives 0 without one.
    return *(*m_pChildren)[static_cast<size_t>(i)];
}

const XJsonValue& XJsonValue::GetAt(int i) const
{
    return const_cast<XJsonValue*>(this)->GetAt(i);
}

XJsonValue& XJsonValue::Get(const char* pszName)
{
    const int i = m_pChildren != nullptr ? m_pChildren->FindName(pszName) : -1;
    // FindName searches from the end, so among fields of the same name the last one wins.
    return i >= 0 ? *(*m_pChildren)[static_cast<size_t>(i)] : Missing();
}

const XJsonValue& XJsonValue::Get(const char* pszName) const
{
    return const_cast<XJsonValue*>(this)->Get(pszName);
}

BOOL XJsonValue::Has(const char* pszName) const
{
    return m_pChildren != nullptr && m_pChildren->FindName(pszName) >= 0;
}

int XJsonValue::GetInt() const
{
    // GetInt and the comparisons share ComparisonInt, so both read strings the same way.
    return ComparisonInt(*this);
}

CString XJsonValue::GetString() const
{
    CString text;
    switch (m_nType) {
    case typeNull:
        return "null";
    case typeInt:
        text.Format("%d", m_nNumber);
        return text;
    case typeBool:
        return m_nNumber == 1 ? "true" : "false";
    case typeDecimal:
        return FormatHundredths(m_nNumber);
    case typeArray:
        return ToJson();
    case typeObject:
        // For example, {"__type":"Pointer","objectId":"a1"} gives "a1", because the type is
        // matched ignoring case; a file object with neither "url" nor "name" gives "", the missing
        // value's text.
        if (Has("__type")) {
            const CString strType = Get("__type").GetString();
            if (strType.CompareNoCase("pointer") == 0)
                return Get("objectId").GetString();
            if (strType.CompareNoCase("file") == 0)
                return Get(Has("url") ? "url" : "name").GetString();
            if (strType.CompareNoCase("date") == 0)
                return Get("iso").GetString();
        }
        return ToJson();
    default:
        // Strings, empty values and the missing value all return their text, so an empty value
        // shows as "", not as {}.
        return m_strText;
    }
}

RECT XJsonValue::GetRect() const
{
    RECT rect{};
    if (IsContainerType(m_nType) && GetCount() == 4) {
        rect.left = GetAt(0).GetInt();
        rect.top = GetAt(1).GetInt();
        rect.right = GetAt(2).GetInt();
        rect.bottom = GetAt(3).GetInt();
    }
    return rect;
}

BOOL XJsonValue::Equals(const XJsonValue& r) const
{
    // The right operand decides, so the result can depend on the order: "5.0" Equals 5 compares
    // atoi's 5 with 5 (TRUE), but 5 Equals "5.0" compares the texts "5" and "5.0" (FALSE).
    if (ComparesAsNumber(r))
        return CompareNumbers(*this, r) == 0;
    return _mbscmp(Bytes(GetString()), Bytes(r.GetString())) == 0;
}

BOOL XJsonValue::IsLess(const XJsonValue& r) const
{
    if (ComparesAsNumber(r))
        return CompareNumbers(*this, r) < 0;
    return _mbsicmp(Bytes(GetString()), Bytes(r.GetString())) < 0;
}

BOOL XJsonValue::IsGreater(const XJsonValue& r) const
{
    if (ComparesAsNumber(r))
        return CompareNumbers(*this, r) > 0;
    return _mbsicmp(Bytes(GetString()), Bytes(r.GetString())) > 0;
}

void XJsonValue::CollectEqualFields(const XJsonValue& other, Uni::StringArray& names) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const XJsonValue& field = GetAt(i);
        // Has and Get both find other's last field of that name.
        if (other.Has(field.m_strName) && field.GetString() == other.Get(field.m_strName).GetString())
            names.Add(field.m_strName);
    }
}

void XJsonValue::RemoveFields(const Uni::StringArray& names)
{
    // Walking backwards means each erase shifts only indices already visited; a count above 0
    // implies m_pChildren is non-null, and erasing a slot frees its field.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (names.Find(GetAt(i).m_strName) >= 0)
            m_pChildren->erase(m_pChildren->begin() + i);
    }
}

void XJsonValue::MergeFields(const XJsonValue& other)
{
    // By index and with the count taken first: other may be this value.
    const int nCount = other.GetCount();
    for (int i = 0; i < nCount; ++i) {
        const XJsonValue& field = other.GetAt(i);
        const int nExisting = m_pChildren != nullptr ? m_pChildren->FindName(field.m_strName) : -1;
        // Assign also copies the name, which is the same one; Set appends instead and turns a
        // non-object into an object first.
        if (nExisting >= 0)
            (*m_pChildren)[static_cast<size_t>(nExisting)]->Assign(field);
        else
            Set(field.m_strName, field);
    }
}

XJsonValue& XJsonArray::Spare()
{
    try {
        XJsonValue& spare = ClassVector::Spare();
        // The name is emptied too, because Clear keeps names.
        spare.Clear();
        spare.m_strName.Empty();
        return spare;
    } catch (const std::bad_alloc&) {
        // Without memory for a spare of its own the list answers with the missing value.
        return XJsonValue::Missing();
    }
}

int XJsonArray::Add(XJsonValue* pOwned)
{
    // Wrapped first so that the value is freed when push_back throws.
    std::unique_ptr<XJsonValue> pValue(pOwned);
    try {
        push_back(std::move(pValue));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return static_cast<int>(size()) - 1;
}

BOOL XJsonArray::CopyFrom(const XJsonArray& other)
{
    // By index and with the size taken first: other may be this list.
    const size_t nCount = other.size();
    try {
        for (size_t i = 0; i < nCount; ++i) {
            XJsonValue* pCopy = XJsonValue::New();
            // Added before copying so the list already owns the new value if CopyTree throws; a
            // failing Add has already deleted it.
            if (pCopy == nullptr || Add(pCopy) < 0)
                return FALSE;
            if (!CopyTree(*pCopy, *other[i]))
                return FALSE;
        }
    } catch (CMemoryException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

int XJsonArray::FindName(const char* pszName) const
{
    // Counting down with i-- > 0 visits the last element first and stops cleanly at size 0.
    for (size_t i = size(); i-- > 0;) {
        if ((*this)[i]->m_strName == pszName)
            return static_cast<int>(i);
    }
    return -1;
}

void DeleteOwnedJsonValue(XJsonValue*& pValue)
{
    delete pValue;
    // Nulling the slot makes a second call harmless, so Clear followed by the destructor frees the
    // list only once.
    pValue = nullptr;
}

void DeleteJsonValueRange(XJsonValue** ppFirst, XJsonValue** ppLast)
{
    for (XJsonValue** pp = ppFirst; pp != ppLast; ++pp)
        DeleteOwnedJsonValue(*pp);
}

void DeleteOwnedJsonArray(XJsonArray*& pList)
{
    delete pList;
    pList = nullptr;
}
