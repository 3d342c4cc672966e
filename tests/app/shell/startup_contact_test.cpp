/*
 * Checks the start-up's contact steps against address data written into a sibling folder.
 * RestoreCurrentContact is expected to make a loadable requested contact current, clear the
 * current one when loading fails, and leave it alone when the request is 0. LoadContactNames is
 * expected to fill the group and country tables from the text files in that folder's data
 * directory.
 */
#include "app/shell/startup_contact.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/contacts/kontakt_data.h"
#include "app/contacts/name_table.h"
#include "tests/app/contacts/contact_search_fixture.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"

namespace {
namespace startup_contact_test {
using namespace contacts_test;

namespace {

TEST(StartupContactTest, TheChosenContactBecomesCurrentOrNoneWhenItFailsToLoad)
{
    SiblingFolder folder(4);
    // The book holds only contact 6, named Anna Meier, so a request for 6 loads and one for 7
    // fails.
    WriteAddressBook(folder, {{6, 1, "", "Anna Meier", "Weg 1", "10115 Berlin", ""}});
    const struct {
        const char* name;
        DWORD before, requested, after;
    } cases[] = {
        {"loads", 0, 6, 6},
        {"fails", 6, 7, 0},
        {"none chosen", 6, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no current contact and loads before when it is non-zero, so a
        // failing or zero request shows whether it clears or keeps a current contact.
        GetCurrentContact()->Reset();
        if (c.before != 0) {
            ASSERT_TRUE(GetCurrentContact()->Load(c.before));
        }
        RestoreCurrentContact(c.requested);
        EXPECT_EQ(GetCurrentContact()->id, c.after);
        // The name follows the id: it is empty whenever no contact is current.
        EXPECT_EQ(test_support::std_string(GetCurrentContact()->name), c.after != 0 ? "Anna Meier" : "");
    }
    GetCurrentContact()->Reset();
}

TEST(StartupContactTest, GroupsAndCountriesFollowTheCurrentSource)
{
    SiblingFolder folder(7);
    // Neither id before a semicolon is 1, so GetName(1) returning the second line's name shows the
    // argument counts lines from zero; binary mode keeps the CRLF line ends as written.
    std::ofstream(folder.file("daten/kundengruppen.txt"), std::ios::binary) << "7;Kunden\r\n3;Lieferanten\r\n";
    std::ofstream(folder.file("daten/laender.txt"), std::ios::binary) << "CH;Schweiz\r\n";
    // Both tables are process-wide; they are cleared before and after so no leftovers feed this
    // test or leak from it.
    theContactGroups.Clear();
    theCountries.Clear();
    LoadContactNames();
    EXPECT_EQ(test_support::std_string(theContactGroups.GetName(1)), "Lieferanten");
    EXPECT_EQ(test_support::std_string(theCountries.GetName(0)), "Schweiz");
    theContactGroups.Clear();
    theCountries.Clear();
}

} // namespace

} // namespace startup_contact_test
} // namespace
