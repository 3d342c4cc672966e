#pragma once

#include "framework/base/date_value.h"
#include "framework/base/time_stamp.h"
#include "framework/base/var_blob.h"
#include "platform/mfc/mfc.h"

class CSqlItem;
class CVarStream;

/// The value of one hex digit of a flag text: "1".."9" and "A".."F" (either case) give 1..15,
/// every other character 0.
int HexFlagDigit(char ch);

/// One pass over the fields a record declares with its bind calls. With a stream the fields go
/// through the stream in its direction (the record's local form); otherwise, with a row, they are
/// read from the row (readFromRow) or written into it.
struct FieldBinder {
    /// Flags of the option set: three used, five kept zero.
    static constexpr int OptionFlagCount = 8;

    CSqlItem* row = nullptr;
    CVarStream* stream = nullptr;
    /// When set, BindListedString collects each distinct non-empty value of a row pass.
    CStringArray* valueList = nullptr;
    BOOL readFromRow = FALSE;

    void BindString(const char* pszName, CString& value, int nSize);
    /// Kept scrambled: in the local form as a scrambled string, in rows as ScrambleString's text.
    void BindEncodedString(const char* pszName, CString& value, int nSize);
    void BindListedString(const char* pszName, CString& value, int nSize);
    /// The column "bitem": a blob locally, Base64 in rows.
    void BindBlob(CVarBlob& blob);
    void BindULong(const char* pszName, DWORD& value);
    void BindLong(const char* pszName, LONG& value);
    void BindInt(const char* pszName, int& value);
    /// The column "bid": 2 bytes locally, the unsigned 16-bit number in rows.
    void BindBid(short& value);
    /// The column "stamp".
    void BindStamp(CTimeStamp& stamp);
    void BindDate(const char* pszName, CDateValue& date);
    /// n flags: bits locally; in rows one hex digit per four flags, flag 4k + j as bit j of
    /// digit k.
    void BindFlags(const char* pszName, int* pFlags, int n);
    /// The column "optionen": the three flags (a null pointer counts as 0 and is not written
    /// back) and five zeros, bound as flags.
    void BindOptionFlags(int* pA, int* pB, int* pC);
};
