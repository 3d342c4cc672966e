#pragma once

// A small address book (contact source 4) for the search tests: the contacts of a table, written
// by the outside model of the sibling records.

#include <string>
#include <vector>

#include "tests/app/contacts/sibling_fixture.h"

namespace contacts_test {

/// One contact of the fixture; texts in UTF-8 (the address book stores them in cp1252).
struct SearchContact {
    unsigned id;
    int anrede;
    const char* firma;
    const char* name;
    const char* strasse;
    const char* stadt;
    const char* email;
};

inline std::string JsonText(const char* psz)
{
    std::string out = "\"";
    for (const char* p = psz; *p != '\0'; ++p) {
        if (*p == '"' || *p == '\\')
            out += '\\';
        out += *p;
    }
    return out + "\"";
}

/// The address book's record: text 1 company, 3 name, 4 street, 5 town, 11 e-mail, of 18.
inline std::string AddressBookJson(const std::vector<SearchContact>& contacts)
{
    std::string json;
    for (const SearchContact& c : contacts) {
        std::vector<std::string> texts(18, "\"\"");
        texts[1] = JsonText(c.firma);
        texts[3] = JsonText(c.name);
        texts[4] = JsonText(c.strasse);
        texts[5] = JsonText(c.stadt);
        texts[11] = JsonText(c.email);
        std::string list;
        for (const std::string& text : texts)
            list += (list.empty() ? "" : ", ") + text;
        json += (json.empty() ? "" : ", ") + std::string("{\"id\": ") + std::to_string(c.id) +
                ", \"anrede\": " + std::to_string(c.anrede) + ", \"gruppen\": [], \"texts\": [" + list + "]}";
    }
    return "[" + json + "]";
}

/// The address book's record file in the folder, holding the contacts.
inline void WriteAddressBook(const SiblingFolder& folder, const std::vector<SearchContact>& contacts)
{
    OracleWrite(folder.file("daten/kontakte3.vdt"), "domivar3", AddressBookJson(contacts));
}

} // namespace contacts_test
