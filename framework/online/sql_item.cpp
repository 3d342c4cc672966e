/*
 * Holds one SQL row as texts keyed by field name, each paired with an int cache. Typed setters
 * write the text and its cache together. SetText and the loaders reset the cache to notParsed, so
 * the first typed read parses the text and stores its numeric or packed form. Dates cache
 * PackDate's form, and the "stamp" field caches the time stamp's packed key, which UnpackStamp
 * reads back. FromText, FromDataLine and Serialize fill the row from tab-separated text or from a
 * stored record.
 */
#include "framework/online/sql_item.h"

#include <cstdlib>
#include <cstring>

#include "framework/base/c_string_escape.h"
#include "framework/base/var_stream.h"

namespace {

// PackDate's layout is the day in bits 0–4, the month in bits 5–8 and the year from bit 9 up; 15
// March 2024 packs to 15 + 3*32 + 2024*512 = 1036399.
constexpr int kDayBits = 5;
constexpr int kMonthBits = 4;
constexpr int kYearShift = kDayBits + kMonthBits;
constexpr int kDayMask = (1 << kDayBits) - 1;
constexpr int kMonthMask = (1 << kMonthBits) - 1;
constexpr int kMonthsPerYear = 12;
constexpr int kStampFirstYear = 2000;
// The packed stamp: months since January 2000, then day, hour, minute and second.
constexpr int kStampMonthShift = 22;
// Below the month count, the day sits in bits 17–21, the hour in 12–16, the minute in 6–11 and the
// second in 0–5; each mask has its field's width.
constexpr int kStampDayShift = 17;
constexpr int kStampHourShift = 12;
constexpr int kStampMinuteShift = 6;
constexpr DWORD kStampDayMask = 31;
constexpr DWORD kStampHourMask = 31;
constexpr DWORD kStampMinuteMask = 63;
constexpr DWORD kStampSecondMask = 63;

} // namespace

CString UnescapeSqlValue(const CString& strValue)
{
    CString strText = UnescapeCString(strValue);
    strText.Replace("&#61;", "=");
    return strText;
}

bool CSqlItem::CNameLess::operator()(const CString& a, const CString& b) const
{
    return std::strcmp(a, b) < 0;
}

CSqlItem& CSqlItem::operator=(const CSqlItem& other)
{
    // Clear is virtual, so a subclass's own clearing runs before the fields are copied; the self
    // check keeps an assignment to itself from emptying the row.
    if (this != &other) {
        Clear();
        m_Fields = other.m_Fields;
    }
    return *this;
}

void CSqlItem::Clear()
{
    m_Fields.clear();
}

CSqlItem::CValue* CSqlItem::Find(const char* pszName)
{
    const auto it = m_Fields.find(CString(pszName));
    return it == m_Fields.end() ? nullptr : &it->second;
}

const CString& CSqlItem::GetText(const char* pszName) const
{
    const auto it = m_Fields.find(CString(pszName));
    // A missing field yields a reference to the empty member text, which stays valid as long as
    // the row does.
    return it == m_Fields.end() ? m_strSpare : it->second.strText;
}

void CSqlItem::SetText(const char* pszName, const char* pszText)
{
    CValue& value = Slot(pszName);
    value.strText = pszText;
    // A new text invalidates any parsed form, so the next typed read parses it again.
    value.nCache = notParsed;
}

int CSqlItem::GetInt(const char* pszName)
{
    CValue* pValue = Find(pszName);
    if (pValue == nullptr)
        return 0;
    // A text that parses to -3 equals the marker, so it is parsed again on every read, with the
    // same result each time.
    if (pValue->nCache == notParsed)
        pValue->nCache = atoi(pValue->strText);
    return pValue->nCache;
}

void CSqlItem::SetInt(const char* pszName, int nValue)
{
    CValue& value = Slot(pszName);
    value.strText.Format("%d", nValue);
    // Text and cache are set together, so GetInt returns nValue without parsing.
    value.nCache = nValue;
}

LONG CSqlItem::GetLong(const char* pszName)
{
    CValue* pValue = Find(pszName);
    if (pValue == nullptr)
        return 0;
    if (pValue->nCache == notParsed)
        pValue->nCache = LONG(atol(pValue->strText));
    return pValue->nCache;
}

void CSqlItem::SetLong(const char* pszName, LONG nValue)
{
    CValue& value = Slot(pszName);
    value.strText.Format("%ld", long(nValue));
    value.nCache = nValue;
}

void CSqlItem::SetULong(const char* pszName, DWORD dwValue)
{
    CValue& value = Slot(pszName);
    value.strText.Format("%lu", static_cast<unsigned long>(dwValue));
    value.nCache = int(dwValue);
}

ULONGLONG CSqlItem::GetSumId() const
{
    const auto it = m_Fields.find(CString("sumid"));
    if (it == m_Fields.end())
        return 0;
    // The text is parsed anew on each call; a text without leading digits gives 0.
    return std::strtoull(it->second.strText, nullptr, 10);
}

CDateValue CSqlItem::UnpackDate(int nPacked)
{
    CDateValue date;
    // Unpacking 1036399 gives day 1036399 & 31 = 15, month (1036399 >> 5) & 15 = 3 and year
    // 1036399 >> 9 = 2024.
    date.m_nDay = nPacked & kDayMask;
    date.m_nMonth = (nPacked >> kDayBits) & kMonthMask;
    date.m_nYear = nPacked >> kYearShift;
    return date;
}

