#include "app/contacts/kontakt_data.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "app/contacts/b10_gruppen.h"
#include "app/contacts/domiv.h"
#include "app/contacts/gremvo_s.h"
#include "app/contacts/kunden.h"
#include "app/contacts/kunden10.h"
#include "app/contacts/kunden6.h"
#include "app/contacts/name_table.h"
#include "app/contacts/sibling_folders.h"
#include "framework/base/date_value.h"
#include "framework/base/markup_escape.h"
#include "framework/base/ui_language.h"
#include "framework/base/var_base.h"
#include "resources/resource.h"

namespace {

/// The eight texts in field order.
CString CKontaktData::*const kTexts[CKontaktData::TextCount] = {
    &CKontaktData::nummer, &CKontaktData::firma, &CKontaktData::firma2, &CKontaktData::name,
    &CKontaktData::strasse, &CKontaktData::stadt, &CKontaktData::land, &CKontaktData::email,
};

/// Each byte as CString::MakeLower turns it.
using LowerTable = std::array<unsigned char, 256>;

const LowerTable& LowerCaseTable()
{
    static const LowerTable table = [] {
        std::string bytes(256, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i);
        CString strAll {std::string_view(bytes)};
        strAll.MakeLower();
        LowerTable lowered {};
        for (size_t i = 0; i < lowered.size(); ++i)
            lowered[i] = static_cast<unsigned char>(strAll.GetString()[i]);
        return lowered;
    }();
    return table;
}

/// TRUE when the lower-cased needle occurs in the text once the text is lower-cased too.
bool ContainsLowered(std::string_view hay, std::string_view needle, const LowerTable& lower)
{
    if (needle.size() > hay.size())
        return false;
    const size_t nLast = hay.size() - needle.size();
    for (size_t nStart = 0; nStart <= nLast; ++nStart) {
        size_t i = 0;
        while (i < needle.size() && char(lower[static_cast<unsigned char>(hay[nStart + i])]) == needle[i])
            ++i;
        if (i == needle.size())
            return true;
    }
    return false;
}

CString Trimmed(CString strText)
{
    strText.Trim(' ');
    return strText;
}

/// A merge value loses its ";", which would shift every later field.
CString MergeValue(CString strValue)
{
    strValue.Remove(';');
    return strValue;
}

// The iteration records, one per record class: each keeps the scan position of its store
// between LoadNext calls. Their stores outlive them, so a scan suspended at exit ends cleanly.
CDomiv g_DomivIteration;
CKunden g_KundenIteration;
CKunden4 g_Kunden4Iteration;
CKunden5 g_Kunden5Iteration;
CKunden6 g_Kunden6Iteration;
Kunden7 g_Kunden7Iteration;
CDomiv3 g_Domiv3Iteration;
Kunden8 g_Kunden8Iteration;
Kunden9 g_Kunden9Iteration;
Kunden10 g_Kunden10Iteration;

/// Where an address book version keeps the texts of a contact: positions in the order of the
/// contact's eight texts, -1 for a text it does not have.
constexpr int kDomivTexts[CKontaktData::TextCount] = {0, 1, -1, 2, 3, 4, 5, 10};
constexpr int kDomiv3Texts[CKontaktData::TextCount] = {0, 1, 2, 3, 4, 5, 6, 11};
/// The customer texts in the order of the contact's eight texts; the country is an index into
/// the source's country list.
constexpr int kKundenTexts[CKontaktData::TextCount] = {
    CKundenFelder::nummer, CKundenFelder::firma, CKundenFelder::firma2, CKundenFelder::name,
    CKundenFelder::strasse, CKundenFelder::stadt, -1, CKundenFelder::email,
};

/// Text nIndex of a record's texts into a contact's text, empty for -1. Assigned rather than
/// built anew, so that the contact's text keeps its buffer from one record of a scan to the next.
template <int Count>
void AssignText(CString& strTarget, const CString (&astrTexts)[Count], int nIndex)
{
    if (nIndex < 0)
        strTarget.Empty();
    else
        strTarget = astrTexts[nIndex];
}

template <int TextCount>
void CopyDomiv(CKontaktData& contact, const CVarData& record, const CDomivFelder<TextCount>& felder,
               const int (&anTexts)[CKontaktData::TextCount])
{
    contact.id = record.m_dwId;
    contact.anrede = felder.m_nAnrede;
    for (int i = 0; i < CKontaktData::TextCount; ++i)
        AssignText(contact.*kTexts[i], felder.m_astrTexts, anTexts[i]);
    std::copy(std::begin(felder.m_anGruppen), std::end(felder.m_anGruppen), contact.gruppen);
    std::fill(contact.gruppen + CDomivFelder<TextCount>::GroupCount, std::end(contact.gruppen), 0);
}

void CopyKunden(CKontaktData& contact, const CVarData& record, const CKundenFelder& felder)
{
    contact.id = record.m_dwId;
    contact.anrede = felder.m_nAnrede;
    for (int i = 0; i < CKontaktData::TextCount; ++i)
        AssignText(contact.*kTexts[i], felder.m_astrTexts, kKundenTexts[i]);
    contact.land = theCountries.GetName(felder.m_nLand);
    std::copy(std::begin(felder.m_anGruppen), std::end(felder.m_anGruppen), contact.gruppen);
}

/// What LoadNext and Load need of one record class: its iteration record, how it reads the
/// next record, how a fresh record is loaded by id and copied into a contact, and its copy rule.
struct RecordFamily {
    CVarData* pIteration;
    BOOL (*pfnReadNext)(CVarData& record);
    BOOL (*pfnLoad)(CKontaktData& contact, DWORD dwId);
    void (*pfnCopy)(CKontaktData& contact, CVarData& record);
};

template <class Record>
void CopyDomivRecord(CKontaktData& contact, CVarData& record)
{
    const Record& domiv = static_cast<const Record&>(record);
    CopyDomiv(contact, domiv, domiv, domiv.Texts == CDomiv::Texts ? kDomivTexts : kDomiv3Texts);
}

template <class Record>
void CopyKundenRecord(CKontaktData& contact, CVarData& record)
{
    const Record& kunde = static_cast<const Record&>(record);
    CopyKunden(contact, kunde, kunde);
}

constexpr int kGremvoTexts[CKontaktData::TextCount] = {
    CGremvoS::nummer, CGremvoS::firma, CGremvoS::firma2, CGremvoS::name,
    CGremvoS::strasse, CGremvoS::stadt, CGremvoS::land, CGremvoS::email,
};

void CopyGremvoRecord(CKontaktData& contact, CVarData& record)
{
    const CGremvoS& member = static_cast<const CGremvoS&>(record);
    contact.id = member.m_dwId;
    contact.anrede = member.m_nAnr;
    for (int i = 0; i < CKontaktData::TextCount; ++i)
        contact.*kTexts[i] = member.GetText(kGremvoTexts[i]);
    std::copy(std::begin(member.m_anGrp), std::end(member.m_anGrp), contact.gruppen);
    std::fill(contact.gruppen + CGremvoS::GroupCount, std::end(contact.gruppen), 0);
}

BOOL ReadNextGremvo(CVarData& /*record*/)
{
    return ReadNextGremvoRecord();
}

BOOL LoadGremvo(CKontaktData& contact, DWORD dwId)
{
    CGremvoS record;
    if (!record.Load(dwId))
        return FALSE;
    CopyGremvoRecord(contact, record);
    return TRUE;
}

void CopyKunden10Record(CKontaktData& contact, CVarData& record)
{
    const Kunden10& kunde = static_cast<const Kunden10&>(record);
    CopyKunden(contact, kunde, kunde);
    contact.land = GetB10Countries().GetNameByIndex(kunde.m_nLand);
}

BOOL ReadNextLocal(CVarData& record)
{
    return record.ReadNext();
}

BOOL ReadNextKunden10(CVarData& record)
{
    return static_cast<Kunden10&>(record).ReadNext();
}

/// Loads through the record's store, into a fresh record, so that a failed load changes nothing.
template <class Record, void (*Copy)(CKontaktData&, CVarData&)>
BOOL LoadLocal(CKontaktData& contact, DWORD dwId)
{
    Record record;
    if (!record.GetStore()->LoadRecord(record, dwId))
        return FALSE;
    Copy(contact, record);
    return TRUE;
}

BOOL LoadKunden10(CKontaktData& contact, DWORD dwId)
{
    Kunden10 record;
    if (!record.Load(dwId))
        return FALSE;
    CopyKunden10Record(contact, record);
    return TRUE;
}

template <class Record, void (*Copy)(CKontaktData&, CVarData&)>
constexpr RecordFamily LocalFamily(Record& iteration)
{
    return {&iteration, ReadNextLocal, LoadLocal<Record, Copy>, Copy};
}

/// The family of each record kind that this program reads; null for the others.
const RecordFamily* FamilyOf(ContactRecordKind nKind)
{
    static const RecordFamily kDomiv = LocalFamily<CDomiv, CopyDomivRecord<CDomiv>>(g_DomivIteration);
    static const RecordFamily kDomiv3 = LocalFamily<CDomiv3, CopyDomivRecord<CDomiv3>>(g_Domiv3Iteration);
    static const RecordFamily kKunden = LocalFamily<CKunden, CopyKundenRecord<CKunden>>(g_KundenIteration);
    static const RecordFamily kKunden4 = LocalFamily<CKunden4, CopyKundenRecord<CKunden4>>(g_Kunden4Iteration);
    static const RecordFamily kKunden5 = LocalFamily<CKunden5, CopyKundenRecord<CKunden5>>(g_Kunden5Iteration);
    static const RecordFamily kKunden6 = LocalFamily<CKunden6, CopyKundenRecord<CKunden6>>(g_Kunden6Iteration);
    static const RecordFamily kKunden7 = LocalFamily<Kunden7, CopyKundenRecord<Kunden7>>(g_Kunden7Iteration);
    static const RecordFamily kKunden8 = LocalFamily<Kunden8, CopyKundenRecord<Kunden8>>(g_Kunden8Iteration);
    static const RecordFamily kKunden9 = LocalFamily<Kunden9, CopyKundenRecord<Kunden9>>(g_Kunden9Iteration);
    static const RecordFamily kGremvo = {&g_GremvoIteration, ReadNextGremvo, LoadGremvo, CopyGremvoRecord};
    static const RecordFamily kKunden10 = {&g_Kunden10Iteration, ReadNextKunden10, LoadKunden10, CopyKunden10Record};
    switch (nKind) {
    case ContactRecordKind::Domiv: return &kDomiv;
    case ContactRecordKind::Domiv3: return &kDomiv3;
    case ContactRecordKind::Kunden: return &kKunden;
    case ContactRecordKind::Kunden4: return &kKunden4;
    case ContactRecordKind::Kunden5: return &kKunden5;
    case ContactRecordKind::Kunden6: return &kKunden6;
    case ContactRecordKind::Kunden7: return &kKunden7;
    case ContactRecordKind::Kunden8: return &kKunden8;
    case ContactRecordKind::Kunden9: return &kKunden9;
    case ContactRecordKind::Kunden10: return &kKunden10;
    case ContactRecordKind::Gremvo: return &kGremvo;
    case ContactRecordKind::None:
        break;
    }
    return nullptr;
}

/// The record family of the current source when it is installed; null otherwise.
const RecordFamily* CurrentFamily()
{
    if (!IsContactSourceInstalled(g_ContactTyp))
        return nullptr;
    return FamilyOf(GetContactSource(g_ContactTyp).nRecord);
}

} // namespace

