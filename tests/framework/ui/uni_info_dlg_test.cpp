#include "framework/ui/uni_info_dlg.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/base/edition_branding.h"
#include "framework/base/uni_app_config.h"
#include "platform/win32/base/clock.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace uni_info_dlg_test {
namespace {

namespace script = platform::user::script;

/// 5 March 2026, 10:00 UTC.
constexpr std::int64_t kFifthOfMarch2026 = 1'772'704'800'000;

/// What the open about dialog showed.
struct AboutSeen {
    CString link, heading, info;
    int height = 0;
    // Client-area top of each item, keyed by control ID, so two dialogs can be compared item by
    // item.
    std::map<int, int> tops;
    int logoImages = 0;
};

CString ItemText(HWND hDlg, int nID)
{
    CString strText;
    ::GetDlgItemText(hDlg, nID, strText.GetBuffer(1024), 1024);
    strText.ReleaseBuffer();
    return strText;
}

class UniInfoDlgTest : public ::testing::Test {
protected:
    void SetUp() override { platform::base::use_virtual_clock(100000, kFifthOfMarch2026); }
    void TearDown() override
    {
        // The release of the key that ended a modal loop comes after it.
        EXPECT_TRUE(platform::user::script::run_to_end());
        GetAppConfig().m_nEdition = m_nEdition;
        GetEditionSettings() = m_savedSettings;
        platform::base::use_real_clock();
    }

    AboutSeen Show(const char* pszArtifact)
    {
        CUniInfoDlg dlg(nullptr);
        AboutSeen seen;
        // Queued before DoModal, which blocks; the callback runs while the dialog is open, and the
        // Escape queued after it ends the loop.
        script::then([&] {
            HWND hDlg = dlg.m_hWnd;
            seen.link = ItemText(hDlg, IDC_ABOUT_LINK);
            seen.heading = ItemText(hDlg, IDC_DIALOG_HEADING);
            seen.info = ItemText(hDlg, IDC_ABOUT_INFO);
            CRect rc;
            dlg.GetWindowRect(&rc);
            seen.height = rc.Height();
            for (int nID : {IDC_ABOUT_ICON, IDC_ABOUT_LINK, IDC_DIALOG_HEADING, IDC_ABOUT_INFO, int(IDOK)}) {
                ::GetWindowRect(::GetDlgItem(hDlg, nID), &rc);
                dlg.ScreenToClient(&rc);
                seen.tops[nID] = rc.top;
            }
            EXPECT_TRUE(RenderToPng(hDlg, test_support::artifact_path(pszArtifact).c_str()));
            seen.logoImages = dlg.m_Logo.GetImageCount();
        });
        script::press_key(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        return seen;
    }

    CWinApp m_app {"Textverarbeitung"};
    // Field initialisers run when the fixture is constructed, before any test changes the edition
    // or its settings.
    CEditionSettings m_savedSettings = GetEditionSettings();
    int m_nEdition = GetAppConfig().m_nEdition;
};

TEST_F(UniInfoDlgTest, OwnAndPartnerEditionsShowTheirSiteHolderLogoAndText)
{
    const AboutSeen own = Show("about.png");
    EXPECT_STREQ(own.link, "<link>http://www.ostrevi.de</link>");
    EXPECT_NE(own.heading.Find("<h1>Textverarbeitung</h1><br>Version "), -1) << own.heading.GetString();
    EXPECT_NE(own.heading.Find("<br>(c) 2026 Ostrevi<br>http://www.ostrevi.de<br>"), -1) << own.heading.GetString();
    EXPECT_NE(own.info.Find("Webseite www.ostrevi.de finden"), -1) << own.info.GetString();
    EXPECT_EQ(own.logoImages, 1);
    EXPECT_EQ(CUniInfoDlg::GetLogoId(), UINT(IDB_OWN_LOGO));

    CEditionSettings& settings = GetEditionSettings();
    settings.m_strPartnerDomain = "partner.example";
    settings.m_strPartnerHost = "http://www.partner.example";
    settings.m_strPartnerRightsHolder = "Partnerfirma AG";
    // Edition 2 makes the dialog use the partner settings set above, and GetLogoId then gives the
    // partner logo.
    GetAppConfig().m_nEdition = 2;
    const AboutSeen partner = Show("about-partner.png");
    EXPECT_STREQ(partner.link, "<link>http://www.partner.example</link>");
    EXPECT_NE(partner.heading.Find("<br>(c) 2026 Partnerfirma AG<br>http://www.partner.example<br>"), -1)
        << partner.heading.GetString();
    EXPECT_NE(partner.info.Find("Webseite www.partner.example finden"), -1) << partner.info.GetString();
    EXPECT_EQ(CUniInfoDlg::GetLogoId(), UINT(IDB_PARTNER_LOGO));
    EXPECT_EQ(partner.logoImages, 1);

    // The partner texts make the dialog taller, and every item, from the icon down to OK, moves
    // down by exactly that amount.
    const int nGrowth = partner.height - own.height;
    EXPECT_GT(nGrowth, 0);
    for (const auto& [nID, nTop] : own.tops)
        EXPECT_EQ(partner.tops.at(nID) - nTop, nGrowth) << nID;
}

} // namespace

} // namespace uni_info_dlg_test
} // namespace
