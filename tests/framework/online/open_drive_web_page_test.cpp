/*
 * Checks that OpenDriveWebPage opens the drive's web page over HTTPS through the desktop opener,
 * which FakeDesktopPrograms records, and that DriveSiteAddress picks the site by edition.
 * ScopedEdition swaps the global edition number and partner host for one case and puts them back
 * afterwards. The test collects the expected addresses and compares them with the recorded
 * launches once all cases have run. Both lists are sorted first, so launch order does not matter.
 */
#include "framework/online/open_drive_web_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/base/edition_branding.h"
#include "framework/base/uni_app_config.h"
#include "tests/support/fake_desktop_programs.h"

namespace {
namespace open_drive_web_page_test {

/// Sets the edition number and the partner host, giving back both.
class ScopedEdition {
public:
    // Both globals are saved before they are overwritten, so the destructor can give them back.
    // Copying is deleted so that one saved state is never restored twice.
    ScopedEdition(int nEdition, const char* pszPartnerHost)
        : m_nOldEdition(GetAppConfig().m_nEdition), m_strOldHost(GetEditionSettings().m_strPartnerHost)
    {
        GetAppConfig().m_nEdition = nEdition;
        GetEditionSettings().m_strPartnerHost = pszPartnerHost;
    }
    ~ScopedEdition()
    {
        GetAppConfig().m_nEdition = m_nOldEdition;
        GetEditionSettings().m_strPartnerHost = m_strOldHost;
    }
    ScopedEdition(const ScopedEdition&) = delete;
    ScopedEdition& operator=(const ScopedEdition&) = delete;

private:
    int m_nOldEdition;
    CString m_strOldHost;
};

TEST(OpenDriveWebPageTest, OpensAnHttpsPageWithoutAnyCredential)
{
    struct Case {
        int edition;
        const char* partnerHost;
        int page;
        const char* site;
        const char* url;
    };
    // Edition 0 ignores the partner host and puts the page number in the query. Edition 2 takes
    // the partner host, with https in place of any scheme and the trailing slash gone, and drops
    // the page number.
    const Case cases[] = {
        {0, "", 3, "https://www.ostrevi.de", "https://www.ostrevi.de/myclouddrive.php?cdvpage=3"},
        {0, "https://www.partner.example", 1, "https://www.ostrevi.de", "https://www.ostrevi.de/myclouddrive.php?cdvpage=1"},
        {2, "www.partner.example", 3, "https://www.partner.example", "https://www.partner.example/kunden.php"},
        {2, "http://www.partner.example/", 3, "https://www.partner.example", "https://www.partner.example/kunden.php"},
        {2, "https://www.partner.example", 3, "https://www.partner.example", "https://www.partner.example/kunden.php"},
    };
    test_support::FakeDesktopPrograms programs;
    std::vector<std::vector<std::string>> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ScopedEdition edition(c.edition, c.partnerHost);
        EXPECT_STREQ(DriveSiteAddress(), c.site);
        // The expected addresses carry neither the account name nor its second argument, so
        // neither may appear in what is opened.
        EXPECT_TRUE(OpenDriveWebPage("user name", "5f4dcc3b5aa765d61d8327deb882cf99", c.page));
        expected.push_back({c.url});
    }
    // Asks for as many launches as there were cases, each as its argument list.
    std::vector<std::vector<std::string>> opened = programs.records("xdg-open", expected.size());
    std::sort(opened.begin(), opened.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected);
}

} // namespace open_drive_web_page_test
} // namespace