CKontaktData::CKontaktData()
{
    ClearFields();
}

void CKontaktData::Reset()
{
    ClearFields();
    for (int nType = 0; nType < ContactSourceCount; ++nType) {
        if (const RecordFamily* pFamily = FamilyOf(GetContactSource(nType).nRecord))
            pFamily->pIteration->Init();
    }
}

BOOL CKontaktData::Load(DWORD dwId)
{
    const RecordFamily* pFamily = CurrentFamily();
    return pFamily != nullptr && pFamily->pfnLoad(*this, dwId);
}

BOOL CKontaktData::LoadNext()
{
    const RecordFamily* pFamily = FamilyOf(GetContactSource(g_ContactTyp).nRecord);
    if (pFamily == nullptr)
        return FALSE;
    // The installed test may look at the disk, so it runs once, as the iteration starts.
    const BOOL bStarting = pFamily->pIteration->m_nScanTotal == 0;
    if (bStarting && !IsContactSourceInstalled(g_ContactTyp))
        return FALSE;
    if (!pFamily->pfnReadNext(*pFamily->pIteration))
        return FALSE;
    pFamily->pfnCopy(*this, *pFamily->pIteration);
    return TRUE;
}

BOOL CKontaktData::Matches(const char* pszText) const
{
    CString strNeedle(pszText);
    strNeedle.MakeLower();
    if (strNeedle.IsEmpty())
        return TRUE;
    // Compared through the lower-case table rather than on lower-cased copies: a search runs
    // this for each contact of the source, eight texts each.
    const LowerTable& lower = LowerCaseTable();
    const std::string_view needle(strNeedle.GetString(), size_t(strNeedle.GetLength()));
    for (CString CKontaktData::*pText : kTexts) {
        const CString& strHay = this->*pText;
        if (ContainsLowered(std::string_view(strHay.GetString(), size_t(strHay.GetLength())), needle, lower))
            return TRUE;
    }
    return FALSE;
}

