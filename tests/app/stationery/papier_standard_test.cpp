#include "app/stationery/papier_standard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/cstring.h"

namespace {
namespace papier_standard_test {
namespace {

using test_support::std_string;

using FieldValues = std::vector<std::pair<StandardPapierField, const char*>>;

StandardPapierFields Fields(const FieldValues& values)
{
    StandardPapierFields fields;
    for (const auto& [field, value] : values)
        fields[field] = value;
    return fields;
}

/// The items in their file form, which shows every field.
std::vector<std::string> Lines(const std::vector<PapierItem>& items)
{
    std::vector<std::string> lines;
    for (const PapierItem& item : items)
        lines.push_back(std_string(item.Format()));
    return lines;
}

const FieldValues kMuster = {
    {STANDARD_PAPIER_COMPANY, "Muster GmbH"},
    {STANDARD_PAPIER_OWNER, "Max Muster"},
    {STANDARD_PAPIER_STREET, "Hauptstr. 1"},
    {STANDARD_PAPIER_TOWN, "12345 Musterstadt"},
    {STANDARD_PAPIER_TELEPHONE, "0123 45678"},
    {STANDARD_PAPIER_FAX, "0123 45679"},
    {STANDARD_PAPIER_VAT_ID, "DE123456789"},
    {STANDARD_PAPIER_EMAIL, "info@muster.de"},
    {STANDARD_PAPIER_INTERNET, "www.muster.de"},
    {STANDARD_PAPIER_BANK, "Sparkasse"},
    {STANDARD_PAPIER_BANK_CODE, "10020030"},
    {STANDARD_PAPIER_ACCOUNT, "4711"},
};

// Expected x of the letterheads' blocks: 200 mm less the widest line's Helvetica-Bold width at
// 12 pt, in whole millimetres (computed from the font's published metrics).
TEST(PapierStandardTest, LaysOutTheLetterheadFromTheFields)
{
    struct Case {
        const char* name;
        FieldValues values;
        std::optional<SIZE> logo;
        const char* data;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"all fields empty",
         {},
         std::nullopt,
         "############",
         {"2|, , |20|52|8|0|0|Arial", "2|<br><br><br><br>|200|10|12|0|0|Arial"}},
        {"every field",
         kMuster,
         std::nullopt,
         "Muster GmbH#Max Muster#Hauptstr. 1#12345 Musterstadt#0123 45678#0123 45679#DE123456789#info@muster.de#"
         "www.muster.de#Sparkasse#10020030#4711#",
         {"2|Muster GmbH, Hauptstr. 1, 12345 Musterstadt|20|52|8|0|0|Arial",
          "2|Sparkasse   BLZ: 10020030   Konto: 4711|105|282|10|1|0|Arial",
          "2|Muster GmbH<br>Max Muster<br>Hauptstr. 1<br>12345 Musterstadt<br>Telefon: 0123 45678<br>"
          "Fax: 0123 45679<br><br>USt.-ID: DE123456789<br>www.muster.de<br>E-Mail: info@muster.de|153|10|12|0|0|Arial"}},
        // The owner stands in for the company in the sender line; the block keeps its empty line.
        {"owner without company",
         {{STANDARD_PAPIER_OWNER, "Max Muster"}, {STANDARD_PAPIER_STREET, "Hauptstr. 1"},
          {STANDARD_PAPIER_TOWN, "12345 Musterstadt"}},
         std::nullopt,
         "#Max Muster#Hauptstr. 1#12345 Musterstadt#########",
         {"2|Max Muster, Hauptstr. 1, 12345 Musterstadt|20|52|8|0|0|Arial",
          "2|<br>Max Muster<br>Hauptstr. 1<br>12345 Musterstadt<br><br>|164|10|12|0|0|Arial"}},
        {"separator typed into a field",
         {{STANDARD_PAPIER_COMPANY, "A#B GmbH"}},
         std::nullopt,
         "AB GmbH############",
         {"2|AB GmbH, , |20|52|8|0|0|Arial", "2|AB GmbH<br><br><br><br>|181|10|12|0|0|Arial"}},
        {"bank only",
         {{STANDARD_PAPIER_BANK, "Sparkasse"}},
         std::nullopt,
         "#########Sparkasse###",
         {"2|, , |20|52|8|0|0|Arial", "2|Sparkasse   BLZ:    Konto: |105|282|10|1|0|Arial",
          "2|<br><br><br><br>|200|10|12|0|0|Arial"}},
        {"bank code only",
         {{STANDARD_PAPIER_BANK_CODE, "10020030"}},
         std::nullopt,
         "##########10020030##",
         {"2|, , |20|52|8|0|0|Arial", "2|   BLZ: 10020030   Konto: |105|282|10|1|0|Arial",
          "2|<br><br><br><br>|200|10|12|0|0|Arial"}},
        // Logos left of the block "Muster GmbH" (x 173): 600 x 300 pixels are 50.8 x 25.4 mm.
        {"logo 600 x 300",
         {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_LOGO, "/bilder/logo.png"}},
         SIZE {600, 300},
         "Muster GmbH############/bilder/logo.png",
         {"2|Muster GmbH, , |20|52|8|0|0|Arial", "2|Muster GmbH<br><br><br><br>|173|10|12|0|0|Arial",
          "1|/bilder/logo.png|113|10|100|0|0|Arial"}},
        {"wide logo shrinks to 70 mm",
         {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_LOGO, "/bilder/logo.png"}},
         SIZE {1200, 600},
         "Muster GmbH############/bilder/logo.png",
         {"2|Muster GmbH, , |20|52|8|0|0|Arial", "2|Muster GmbH<br><br><br><br>|173|10|12|0|0|Arial",
          "1|/bilder/logo.png|94|10|68|0|0|Arial"}},
        // A narrow logo would grow (147 %), but the height keeps it at 100 %.
        {"narrow logo",
         {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_LOGO, "/bilder/logo.png"}},
         SIZE {200, 150},
         "Muster GmbH############/bilder/logo.png",
         {"2|Muster GmbH, , |20|52|8|0|0|Arial", "2|Muster GmbH<br><br><br><br>|173|10|12|0|0|Arial",
          "1|/bilder/logo.png|147|10|100|0|0|Arial"}},
        {"tall logo shrinks to 45 mm high",
         {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_LOGO, "/bilder/logo.png"}},
         SIZE {200, 2000},
         "Muster GmbH############/bilder/logo.png",
         {"2|Muster GmbH, , |20|52|8|0|0|Arial", "2|Muster GmbH<br><br><br><br>|173|10|12|0|0|Arial",
          "1|/bilder/logo.png|159|10|26|0|0|Arial"}},
        {"logo that does not load",
         {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_LOGO, "/bilder/kaputt.jpg"}},
         std::nullopt,
         "Muster GmbH############/bilder/kaputt.jpg",
         {"2|Muster GmbH, , |20|52|8|0|0|Arial", "2|Muster GmbH<br><br><br><br>|173|10|12|0|0|Arial"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandardPapierFields fields = Fields(c.values);
        RemoveStandardPapierSeparators(fields);
        EXPECT_EQ(std_string(FormatStandardPapierData(fields)), c.data);
        EXPECT_EQ(Lines(LayoutStandardPapier(fields, c.logo, 20)), c.items);
    }
}

TEST(PapierStandardTest, SenderLineFollowsTheFirstPagesLeftMargin)
{
    const std::vector<PapierItem> items = LayoutStandardPapier(Fields(kMuster), std::nullopt, 35);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].x, 35);
}

TEST(PapierStandardTest, DataTextGivesTheFieldsOnlyWhenItHoldsASeparator)
{
    struct Case {
        const char* text;
        FieldValues expected;
    };
    const Case cases[] = {
        {"", {}},
        {"Muster GmbH", {}}, // a data item that never held the generator's fields
        {"Muster GmbH#Max Muster", {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_OWNER, "Max Muster"}}},
        {"############/logo.jpg#zu viel", {{STANDARD_PAPIER_LOGO, "/logo.jpg"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadStandardPapierData(c.text), Fields(c.expected));
    }
}

} // namespace
} // namespace papier_standard_test
} // namespace
