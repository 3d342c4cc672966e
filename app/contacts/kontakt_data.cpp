#include "app/contacts/kontakt_data.h"

#include "framework/base/date_value.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

/// The eight texts in field order.
CString CKontaktData::*const kTexts[CKontaktData::TextCount] = {
    &CKontaktData::nummer, &CKontaktData::firma, &CKontaktData::firma2, &CKontaktData::name,
    &CKontaktData::strasse, &CKontaktData::stadt, &CKontaktData::land, &CKontaktData::email,
};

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

} // namespace

CKontaktData::CKontaktData()
{
    Reset();
}

void CKontaktData::Reset()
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