CString CKontaktData::GetAddressBlock(BOOL bHtml) const
{
    const char* const pszSeparator = bHtml ? "<br>" : "\n";
    CString strBlock;
    for (const CString* pText : {&firma, &firma2, &name, &strasse, &stadt}) {
        if (!pText->IsEmpty())
            strBlock += (bHtml ? EscapeMarkup(*pText) : *pText) + pszSeparator;
    }
    return strBlock;
}

void CKontaktData::ClearFields()
{
    id = 0;
    anrede = 0;
    for (CString CKontaktData::*pText : kTexts)
        (this->*pText).Empty();
    for (int& nFlag : gruppen)
        nFlag = 0;
}

CString CKontaktData::GetField(int nIndex) const
{
    if (nIndex < 0 || nIndex >= TextCount)
        return CString();
    return this->*kTexts[nIndex];
}

CString CKontaktData::GetSortName() const
{
    if (anrede == AnredeFirma)
        return name;
    const CString strName = Trimmed(name);
    const int nLength = strName.GetLength();
    // A comma inside the name means it is already written "Last, First"; splitting it at its
    // last blank would turn it around into "First, Last,".
    const int nComma = strName.Find(',');
    if (nComma > 0 && nComma < nLength - 1)
        return Trimmed(strName.Left(nComma)) + ", " + Trimmed(strName.Mid(nComma + 1));
    const int nBlank = strName.ReverseFind(' ');
    if (nBlank >= 0)
        return Trimmed(strName.Mid(nBlank + 1)) + ", " + Trimmed(strName.Left(nBlank));
    return strName;
}

