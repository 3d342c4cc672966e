/*
 * Kunden10 holds a customer of invoicing versions 10 and 11 in two forms. Serialize walks
 * VarData3's part of the record, then the layout of versions 6 to 9 with the leitcode part, in the
 * file KundenVarBase10 picks from g_ContactTyp. ToJson and FromJson turn the same fields into a
 * row of the online table and back, with dates as yyyymmdd numbers made by JsonDate and
 * DateOfJson.
 */
#include "app/contacts/kunden10.h"

#include <iterator>
#include <utility>

#include "app/contacts/kunden6.h"
#include "app/contacts/sibling_folders.h"
#include "framework/base/var_stream.h"

namespace {

constexpr int kBelvano10Source = 11;
constexpr int kBelvano11Source = 12;

/// These versions salute "Herr und Frau" until told otherwise.
constexpr int kAnredeInit = 2;

// The keys stand by the position of CKundenFelder::Text. A key out of order would move a text to
// another key in both ToJson and FromJson.
constexpr const char* kTextKeys[CKundenFelder::TextCount] = {
    "nummer", "firma",   "name",    "strasse", "stadt",  "tel1",        "tel2",   "ustid",   "fax",   "handy",
    "email",  "web",     "blz",     "kto",     "inh",    "bank",        "iban",   "bic",     "lfirma", "lname",
    "lstrasse", "lstadt", "zusatz1", "zusatz2", "zusatz3", "memo", "lieferantnr", "firma2", "lfirma2"};

int JsonDate(const CDateValue& date)
{
    // Year, month and day are packed as decimal digits: month 3, day 5 of year Y give Y*10000 +
    // 305. A day below 1, including the unread mark -1 of ResetFelderForLoading, gives 0.
    return date.m_nDay < 1 ? 0 : date.m_nYear * 10000 + date.m_nMonth * 100 + date.m_nDay;
}

CDateValue DateOfJson(int nValue)
{
    // 0 leaves the date as CDateValue's constructor makes it. Any other value is split back
    // without a check of its ranges, so 305 gives year 0, month 3, day 5.
    CDateValue date;
    if (nValue != 0) {
        date.m_nYear = nValue / 10000;
        date.m_nMonth = nValue % 10000 / 100;
        date.m_nDay = nValue % 100;
    }
    return date;
}

// GetInt reads a numeric string as its number and a missing key as 0.
int IntOf(const XJsonValue& row, const char* pszKey)
{
    return row.Get(pszKey).GetInt();
}

CString TextOf(const XJsonValue& row, const char* pszKey)
{
    // A missing key gives an empty text.
    return row.Has(pszKey) ? row.Get(pszKey).GetString() : CString();
}

} // namespace

KundenVarBase10::KundenVarBase10()
{
    SetReadOnly(TRUE);
}

CString KundenVarBase10::GetFileName()
{
    // Every g_ContactTyp other than kBelvano11Source reads the file of kBelvano10Source.
    return GetContactRecordPath(g_ContactTyp == kBelvano11Source ? kBelvano11Source : kBelvano10Source);
}

const char* GetKundenTextKey(int i)
{
    // An index outside 0..28 gives an empty key instead of reading past kTextKeys.
    return i >= 0 && i < CKundenFelder::TextCount ? kTextKeys[i] : "";
}

Kunden10::Kunden10() : VarData3(ObjectType, "b10_kunden")
{
    // Through Init a new record is already read-only and has its salutation codes, just as after
    // Init.
    Init();
}

void Kunden10::Init()
{
    VarData3::Init();
    m_bReadOnly = TRUE;
    ResetFelder(kAnredeInit);
    m_strLeitcode.Empty();
}

void Kunden10::Serialize(CVarStream& s)
{
    VarData3::Serialize(s);
    if (!s.IsStoring()) {
        // A record that ends early keeps the Init values of everything behind the end.
        ResetFelderForLoading(kAnredeInit);
        m_strLeitcode.Empty();
    }
    // m_dwId gives each payment that is read this customer's id. The leitcode pointer makes the
    // layout walk its third optional part.
    SerializeKunden6Layout(s, *this, m_dwId, &m_strLeitcode);
}

CVarBase* Kunden10::GetStore()
{
    return &g_KundenVarBase10;
}

