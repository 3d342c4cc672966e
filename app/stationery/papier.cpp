/*
 * Holds, loads and saves the eight stationery records. Load resets a record, then picks its source
 * by g_ContactTyp: a sibling program's client folder file, the JSON option text for invoicing
 * versions 10 and 11, or the own data folder. File lines go one by one through ReadLine, and the
 * JSON form goes through ReadJson. Save always writes the own data folder's file from FormatFile,
 * which writes only the item list of the record's form. GetPapier keeps the records in a
 * function-local static array, so every caller shares one record per slot.
 */
#include "app/stationery/papier.h"

#include <new>
#include <string_view>

#include "app/contacts/b10_option_text.h"
#include "app/contacts/sibling_folders.h"
#include "framework/base/program_folders.h"
#include "framework/base/string_split.h"
#include "framework/base/ui_language.h"
#include "framework/base/x_json_value.h"
#include "resources/resource.h"

namespace {

// Default margins as left, top, right, bottom in millimetres; later pages start lower, with a top
// margin of 100 instead of 60.
constexpr RECT kDefaultRand = {20, 60, 10, 20};
constexpr RECT kDefaultRand2 = {20, 100, 10, 20};
constexpr char kLineEnd[] = "\r\n";

CString PapierFileName(int nSlot)
{
    CString strName;
    strName.Format("papier%d.txt", nSlot);
    return strName;
}

/// Left, top, right and bottom from "l,t,r,b"; missing parts are 0.
RECT ParseRand(const char* pszValue)
{
    const CStringSplit parts(pszValue, ",");
    return RECT{LONG(PapierNumber(parts.GetAt(0))), LONG(PapierNumber(parts.GetAt(1))),
                LONG(PapierNumber(parts.GetAt(2))), LONG(PapierNumber(parts.GetAt(3)))};
}

CString FormatRand(const char* pszKey, const RECT& rand)
{
    CString strLine;
    strLine.Format("%s=%d,%d,%d,%d", pszKey, int(rand.left), int(rand.top), int(rand.right), int(rand.bottom));
    return strLine;
}

BOOL FileExists(const CString& strPath)
{
    return !strPath.IsEmpty() && GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

CPapier::CPapier()
{
    Reset(0);
}

void CPapier::Reset(int nSlot)
{
    m_kind = PAPIER_FORM_CLASSIC;
    m_name.Empty();
    m_rand = kDefaultRand;
    m_rand2 = kDefaultRand2;
    ClearItems();
    m_slot = nSlot;
}

BOOL CPapier::Load(int nSlot)
{
    // Reset comes first, so a stationery that is missing or does not open keeps defaults rather
    // than what the record held before.
    Reset(nSlot);
    const CString strFileName = PapierFileName(nSlot);
    const CString strInDaten = "daten\\" + strFileName;
    CString strPath;
    switch (g_ContactTyp) {
    case PAPIER_SOURCE_BELVANO7:
        strPath = GetBelvano7MandantPath(strInDaten);
        break;
    case PAPIER_SOURCE_BELVANO8:
        strPath = GetBelvano8MandantPath(strInDaten);
        break;
    case PAPIER_SOURCE_BELVANO9:
        strPath = GetBelvano9MandantPath(strInDaten);
        break;
    case PAPIER_SOURCE_BELVANO10:
    case PAPIER_SOURCE_BELVANO11: {
        const CString strJson = GetB10OptionText(strFileName);
        XJsonValue value;
        if (!strJson.IsEmpty() && value.Parse(strJson)) {
            // The JSON form is always new-form, and ReadJson leaves the form alone, so it is set
            // here.
            m_kind = PAPIER_FORM_NEW;
            return ReadJson(value);
        }
        // An empty or broken option means no stationery; no file stands in for it.
        break;
    }
    default:
        strPath = DataFolderFile(strFileName);
        break;
    }
    // An empty path also lands here, as the invoicing 10/11 branch leaves it when the option is
    // empty or unparsable; for example, slot 2 then gets the default name numbered 3.
    if (!FileExists(strPath)) {
        FormatResourceString(m_name, IDS_PAPER_NUMBER, nSlot + 1);
        return TRUE;
    }
    return ReadFile(strPath);
}

BOOL CPapier::ReadFile(const char* pszPath)
{
    // A file stays classic unless an "item2" or "adrpos" line switches the form.
    m_kind = PAPIER_FORM_CLASSIC;
    CStdioFile file;
    if (pszPath == nullptr || !file.Open(pszPath, CFile::modeRead | CFile::typeText))
        return FALSE;
    // -1 means no "adrpos" line was seen. The top is applied after the loop, so it wins over a
    // "rand" line whatever their order in the file.
    int nAddressTop = -1;
    int nItemsRead = 0;
    CString strLine;
    try {
        while (file.ReadString(strLine))
            ReadLine(strLine, nAddressTop, nItemsRead);
    } catch (CFileException* e) {
        // A file that fails halfway counts with the lines read so far, as one cut short would.
        e->Delete();
    }
    // For example, "adrpos=25,45" sets the first page's top margin to 45 whatever the "rand" line
    // gave.
    if (nAddressTop >= 0)
        m_rand.top = nAddressTop;
    file.Close();
    return TRUE;
}

void CPapier::ReadLine(const CString& strLine, int& nAddressTop, int& nItemsRead)
{
    // A line without "=" gives fewer than two parts and is skipped; the value is only part 1.
    const CStringSplit parts(strLine, "=");
    if (parts.m_nCount < 2)
        return;
    const CString strKey = parts.GetAt(0);
    const CString strValue = parts.GetAt(1);
    if (strKey == "name") {
        m_name = strValue;
    } else if (strKey == "rand") {
        m_rand = ParseRand(strValue);
    } else if (strKey == "rand2") {
        m_rand2 = ParseRand(strValue);
    } else if (strKey == "item2") {
        m_kind = PAPIER_FORM_NEW;
        PapierItem2 item;
        item.Parse(strValue);
        AddItem2(item);
    } else if (strKey == "item") {
        // Classic items fill positions 0 onwards in file order; "item" lines past the hundredth
        // are dropped.
        if (nItemsRead < MaxItems)
            m_items[nItemsRead++].Parse(strValue);
    } else if (strKey == "adrpos") {
        m_kind = PAPIER_FORM_NEW;
        // Only the second number is used; the left position is read past.
        nAddressTop = int(PapierNumber(CStringSplit(strValue, ",").GetAt(1)));
    }
}

BOOL CPapier::ReadJson(const XJsonValue& value)
{
    m_name = value.Get("name").GetString();
    m_rand = value.Get("rand").GetRect();
    m_rand2 = value.Get("rand2").GetRect();
    const XJsonValue& items = value.Get("items");
    // Items are appended, so the new-form list must be empty beforehand, as Load's Reset leaves
    // it.
    for (int i = 0; i < items.GetCount(); ++i) {
        PapierItem2 item;
        item.ReadJson(items.GetAt(i));
        AddItem2(item);
    }
    return TRUE;
}

CString CPapier::FormatFile() const
{
    // The name and both margins are always written; after them comes only the item list of the
    // record's form, so the other list is not saved.
    CString strFile = "name=" + m_name + kLineEnd;
    strFile += FormatRand("rand", m_rand) + kLineEnd;
    strFile += FormatRand("rand2", m_rand2) + kLineEnd;
    if (m_kind == PAPIER_FORM_NEW) {
        for (const auto& pItem : m_items2)
            strFile += "item2=" + pItem->Format() + kLineEnd;
    } else {
        for (const PapierItem& item : m_items) {
            // Free positions are skipped, so a reload packs the remaining items from position 0 in
            // the same order.
            if (item.kind != PAPIER_ITEM_FREE)
                strFile += "item=" + item.Format() + kLineEnd;
        }
    }
    return strFile;
}

BOOL CPapier::Save(int nSlot)
{
    m_slot = nSlot;
    // A line break or "=" in the name would cut the "name" line and inject lines of its own.
    m_name.Remove('\r');
    m_name.Remove('\n');
    m_name.Remove('=');
    const CString strFile = FormatFile();
    return AfxReplaceFileContents(DataFolderFile(PapierFileName(nSlot)),
                                  std::string_view(strFile.GetString(), size_t(strFile.GetLength())));
}

int CPapier::AddItem(const PapierItem& item)
{
    for (int i = 0; i < MaxItems; ++i) {
        if (m_items[i].kind == PAPIER_ITEM_FREE) {
            // The item is copied through Format and Parse rather than by assignment, so the stored
            // item is what a save and reload would give.
            m_items[i].Parse(item.Format());
            return i;
        }
    }
    return -1;
}

int CPapier::AddItem2(const PapierItem2& item)
{
    try {
        // The list owns its own copy, and the caller keeps its item. After push_back, the new
        // item's index is the count minus one.
        auto pCopy = std::make_unique<PapierItem2>();
        pCopy->CopyFrom(item);
        m_items2.push_back(std::move(pCopy));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetItem2Count() - 1;
}

int CPapier::FindOrAddDataItem()
{
    for (int i = 0; i < MaxItems; ++i) {
        if (m_items[i].kind == PAPIER_ITEM_DATA)
            return i;
    }
    // AddItem gives -1 when all 100 positions are taken.
    return AddItem(PapierItem(PAPIER_ITEM_DATA));
}

void CPapier::ClearItems()
{
    for (PapierItem& item : m_items)
        item.Reset();
    ClearItems2();
}

void CPapier::ClearItems2()
{
    m_items2.clear();
}

PapierItem2* CPapier::GetItem2(int i)
{
    // Any index yields a usable item. What is written to the spare is lost at the next
    // out-of-range call, which resets it.
    if (i < 0 || i >= GetItem2Count()) {
        m_spareItem2.Reset();
        return &m_spareItem2;
    }
    return m_items2[size_t(i)].get();
}

CPapier* GetPapier(int nSlot)
{
    // The records are built on the first call, each as the constructor's slot 0 default, until
    // Load sets its slot.
    static CPapier s_slots[PapierSlotCount];
    // For example, -1 and 8 both give slot 0's record.
    return &s_slots[nSlot >= 0 && nSlot < PapierSlotCount ? nSlot : 0];
}

void ReloadPapierSlots()
{
    // Load's result is ignored, so a slot whose file does not open stays reset.
    for (int nSlot = 0; nSlot < PapierSlotCount; ++nSlot)
        GetPapier(nSlot)->Load(nSlot);
}

CString PapierDisplayName(int nSlot)
{
    // The name comes from the record in memory, not from the file, so it reflects the last load or
    // edit.
    CString strName = GetPapier(nSlot)->m_name;
    if (strName.IsEmpty())
        FormatResourceString(strName, IDS_PAPER_NUMBER, nSlot + 1);
    return strName;
}
