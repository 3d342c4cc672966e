#pragma once

#include "platform/mfc/mfc.h"

#include "framework/base/byte_array.h"
#include "framework/base/class_vector.h"
#include "framework/base/json_arena.h"
#include "framework/base/uni_array.h"

class XJsonArray;

/// One JSON value with its name (the key inside an object), type, number, text and owned
/// children. Numbers are 32-bit integers or decimals in hundredths; texts are ANSI bytes.
/// Nothing is thrown to callers: building on a lack of memory gives the missing value, parsing
/// gives FALSE.
class XJsonValue {
public:
    enum Type {
        typeEmpty = 0,   ///< never set; writes as {}
        typeNull = 1,
        typeInt = 2,
        typeBool = 3,    ///< number 1 for true, 0 for false
        typeString = 4,
        typeDecimal = 5, ///< number in hundredths (1.5 is 150)
        typeArray = 6,
        typeObject = 7,  ///< fields in order of insertion; names may repeat
        typeMissing = 8, ///< only the answer of a failed lookup
    };

    /// Containers nested deeper than this are refused by the text and the binary reader: outside
    /// input must not be able to exhaust the stack.
    static constexpr int MaxDepth = 512;

    XJsonValue() = default;
    /// A string; a null pointer gives null.
    XJsonValue(const char* pszText);
    XJsonValue(int nValue);
    XJsonValue(bool bValue);
    /// A deep copy.
    XJsonValue(const XJsonValue& v);
    XJsonValue& operator=(const XJsonValue& v) { return Assign(v); }
    ~XJsonValue();

    /// A heap empty value, null when memory runs out.
    static XJsonValue* New();

    /// Values on the heap live in JsonArena blocks: those a parse makes are cut from its slabs.
    static void* operator new(size_t nBytes) { return JsonArena::Allocate(nBytes); }
    static void* operator new(size_t nBytes, const std::nothrow_t&) noexcept { return JsonArena::TryAllocate(nBytes); }
    static void operator delete(void* p) noexcept { JsonArena::Free(p); }
    static void operator delete(void* p, const std::nothrow_t&) noexcept { JsonArena::Free(p); }

    /// This thread's missing value (type 8), reset before it is returned. Callers read it at once
    /// and never write into it.
    static XJsonValue& Missing();

    /// Copies name, type, number, text and a deep copy of the children. A child list that cannot
    /// be allocated leaves the copy without children. v may be part of this value's own tree.
    XJsonValue& Assign(const XJsonValue& v);
    /// Becomes an array of deep copies of the list's values; the name stays.
    void AssignArray(const XJsonArray& list);
    /// Gives the value a new empty child list (freeing the old one) and the type typeArray or
    /// typeObject; FALSE, with the value unchanged, for another type or when memory runs out.
    BOOL MakeContainer(int nType);
    /// Becomes a string with the text (a null pointer counts as empty); the name stays.
    void SetString(const char* pszText);
    /// Becomes empty (type 0) and frees the children; the name stays.
    void Clear();

    /// Appends a deep copy of v as a field named pszName, turning the value into an object first
    /// when it is none (its content is dropped). A field of the same name is kept; lookups find
    /// the later one. Returns the new field, or the missing value when memory runs out.
    XJsonValue& Set(const char* pszName, const XJsonValue& v);
    /// Set with a string field; a null text gives a null field.
    XJsonValue& SetString(const char* pszName, const char* pszText);
    XJsonValue& SetInt(const char* pszName, int nValue);
    XJsonValue& SetArray(const char* pszName, const XJsonArray& list);
    /// Set of the bool field "enabled".
    XJsonValue& SetEnabled(BOOL bEnabled);
    /// Appends a deep copy of v, turning the value into an array first when it is none (its
    /// content is dropped). Returns the new element, or the missing value when memory runs out.
    XJsonValue& Append(const XJsonValue& v);
    XJsonValue& AppendInt(int nValue);

    /// The number of children; 0 without a child list.
    int GetCount() const;
    /// Child i, or the missing value.
    XJsonValue& GetAt(int i);
    const XJsonValue& GetAt(int i) const;
    /// The last child named exactly pszName (case matters), or the missing value. Works on
    /// arrays too, whose elements have empty names.
    XJsonValue& Get(const char* pszName);
    const XJsonValue& Get(const char* pszName) const;
    BOOL Has(const char* pszName) const;
    /// A string's leading number (atoi), otherwise the number as it is: hundredths for a
    /// decimal, 0 or 1 for a bool, 0 for null, empty and missing.
    int GetInt() const;
    /// The display text: "null", the integer, "true"/"false", a decimal with two fraction digits
    /// ("1.50"), a string's text, the JSON text of arrays and objects; objects with a "__type"
    /// of pointer, file or date show their "objectId", "url" (else "name") or "iso".
    CString GetString() const;
    /// Left, top, right, bottom from an array or object of exactly four children (through
    /// GetInt); an empty rectangle otherwise.
    RECT GetRect() const;

