#include "app/contacts/kunden.h"

#include <algorithm>
#include <iterator>

#include "app/contacts/contact_stores.h"
#include "framework/base/var_stream.h"

namespace {

/// Versions 3 to 5 salute nobody until told otherwise.
constexpr int kAnredeInit = 2;
/// The day of a creation date not yet read; no date read from a record has it.
constexpr int kUnreadDay = -1;

/// What versions 3, 4 and 5 share up to the payment list, which is always packed.
void SerializeKundenBasis(CVarStream& s, CKundenFelder& felder)
{
    s.SerializeInt32(felder.m_nTyp);
    felder.SerializeCreated(s);
    s.SerializeDate(felder.m_Gebdat);
    s.SerializeInt32(felder.m_nAnrede);
    s.SerializeFlags(felder.m_anGruppen, CKundenFelder::GroupCount);
    for (int i = 0; i < CKundenFelder::MainTextCount; ++i)
        s.SerializeString(felder.m_astrTexts[i]);
    s.SerializeInt32(felder.m_nLand);
    s.SerializeInt32(felder.m_nLland);
    s.SerializeInt32(felder.m_nLanrede);
    felder.m_Zahlungen.Serialize(s, CZahlungen::Form::Packed);
}

} // namespace

void CKundenFelder::ResetFelder(int nAnrede)
{
    ResetFelderForLoading(nAnrede);
    m_Created.SetToday();
}

void CKundenFelder::ResetFelderForLoading(int nAnrede)
{
    // Field by field rather than from a fresh record: a scan resets a record for every customer,
    // and emptying the texts keeps their buffers for the next one.
    m_nTyp = 0;
    m_Created = CDateValue();
    m_Created.m_nDay = kUnreadDay;
    m_Gebdat = CDateValue();
    m_nAnrede = nAnrede;
    std::fill(std::begin(m_anGruppen), std::end(m_anGruppen), 0);
    for (CString& strText : m_astrTexts)
        strText.Empty();
    m_nLand = 0;
    m_nLland = 0;
    m_nLanrede = nAnrede;
    m_Zahlungen.m_Entries.clear();
    m_nArtpreis = 0;
    m_nRabatt = 0;
    m_nPreisangabe = 0;
    m_nPapier = 0;
    m_nFrist = 0;
    m_nMwsttyp = 0;
    m_nGuthaben = 0;
    m_nBlackstatus = 0;
    m_nEuid = -1;
    m_Mandat = CDateValue();
    m_nNosepa = 0;
}

void CKundenFelder::SerializeCreated(CVarStream& s)
{
    s.SerializeDate(m_Created);
    if (m_Created.m_nDay == kUnreadDay)
        m_Created.SetToday();
}

CKunden::CKunden()
{
    m_nObjectType = ObjectType;
    ResetFelder(kAnredeInit);
}

void CKunden::Init()
{
    CVarData::Init();
    ResetFelder(kAnredeInit);
}

void CKunden::Serialize(CVarStream& s)
{
    if (!s.IsStoring())
        ResetFelderForLoading(kAnredeInit);
    CVarData::Serialize(s);
    SerializeKundenBasis(s, *this);
    if (!s.IsStoring())
        m_Zahlungen.SetKundenId(m_dwId);
}

CVarBase* CKunden::GetStore()
{
    return &g_KundenVarBase;
}

CKunden4::CKunden4()
{
    m_nObjectType = ObjectType;
    ResetFelder(kAnredeInit);
}

void CKunden4::Init()
{
    CVarData::Init();
    ResetFelder(kAnredeInit);
}

void CKunden4::Serialize(CVarStream& s)
{
    if (!s.IsStoring())
        ResetFelderForLoading(kAnredeInit);
    CVarData::Serialize(s);
    SerializeKundenBasis(s, *this);
    if (!s.IsStoring())
        m_Zahlungen.SetKundenId(m_dwId);
    s.SerializeInt32(m_nArtpreis);
    // The invoicing program writes 1; a record without the block ends here.
    BYTE byFlags = 1;
    s.SerializeByte(byFlags);
    if ((byFlags & 1) == 0 || s.Overflowed())
        return;
    s.SerializeInt32(m_nRabatt);
    s.SerializeInt32(m_nPreisangabe);
    s.SerializeInt32(m_nPapier);
    s.SerializeInt32(m_nFrist);
    s.SerializeInt32(m_nMwsttyp);
    s.SerializeString(m_astrTexts[firma2]);
    s.SerializeString(m_astrTexts[lfirma2]);
}

CVarBase* CKunden4::GetStore()
{
    return &g_KundenVarBase4;
}

CVarBase* CKunden5::GetStore()
{
    return &g_KundenVarBase5;
}
