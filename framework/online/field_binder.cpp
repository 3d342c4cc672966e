/*
 * Implements each FieldBinder bind call as a three-way switch. With a stream set, the value goes
 * through the stream's matching serializer and the row is ignored. With neither stream nor row,
 * the call does nothing. Otherwise readFromRow chooses between reading the named column into the
 * value and writing the value into it. Flag arrays are packed into hex text by BindFlags, which
 * BindOptionFlags reuses for the fixed "optionen" column.
 */
#include "framework/online/field_binder.h"

#include <algorithm>

#include "framework/base/string_scrambling.h"
#include "framework/base/var_stream.h"
#include "framework/online/sql_item.h"

namespace {

// Each hex digit of a flag text carries four flags, one per bit.
constexpr int kFlagsPerDigit = 4;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Digits needed for n flags, rounded up: 10 flags take (10 + 3) / 4 = 3 digits, 8 take 2, and 0
// take none.
int FlagDigitCount(int n)
{
    return (n + kFlagsPerDigit - 1) / kFlagsPerDigit;
}

} // namespace

int HexFlagDigit(char ch)
{
    // '0' falls through to the final return 0, as does any non-hex character, so such a character
    // reads as four cleared flags.
    if (ch >= '1' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return 0;
}

void FieldBinder::BindString(const char* pszName, CString& value, int)
{
    if (stream != nullptr) {
        stream->SerializeString(value);
        return;
    }
    if (row == nullptr)
        return;
    if (readFromRow)
        value = row->GetText(pszName);
    else
        row->SetText(pszName, value);
}

void FieldBinder::BindEncodedString(const char* pszName, CString& value, int)
{
    if (stream != nullptr) {
        stream->SerializeScrambledString(value);
        return;
    }
    if (row == nullptr)
        return;
    if (readFromRow)
        UnscrambleStringTo(row->GetText(pszName), value);
    else
        row->SetText(pszName, ScrambleString(value, 0));
}

void FieldBinder::BindListedString(const char* pszName, CString& value, int nSize)
{
    BindString(pszName, value, nSize);
    // Collecting happens only on row passes; empty values and values already listed are skipped,
    // so each distinct value appears once, in order of first appearance.
    if (stream != nullptr || row == nullptr || valueList == nullptr || value.IsEmpty())
        return;
    for (INT_PTR i = 0; i < valueList->GetSize(); ++i) {
        if (valueList->GetAt(i) == value)
            return;
    }
    valueList->Add(value);
}

void FieldBinder::BindBlob(CVarBlob& blob)
{
    if (stream != nullptr) {
        stream->SerializeBlob(blob);
        return;
    }
    if (row == nullptr)
        return;
    if (readFromRow)
        blob.FromBase64(row->GetText("bitem"));
    else
        row->SetText("bitem", blob.ToBase64());
}

void FieldBinder::BindULong(const char* pszName, DWORD& value)
{
    if (stream != nullptr) {
        stream->SerializeUInt32(value);
        return;
    }
    if (row == nullptr)
        return;
    // The row is read through GetLong and cast, so a negative stored number comes back as a large
    // unsigned value.
    if (readFromRow)
        value = DWORD(row->GetLong(pszName));
    else
        row->SetULong(pszName, value);
}

void FieldBinder::BindLong(const char* pszName, LONG& value)
{
    if (stream != nullptr) {
        stream->SerializeInt32(value);
        return;
    }
    if (row == nullptr)
        return;
    if (readFromRow)
        value = row->GetLong(pszName);
    else
        row->SetLong(pszName, value);
}

void FieldBinder::BindInt(const char* pszName, int& value)
{
    if (stream != nullptr) {
        stream->SerializeInt32(value);
        return;
    }
    if (row == nullptr)
        return;
    if (readFromRow)
        value = row->GetInt(pszName);
    else
        row->SetInt(pszName, value);
}

void FieldBinder::BindBid(short& value)
{
    if (stream != nullptr) {
        stream->SerializeInt16(value);
        return;
    }
    if (row == nullptr)
        return;
    if (readFromRow)
        value = short(row->GetInt("bid"));
    else
        row->SetInt("bid", static_cast<unsigned short>(value));
}

void FieldBinder::BindStamp(CTimeStamp& stamp)
{
    if (stream != nullptr) {
        stream->SerializeTimeStamp(stamp);
        return;
    }
    if (row == nullptr)
        return;
    if (readFromRow)
        row->GetStamp(&stamp);
    else
        row->SetStamp(stamp);
}

void FieldBinder::BindDate(const char* pszName, CDateValue& date)
{
    if (stream != nullptr) {
        stream->SerializeDate(date);
        return;
    }
    if (row == nullptr)
        return;
    if (readFromRow)
        row->GetDateTo(pszName, &date);
    else
        row->SetDate(pszName, date);
}

void FieldBinder::BindFlags(const char* pszName, int* pFlags, int n)
{
    if (stream != nullptr) {
        stream->SerializeFlags(pFlags, n);
        return;
    }
    if (row == nullptr)
        return;
    const int nDigits = FlagDigitCount(n);
    if (!readFromRow) {
        CString strText;
        for (int k = 0; k < nDigits; ++k) {
            int nNibble = 0;
            // Flag 4k + j sets bit j of digit k, and the bound on n leaves the unused high bits of
            // the last digit clear; flags 1,0,1,1 give 1 + 4 + 8 = 13, written as 'D'.
            for (int j = 0; j < kFlagsPerDigit && kFlagsPerDigit * k + j < n; ++j) {
                if (pFlags[kFlagsPerDigit * k + j] != 0)
                    nNibble |= 1 << j;
            }
            strText += kHexDigits[nNibble];
        }
        row->SetText(pszName, strText);
        return;
    }
    const CString& strText = row->GetText(pszName);
    // All flags are cleared first, so flags past the end of a short or empty text read as 0.
    std::fill(pFlags, pFlags + n, 0);
    // Characters beyond nDigits are ignored.
    const int nRead = std::min(nDigits, strText.GetLength());
    for (int k = 0; k < nRead; ++k) {
        const int nNibble = HexFlagDigit(strText[k]);
        for (int j = 0; j < kFlagsPerDigit && kFlagsPerDigit * k + j < n; ++j)
            pFlags[kFlagsPerDigit * k + j] = (nNibble >> j) & 1;
    }
}

void FieldBinder::BindOptionFlags(int* pA, int* pB, int* pC)
{
    // Slots past the three initializers are zero-initialized, so the five extra flags are always
    // bound as zero bits.
    int anFlags[OptionFlagCount] = {pA ? *pA : 0, pB ? *pB : 0, pC ? *pC : 0};
    BindFlags("optionen", anFlags, OptionFlagCount);
    if (pA)
        *pA = anFlags[0];
    if (pB)
        *pB = anFlags[1];
    if (pC)
        *pC = anFlags[2];
}