    /// Comparisons read both sides the way the right operand's type says: as integers, as bools
    /// (true is 1), as hundredths, or else as display texts (Equals exact, IsLess and IsGreater
    /// ignoring case).
    BOOL Equals(const XJsonValue& r) const;
    BOOL IsLess(const XJsonValue& r) const;
    BOOL IsGreater(const XJsonValue& r) const;

    /// This value as a row filter: one field per condition, named after a row field, each
    /// {"op": code, "value": value}. The row's last field of that name, compared with "value":
    /// 0 Equals, 1 IsLess, 2 IsGreater, 3 not greater, 4 not less, 5 not equal. A condition fails
    /// when the row lacks the field or its op is another code; the first failing one gives FALSE.
    /// A filter without fields matches every row.
    BOOL MatchesFilter(const XJsonValue& row) const;

    /// Appends to names, in this value's field order, the name of every field whose display text
    /// equals exactly that of other's last field of the same name.
    void CollectEqualFields(const XJsonValue& other, Uni::StringArray& names) const;
    /// Removes every field whose name is in names (exact comparison).
    void RemoveFields(const Uni::StringArray& names);
    /// For every field of other in order: replaces this value's last field of that name by a
    /// deep copy, or appends a copy when there is none.
    void MergeFields(const XJsonValue& other);

    /// The compact JSON text.
    CString ToJson() const;
    /// Appends the compact JSON text to strOut.
    void ToJson(CString& strOut) const;
    /// Replaces the value (the name stays) by the JSON text, which ends at its first NUL. FALSE
    /// on a syntax error; the value then holds what was built so far.
    BOOL Parse(const char* pszText);
    /// ToJson converted from the ANSI code page to UTF-8.
    CString ToJsonUtf8() const;
    /// Parse of UTF-8 text converted to the ANSI code page.
    BOOL ParseUtf8(const char* pszUtf8);

    /// Appends the binary form; TRUE.
    BOOL WriteBinary(ByteArray& out) const;
    /// Reads one value of the binary form from [cursor, end) and moves the cursor behind it.
    /// FALSE on a bad type byte, on anything that would pass end and on nesting deeper than
    /// MaxDepth; the value then holds what was read so far.
    BOOL ReadBinary(const BYTE*& cursor, const BYTE* end);

    CString m_strName;
    int m_nType = typeEmpty;
    int m_nNumber = 0;
    CString m_strText;
    /// Owned; null unless the value is an array or object, and possibly null even then.
    XJsonArray* m_pChildren = nullptr;
};

/// The owned children of an array or object. At() of a bad index gives the spare value, emptied
/// before it is returned so that nothing written into it earlier shows. The list and its slots
/// live in JsonArena blocks, as the values do.
class XJsonArray : public ClassVector<XJsonValue, JsonArenaAllocator<std::unique_ptr<XJsonValue>>> {
public:
    static void* operator new(size_t nBytes) { return JsonArena::Allocate(nBytes); }
    static void* operator new(size_t nBytes, const std::nothrow_t&) noexcept { return JsonArena::TryAllocate(nBytes); }
    static void operator delete(void* p) noexcept { JsonArena::Free(p); }
    static void operator delete(void* p, const std::nothrow_t&) noexcept { JsonArena::Free(p); }

    XJsonValue& Spare() override;

    /// Appends a heap value, taking ownership; its index, or -1 (the value deleted) when memory
    /// runs out.
    int Add(XJsonValue* pOwned);
    /// Appends deep copies of all of other's values; FALSE when memory runs out on the way.
    BOOL CopyFrom(const XJsonArray& other);
    /// The index of the last element named exactly pszName, -1 if none.
    int FindName(const char* pszName) const;
};

/// Frees what an owning slot holds and empties the slot.
void DeleteOwnedJsonValue(XJsonValue*& pValue);
/// DeleteOwnedJsonValue for every slot of [ppFirst, ppLast).
void DeleteJsonValueRange(XJsonValue** ppFirst, XJsonValue** ppLast);
void DeleteOwnedJsonArray(XJsonArray*& pList);

/// A text as a JSON string: quotes around it; the short escapes for 08 09 0A 0C 0D; a backslash
/// before " and \; the bytes 0x20-0x7E and the umlauts and sharp s of the ANSI code page
/// unchanged; every other byte as \u and the four uppercase hex digits of its UTF-16 code unit.
/// The text ends at its first NUL.
CString JsonQuote(const char* pszText);
/// A decimal in hundredths as JSON writes it: 500 gives 5.0, 50 gives 0.5, 5 gives 0.05, -120
/// gives -1.2.
CString FormatJsonDecimal(int nHundredths);
