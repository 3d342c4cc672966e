/*
 * Tests the pure rules behind the contact list. These are the listing filter, the lookup of
 * hand-over ids, which rows the mark commands touch, the salutation word and image, the
 * serial-letter merge lines, and the collection of distinct countries. Contacts are built with
 * Contact, and SourceOf makes a ContactFeed that hands them out in order. No test touches files or
 * a store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/contacts/contact_list_rules.h"
#include "tests/support/cstring.h"

namespace {
namespace contact_list_rules_test {
using test_support::std_string;

namespace {

// All fields other than id, name and country keep their defaults.
CKontaktData Contact(DWORD dwId, const char* pszName, const char* pszLand = "")
{
    CKontaktData contact;
    contact.id = dwId;
    contact.name = pszName;
    contact.land = pszLand;
    return contact;
}

/// A source of the given contacts in their order, as LoadNext after Reset gives them.
ContactFeed SourceOf(const std::vector<CKontaktData>& contacts)
{
    // The position sits behind a shared_ptr so that the non-mutable lambda can advance it, and so
    // that every copy of the feed shares one position. After the last contact, each call returns
    // FALSE and leaves out untouched.
    auto pos = std::make_shared<size_t>(0);
    return [contacts, pos](CKontaktData& out) {
        if (*pos >= contacts.size())
            return FALSE;
        out = contacts[(*pos)++];
        return TRUE;
    };
}

} // namespace

// Contact 1 is in group 150 and contact 2 in group 7; contact 3 has neither groups nor a country.
// Listed ids keep the input order.
TEST(ContactListRulesTest, FilterDecidesWhichContactsAreListed)
{
    CKontaktData inGroups = Contact(1, "A", "deutschland");
    inGroups.gruppen[150] = 1;
    CKontaktData inOtherGroup = Contact(2, "B", "ÖSTERREICH"_ansi);
    inOtherGroup.gruppen[7] = 1;
    const CKontaktData noCountry = Contact(3, "C");

    struct Case {
        const char* name;
        BOOL bGroups;
        std::vector<int> selected;
        BOOL bCountry;
        CString strCountry;
        std::vector<DWORD> handover;
        std::vector<DWORD> expected;
    };
    // "groups 1 and 150" lists only contact 1. An empty country passes everyone, even contact 3.
    // Hand-over ids {3, 2} are listed despite a failing filter, in input order 2, 3.
    const Case cases[] = {
        {"no filter", FALSE, {}, FALSE, "", {}, {1, 2, 3}},
        {"group filter, no group chosen", TRUE, {}, FALSE, "", {}, {}},
        {"groups 1 and 150", TRUE, {1, 150}, FALSE, "", {}, {1}},
        {"group 0 and 199 edges", TRUE, {0, 199, 7}, FALSE, "", {}, {2}},
        {"country folded", FALSE, {}, TRUE, "Deutschland", {}, {1}},
        {"umlaut folded", FALSE, {}, TRUE, "Österreich"_ansi, {}, {2}},
        {"empty filter country passes all", FALSE, {}, TRUE, "", {}, {1, 2, 3}},
        {"country off ignores the text", FALSE, {}, FALSE, "Schweiz", {}, {1, 2, 3}},
        {"both filters", TRUE, {150, 7}, TRUE, "DEUTSCHLAND", {}, {1}},
        {"hand-over ids ignore the filter", TRUE, {}, TRUE, "Schweiz", {3, 2}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactListFilter filter;
        filter.bGroupFilter = c.bGroups;
        for (const int nGroup : c.selected)
            filter.anGroups[nGroup] = 1;
        filter.bCountryFilter = c.bCountry;
        filter.strCountry = c.strCountry;
        CDWordArray handoverIds;
        for (const DWORD dwId : c.handover)
            handoverIds.Add(dwId);
        // The hand-over list is built from an unsorted array, as the list gets it.
        const CSortedContactIds handover(handoverIds);
        std::vector<DWORD> listed;
        for (const CKontaktData* pContact : std::vector<const CKontaktData*>{&inGroups, &inOtherGroup, &noCountry})
            if (IsListedContact(*pContact, filter, handover))
                listed.push_back(pContact->id);
        EXPECT_EQ(listed, c.expected);
    }
}

// 0x80000000 and 0xFFFFFFFF sit above the signed range. Finding them, and not finding 0x7FFFFFFF,
// shows the lookup compares the ids as unsigned values.
TEST(ContactListRulesTest, SortedIdsFindEveryIdOfAnUnsortedList)
{
    CDWordArray ids;
    for (const DWORD dwId : {DWORD(9), DWORD(0xFFFFFFFF), DWORD(3), DWORD(0x80000000), DWORD(5), DWORD(1)})
        ids.Add(dwId);
    const CSortedContactIds sorted(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        EXPECT_TRUE(sorted.Contains(ids[i])) << ids[i];
    for (const DWORD dwId : {DWORD(0), DWORD(2), DWORD(4), DWORD(0x7FFFFFFF)})
        EXPECT_FALSE(sorted.Contains(dwId)) << dwId;
}

// With two or more rows selected, only the selected rows are touched; with one or none, all rows
// are. In either case only rows whose check differs from bState are returned. For example, checks
// {1,0,1,1} with rows 0 to 2 selected and TRUE give row 1 only.
TEST(ContactListRulesTest, MarkCommandsTouchSelectedRowsOrAllWhereTheStateDiffers)
{
    struct Case {
        const char* name;
        std::vector<BOOL> checks;
        std::vector<int> selected;
        BOOL bState;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"three selected: only those", {0, 0, 0, 0, 0}, {1, 2, 4}, TRUE, {1, 2, 4}},
        {"one selected: every row", {0, 0, 0}, {1}, TRUE, {0, 1, 2}},
        {"none selected: every row", {0, 1, 0}, {}, TRUE, {0, 2}},
        {"already checked rows stay", {1, 0, 1, 1}, {0, 1, 2}, TRUE, {1}},
        {"unmark selected", {1, 1, 0, 1}, {0, 2, 3}, FALSE, {0, 3}},
        {"unmark all", {1, 0, 1}, {}, FALSE, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowsToMark(c.checks, c.selected, c.bState), c.expected);
    }
}

// Codes -1, 2, 6 and 7 give "-" and image 6, and so does 4, "Herr und Frau". Code 5, "Fräulein",
// shares image 1 with "Frau".
TEST(ContactListRulesTest, SalutationWordAndImageFollowTheCode)
{
    struct Case {
        int nAnrede;
        CString strWord;
        int nImage;
    };
    const Case cases[] = {
        {-1, "-", 6}, {0, "Herr", 0}, {1, "Frau", 1}, {2, "-", 6}, {3, "Familie", 7},
        {4, "Herr und Frau", 6}, {5, "Fräulein"_ansi, 1}, {6, "-", 6}, {7, "-", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAnrede);
        CString strWord;
        ASSERT_TRUE(strWord.LoadString(SalutationWordId(c.nAnrede)));
        EXPECT_EQ(std_string(strWord), std_string(c.strWord));
        EXPECT_EQ(ContactRowImage(c.nAnrede), c.nImage);
    }
}

TEST(ContactListRulesTest, SerialLinesFollowRowOrderWithFallbackForMissingIds)
{
    CKontaktData karl = Contact(10, "Karl Meier", "Deutschland");
    karl.anrede = CKontaktData::AnredeHerr;
    CKontaktData anna = Contact(20, "Anna Schmidt");
    anna.anrede = CKontaktData::AnredeFrau;
    // Contact 30 is in the source but has no row, so it gets no line.
    const ContactFeed source = SourceOf({karl, anna, Contact(30, "Nicht markiert")});

    const auto row = [](DWORD dwId, const char* pszWord, const char* pszName) {
        ContactListRow r;
        r.id = dwId;
        const char* cells[7] = {"Firma;X", pszWord, pszName, "Weg 1", "12345 Ort", "Land", "K-7"};
        for (int i = 0; i < 7; ++i)
            r.astrCells[i] = cells[i];
        return r;
    };
    // Rows as sorted on the screen: not the source's order, and three ids the source lost.
    const std::vector<ContactListRow> rows = {
        row(20, "Frau", "Anna Schmidt"), row(99, "Herr", "Otto Gone"), row(10, "Herr", "Karl Meier"),
        row(98, "FRAU", "Eva Gone"), row(97, "-", "Gone GmbH"),
    };
    CStringArray lines;
    // One line per row, in row order. A row whose id the source holds gets that contact's own
    // merge line.
    BuildSerialMergeLines(rows, source, lines);
    ASSERT_EQ(lines.GetSize(), 5);
    EXPECT_EQ(std_string(lines[0]), std_string(anna.GetMergeLine()));
    EXPECT_EQ(std_string(lines[2]), std_string(karl.GetMergeLine()));

    // A lost id is rebuilt from its row's cells: company, salutation word, name, street, town,
    // country, number. "Herr" and "FRAU" match their codes regardless of case, and "-" becomes the
    // company code.
    struct Fallback {
        int nLine;
        int nAnrede;
        const char* name;
    };
    for (const Fallback& f : {Fallback{1, CKontaktData::AnredeHerr, "Otto Gone"},
                              Fallback{3, CKontaktData::AnredeFrau, "Eva Gone"},
                              Fallback{4, CKontaktData::AnredeFirma, "Gone GmbH"}}) {
        SCOPED_TRACE(f.name);
        CKontaktData expected;
        expected.anrede = f.nAnrede;
        expected.firma = "Firma;X";
        expected.name = f.name;
        expected.strasse = "Weg 1";
        expected.stadt = "12345 Ort";
        expected.land = "Land";
        expected.nummer = "K-7";
        const std::string line = std_string(lines[f.nLine]);
        EXPECT_EQ(line, std_string(expected.GetMergeLine()));
        // Ten separators make eleven fields. The ';' inside "Firma;X" has been dropped, and the
        // customer number comes first.
        EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 10);
        EXPECT_EQ(line.rfind("K-7;FirmaX;;", 0), 0u) << line;
    }

    // With no rows, the five old lines are cleared, so the output replaces rather than appends.
    BuildSerialMergeLines({}, SourceOf({karl}), lines);
    EXPECT_EQ(lines.GetSize(), 0);
}

// Names are compared without case, umlauts included, and empty names are skipped. The first
// spelling of each country is kept, in the order first seen.
TEST(ContactListRulesTest, CountriesAreCollectedOnceIgnoringCase)
{
    const ContactFeed source = SourceOf({Contact(1, "a", "Schweiz"), Contact(2, "b", "schweiz"), Contact(3, "c", ""),
                                           Contact(4, "d", "Österreich"_ansi), Contact(5, "e", "ÖSTERREICH"_ansi),
                                           Contact(6, "f", "SCHWEIZ"), Contact(7, "g", "Deutschland")});
    CStringArray countries;
    CollectDistinctCountries(source, countries);
    ASSERT_EQ(countries.GetSize(), 3);
    EXPECT_EQ(std_string(countries[0]), "Schweiz");
    EXPECT_EQ(std_string(countries[1]), std_string(CString("Österreich"_ansi)));
    EXPECT_EQ(std_string(countries[2]), "Deutschland");
}

} // namespace contact_list_rules_test
} // namespace
