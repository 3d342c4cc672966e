/*
 * Describes a member record of source 5, both as the local record file opened through the
 * read-only CGremvoSBase and as table "g1_gremvo", whose columns BindFields names and sizes. Init
 * gives every field its default, and the constructor runs it so that a new record starts there.
 * The global g_GremvoIteration is the record that ReadNextGremvoRecord advances over the file.
 */
#include "app/contacts/gremvo_s.h"

#include <algorithm>

#include "app/contacts/sibling_folders.h"
#include "framework/online/field_binder.h"

namespace {

constexpr int kGremvoSource = 5;

struct CTextColumn {
    const char* pszName;
    int nSize;
};

// One column per text, in the order of the text indices, so entry i binds m_astrTexts[i]; the
// number is the size passed to the binder.
constexpr CTextColumn kTextColumns[CGremvoS::TextCount] = {
    {"nummer", 20}, {"firma", 80}, {"firma2", 80}, {"name", 80}, {"strasse", 60}, {"stadt", 70},
    {"land", 50},   {"tel1", 40},  {"tel2", 40},   {"ustid", 40}, {"fax", 40},    {"handy", 40},
    {"email", 80},  {"url", 80},   {"inhr", 35},   {"bank", 40},  {"iban", 40},   {"bic", 20},
    {"zus1", 70},   {"zus2", 70},  {"zus3", 70},   {"foto", 80},  {"memo", 500},
};

const char* const kMahnColumns[] = {"mahn0", "mahn1", "mahn2", "mahn3"};

} // namespace

CGremvoSBase::CGremvoSBase()
{
    SetReadOnly(TRUE);
}

CString CGremvoSBase::GetFileName()
{
    return GetContactRecordPath(kGremvoSource);
}

CGremvoS::CGremvoS() : CVarData2(ObjectType, "g1_gremvo")
{
    Init();
}

void CGremvoS::Init()
{
    CVarData2::Init();
    m_nTyp = 0;
    m_Created = CDateValue();
    m_Created.SetToday();
    m_Geb = CDateValue();
    m_nAnr = 0;
    std::fill(std::begin(m_anGrp), std::end(m_anGrp), 0);
    // Begin and mandate dates take the creation date, today, set just above.
    m_VBegin = m_Created;
    m_VEnde = CDateValue();
    m_dwFamilie = 0;
    m_nOption1 = 0;
    m_nOption2 = 0;
    m_nOption3 = 1;
    m_Naechster = CDateValue();
    m_nErstbeitrag = 0;
    m_nBeitrag = 0;
    m_nWdh = 0;
    m_nLsgr = -1;
    m_Mandat = m_Created;
    m_nStufe = 0;
    m_nOldstufe = 0;
    std::fill(std::begin(m_aMahn), std::end(m_aMahn), CDateValue());
    m_nAnfangsaldo = 0;
    m_nBid = 1;
    m_Item.SetSize(0);
    for (CString& strText : m_astrTexts)
        strText.Empty();
}

CVarBase* CGremvoS::GetStore()
{
    return &g_GremvoSBase;
}

void CGremvoS::BindFields(FieldBinder& binder)
{
    // The base fields bind first, then these in a fixed order.
    CVarData2::BindFields(binder);
    binder.BindInt("typ", m_nTyp);
    binder.BindDate("created", m_Created);
    binder.BindDate("geb", m_Geb);
    binder.BindInt("anr", m_nAnr);
    binder.BindFlags("grp", m_anGrp, GroupCount);
    binder.BindDate("vbegin", m_VBegin);
    binder.BindDate("vende", m_VEnde);
    binder.BindULong("familie", m_dwFamilie);
    binder.BindOptionFlags(&m_nOption1, &m_nOption2, &m_nOption3);
    binder.BindDate("naechster", m_Naechster);
    binder.BindLong("erstbeitrag", m_nErstbeitrag);
    binder.BindLong("beitrag", m_nBeitrag);
    binder.BindInt("wdh", m_nWdh);
    binder.BindInt("lsgr", m_nLsgr);
    binder.BindDate("mandat", m_Mandat);
    binder.BindInt("stufe", m_nStufe);
    binder.BindInt("oldstufe", m_nOldstufe);
    // One date column per reminder: "mahn0" to "mahn3" bind m_aMahn[0] to m_aMahn[3].
    for (int i = 0; i < int(std::size(kMahnColumns)); ++i)
        binder.BindDate(kMahnColumns[i], m_aMahn[i]);
    binder.BindLong("anfangsaldo", m_nAnfangsaldo);
    binder.BindBid(m_nBid);
    binder.BindBlob(m_Item);
    for (int i = 0; i < TextCount; ++i) {
        const CTextColumn& column = kTextColumns[i];
        // iban and bic use the encoded binding and foto the listed one; every other text is a
        // plain string of its column's size.
        if (i == iban || i == bic)
            binder.BindEncodedString(column.pszName, m_astrTexts[i], column.nSize);
        else if (i == foto)
            binder.BindListedString(column.pszName, m_astrTexts[i], column.nSize);
        else
            binder.BindString(column.pszName, m_astrTexts[i], column.nSize);
    }
}

BOOL CGremvoS::Load(DWORD dwId)
{
    // The SQL client never logs in yet, so members always come from the local file.
    return GetStore()->LoadRecord(*this, dwId);
}

CString CGremvoS::GetText(int i) const
{
    // An index out of range gives the nearest text. For example, -3 gives text 0 and TextCount + 2
    // gives the last, unlike CDomivFelder::GetText, which returns empty.
    return m_astrTexts[std::clamp(i, 0, TextCount - 1)];
}

// Every ReadNextGremvoRecord reads into this one record, so a second pass at the same time would
// move the first.
CGremvoS g_GremvoIteration;

BOOL ReadNextGremvoRecord()
{
    // Without a logged-in SQL client the iteration runs over the local file.
    return g_GremvoIteration.ReadNext();
}
