/*
 * SerializeKunden6Layout walks the customer layout of versions 6 to 9, which Kunden10 also uses
 * with the leitcode part added. Two flag bytes name the optional parts. When storing, the code
 * sets them so that every part is written; when reading, the bytes from the file replace them and
 * decide what is read. CKunden6 resets its fields before reading and calls the layout without
 * leitcode, and its subclasses differ only in their store.
 */
#include "app/contacts/kunden6.h"

#include "app/contacts/contact_stores.h"
#include "framework/base/var_stream.h"

namespace {

// Flag byte A: which optional parts the record carries.
constexpr BYTE kPackedPaymentsAndEuid = 0x01;
constexpr BYTE kMandat = 0x02;
constexpr BYTE kLeitcode = 0x04;
// Flag byte B.
constexpr BYTE kBlockC = 0x01;
constexpr BYTE kBlackstatus = 0x02;

/// Versions 6 on salute a man until told otherwise.
constexpr int kAnredeInit = 0;

} // namespace

void SerializeKunden6Layout(CVarStream& s, CKundenFelder& felder, DWORD dwId, CString* pLeitcode)
{
    // The type takes 16 bits in the file. Storing narrows m_nTyp to a short, and reading widens it
    // back.
    short nTyp = short(felder.m_nTyp);
    s.SerializeInt16(nTyp);
    felder.m_nTyp = nTyp;
    // The leitcode bit is set only when there is a pointer, so versions 6 to 9 never write a
    // leitcode.
    BYTE byA = kPackedPaymentsAndEuid | kMandat | (pLeitcode != nullptr ? kLeitcode : 0);
    s.SerializeByte(byA);
    BYTE byReserved = 0;
    s.SerializeByte(byReserved);
    felder.SerializeCreated(s);
    s.SerializeDate(felder.m_Gebdat);
    s.SerializeInt32(felder.m_nAnrede);
    s.SerializeFlags(felder.m_anGruppen, CKundenFelder::GroupCount);
    for (int i = 0; i < CKundenFelder::MainTextCount; ++i)
        s.SerializeString(felder.m_astrTexts[i]);
    s.SerializeInt32(felder.m_nLand);
    s.SerializeInt32(felder.m_nLland);
    s.SerializeInt32(felder.m_nLanrede);
    // Bit 0x01 of A chooses the packed or plain payment form, and it also says whether euid
    // follows near the end.
    felder.m_Zahlungen.Serialize(s, (byA & kPackedPaymentsAndEuid) != 0 ? CZahlungen::Form::Packed
                                                                        : CZahlungen::Form::Plain);
    if (!s.IsStoring())
        felder.m_Zahlungen.SetKundenId(dwId);
    s.SerializeInt32(felder.m_nArtpreis);
    BYTE byB = kBlockC | kBlackstatus;
    s.SerializeByte(byB);
    // A record that ends early keeps the Init values of everything behind the end.
    if (s.Overflowed())
        return;
    if ((byB & kBlockC) != 0) {
        s.SerializeInt32(felder.m_nRabatt);
        s.SerializeInt32(felder.m_nPreisangabe);
        s.SerializeInt32(felder.m_nPapier);
        s.SerializeInt32(felder.m_nFrist);
        s.SerializeInt32(felder.m_nMwsttyp);
        s.SerializeString(felder.m_astrTexts[CKundenFelder::firma2]);
        s.SerializeString(felder.m_astrTexts[CKundenFelder::lfirma2]);
        s.SerializeInt32(felder.m_nGuthaben);
    }
    if ((byB & kBlackstatus) != 0)
        s.SerializeInt32(felder.m_nBlackstatus);
    if ((byA & kPackedPaymentsAndEuid) != 0)
        s.SerializeInt32(felder.m_nEuid);
    if ((byA & kMandat) != 0) {
        s.SerializeDate(felder.m_Mandat);
        BYTE byNosepa = felder.m_nNosepa != 0 ? 1 : 0;
        s.SerializeByte(byNosepa);
        // nosepa takes only the low bit, and only when the byte was actually read; otherwise it
        // keeps its reset value 0.
        if (!s.IsStoring() && !s.Overflowed())
            felder.m_nNosepa = byNosepa & 1;
    }
    // Reading the leitcode needs both the pointer and its flag bit. Without a pointer the string
    // is not read, even when the file's bit is set.
    if (pLeitcode != nullptr && (byA & kLeitcode) != 0)
        s.SerializeString(*pLeitcode);
}

CKunden6::CKunden6()
{
    m_nObjectType = ObjectType;
    ResetFelder(kAnredeInit);
}

void CKunden6::Init()
{
    CVarData::Init();
    ResetFelder(kAnredeInit);
}

void CKunden6::Serialize(CVarStream& s)
{
    // These versions store no change stamp.
    if (!s.IsStoring())
        ResetFelderForLoading(kAnredeInit);
    SerializeKunden6Layout(s, *this, m_dwId, nullptr);
}

CVarBase* CKunden6::GetStore()
{
    return &g_KundenVarBase6;
}

CVarBase* Kunden7::GetStore()
{
    return &g_KundenVarBase7;
}

CVarBase* Kunden8::GetStore()
{
    return &g_KundenVarBase8;
}

CVarBase* Kunden9::GetStore()
{
    return &g_KundenVarBase9;
}