void CSqlItem::GetDateTo(const char* pszName, CDateValue* pDate)
{
    CValue* pValue = Find(pszName);
    if (pValue == nullptr) {
        *pDate = CDateValue();
        return;
    }
    // The first read parses the text and caches its packed form; every read, the first included,
    // returns the unpacked cache.
    if (pValue->nCache == notParsed) {
        CDateValue parsed;
        parsed.ParseCompact(pValue->strText);
        pValue->nCache = PackDate(parsed.m_nDay, parsed.m_nMonth, parsed.m_nYear);
    }
    *pDate = UnpackDate(pValue->nCache);
}

CDateValue CSqlItem::GetDate(const char* pszName)
{
    CDateValue date;
    GetDateTo(pszName, &date);
    return date.ClampedCopy();
}

void CSqlItem::SetDate(const char* pszName, const CDateValue& date)
{
    CValue& value = Slot(pszName);
    if (date.m_nDay <= 0)
        value.strText = "0000-00-00";
    else
        value.strText.Format("%04d-%02d-%02d", date.m_nYear, date.m_nMonth, date.GetClampedDay());
    value.nCache = PackDate(date.m_nDay, date.m_nMonth, date.m_nYear);
}

void CSqlItem::UnpackStamp(DWORD dwPacked, CTimeStamp* pStamp)
{
    // The top bits count months since January 2000: 290 gives year 2000 + 290/12 = 2024 and month
    // 290%12 + 1 = 3.
    const DWORD dwMonths = dwPacked >> kStampMonthShift;
    pStamp->m_nYear = int(dwMonths / kMonthsPerYear) + kStampFirstYear;
    pStamp->m_nMonth = int(dwMonths % kMonthsPerYear) + 1;
    pStamp->m_nDay = int((dwPacked >> kStampDayShift) & kStampDayMask);
    pStamp->m_nHour = int((dwPacked >> kStampHourShift) & kStampHourMask);
    pStamp->m_nMinute = int((dwPacked >> kStampMinuteShift) & kStampMinuteMask);
    pStamp->m_nSecond = int(dwPacked & kStampSecondMask);
}

void CSqlItem::GetStamp(CTimeStamp* pStamp)
{
    pStamp->Clear();
    CValue* pValue = Find("stamp");
    if (pValue == nullptr)
        return;
    // The first read parses the ISO text straight into *pStamp and caches its packed key; later
    // reads rebuild the stamp from that key.
    if (pValue->nCache == notParsed) {
        pStamp->ParseIsoFixed(pValue->strText);
        pValue->nCache = int(pStamp->PackedKey());
        return;
    }
    UnpackStamp(DWORD(pValue->nCache), pStamp);
}

void CSqlItem::SetStamp(const CTimeStamp& stamp)
{
    CValue& value = Slot("stamp");
    value.strText = stamp.FormatIso();
    value.nCache = int(stamp.PackedKey());
}

// "name:=Max\tage:=3" gives the fields name = "Max" and age = "3", each value unescaped.
BOOL CSqlItem::FromText(const char* pszText)
{
    Clear();
    const CString strText(pszText);
    int nStart = 0;
    for (;;) {
        const int nTab = strText.Find('\t', nStart);
        const CString strPiece = strText.Mid(nStart, (nTab < 0 ? strText.GetLength() : nTab) - nStart);
        const int nSep = strPiece.Find(":=");
        const CString strName = nSep < 0 ? strPiece : strPiece.Left(nSep);
        // A piece with an empty name, such as an empty piece between two tabs or one starting with
        // ":=", is skipped. A repeated name keeps its last value. A piece without ":=" gives its
        // name an empty text.
        if (!strName.IsEmpty())
            SetText(strName, nSep < 0 ? CString() : UnescapeSqlValue(strPiece.Mid(nSep + 2)));
        if (nTab < 0)
            break;
        nStart = nTab + 1;
    }
    return !m_Fields.empty();
}

// With the names a, b, c, the line "1\t2" sets a = "1" and b = "2" and leaves c absent; values
// beyond the names are ignored. An empty line still sets the first name to an empty text and
// returns TRUE.
BOOL CSqlItem::FromDataLine(const Uni::StringArray& names, const char* pszLine)
{
    Clear();
    const CString strLine(pszLine);
    int nStart = 0;
    for (int i = 0; i < names.GetCount(); ++i) {
        const int nTab = strLine.Find('\t', nStart);
        SetText(names.GetAt(i), UnescapeSqlValue(strLine.Mid(nStart, (nTab < 0 ? strLine.GetLength() : nTab) - nStart)));
        if (nTab < 0)
            break;
        nStart = nTab + 1;
    }
    return !m_Fields.empty();
}

void CSqlItem::GetFieldNames(Uni::StringArray& names) const
{
    for (const auto& field : m_Fields)
        names.Add(field.first);
}

void CSqlItem::Serialize(const Uni::StringArray& names, CVarStream& s, const CSqlItem* pDefaults)
{
    if (s.IsStoring()) {
        // With as many fields as names, the texts go out in the row's name order without looking
        // any name up.
        if (GetCount() == names.GetCount()) {
            for (auto& field : m_Fields)
                s.SerializeString(field.second.strText);
            return;
        }
        for (int i = 0; i < names.GetCount(); ++i)
            s.SerializeString(Slot(names.GetAt(i)).strText);
        return;
    }
    // Fields of the defaults outside the names keep their default texts; each named field is
    // overwritten and its cache reset.
    if (pDefaults != nullptr)
        *this = *pDefaults;
    else
        Clear();
    for (int i = 0; i < names.GetCount(); ++i) {
        CValue& value = Slot(names.GetAt(i));
        s.SerializeString(value.strText);
        value.nCache = notParsed;
    }
}
