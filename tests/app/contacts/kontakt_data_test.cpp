/*
 * Tests the text functions of CKontaktData. It checks how names split into sort, first and last
 * names, the salutation chosen by code and language, the eleven-field merge line and the address
 * block. It also checks Reset, GetField at and beyond its range, and the case-blind search in
 * Matches. The fixture sets a virtual clock to kTuesdayNoon, so the merge line's date is always
 * 10.03.2026.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/contacts/kontakt_data.h"
#include "framework/base/ui_language.h"
#include "platform/win32/base/clock.h"
#include "tests/support/cstring.h"

namespace {
namespace kontakt_data_test {
using test_support::std_string;

namespace {

/// 2026-03-10 12:00 UTC: the same calendar day in every time zone the tests run in.
constexpr std::int64_t kTuesdayNoon = 1773144000000;

// Only the salutation code and the name are set, which are what the name-splitting functions and
// the salutation depend on.
CKontaktData Contact(int nAnrede, const char* pszName)
{
    CKontaktData contact;
    contact.anrede = nAnrede;
    contact.name = pszName;
    return contact;
}

/// The eleven fields of a merge line, split at every ";".
std::vector<std::string> MergeFields(const CKontaktData& contact)
{
    const std::string line = std_string(contact.GetMergeLine());
    std::vector<std::string> fields(1);
    for (const char ch : line) {
        if (ch == ';')
            fields.emplace_back();
        else
            fields.back() += ch;
    }
    return fields;
}

class KontaktDataTest : public testing::Test {
protected:
    void SetUp() override { platform::base::use_virtual_clock(0, kTuesdayNoon); }
    // Returning to the real clock keeps the virtual time out of later tests.
    void TearDown() override { platform::base::use_real_clock(); }
};

} // namespace

TEST_F(KontaktDataTest, SortFirstAndLastNameFollowTheNameForm)
{
    struct Case {
        int nAnrede;
        const char* pszName;
        const char* pszSort;
        const char* pszFirst;
        const char* pszLast;
    };
    // A single word such as "Schmidt" gives no first or last name. With code 2, only the sort name
    // keeps the company's text as it is, while first and last names still split at a comma.
    const Case cases[] = {
        {0, "Karl Meier", "Meier, Karl", "Karl", "Meier"},
        {1, "  Anna  Schmidt ", "Schmidt, Anna", "Anna", "Schmidt"},
        {1, "Schmidt", "Schmidt", "", ""},
        {0, "Hans Peter M\xFCller", "M\xFCller, Hans Peter", "Hans Peter", "M\xFCller"},
        {0, "M\xFCller,Hans", "M\xFCller, Hans", "Hans", "M\xFCller"},
        // Already "Last, First": kept, not turned into "Hans, Müller,".
        {0, "M\xFCller, Hans", "M\xFCller, Hans", "Hans", "M\xFCller"},
        {3, " M\xFCller , Hans Peter ", "M\xFCller, Hans Peter", "Hans Peter", "M\xFCller"},
        // A comma at either end splits nothing.
        {0, ",Hans", ",Hans", "Hans", ""},
        {0, "Hans,", "Hans,", "", ""},
        {0, "", "", "", ""},
        // A company keeps its name exactly, blanks included.
        {2, "  Meier & Co GmbH ", "  Meier & Co GmbH ", "", ""},
        {2, "Schulz, Meier & Co", "Schulz, Meier & Co", "Meier & Co", "Schulz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszName) + " / " + std::to_string(c.nAnrede));
        const CKontaktData contact = Contact(c.nAnrede, c.pszName);
        EXPECT_EQ(std_string(contact.GetSortName()), c.pszSort);
        EXPECT_EQ(std_string(contact.GetFirstName()), c.pszFirst);
        EXPECT_EQ(std_string(contact.GetLastName()), c.pszLast);
    }
}

TEST_F(KontaktDataTest, TheSalutationFollowsTheCodeAndTheLanguage)
{
    struct Case {
        int nAnrede;
        const char* pszGerman;
        const char* pszEnglish;
    };
    const Case cases[] = {
        {0, "Sehr geehrter Herr Meier", "Dear Mr Meier"},
        {1, "Sehr geehrte Frau Meier", "Dear Ms Meier"},
        {2, "Sehr geehrte Damen und Herren", "Dear Sir or Madam"},
        {3, "Sehr geehrte Familie Meier", "Dear Meier family"},
        {4, "Sehr geehrter Herr Meier und sehr geehrte Frau Meier", "Dear Mr Meier and dear Mrs Meier"},
        {5, "Sehr geehrtes Fr\xE4ulein Meier", "Dear Miss Meier"},
        {6, "Sehr geehrte Damen und Herren", "Dear Sir or Madam"},
        {7, "Sehr geehrte Damen und Herren", "Dear Sir or Madam"},
        {-1, "Sehr geehrte Damen und Herren", "Dear Sir or Madam"},
    };
    // Language 0 gives the German texts without a file. For language 2, the table is loaded first
    // and the English texts are expected.
    UiTextTable& table = GetLanguageTable();
    for (const unsigned int nLanguage : {0u, 2u}) {
        SetCurrentLanguage(nLanguage);
        if (nLanguage > 0) {
            ASSERT_TRUE(LoadLanguageFile(table, SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini"));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.nAnrede) + " in language " + std::to_string(nLanguage));
            const std::vector<std::string> fields = MergeFields(Contact(c.nAnrede, "Karl Meier"));
            ASSERT_EQ(fields.size(), 11u);
            // Field 7 holds the salutation. Codes 2, 6, 7 and -1 all give the general greeting.
            EXPECT_EQ(fields[7], nLanguage == 0 ? c.pszGerman : c.pszEnglish);
        }
    }
    // Switching back to language 0 and emptying the table leaves no loaded texts for later tests.
    SetCurrentLanguage(0);
    table.m_bLoaded = FALSE;
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();
}

TEST_F(KontaktDataTest, TheMergeLineHoldsElevenFieldsWithoutInnerSeparators)
{
    CKontaktData contact;
    contact.id = 7;
    contact.anrede = CKontaktData::AnredeFrau;
    // Every ";" inside a field is removed, so "K-1;2" becomes "K-12" and ";" becomes an empty
    // field. The double blank in the name is kept, while first and last names are still "Anna" and
    // "Schmidt".
    contact.nummer = "K-1;2";
    contact.firma = "A;B";
    contact.firma2 = ";";
    contact.name = "Anna;  Schmidt";
    contact.strasse = "Hauptstr. 1";
    contact.stadt = "12345 Berlin";
    contact.land = "Deutschland";
    contact.email = "anna@example.com";
    const std::vector<std::string> fields = MergeFields(contact);
    // The order is number, company, second company line, name, street, town, country, salutation,
    // date, first name and last name. The e-mail is not part of the line.
    const std::vector<std::string> expected = {
        "K-12", "AB", "", "Anna  Schmidt", "Hauptstr. 1", "12345 Berlin", "Deutschland",
        "Sehr geehrte Frau Schmidt", "10.03.2026", "Anna", "Schmidt",
    };
    EXPECT_EQ(fields, expected);

    // Nothing at all still gives the eleven fields.
    const std::string empty = std_string(CKontaktData().GetMergeLine());
    EXPECT_EQ(std::count(empty.begin(), empty.end(), ';'), 10);
    // An empty contact has code 0, so its salutation is the male form followed by a trailing blank
    // and no name.
    EXPECT_EQ(empty, ";;;;;;;Sehr geehrter Herr ;10.03.2026;;");
}

TEST_F(KontaktDataTest, ResetEmptiesEveryFieldAndGetFieldStaysInRange)
{
    // GetCurrentContact returns the same object on each call, so the changes below affect that
    // shared contact.
    CKontaktData& contact = *GetCurrentContact();
    EXPECT_EQ(&contact, GetCurrentContact());
    const char* const apszTexts[] = {"1", "Firma", "Zweite", "Karl Meier", "Weg 2", "Ort", "Land", "k@m.de"};
    contact.id = 99;
    contact.anrede = 4;
    contact.nummer = apszTexts[0];
    contact.firma = apszTexts[1];
    contact.firma2 = apszTexts[2];
    contact.name = apszTexts[3];
    contact.strasse = apszTexts[4];
    contact.stadt = apszTexts[5];
    contact.land = apszTexts[6];
    contact.email = apszTexts[7];
    contact.gruppen[0] = contact.gruppen[199] = 1;
    for (int i = 0; i < CKontaktData::TextCount; ++i)
        EXPECT_EQ(std_string(contact.GetField(i)), apszTexts[i]) << i;
    // An index just below or just above the eight texts gives an empty string, not an error.
    EXPECT_TRUE(contact.GetField(-1).IsEmpty());
    EXPECT_TRUE(contact.GetField(CKontaktData::TextCount).IsEmpty());

    contact.Reset();
    EXPECT_EQ(contact.id, 0u);
    EXPECT_EQ(contact.anrede, 0);
    for (int i = 0; i < CKontaktData::TextCount; ++i)
        EXPECT_TRUE(contact.GetField(i).IsEmpty()) << i;
    EXPECT_TRUE(std::all_of(std::begin(contact.gruppen), std::end(contact.gruppen), [](int n) { return n == 0; }));
}

TEST_F(KontaktDataTest, MatchesFindsTheTextInAnyFieldWithoutRegardToCase)
{
    CKontaktData contact;
    contact.name = "Karl Meier";
    contact.stadt = "M\xDCNCHEN";
    contact.email = "k.meier@example.com";
    struct Case {
        const char* pszText;
        bool bMatches;
    };
    // An empty search text matches. Blanks are not merged, so "karl  meier" fails, and a text
    // longer than any field fails.
    const Case cases[] = {
        {"MEIER", true}, {"m\xFCnchen", true}, {"example", true}, {"", true}, {"Schulz", false}, {"karl  meier", false},
        {"EXAMPLE.COM", true}, {"k.meier@example.com.", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contact.Matches(c.pszText), c.bMatches) << c.pszText;
}

TEST_F(KontaktDataTest, MatchesFoldsEveryByteAsMakeLowerDoes)
{
    // Each byte in a text and in the search text, against the lower-cased copies that the
    // search is defined by.
    for (int nByte = 1; nByte < 256; ++nByte) {
        // The expected result is computed with MakeLower on both sides, so Matches must fold case
        // exactly as MakeLower does for every byte from 1 to 255.
        const char chByte = char(nByte);
        CKontaktData contact;
        contact.firma = CString("a") + chByte + "B";
        for (const CString& strText : {CString("A") + chByte + "b", CString(chByte), CString("x") + chByte}) {
            CString strHay = contact.firma;
            CString strNeedle = strText;
            const bool bExpected = strHay.MakeLower().Find(strNeedle.MakeLower()) >= 0;
            EXPECT_EQ(contact.Matches(strText) != FALSE, bExpected) << nByte << " " << std_string(strText);
        }
    }
}

// The plain block lists, in order, each non-empty one of company, second company line, name,
// street and town, each followed by a newline. Number, country and e-mail never appear, and an
// empty contact gives an empty block.
TEST_F(KontaktDataTest, TheAddressBlockListsTheFiveAddressTexts)
{
    struct Case {
        const char* pszFirma;
        const char* pszFirma2;
        const char* pszName;
        const char* pszStrasse;
        const char* pszStadt;
        const char* pszPlain;
    };
    const Case cases[] = {
        {"Meier GmbH", "Vertrieb", "Karl Meier", "Weg 1", "12345 Ort", "Meier GmbH\nVertrieb\nKarl Meier\nWeg 1\n12345 Ort\n"},
        {"", "", "Karl Meier", "Weg 1", "12345 Ort", "Karl Meier\nWeg 1\n12345 Ort\n"},
        {"", "", "Karl Meier", "", "12345 Ort", "Karl Meier\n12345 Ort\n"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPlain);
        CKontaktData contact;
        contact.nummer = "4711";
        contact.land = "Deutschland";
        contact.email = "a@b.de";
        contact.firma = c.pszFirma;
        contact.firma2 = c.pszFirma2;
        contact.name = c.pszName;
        contact.strasse = c.pszStrasse;
        contact.stadt = c.pszStadt;
        EXPECT_EQ(std_string(contact.GetAddressBlock(FALSE)), c.pszPlain);
        std::string html = c.pszPlain;
        // The HTML form expected is the plain form with each newline replaced by "<br>". The
        // search goes on from the replaced spot, which holds no newline.
        for (size_t at = html.find('\n'); at != std::string::npos; at = html.find('\n', at))
            html.replace(at, 1, "<br>");
        EXPECT_EQ(std_string(contact.GetAddressBlock(TRUE)), html);
    }
}

} // namespace kontakt_data_test
} // namespace
