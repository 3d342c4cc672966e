#pragma once

// The contact records of the address book, versions 2 and 3, as its files hold them. They are
// only ever read here; the writing direction of Serialize serves test fixtures and copies.

#include "platform/mfc/mfc.h"

#include "framework/base/date_value.h"
#include "framework/base/var_data.h"

/// The fields both address book versions share; the text count is the version's.
template <int TextCount>
struct CDomivFelder {
    static constexpr int Texts = TextCount;
    static constexpr int GroupCount = 100;

    CDateValue m_Created;
    int m_nAnrede = 0;
    CDateValue m_Datum2; ///< a second date the address book keeps for itself
    int m_anGruppen[GroupCount] = {};
    CString m_astrTexts[TextCount];
    int m_nWert = -1; ///< stored plus 1

    /// A copy of text i; empty outside 0..TextCount-1.
    CString GetText(int i) const { return i >= 0 && i < TextCount ? m_astrTexts[i] : CString(); }
};

/// A contact of address book version 2: texts 0 number, 1 company, 2 name, 3 street, 4 town,
/// 5 country, 10 e-mail.
class CDomiv : public CVarData, public CDomivFelder<17> {
public:
    static constexpr int ObjectType = 11;
    CDomiv();
    void Init() override;
    void Serialize(CVarStream& s) override;
    CVarBase* GetStore() override;
};

/// A contact of address book version 3: texts 0 number, 1 company, 2 second company line,
/// 3 name, 4 street, 5 town, 6 country, 11 e-mail.
class CDomiv3 : public CVarData, public CDomivFelder<18> {
public:
    static constexpr int ObjectType = 11;
    CDomiv3();
    void Init() override;
    void Serialize(CVarStream& s) override;
    CVarBase* GetStore() override;

    int m_anWerte[4] = {0, 0, -1, 0}; ///< four values of the address book's own, read while they fit
};

/// The address book's text list: an int32 count, then that many texts, of which the first
/// nKeep are kept and the rest read and dropped. A count the stream cannot hold is cut to what
/// it can, so a damaged count cannot loop for long.
void SerializeDomivarTexts(CVarStream& s, CString* pTexts, int nKeep);
