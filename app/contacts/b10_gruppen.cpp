#include "app/contacts/b10_gruppen.h"

#include <new>
#include <optional>

#include "app/contacts/b10_stammdaten.h"
#include "app/contacts/sibling_folders.h"

namespace {

/// The source whose program word is "Belvano11"; every other source reads version 10's folder.
constexpr int kBelvano11Source = 12;

} // namespace

B10GruppenItem* B10GruppenItem::New()
{
    return new (std::nothrow) B10GruppenItem;
}

void B10GruppenItem::FromJson(const XJsonValue& item)
{
    // GetInt reads a numeric string as its number; a missing key keeps the new entry's value.
    if (item.Has("index"))
        m_nIndex = item.Get("index").GetInt();
    if (item.Has("symbol"))
        m_nSymbol = item.Get("symbol").GetInt();
    if (item.Has("name"))
        m_strName = item.Get("name").GetString();
}

BOOL B10Gruppen::Load(const char* pszKey)
{
    clear();
    const CString strValue = B10Stammdaten().GetString(pszKey, "");
    if (strValue.IsEmpty())
        return TRUE;
    return ParseItems(strValue);
}

BOOL B10Gruppen::ParseItems(const char* pszUtf8)
{
    XJsonValue root;
    if (!root.ParseUtf8(pszUtf8))
        return FALSE;
    const XJsonValue& items = root.Get("items");
    for (int i = 0; i < items.GetCount(); ++i) {
        B10GruppenItem* pItem = B10GruppenItem::New();
        if (pItem == nullptr)
            continue;
        pItem->FromJson(items.GetAt(i));
        try {
            emplace_back(pItem);
        } catch (const std::bad_alloc&) {
            // emplace_back of a raw pointer leaves its deletion to us when it fails.
            delete pItem;
        }
    }
    return TRUE;
}

CString B10Gruppen::GetNameByIndex(int nIndex) const
{
    for (auto it = rbegin(); it != rend(); ++it) {
        if ((*it)->m_nIndex == nIndex)
            return (*it)->m_strName;
    }
    return CString();
}

B10Gruppen& GetB10Countries()
{
    // One list per program: a change of source between versions 10 and 11 must not keep the
    // other version's countries, and a version pointed to another folder must not keep the
    // countries of the folder it had.
    static B10Gruppen countries10;
    static B10Gruppen countries11;
    static std::optional<CString> loadedFrom10;
    static std::optional<CString> loadedFrom11;
    const BOOL bVersion11 = g_ContactTyp == kBelvano11Source;
    B10Gruppen& countries = bVersion11 ? countries11 : countries10;
    std::optional<CString>& loadedFrom = bVersion11 ? loadedFrom11 : loadedFrom10;
    const CString strFolder = GetBelvano10Path("", FALSE);
    if (loadedFrom != strFolder) {
        loadedFrom = strFolder;
        countries.Load("laender.txt");
    }
    return countries;
}
