/*
 * Tests FindContacts over the address book of source 4, written into a sibling folder as UTF-8
 * JSON. Hits come back in record order, each with the contact's texts in cp1252 and an image
 * chosen by salutation. A search text matches regardless of case. An empty text lists every
 * contact, and a folder without an address book gives no hits.
 */
#include "app/contacts/contact_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/contacts/contact_search_fixture.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"

namespace {
namespace contact_search_test {
using namespace contacts_test;
using test_support::std_string;

namespace {

// Salutation codes 0 to 5 plus the unknown code 9. Contact 7's e-mail is the only field holding
// "kiefer".
const std::vector<SearchContact> kContacts = {
    {2, 0, "Meier Bau", "Karl Meier", "Hauptstr. 1", "80331 M\xC3\xBCnchen", "km@meier.de"},
    {4, 1, "", "Anna M\xC3\x9CLLER", "Gartenweg 2", "10115 Berlin", ""},
    {7, 3, "", "Familie Schmidt", "Ring 3", "50667 K\xC3\xB6ln", "post@kiefer.example"},
    {9, 2, "Holz AG", "", "Am Markt 4", "20095 Hamburg", ""},
    {11, 5, "", "Berta Klein", "Weg 5", "01067 Dresden", ""},
    {12, 4, "", "Paar Gross", "Allee 6", "04109 Leipzig", ""},
    {15, 9, "Kaputt GmbH", "", "Gasse 7", "99084 Erfurt", ""},
};

TEST(ContactSearchTest, FindsTheMatchingContactsWithTheirSalutationPicture)
{
    SiblingFolder folder(4);
    WriteAddressBook(folder, kContacts);
    const struct {
        const char* text;
        std::vector<DWORD> ids;
    } cases[] = {
        {"MEIER", {2}},
        {"m\xFCller", {4}},               // cp1252 folds the umlaut's case too
        {"kiefer", {7}},                  // only the e-mail holds it
        {"", {2, 4, 7, 9, 11, 12, 15}},
        {"nirgends", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<DWORD> ids;
        // Only the ids are compared here; images and texts are checked below on the full list.
        for (const ContactSearchHit& hit : FindContacts(c.text))
            ids.push_back(hit.id);
        EXPECT_EQ(ids, c.ids);
    }

    // Man, woman and young woman, family, and a company for everyone else.
    const std::vector<int> expectedImages = {0, 1, 7, 6, 1, 6, 6};
    std::vector<int> images;
    const std::vector<ContactSearchHit> hits = FindContacts("");
    for (const ContactSearchHit& hit : hits)
        images.push_back(hit.nImage);
    // Codes 0, 1, 3, 2, 5, 4 and 9 map to images 0, 1, 7, 6, 1, 6 and 6.
    EXPECT_EQ(images, expectedImages);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(std_string(hits[0].firma), "Meier Bau");
    EXPECT_EQ(std_string(hits[0].name), "Karl Meier");
    EXPECT_EQ(std_string(hits[0].strasse), "Hauptstr. 1");
    // The UTF-8 "ü" from the fixture comes back as the cp1252 byte 0xFC.
    EXPECT_EQ(std_string(hits[0].stadt), "80331 M\xFCnchen");
}

TEST(ContactSearchTest, ASourceWithoutContactsFindsNothing)
{
    SiblingFolder folder(4);
    // No address book file is written, and the search gives an empty list instead of failing.
    EXPECT_TRUE(FindContacts("").empty());
}

} // namespace

} // namespace contact_search_test
} // namespace
