#pragma once

// A stationery ("Briefpapier"): the margins that frame a letter's text and the items placed on
// its pages. The program keeps eight of them, slots 0 to 7, each stored in "papier%d.txt" of the
// data folder, or, for the invoicing programs' contact sources, read from the sibling program.
//
// The file is Windows-1252 text, written with CR LF (CR LF and LF are read), one "key=value" per
// line in this order: "name", "rand" and "rand2" (left, top, right, bottom in millimetres), then
// one "item" line per classic item, or one "item2" line per new-form item for a new-form
// stationery. Files of the sibling programs may hold "adrpos=left,top", which makes the
// stationery new-form and moves the first page's top margin. Values are kept as read, however
// odd: they are made safe where they are used.

#include <memory>
#include <vector>

#include "app/stationery/papier_item.h"
#include "app/stationery/papier_item2.h"
#include "platform/mfc/mfc.h"

class CPageDocument;
class XJsonValue;

/// The form of a stationery: which item list is saved, and whether new-form items are drawn.
enum PapierForm {
    PAPIER_FORM_CLASSIC = 1,
    PAPIER_FORM_NEW = 2,
};

/// The contact sources (g_ContactTyp) whose stationery and pictures lie with an invoicing program.
enum PapierInvoicingSource {
    PAPIER_SOURCE_BELVANO7 = 8,
    PAPIER_SOURCE_BELVANO8 = 9,
    PAPIER_SOURCE_BELVANO9 = 10,
    PAPIER_SOURCE_BELVANO10 = 11,
    PAPIER_SOURCE_BELVANO11 = 12,
};

/// The number of stationery slots.
inline constexpr int PapierSlotCount = 8;

/// One stationery with its classic and new-form items.
class CPapier {
public:
    static constexpr int MaxItems = 100;

    /// Classic, unnamed, slot 0, the default margins, 100 free classic items, no new-form items.
    CPapier();
    CPapier(const CPapier&) = delete;
    CPapier& operator=(const CPapier&) = delete;

    /// Resets the record and reads the slot from where the contact source keeps stationery: the
    /// own data folder, a sibling invoicing program's client data folder, or the option text of
    /// invoicing versions 10 and 11. A missing stationery is no error: the record keeps its
    /// defaults and gets the numbered default name. FALSE only when a file exists but does not
    /// open (the record then stays reset). Shows nothing.
    BOOL Load(int nSlot);
    /// Reads a file of the "papier%d.txt" form into the record, which the caller has reset; FALSE,
    /// with nothing read, when it does not open.
    BOOL ReadFile(const char* pszPath);
    /// Reads the JSON form: name, margins, and the items appended to the new-form list. The caller
    /// has reset the record and sets the form. TRUE.
    BOOL ReadJson(const XJsonValue& value);
    /// Writes the record to the slot's file in the own data folder, whatever the contact source,
    /// replacing the file whole: FALSE, with the old file left byte for byte, when any write
    /// fails. The name loses CR, LF and "=" for good. Shows nothing.
    BOOL Save(int nSlot);

    /// Stores the item in the first free classic position by way of its line form (so the text
    /// loses CR, "|" and "=", and its LF become CR LF); its index, or -1 when all are in use.
    int AddItem(const PapierItem& item);
    /// Appends a copy of the item to the new-form list; its index, or -1 when memory runs out.
    int AddItem2(const PapierItem2& item);
    /// The index of the first classic data item, adding a reset one when there is none; -1 when
    /// no position is free.
    int FindOrAddDataItem();
    /// Frees every classic position and deletes every new-form item; the form stays.
    void ClearItems();
    /// Deletes every new-form item.
    void ClearItems2();

    /// The number of new-form items.
    int GetItem2Count() const { return int(m_items2.size()); }
    /// New-form item i; for an index outside the list the spare item, reset.
    PapierItem2* GetItem2(int i);

    /// Appends the elements of every item that belongs on page nPage (the first page is 1): the
    /// new-form items first when the stationery is new-form, then the classic items. The
    /// document keeps the colours, face and line width the last item set.
    void DrawOnPage(CPageDocument* pDoc, int nPage);
    /// The new-form part of DrawOnPage.
    void DrawItems2(CPageDocument* pDoc, int nPage);

    /// Lets the user change the record in the stationery sheet (items, name, margins); a new-form
    /// stationery is first turned into a classic one when the user agrees. TRUE only for OK; the
    /// caller saves the record or reloads it.
    BOOL RunEditor(CWnd* pParent);
    /// Asks for company data and a logo and replaces the items by a ready letterhead made of
    /// them, keeping the data in the record's data item for the next run. TRUE only for OK.
    BOOL GenerateStandard(CWnd* pParent);

    /// A PapierForm.
    int m_kind;
    /// Index order is drawing order; a free position has kind PAPIER_ITEM_FREE.
    PapierItem m_items[MaxItems];
    /// Handed out, reset, for a new-form index outside the list.
    PapierItem2 m_spareItem2;
    /// Owned; list order is drawing order.
    std::vector<std::unique_ptr<PapierItem2>> m_items2;
    /// Empty: the name shown is "Briefpapier" with the slot number counted from 1.
    CString m_name;
    /// The slot last loaded or saved.
    int m_slot;
    /// Margins of the first page in millimetres from the left, top, right and bottom edges.
    RECT m_rand;
    /// Margins of the second and every later page.
    RECT m_rand2;

private:
    /// Back to a fresh record for the slot (the form, name, margins and items).
    void Reset(int nSlot);
    /// One line of the file form; the address-field top and the count of classic items read go
    /// from line to line.
    void ReadLine(const CString& strLine, int& nAddressTop, int& nItemsRead);
    /// The record in the file form.
    CString FormatFile() const;
};

/// The stationery of a slot; a slot outside 0..7 gives slot 0. The eight records live from the
/// first call to the end of the process.
CPapier* GetPapier(int nSlot);

/// Loads the eight slots again from where the contact source keeps them; a slot that does not load
/// keeps its defaults.
void ReloadPapierSlots();

/// The name a slot's stationery is shown with: its own name, or when that is empty "Briefpapier"
/// with the slot number counted from 1.
CString PapierDisplayName(int nSlot);
