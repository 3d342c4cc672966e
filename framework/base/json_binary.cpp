// The binary form of a JSON tree, as the online store keeps its table caches: a type byte and its
// payload per value, integers as 32-bit little-endian, texts and field names NUL-terminated.
#include "framework/base/x_json_value.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace {

constexpr int kMostReserved = 256;

void AppendByte(ByteArray& out, BYTE b)
{
    out.Add(b);
}

void AppendInt32(ByteArray& out, int nValue)
{
    const DWORD dw = static_cast<DWORD>(nValue);
    const BYTE bytes[4] = { static_cast<BYTE>(dw), static_cast<BYTE>(dw >> 8), static_cast<BYTE>(dw >> 16),
                            static_cast<BYTE>(dw >> 24) };
    out.Append(bytes, 4);
}

// Up to the first NUL: a NUL inside the text would end it early for every reader.
void AppendText(ByteArray& out, const CString& str)
{
    const char* psz = str;
    out.Append(reinterpret_cast<const BYTE*>(psz), static_cast<int>(std::strlen(psz)) + 1);
}

void WriteValue(const XJsonValue& v, ByteArray& out)
{
    switch (v.m_nType) {
    case XJsonValue::typeEmpty:
        // An empty value reads back as an empty object.
        AppendByte(out, XJsonValue::typeObject);
        AppendInt32(out, 0);
        return;
    case XJsonValue::typeInt:
    case XJsonValue::typeDecimal:
        AppendByte(out, static_cast<BYTE>(v.m_nType));
        AppendInt32(out, v.m_nNumber);
        return;
    case XJsonValue::typeBool:
        AppendByte(out, XJsonValue::typeBool);
        AppendByte(out, v.m_nNumber == 1 ? 1 : 0);
        return;
    case XJsonValue::typeString:
        AppendByte(out, XJsonValue::typeString);
        AppendText(out, v.m_strText);
        return;
    case XJsonValue::typeArray:
    case XJsonValue::typeObject:
        AppendByte(out, static_cast<BYTE>(v.m_nType));
        AppendInt32(out, v.GetCount());
        if (v.m_pChildren == nullptr)
            return;
        for (const auto& pChild : *v.m_pChildren) {
            if (v.m_nType == XJsonValue::typeObject)
                AppendText(out, pChild->m_strName);
            WriteValue(*pChild, out);
        }
        return;
    default:
        // Null, and the missing value that a lookup put into a tree: written as null so that the
        // tree stays readable.
        AppendByte(out, XJsonValue::typeNull);
        return;
    }
}

BOOL ReadInt32(const BYTE*& cursor, const BYTE* end, int& nValue)
{
    if (end - cursor < 4)
        return FALSE;
    const DWORD dw = static_cast<DWORD>(cursor[0]) | static_cast<DWORD>(cursor[1]) << 8 |
                     static_cast<DWORD>(cursor[2]) << 16 | static_cast<DWORD>(cursor[3]) << 24;
    nValue = static_cast<int>(dw);
    cursor += 4;
    return TRUE;
}

BOOL ReadText(const BYTE*& cursor, const BYTE* end, CString& str)
{
    const void* pNul = std::memchr(cursor, 0, static_cast<size_t>(end - cursor));
    if (pNul == nullptr)
        return FALSE;
    const auto* pEnd = static_cast<const BYTE*>(pNul);
    str = CString(std::string_view(reinterpret_cast<const char*>(cursor), static_cast<size_t>(pEnd - cursor)));
    cursor = pEnd + 1;
    return TRUE;
}

// Reads one value's type byte and payload. A container gets an empty child list, and nCount
// receives the number of children that follow it.
BOOL ReadHead(XJsonValue& v, const BYTE*& cursor, const BYTE* end, int& nCount)
{
    if (cursor >= end || *cursor == XJsonValue::typeEmpty)
        return FALSE;
    const int nType = *cursor++;
    v.Clear();
    switch (nType) {
    case XJsonValue::typeNull:
        v.m_nType = nType;
        return TRUE;
    case XJsonValue::typeInt:
    case XJsonValue::typeDecimal:
        v.m_nType = nType;
        return ReadInt32(cursor, end, v.m_nNumber);
    case XJsonValue::typeBool:
        v.m_nType = nType;
        if (cursor >= end)
            return FALSE;
        v.m_nNumber = *cursor++ == 1 ? 1 : 0;
        return TRUE;
    case XJsonValue::typeString:
        v.m_nType = nType;
        return ReadText(cursor, end, v.m_strText);
    case XJsonValue::typeArray:
    case XJsonValue::typeObject: {
        if (!ReadInt32(cursor, end, nCount))
            return FALSE;
        // Every element takes at least a type byte, every field also its name's NUL: a count
        // beyond that cannot be true, however the file came to claim it.
        const ptrdiff_t nMost = (end - cursor) / (nType == XJsonValue::typeObject ? 2 : 1);
        if (nCount < 0 || nCount > nMost)
            return FALSE;
        if (!v.MakeContainer(nType))
            return FALSE;
        // The list grows once for the children announced, up to a bound: the counts of nested
        // containers in outside input may each claim the rest of it.
        v.m_pChildren->reserve(static_cast<size_t>(std::min(nCount, kMostReserved)));
        return TRUE;
    }
    case XJsonValue::typeMissing:
        // Older writers put a missing value into a tree as its empty text.
        if (cursor >= end || *cursor != 0)
            return FALSE;
        ++cursor;
        v.m_nType = XJsonValue::typeNull;
        return TRUE;
    default:
        return FALSE;
    }
}

// Reads one value, containers included. An explicit stack of the containers being filled keeps
// the nesting of outside input off the call stack.
BOOL ReadTree(XJsonValue& root, const BYTE*& cursor, const BYTE* end)
{
    int nCount = 0;
    if (!ReadHead(root, cursor, end, nCount))
        return FALSE;
    if (root.m_nType != XJsonValue::typeArray && root.m_nType != XJsonValue::typeObject)
        return TRUE;

    struct OpenContainer {
        XJsonValue* pValue;
        int nLeft; ///< children still to read
    };
    std::vector<OpenContainer> open{ { &root, nCount } };
    while (!open.empty()) {
        if (open.back().nLeft == 0) {
            open.pop_back();
            continue;
        }
        --open.back().nLeft;
        XJsonValue* pParent = open.back().pValue;
        XJsonValue* pChild = XJsonValue::New();
        // The child joins the tree before it is read, so that a failure keeps what was read.
        if (pChild == nullptr || pParent->m_pChildren->Add(pChild) < 0)
            return FALSE;
        if (pParent->m_nType == XJsonValue::typeObject && !ReadText(cursor, end, pChild->m_strName))
            return FALSE;
        if (!ReadHead(*pChild, cursor, end, nCount))
            return FALSE;
        if (pChild->m_nType == XJsonValue::typeArray || pChild->m_nType == XJsonValue::typeObject) {
            if (open.size() >= static_cast<size_t>(XJsonValue::MaxDepth))
                return FALSE;
            open.push_back({ pChild, nCount });
        }
    }
    return TRUE;
}

} // namespace

BOOL XJsonValue::WriteBinary(ByteArray& out) const
{
    WriteValue(*this, out);
    return TRUE;
}

BOOL XJsonValue::ReadBinary(const BYTE*& cursor, const BYTE* end)
{
    try {
        // The values of one read are made together and mostly freed together.
        const JsonArena::Scope scope;
        return ReadTree(*this, cursor, end);
    } catch (CMemoryException* e) {
        // A text that could not be stored: the value keeps what was read, as for any failure.
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return FALSE;
}
