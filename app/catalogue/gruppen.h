#pragma once

// A list of 200 named slots with a symbol each, kept in a text file of the data folder: the
// catalogue's rubrics. A slot with an empty name is free. The file is Windows-1252 text, one line
// "name;symbol" per slot in slot order; it is read with CR LF or LF line ends and written whole
// with CR LF, so a failed write leaves the old file. Values are kept as read, however odd: a
// symbol outside the icon strip draws no image where it is shown.

#include <functional>

#include "app/catalogue/rubric_item_data.h"
#include "platform/mfc/mfc.h"

class CGruppen {
public:
    /// Every slot free, without a file; a subclass's defaults come with its Reset.
    CGruppen();
    virtual ~CGruppen() = default;
    CGruppen(const CGruppen&) = delete;
    CGruppen& operator=(const CGruppen&) = delete;

    /// Every name empty, every symbol -1.
    virtual void Reset();
    /// Resets (a subclass's defaults stay for what the file does not give), then reads at most 200
    /// lines: line i, trimmed, with a ";" sets slot i to the text before it and the leading
    /// number after it (0 when there is none); a line without ";" leaves its slot. TRUE when the
    /// file was read or does not exist; FALSE, with the defaults, without a file name or when
    /// the file does not open.
    BOOL Load();
    /// Writes the 200 lines (";" and line breaks dropped from the names for good), replacing the
    /// file whole. FALSE, with the old file left byte for byte, without a file name or when the
    /// file cannot be replaced; shows nothing.
    BOOL Save();

    /// The name of slot 0..199; empty for other indexes.
    CString GetName(int nIndex) const;
    /// Sets the name of slot 0..199; other indexes are ignored.
    void SetName(int nIndex, const char* pszName);
    /// The symbol of slot 0..199 as read (-1 none); -1 for other indexes.
    int GetSymbol(int nIndex) const;
    /// The first slot with an empty name; -1 when all are used.
    int FindFree() const;
    /// Empties the combo box and adds one item per named slot in slot order: the name, item data
    /// RubricItemData(slot, symbol), the height of the selection field.
    void FillCombo(CComboBox* pCombo) const;
    /// Lets the user edit the slot's name and symbol in the rubric dialog; on OK stores both in
    /// memory and returns TRUE. FALSE at once for an index outside 0..199, and on Cancel. Defined
    /// beside the dialog (edit_gruppe_dlg.cpp), so that the list itself stays free of windows.
    BOOL EditEntry(int nIndex, CWnd* pParent);
    /// The full path of the file; empty without a file name.
    CString GetFilePath() const;

    CString m_names[RubricSlotCount];
    /// -1 no symbol.
    int m_symbols[RubricSlotCount];
    /// The file's name in the data folder; empty: the list has no file.
    CString m_fileName;
};

/// Puts a new rubric into the slot when it is free, else into the next free one after it (then
/// from slot 0). The slot taken, or -1 when every slot is used.
int InsertRubric(CGruppen& gruppen, int nSlot, const char* pszName, int nSymbol);

/// How a change of the rubric file ended.
enum class RubricChangeResult {
    /// Loaded, changed and saved.
    Saved,
    /// The file did not load, or the change declined: nothing was written.
    Unchanged,
    /// The file did not take the change; it holds what it held before.
    SaveFailed,
};

/// Applies one change to the file as it is now, so that rubrics of other workstations saved since
/// the caller last loaded survive: loads, runs the change (which returns FALSE to decline) and
/// saves. Nothing is written after a failed load, so defaults never overwrite the user's rubrics.
RubricChangeResult ChangeRubricFile(CGruppen& gruppen, const std::function<BOOL(CGruppen&)>& change);

/// ChangeRubricFile for a change the user made: a failed save shows the file error with the path
/// and loads the file again, so memory shows what the file holds. TRUE when saved.
BOOL ChangeRubricFileShown(CGruppen& gruppen, const std::function<BOOL(CGruppen&)>& change);
