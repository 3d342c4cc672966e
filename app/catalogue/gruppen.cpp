/*
 * Keeps the rubric slots in two parallel arrays and moves them to and from the text file. Load
 * always starts with Reset, so a subclass's defaults fill whatever the file leaves out, and it
 * reads line i into slot i. Save rewrites every line at once through AfxReplaceFileContents.
 * ChangeRubricFile wraps one change in a load and a save so that it applies to the file's current
 * content, and ChangeRubricFileShown adds the error message and a reload.
 */
#include "app/catalogue/gruppen.h"

#include <string_view>

#include "framework/base/file_error.h"
#include "framework/base/program_folders.h"
#include "framework/base/string_split.h"

namespace {

constexpr int kNoSymbol = -1;
constexpr char kSeparator[] = ";";

} // namespace

CGruppen::CGruppen()
{
    // During construction only this class's Reset can run; GetKatalog calls the subclass's Reset
    // after construction.
    CGruppen::Reset();
}

void CGruppen::Reset()
{
    for (int i = 0; i < RubricSlotCount; ++i) {
        m_names[i].Empty();
        m_symbols[i] = kNoSymbol;
    }
}

CString CGruppen::GetFilePath() const
{
    return m_fileName.IsEmpty() ? CString() : DataFolderFile(m_fileName);
}

BOOL CGruppen::Load()
{
    Reset();
    if (m_fileName.IsEmpty())
        return FALSE;
    const CString strPath = GetFilePath();
    if (GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES)
        return TRUE;
    CStdioFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::typeText | CFile::shareDenyNone))
        return FALSE;
    CString strLine;
    try {
        // Stops after 200 lines or at the end of the file; later lines are ignored, and slots past
        // the last line keep their reset values.
        for (int nSlot = 0; nSlot < RubricSlotCount && file.ReadString(strLine); ++nSlot) {
            strLine.Trim();
            const CStringSplit parts(strLine, kSeparator);
            // A line without ";", a blank one included, leaves its slot as Reset made it; the slot
            // counter still advances, so each slot stays tied to its line number.
            if (parts.m_nCount < 2)
                continue;
            m_names[nSlot] = parts.GetAt(0);
            m_symbols[nSlot] = atoi(parts.GetAt(1));
        }
    } catch (CFileException* e) {
        // A file that fails halfway counts with the lines read so far, as one cut short would.
        e->Delete();
    }
    file.Close();
    return TRUE;
}

BOOL CGruppen::Save()
{
    if (m_fileName.IsEmpty())
        return FALSE;
    CString strFile;
    for (int i = 0; i < RubricSlotCount; ++i) {
        // A ";" would move the symbol into the name, a line break would shift every later slot.
        m_names[i].Remove(';');
        m_names[i].Remove('\r');
        m_names[i].Remove('\n');
        // Example: slot 3 named "Bills" with symbol 4 writes "Bills;4", and a free slot writes
        // ";-1".
        strFile.AppendFormat("%s;%d\r\n", m_names[i].GetString(), m_symbols[i]);
    }
    return AfxReplaceFileContents(GetFilePath(), std::string_view(strFile.GetString(), size_t(strFile.GetLength())));
}

CString CGruppen::GetName(int nIndex) const
{
    return IsRubricSlot(nIndex) ? m_names[nIndex] : CString();
}

void CGruppen::SetName(int nIndex, const char* pszName)
{
    if (IsRubricSlot(nIndex))
        m_names[nIndex] = pszName != nullptr ? pszName : "";
}

int CGruppen::GetSymbol(int nIndex) const
{
    return IsRubricSlot(nIndex) ? m_symbols[nIndex] : kNoSymbol;
}

int CGruppen::FindFree() const
{
    for (int i = 0; i < RubricSlotCount; ++i) {
        if (m_names[i].IsEmpty())
            return i;
    }
    return -1;
}

void CGruppen::FillCombo(CComboBox* pCombo) const
{
    if (pCombo == nullptr)
        return;
    pCombo->ResetContent();
    const int nHeight = pCombo->GetItemHeight(-1);
    for (int i = 0; i < RubricSlotCount; ++i) {
        if (m_names[i].IsEmpty())
            continue;
        const int nItem = pCombo->AddString(m_names[i]);
        // A failed AddString returns a negative value, and that slot gets no item data.
        if (nItem < 0)
            continue;
        pCombo->SetItemData(nItem, RubricItemData(i, m_symbols[i]));
        pCombo->SetItemHeight(nItem, UINT(nHeight));
    }
}

int InsertRubric(CGruppen& gruppen, int nSlot, const char* pszName, int nSymbol)
{
    // A slot outside 0..199 starts the search at slot 0.
    const int nStart = IsRubricSlot(nSlot) ? nSlot : 0;
    for (int i = 0; i < RubricSlotCount; ++i) {
        // Wraps around: nSlot 198, with slots 198 and 199 taken, tries slot 0 next.
        const int nTry = (nStart + i) % RubricSlotCount;
        if (gruppen.m_names[nTry].IsEmpty()) {
            gruppen.SetName(nTry, pszName);
            gruppen.m_symbols[nTry] = nSymbol;
            return nTry;
        }
    }
    return -1;
}

RubricChangeResult ChangeRubricFile(CGruppen& gruppen, const std::function<BOOL(CGruppen&)>& change)
{
    // The change sees the slots as freshly loaded, not what the caller held in memory, so any
    // unsaved edit made before this call is gone by then.
    if (!gruppen.Load() || !change(gruppen))
        return RubricChangeResult::Unchanged;
    return gruppen.Save() ? RubricChangeResult::Saved : RubricChangeResult::SaveFailed;
}

BOOL ChangeRubricFileShown(CGruppen& gruppen, const std::function<BOOL(CGruppen&)>& change)
{
    const RubricChangeResult result = ChangeRubricFile(gruppen, change);
    if (result == RubricChangeResult::SaveFailed) {
        ShowFileError(gruppen.GetFilePath());
        gruppen.Load();
    }
    return result == RubricChangeResult::Saved;
}
