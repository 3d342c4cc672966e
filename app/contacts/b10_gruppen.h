#pragma once

#include "framework/base/class_vector.h"
#include "framework/base/x_json_value.h"
#include "platform/mfc/mfc.h"

/// One entry of a JSON list of groups or countries of invoicing versions 10 and 11.
class B10GruppenItem {
public:
    /// A new entry: index 0, no name, symbol -1; null when memory runs out.
    static B10GruppenItem* New();
    /// "index" and "symbol" as numbers (a numeric string counts), "name" as text; a missing key
    /// leaves its field.
    void FromJson(const XJsonValue& item);

    int m_nIndex = 0;
    CString m_strName;
    int m_nSymbol = -1;
};

/// An owning list of groups or countries, read from an option whose value is
/// {"items":[{"index":..,"name":..,"symbol":..},...]}.
class B10Gruppen : public ClassVector<B10GruppenItem> {
public:
    /// Empties the list and reads the option; TRUE for an empty value, else the parse's result.
    virtual BOOL Load(const char* pszKey);
    /// Appends the items of UTF-8 JSON text in order; FALSE when it is not JSON.
    BOOL ParseItems(const char* pszUtf8);
    /// The name of the last entry with that index; empty when none has it.
    CString GetNameByIndex(int nIndex) const;
};

/// The countries of the invoicing version g_ContactTyp names, each version's list loaded once
/// per folder of that version from its option "laender.txt".
B10Gruppen& GetB10Countries();