CString CKontaktData::GetFirstName() const
{
    const CString strSort = GetSortName();
    const int nComma = strSort.Find(',');
    if (nComma < 0 || nComma >= strSort.GetLength() - 2)
        return CString();
    return Trimmed(strSort.Mid(nComma + 1));
}

CString CKontaktData::GetLastName() const
{
    const CString strSort = GetSortName();
    const int nComma = strSort.Find(',');
    if (nComma <= 0 || nComma >= strSort.GetLength() - 1)
        return CString();
    return strSort.Left(nComma);
}

CString CKontaktData::GetSalutation() const
{
    const CString strLast = GetLastName();
    CString strSentence;
    switch (anrede) {
    case AnredeHerr:
        FormatResourceString(strSentence, IDS_SALUTATION_MR, static_cast<const char*>(strLast));
        break;
    case AnredeFrau:
        FormatResourceString(strSentence, IDS_SALUTATION_MS, static_cast<const char*>(strLast));
        break;
    case AnredeFamilie:
        FormatResourceString(strSentence, IDS_SALUTATION_FAMILY, static_cast<const char*>(strLast));
        break;
    case AnredeEhepaar:
        FormatResourceString(strSentence, IDS_SALUTATION_COUPLE, static_cast<const char*>(strLast),
                             static_cast<const char*>(strLast));
        break;
    case AnredeFraeulein:
        FormatResourceString(strSentence, IDS_SALUTATION_MISS, static_cast<const char*>(strLast));
        break;
    default:
        strSentence = ResourceString(IDS_SALUTATION_NOBODY);
        break;
    }
    return strSentence;
}

CString CKontaktData::GetMergeLine() const
{
    CDateValue today;
    today.SetToday();
    const CString astrFields[] = {
        nummer, firma, firma2, name, strasse, stadt, land,
        GetSalutation(), today.Format(), GetFirstName(), GetLastName(),
    };
    CString strLine;
    for (const CString& strField : astrFields) {
        if (&strField != astrFields)
            strLine += ';';
        strLine += MergeValue(strField);
    }
    return strLine;
}

CKontaktData* GetCurrentContact()
{
    static CKontaktData s_current;
    return &s_current;
}
