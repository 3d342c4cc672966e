/*
 * Converts between amount texts and integer hundredths. Parsing keeps only digits, signs and both
 * marks, chooses the decimal separator, strips grouping marks, and combines the whole and fraction
 * parts in long long before clamping to int. Formatting pads with zeros so that two digits always
 * follow the inserted point.
 */
#include "framework/base/hundredths.h"

#include <algorithm>
#include <climits>

#include "framework/base/string_split.h"

namespace {

// Removes every `ch` unless its first occurrence opens the text.
void RemoveGroupingMarks(CString& text, char ch)
{
    // A first occurrence at index 0 keeps every occurrence of the mark; at any other index, all of
    // them are removed.
    const int nFirst = text.Find(ch);
    if (nFirst > 0)
        text.Remove(ch);
}

} // namespace

int ParseHundredths(const CString& text)
{
    CString strNumber;
    const int nLength = text.GetLength();
    for (int i = 0; i < nLength; ++i) {
        const char ch = text[i];
        if ((ch >= '0' && ch <= '9') || ch == ',' || ch == '-' || ch == '.')
            strNumber += ch;
    }
    // A trailing "." is dropped, so "12." reads as the whole number 12.
    if (!strNumber.IsEmpty() && strNumber[strNumber.GetLength() - 1] == '.')
        strNumber = strNumber.Left(strNumber.GetLength() - 1);

    const int nComma = strNumber.Find(',');
    const int nDot = strNumber.Find('.');
    const char* pszSeparator = nullptr;
    // With both marks present, the one whose first occurrence comes later is the decimal
    // separator: in "1.234,56" the dot is at 1 and the comma at 5, so "," is chosen and the text
    // becomes "1234,56".
    if (nComma >= 0 && (nDot < 0 || nDot < nComma)) {
        pszSeparator = ",";
        RemoveGroupingMarks(strNumber, '.');
    } else if (nDot >= 0) {
        pszSeparator = ".";
        RemoveGroupingMarks(strNumber, ',');
    }

    long long whole = 0;
    long long fraction = 0;
    bool bNegativeZero = false;
    if (pszSeparator == nullptr) {
        whole = atol(strNumber);
    } else {
        const CStringSplit parts(strNumber, pszSeparator);
        const CString strWhole = parts.GetAt(0);
        const CString strFraction = parts.GetAt(1);
        whole = atol(strWhole);
        // Only two fraction digits count, and a single digit means tenths: "5" gives 50, and
        // "56789" gives 56.
        fraction = atol(strFraction.Left(2));
        if (strFraction.GetLength() == 1)
            fraction *= 10;
        // "-0,5" has a whole part of 0: only its sign says the amount is negative.
        bNegativeZero = !strWhole.IsEmpty() && strWhole[0] == '-';
    }

    long long value = 0;
    // The fraction takes the sign of the whole part: "-12,34" gives -1200 - 34 = -1234.
    if (whole > 0)
        value = whole * 100 + fraction;
    else if (whole < 0)
        value = whole * 100 - fraction;
    else
        value = bNegativeZero ? -fraction : fraction;
    return int(std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

CString FormatHundredths(int nValue)
{
    CString text;
    // Zero padding to three characters, or four with the minus sign, leaves one digit before the
    // point: 5 becomes "005" and then "0.05", and -5 becomes "-005" and then "-0.05".
    text.Format(nValue < 0 ? "%04d" : "%03d", nValue);
    text.Insert(text.GetLength() - 2, '.');
    return text;
}
