/*
 * Checks how a partner edition rebrands texts. Host names of the maker's domain become the
 * partner's domain, and the maker's name followed by a blank or "-" becomes the partner's name.
 * The own edition leaves every text as it is. The homepage follows the interface language, and
 * loaded strings are translated before they are branded. PartnerEdition swaps the process-wide
 * edition settings and the edition number for the length of a test.
 */
#include <gtest/gtest.h>

#include "framework/base/edition_branding.h"
#include "framework/base/ui_language.h"
#include "framework/base/uni_app_config.h"
#include "resources/resource.h"
#include "tests/framework/base/language_restored.h"

namespace {
namespace edition_branding_test {
namespace {

/// Runs a test as a partner edition with partner values of its own; restores the own edition.
class PartnerEdition {
public:
    // The settings are copied before being changed, so the destructor can restore all of them.
    PartnerEdition() : m_saved(GetEditionSettings())
    {
        CEditionSettings& settings = GetEditionSettings();
        settings.m_strPartnerName = "Partnerfirma";
        settings.m_strPartnerDomain = "partner.example";
        settings.m_strPartnerHost = "http://www.partner.example";
        settings.m_strPartnerRightsHolder = "Partnerfirma AG";
        GetAppConfig().m_nEdition = 2;
    }
    ~PartnerEdition()
    {
        // Sets edition 0, the own edition, and puts the copied settings back.
        GetAppConfig().m_nEdition = 0;
        GetEditionSettings() = m_saved;
    }

private:
    CEditionSettings m_saved;
};

TEST(EditionBrandingTest, HomepageFollowsTheUiLanguage)
{
    const struct {
        unsigned int language;
        const char* url;
    } cases[] = {
        {0, "http://www.ostrevi.de"},
        {2, "http://www.ostrevi.com"},
        {6, "http://www.ostrevi.pl"},
    };
    for (const auto& c : cases) {
        SetCurrentLanguage(c.language);
        EXPECT_STREQ(GetHomepageUrl(), c.url);
    }
    // The language is process-wide, so the test returns it to 0.
    SetCurrentLanguage(0);
}

TEST(EditionBrandingTest, OwnEditionLeavesEveryTextAndNamesTheMaker)
{
    EXPECT_FALSE(IsPartnerEdition());
    EXPECT_STREQ(BrandDomainText("Besuchen Sie www.ostrevi.de oder OSTREVI.COM"),
                 "Besuchen Sie www.ostrevi.de oder OSTREVI.COM");
    EXPECT_STREQ(GetRightsHolder(), "Ostrevi");
    EXPECT_STREQ(GetPartnerHost(), "");
    EXPECT_STREQ(GetEditionWebAddress(), "http://www.ostrevi.de");
}

TEST(EditionBrandingTest, PartnerEditionReplacesEveryMakerDomain)
{
    PartnerEdition partner;
    const struct {
        const char* text;
        const char* branded;
    } cases[] = {
        {"Besuchen Sie www.ostrevi.de/hilfe oder OSTREVI.COM heute",
         "Besuchen Sie www.partner.example/hilfe oder partner.example heute"},
        {"<a href='http://ostrevi.fr'>", "<a href='http://partner.example'>"},
        {"am Ende ostrevi.de", "am Ende partner.example"},
        {"Ostrevis Seite und Ostrevi-Programme", "Ostrevis Seite und Ostrevi-Programme"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(BrandDomainText(c.text), c.branded) << c.text;
    EXPECT_STREQ(GetRightsHolder(), "Partnerfirma AG");
    EXPECT_STREQ(GetPartnerHost(), "http://www.partner.example");
    EXPECT_STREQ(GetEditionWebAddress(), "http://www.partner.example");
}

TEST(EditionBrandingTest, PartnerDomainNamingTheMakerStillEnds)
{
    PartnerEdition partner;
    GetEditionSettings().m_strPartnerDomain = "ostrevi.partner.example";
    // The inserted domain is not searched again, so a partner domain containing the maker's name
    // still ends after two replacements.
    EXPECT_STREQ(BrandDomainText("ostrevi.de und ostrevi.nl"),
                 "ostrevi.partner.example und ostrevi.partner.example");
}

// The maker's name becomes the partner's where a blank or "-" follows it, found in any case;
// the domains are branded after the names.
TEST(EditionBrandingTest, BrandTextReplacesTheMakerNameOnlyInPartnerEditions)
{
    const struct {
        const char* text;
        const char* branded;
    } cases[] = {
        {"Ostrevi Kistrel", "Partnerfirma Kistrel"},
        {"die Ostrevi-Programme", "die Partnerfirma-Programme"},
        {"OSTREVI Kistrel und ostrevi-Werkzeug", "Partnerfirma Kistrel und Partnerfirma-Werkzeug"},
        {"Ostrevis Seite, Ostrevi", "Ostrevis Seite, Ostrevi"},
        {"Ostrevi auf www.ostrevi.de", "Partnerfirma auf www.partner.example"},
        {"", ""},
    };
    // The own edition returns every text unchanged.
    for (const auto& c : cases)
        EXPECT_STREQ(BrandText(c.text), c.text) << "own edition: " << c.text;
    PartnerEdition partner;
    for (const auto& c : cases)
        EXPECT_STREQ(BrandText(c.text), c.branded) << c.text;

    // A partner name that itself names the maker is put in once for each maker name.
    GetEditionSettings().m_strPartnerName = "Ostrevi Partner";
    // As with domains, the inserted name is not searched again, so each maker name yields exactly
    // one partner name.
    EXPECT_STREQ(BrandText("Ostrevi Kistrel, Ostrevi-Werkzeug"), "Ostrevi Partner Kistrel, Ostrevi Partner-Werkzeug");
}

TEST(EditionBrandingTest, LoadedStringsAreTranslatedThenBranded)
{
    const framework_test::LanguageRestored language;
    UiTextTable& table = GetLanguageTable();
    // The table is emptied and given one row, German in column 0 and English in column 2, so that
    // language 2 reads the English text.
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();
    table.m_astrColumns[0].Add("Seite %d von %d");
    table.m_astrColumns[2].Add("Page %d of %d");
    table.m_bLoaded = TRUE;
    SetCurrentLanguage(2);
    PartnerEdition partner;
    // The maker's name is "Page" for this test: only the translation names it.
    GetEditionSettings().m_strMakerName = "Page";
    // The translation is loaded first. "Page" followed by a blank is then the maker's name and
    // becomes the partner's.
    EXPECT_STREQ(LoadBrandedString(IDS_PAGE_OF_PAGES), "Partnerfirma %d of %d");
    GetAppConfig().m_nEdition = 0;
    // Back in the own edition, the translated text is returned unbranded.
    EXPECT_STREQ(LoadBrandedString(IDS_PAGE_OF_PAGES), "Page %d of %d");
}

} // namespace

} // namespace edition_branding_test
} // namespace
