/*
 * Reads and writes the address book records of versions 2 and 3. Both share the CDomivFelder
 * layout, which ResetFelder resets in place and SerializeFelder streams after the CVarData base.
 * Version 3 adds four int32 values after the shared fields. Before reading, each record is reset,
 * so fields the stream lacks keep their defaults.
 */
#include "app/contacts/domiv.h"

#include <algorithm>
#include <iterator>

#include "app/contacts/contact_stores.h"
#include "framework/base/var_stream.h"

namespace {

template <int TextCount>
void ResetFelder(CDomivFelder<TextCount>& felder)
{
    // In place: a scan resets a record for every contact, and the texts keep their buffers.
    felder.m_Created.SetToday();
    felder.m_nAnrede = 0;
    felder.m_Datum2 = CDateValue();
    std::fill(std::begin(felder.m_anGruppen), std::end(felder.m_anGruppen), 0);
    for (CString& strText : felder.m_astrTexts)
        strText.Empty();
    felder.m_nWert = -1;
}

template <int TextCount>
void SerializeFelder(CVarStream& s, CDomivFelder<TextCount>& felder)
{
    s.SerializeDate(felder.m_Created);
    s.SerializeInt32(felder.m_nAnrede);
    s.SerializeDate(felder.m_Datum2);
    s.SerializeFlags(felder.m_anGruppen, CDomivFelder<TextCount>::GroupCount);
    SerializeDomivarTexts(s, felder.m_astrTexts, TextCount);
    // m_nWert is stored plus one: -1 is written as 0, and a stored 0 reads back as -1.
    int nStored = felder.m_nWert + 1;
    s.SerializeInt32(nStored);
    if (!s.IsStoring())
        felder.m_nWert = nStored - 1;
}

// Equal to m_anWerte's initialiser, and put back on Init and before each read.
constexpr int kWerteInit[4] = {0, 0, -1, 0};

} // namespace

void SerializeDomivarTexts(CVarStream& s, CString* pTexts, int nKeep)
{
    int nCount = s.IsStoring() ? nKeep : 0;
    s.SerializeInt32(nCount);
    if (s.IsStoring()) {
        for (int i = 0; i < nKeep; ++i)
            s.SerializeString(pTexts[i]);
        return;
    }
    // Every text takes at least its NUL.
    nCount = std::clamp(nCount, 0, s.GetRemaining());
    // With nKeep 17 and a stored count of 20, the last three texts go to strDropped. With a count
    // of 12, texts 12 to 16 keep what they held, which is empty after the reset. The loop stops
    // once the stream overflows.
    for (int i = 0; i < nCount && !s.Overflowed(); ++i) {
        CString strDropped;
        s.SerializeString(i < nKeep ? pTexts[i] : strDropped);
    }
}

CDomiv::CDomiv()
{
    m_nObjectType = ObjectType;
    ResetFelder(*this);
}

void CDomiv::Init()
{
    CVarData::Init();
    ResetFelder(*this);
}

void CDomiv::Serialize(CVarStream& s)
{
    // The reset leaves none of the previous contact's values in fields a short record lacks.
    if (!s.IsStoring())
        ResetFelder(*this);
    CVarData::Serialize(s);
    SerializeFelder(s, *this);
}

CVarBase* CDomiv::GetStore()
{
    return &g_DomivVarBase;
}

CDomiv3::CDomiv3()
{
    m_nObjectType = ObjectType;
    ResetFelder(*this);
}

void CDomiv3::Init()
{
    CVarData::Init();
    ResetFelder(*this);
    std::copy(std::begin(kWerteInit), std::end(kWerteInit), m_anWerte);
}

void CDomiv3::Serialize(CVarStream& s)
{
    if (!s.IsStoring()) {
        ResetFelder(*this);
        std::copy(std::begin(kWerteInit), std::end(kWerteInit), m_anWerte);
    }
    CVarData::Serialize(s);
    SerializeFelder(s, *this);
    // Streamed after the shared fields, in array order.
    for (int& nWert : m_anWerte)
        s.SerializeInt32(nWert);
}

CVarBase* CDomiv3::GetStore()
{
    return &g_Domiv3VarBase;
}
