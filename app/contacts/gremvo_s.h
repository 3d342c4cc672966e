#pragma once

// The member record of the club administration. Its fields are declared once as bind calls, which
// read the local file "daten/gremvo.vdt" and, once the SQL client can log in, rows of the online
// table "g1_gremvo". Only ever read here.

#include "platform/mfc/mfc.h"

#include "framework/base/var_base.h"
#include "framework/base/var_blob.h"
#include "framework/online/var_data2.h"

/// The member store: "daten/gremvo.vdt" in the club administration's folder. Read-only.
class CGremvoSBase : public CVarBase {
public:
    CGremvoSBase();
    CString GetFileName() override;
};

extern CGremvoSBase g_GremvoSBase;

/// A member of the club administration.
class CGremvoS : public CVarData2 {
public:
    static constexpr int ObjectType = 31;
    static constexpr int GroupCount = 100;
    static constexpr int TextCount = 23;
    /// The texts by position, named as their columns.
    enum Text {
        nummer, firma, firma2, name, strasse, stadt, land, tel1, tel2, ustid, fax, handy, email, url, inhr, bank,
        iban, bic, zus1, zus2, zus3, foto, memo
    };

    CGremvoS();

    void Init() override;
    CVarBase* GetStore() override;
    void BindFields(FieldBinder& binder) override;

    /// Loads the member with that id from the local file; FALSE (the record unchanged) when
    /// there is none.
    BOOL Load(DWORD dwId);
    /// A copy of text i, i clamped into 0..22.
    CString GetText(int i) const;

    int m_nTyp = 0;
    CDateValue m_Created;
    CDateValue m_Geb;
    int m_nAnr = 0; ///< the salutation code
    int m_anGrp[GroupCount] = {};
    CDateValue m_VBegin;
    CDateValue m_VEnde;
    DWORD m_dwFamilie = 0;
    int m_nOption1 = 0;
    int m_nOption2 = 0;
    int m_nOption3 = 1;
    CDateValue m_Naechster;
    LONG m_nErstbeitrag = 0;
    LONG m_nBeitrag = 0;
    int m_nWdh = 0;
    int m_nLsgr = -1;
    CDateValue m_Mandat;
    int m_nStufe = 0;
    int m_nOldstufe = 0;
    CDateValue m_aMahn[4];
    LONG m_nAnfangsaldo = 0;
    short m_nBid = 1;
    CVarBlob m_Item; ///< "bitem", at most 1921 bytes as the club administration writes it
    CString m_astrTexts[TextCount];
};

/// The process-wide record of the member iteration.
extern CGremvoS g_GremvoIteration;
/// The next member into g_GremvoIteration; FALSE at the end.
BOOL ReadNextGremvoRecord();
