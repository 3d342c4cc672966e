#pragma once

// The customer records of the invoicing program, versions 3 to 5, as its files hold them, and
// the fields every customer record of versions 3 to 9 shares. They are only ever read here; the
// writing direction of Serialize serves test fixtures and copies.

#include "platform/mfc/mfc.h"

#include "app/contacts/zahlung.h"
#include "framework/base/date_value.h"
#include "framework/base/var_data.h"

/// The fields of a customer. Version 3 walks neither texts 27 and 28 nor the numbers from
/// "artpreis" on, versions 4 and 5 none from "guthaben" on; those keep their Init values.
struct CKundenFelder {
    static constexpr int TextCount = 29;
    static constexpr int GroupCount = 200;
    /// The texts by position, named as the invoicing program names them.
    enum Text {
        nummer, firma, name, strasse, stadt, tel1, tel2, ustid, fax, handy, email, web, blz, kto, inh, bank, iban,
        bic, lfirma, lname, lstrasse, lstadt, zusatz1, zusatz2, zusatz3, memo, lieferantnr, firma2, lfirma2
    };
    /// The texts that every version walks in one run; firma2 and lfirma2 come in a block of
    /// their own.
    static constexpr int MainTextCount = firma2;

    /// Every field as Init leaves it, with the salutation codes at nAnrede.
    void ResetFelder(int nAnrede);
    /// ResetFelder for a record about to be read, with the creation date marked unread instead
    /// of today's: nearly every record holds its own, and today's costs a clock read per record
    /// of a scan. SerializeCreated gives a record that ends before its date today's after all.
    void ResetFelderForLoading(int nAnrede);
    /// The creation date; read, a date still unread afterwards is today's, as Init leaves it.
    void SerializeCreated(CVarStream& s);
    /// A copy of text i; empty outside 0..28.
    CString GetText(int i) const { return i >= 0 && i < TextCount ? m_astrTexts[i] : CString(); }

    int m_nTyp = 0;
    CDateValue m_Created;
    CDateValue m_Gebdat;
    int m_nAnrede = 0;
    int m_anGruppen[GroupCount] = {};
    CString m_astrTexts[TextCount];
    int m_nLand = 0;  ///< country index into the source's country table
    int m_nLland = 0; ///< country index of the delivery address
    int m_nLanrede = 0;
    CZahlungen m_Zahlungen;
    int m_nArtpreis = 0;
    int m_nRabatt = 0;
    int m_nPreisangabe = 0;
    int m_nPapier = 0;
    int m_nFrist = 0;
    int m_nMwsttyp = 0;
    int m_nGuthaben = 0;
    int m_nBlackstatus = 0;
    int m_nEuid = -1;
    CDateValue m_Mandat;
    int m_nNosepa = 0;
};

/// A customer of invoicing version 3.
class CKunden : public CVarData, public CKundenFelder {
public:
    static constexpr int ObjectType = 3;
    CKunden();
    void Init() override;
    void Serialize(CVarStream& s) override;
    CVarBase* GetStore() override;
};

/// A customer of invoicing version 4.
class CKunden4 : public CVarData, public CKundenFelder {
public:
    static constexpr int ObjectType = 3;
    CKunden4();
    void Init() override;
    void Serialize(CVarStream& s) override;
    CVarBase* GetStore() override;
};

/// A customer of invoicing version 5: the layout of version 4 in a file of its own.
class CKunden5 : public CKunden4 {
public:
    CVarBase* GetStore() override;
};
