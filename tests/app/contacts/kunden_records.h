/*
 * Gives the record tests one customer in two forms. FillKunde sets a distinct known value in each
 * field of a record, and KundeJson gives the model the same values. ExpectKunde then checks a
 * record read back against these values, expecting the fields a layout does not hold to keep a
 * fresh record's defaults. The tests pair FillKunde's record, written by the class, with
 * KundeJson's record, written by the model.
 */
#pragma once

// One customer with every field set, as the record classes and the outside model
// (tests/app/oracles/sibling_records.py) each write it, for the invoicing record tests.

#include <gtest/gtest.h>

#include <string>

#include "app/contacts/kunden.h"
#include "tests/support/cstring.h"

namespace contacts_test {

/// How far a layout reaches: version 3, versions 4 and 5, versions 6 to 9.
enum class KundenLayout { Version3, Version4, Version6 };

inline void FillKunde(CKundenFelder& kunde)
{
    kunde.m_nTyp = 7;
    kunde.m_Created = CDateValue(20240229);
    kunde.m_Gebdat = CDateValue(19800101);
    kunde.m_nAnrede = 1;
    for (const int nGroup : {0, 99, 100, 199})
        kunde.m_anGruppen[nGroup] = 1;
    for (int i = 0; i < CKundenFelder::TextCount; ++i)
        kunde.m_astrTexts[i].Format("K%d \xE4", i);
    kunde.m_nLand = 3;
    kunde.m_nLland = 4;
    kunde.m_nLanrede = 5;
    // The two payments differ in every field, so a wrong order shows up.
    for (int i = 0; i < 2; ++i) {
        CZahlung zahlung;
        zahlung.m_nRechnungId = 100 + i;
        // CDateValue takes a yyyymmdd number here, giving 20200310 and 20200311.
        zahlung.m_Datum = CDateValue(20200310 + i);
        zahlung.m_nArt = 5 + i;
        zahlung.m_nBetrag = -250 + i;
        zahlung.m_strText = i == 0 ? "Anzahlung" : "";
        kunde.m_Zahlungen.m_Entries.push_back(zahlung);
    }
    kunde.m_nArtpreis = 2;
    kunde.m_nRabatt = 10;
    kunde.m_nPreisangabe = 1;
    kunde.m_nPapier = 3;
    kunde.m_nFrist = 14;
    kunde.m_nMwsttyp = 1;
    kunde.m_nGuthaben = 500;
    kunde.m_nBlackstatus = 1;
    kunde.m_nEuid = 77;
    kunde.m_Mandat = CDateValue(20230115);
    kunde.m_nNosepa = 1;
}

/// FillKunde's customer as the model's JSON, with extra members (flag bytes) after "id".
inline std::string KundeJson(DWORD dwId, const std::string& extra = "")
{
    std::string texts;
    for (int i = 0; i < CKundenFelder::TextCount; ++i)
        texts += (i ? ", \"K" : "\"K") + std::to_string(i) + " \xC3\xA4\"";
    // extra is inserted right after the id value, so it must begin with ", " as the callers'
    // strings do.
    return "{\"id\": " + std::to_string(dwId) + extra +
           ", \"typ\": 7, \"created\": 20240229, \"gebdat\": 19800101, \"anrede\": 1, "
           "\"gruppen\": [0, 99, 100, 199], \"texts\": [" + texts + "], \"land\": 3, \"lland\": 4, \"lanrede\": 5, "
           "\"zahlungen\": [{\"rid\": 100, \"dt\": 20200310, \"za\": 5, \"bt\": -250, \"tx\": \"Anzahlung\"}, "
           "{\"rid\": 101, \"dt\": 20200311, \"za\": 6, \"bt\": -249, \"tx\": \"\"}], "
           "\"artpreis\": 2, \"rabatt\": 10, \"preisangabe\": 1, \"papier\": 3, \"frist\": 14, \"mwsttyp\": 1, "
           "\"guthaben\": 500, \"blackstatus\": 1, \"euid\": 77, \"mandat\": 20230115, \"nosepa\": 1}";
}

/// What a loaded customer holds of FillKunde's values, as far as the layout reaches; behind it
/// the values of a fresh record with the salutation nAnredeInit.
inline void ExpectKunde(const CKundenFelder& kunde, DWORD dwId, KundenLayout layout)
{
    const bool b4 = layout != KundenLayout::Version3;
    const bool b6 = layout == KundenLayout::Version6;
    EXPECT_EQ(kunde.m_nTyp, 7);
    EXPECT_EQ(kunde.m_Created.ToYyyymmdd(), 20240229u);
    EXPECT_EQ(kunde.m_Gebdat.ToYyyymmdd(), 19800101u);
    EXPECT_EQ(kunde.m_nAnrede, 1);
    for (int i = 0; i < CKundenFelder::GroupCount; ++i)
        EXPECT_EQ(kunde.m_anGruppen[i], i == 0 || i == 99 || i == 100 || i == 199 ? 1 : 0) << i;
    for (int i = 0; i < CKundenFelder::TextCount; ++i) {
        // Texts beyond MainTextCount exist only from version 4 on and stay empty in version 3.
        const bool bRead = i < CKundenFelder::MainTextCount || b4;
        EXPECT_EQ(test_support::std_string(kunde.GetText(i)), bRead ? "K" + std::to_string(i) + " \xE4" : "") << i;
    }
    EXPECT_EQ(kunde.m_nLand, 3);
    EXPECT_EQ(kunde.m_nLland, 4);
    EXPECT_EQ(kunde.m_nLanrede, 5);
    ASSERT_EQ(kunde.m_Zahlungen.m_Entries.size(), 2u);
    EXPECT_EQ(kunde.m_Zahlungen.m_Entries[1].m_nRechnungId, 101);
    EXPECT_EQ(kunde.m_Zahlungen.m_Entries[1].m_Datum.ToYyyymmdd(), 20200311u);
    EXPECT_EQ(kunde.m_Zahlungen.m_Entries[1].m_nArt, 6);
    EXPECT_EQ(kunde.m_Zahlungen.m_Entries[1].m_nBetrag, -249);
    EXPECT_EQ(test_support::std_string(kunde.m_Zahlungen.m_Entries[0].m_strText), "Anzahlung");
    // The payment's customer id is not set by FillKunde; it takes the id of the record it was read
    // with.
    EXPECT_EQ(kunde.m_Zahlungen.m_Entries[0].m_dwKundenId, dwId);
    EXPECT_EQ(kunde.m_nArtpreis, b4 ? 2 : 0);
    EXPECT_EQ(kunde.m_nRabatt, b4 ? 10 : 0);
    EXPECT_EQ(kunde.m_nMwsttyp, b4 ? 1 : 0);
    EXPECT_EQ(kunde.m_nGuthaben, b6 ? 500 : 0);
    EXPECT_EQ(kunde.m_nBlackstatus, b6 ? 1 : 0);
    // Layouts before version 6 leave the euid at its default of -1.
    EXPECT_EQ(kunde.m_nEuid, b6 ? 77 : -1);
    EXPECT_EQ(kunde.m_Mandat.ToYyyymmdd(), b6 ? 20230115u : 0u);
    EXPECT_EQ(kunde.m_nNosepa, b6 ? 1 : 0);
}

} // namespace contacts_test
