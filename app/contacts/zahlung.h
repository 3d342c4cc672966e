#pragma once

// The payments a customer record of the invoicing program carries. This program never uses
// them, but they lie between fields it does use, so they are walked in full.

#include <vector>

#include "platform/mfc/mfc.h"

#include "framework/base/date_value.h"

class CVarStream;

/// One payment of a customer.
class CZahlung {
public:
    DWORD m_dwKundenId = 0; ///< not stored: the id of the record that carries the payment
    int m_nRechnungId = 0;  ///< "rid", the invoice paid
    CDateValue m_Datum;     ///< "dt"
    int m_nArt = 0;         ///< "za", the kind; 7 bits in the packed form
    int m_nBetrag = 0;      ///< "bt"
    CString m_strText;      ///< "tx"
};

/// The payment list of a customer record: an int32 count, then the entries, packed (the kind
/// and date in one int32, then invoice, amount and text) or plain (invoice, date, text, kind,
/// amount). Loading empties the list first and reads no more entries than the rest of the
/// stream could hold, so a damaged count can neither loop for long nor exhaust memory.
class CZahlungen {
public:
    enum class Form { Packed, Plain };

    void Serialize(CVarStream& s, Form form);
    /// Gives every payment the id of the record that carries it.
    void SetKundenId(DWORD dwId);

    std::vector<CZahlung> m_Entries;
};

/// The packed form's word: kind in bits 0..6, day 7..11, month 12..15, year 16..31.
DWORD PackZahlungWord(int nArt, const CDateValue& datum);
void UnpackZahlungWord(DWORD dwWord, int& nArt, CDateValue& datum);