BOOL Kunden10::ToJson(XJsonValue& row)
{
    // When VarData3 refuses the row, no customer field is written.
    if (!VarData3::ToJson(row))
        return FALSE;
    row.SetInt("typ", m_nTyp);
    row.SetInt("created", JsonDate(m_Created));
    row.SetInt("gebdat", JsonDate(m_Gebdat));
    row.SetInt("anrede", m_nAnrede);
    XJsonValue gruppen;
    FlagsToJsonArray(gruppen, m_anGruppen);
    row.Set("gruppen", gruppen);
    for (int i = 0; i < TextCount; ++i)
        row.SetString(kTextKeys[i], m_astrTexts[i]);
    row.SetInt("land", m_nLand);
    row.SetInt("lland", m_nLland);
    row.SetInt("lanrede", m_nLanrede);
    XJsonValue zahlungen;
    zahlungen.MakeContainer(XJsonValue::typeArray);
    // Each payment becomes an object with short keys, and FromJson reads the same keys back.
    for (const CZahlung& zahlung : m_Zahlungen.m_Entries) {
        XJsonValue entry;
        entry.SetInt("rid", zahlung.m_nRechnungId);
        entry.SetInt("dt", JsonDate(zahlung.m_Datum));
        entry.SetInt("za", zahlung.m_nArt);
        entry.SetInt("bt", zahlung.m_nBetrag);
        entry.SetString("tx", zahlung.m_strText);
        zahlungen.Append(entry);
    }
    row.Set("zahlungen", zahlungen);
    // The keys and their order must match the keys table in FromJson.
    const std::pair<const char*, int> numbers[] = {
        {"artpreis", m_nArtpreis}, {"rabatt", m_nRabatt},   {"preisangabe", m_nPreisangabe},
        {"papier", m_nPapier},     {"frist", m_nFrist},     {"mwsttyp", m_nMwsttyp},
        {"guthaben", m_nGuthaben}, {"blackstatus", m_nBlackstatus}, {"euid", m_nEuid},
    };
    for (const auto& [pszKey, nValue] : numbers)
        row.SetInt(pszKey, nValue);
    row.SetInt("mandat", JsonDate(m_Mandat));
    row.SetInt("nosepa", m_nNosepa);
    row.SetString("leitcode", m_strLeitcode);
    return TRUE;
}

BOOL Kunden10::FromJson(const XJsonValue& row)
{
    if (!VarData3::FromJson(row))
        return FALSE;
    m_nTyp = IntOf(row, "typ");
    m_Created = DateOfJson(IntOf(row, "created"));
    m_Gebdat = DateOfJson(IntOf(row, "gebdat"));
    m_nAnrede = IntOf(row, "anrede");
    JsonArrayToFlags(row.Get("gruppen"), m_anGruppen);
    for (int i = 0; i < TextCount; ++i)
        m_astrTexts[i] = TextOf(row, kTextKeys[i]);
    m_nLand = IntOf(row, "land");
    m_nLland = IntOf(row, "lland");
    m_nLanrede = IntOf(row, "lanrede");
    // The list is emptied first, so a row without payments leaves none. Each entry takes the id
    // this record holds after VarData3's part.
    m_Zahlungen.m_Entries.clear();
    const XJsonValue& zahlungen = row.Get("zahlungen");
    for (int i = 0; i < zahlungen.GetCount(); ++i) {
        const XJsonValue& entry = zahlungen.GetAt(i);
        CZahlung zahlung;
        zahlung.m_dwKundenId = m_dwId;
        zahlung.m_nRechnungId = IntOf(entry, "rid");
        zahlung.m_Datum = DateOfJson(IntOf(entry, "dt"));
        zahlung.m_nArt = IntOf(entry, "za");
        zahlung.m_nBetrag = IntOf(entry, "bt");
        zahlung.m_strText = TextOf(entry, "tx");
        m_Zahlungen.m_Entries.push_back(zahlung);
    }
    int* const numbers[] = {&m_nArtpreis, &m_nRabatt,   &m_nPreisangabe, &m_nPapier, &m_nFrist,
                            &m_nMwsttyp,  &m_nGuthaben, &m_nBlackstatus, &m_nEuid};
    const char* const keys[] = {"artpreis", "rabatt", "preisangabe", "papier", "frist",
                                "mwsttyp",  "guthaben", "blackstatus", "euid"};
    // numbers and keys pair up by position. The loop is bounded by keys, so both arrays must keep
    // the same length.
    for (size_t i = 0; i < std::size(keys); ++i)
        *numbers[i] = IntOf(row, keys[i]);
    m_Mandat = DateOfJson(IntOf(row, "mandat"));
    m_nNosepa = IntOf(row, "nosepa");
    m_strLeitcode = TextOf(row, "leitcode");
    return TRUE;
}
