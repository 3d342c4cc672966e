#pragma once

// The customer record of invoicing versions 10 and 11. Its local file has the layout of versions
// 6 to 9 with a change stamp part and the text "leitcode"; its JSON form is a row of the online
// table "b10_kunden", which the online store will read once it exists. Only ever read here.

#include "platform/mfc/mfc.h"

#include "app/contacts/kunden.h"
#include "framework/base/var_base.h"
#include "framework/online/var_data3.h"

/// The store of the customers of the version g_ContactTyp names: "daten/belvano11.vdt" for
/// source 12, else "daten/belvano10.vdt", in the client folder. Read-only.
class KundenVarBase10 : public CVarBase {
public:
    KundenVarBase10();
    CString GetFileName() override;
};

extern KundenVarBase10 g_KundenVarBase10;

/// A customer of invoicing version 10 or 11.
class Kunden10 : public VarData3, public CKundenFelder {
public:
    static constexpr int ObjectType = 3;
    Kunden10();
    ~Kunden10() override = default;

    void Init() override;
    void Serialize(CVarStream& s) override;
    CVarBase* GetStore() override;
    /// The keys of VarData3, then every field; numbers also from numeric strings, dates as
    /// yyyymmdd, missing keys as 0 or empty.
    BOOL FromJson(const XJsonValue& row) override;
    BOOL ToJson(XJsonValue& row) override;

    CString m_strLeitcode;
};

/// The JSON key of customer text i (0..28).
const char* GetKundenTextKey(int i);
