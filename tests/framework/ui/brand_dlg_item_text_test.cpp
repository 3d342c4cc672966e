#include "framework/ui/brand_dlg_item_text.h"

#include <gtest/gtest.h>

#include "framework/base/edition_branding.h"
#include "framework/base/uni_app_config.h"
#include "framework/ui/new_dialog.h"
#include "tests/framework/ui/dialog_gallery_fixture.h"

namespace {
namespace brand_dlg_item_text_test {
namespace {

using dialog_fixture::TextOf;

class BrandDlgItemTextTest : public dialog_gallery::GalleryTestBase {
protected:
    void TearDown() override
    {
        GetAppConfig().m_nEdition = 0;
        GetEditionSettings() = m_saved;
        GalleryTestBase::TearDown();
    }

    CEditionSettings m_saved = GetEditionSettings();
};

// A control's text from the template is branded in place: unchanged in the own edition, the
// partner's name in a partner edition; a missing control is left alone.
TEST_F(BrandDlgItemTextTest, TheControlTextPassesThroughTheBranding)
{
    CNewDialog dlg(IDD_BACKGROUND_PLAIN, Owner());
    ASSERT_TRUE(dlg.Create(IDD_BACKGROUND_PLAIN, Owner()));
    dlg.SetDlgItemText(IDC_DG_LEFT, "Ostrevi-Texte von ostrevi.de");
    BrandDlgItemText(IDC_DG_LEFT, &dlg);
    EXPECT_EQ(TextOf(dlg.GetDlgItem(IDC_DG_LEFT)->m_hWnd), "Ostrevi-Texte von ostrevi.de");

    GetEditionSettings().m_strPartnerName = "Partnerfirma";
    GetEditionSettings().m_strPartnerDomain = "partner.example";
    GetAppConfig().m_nEdition = 3;
    BrandDlgItemText(IDC_DG_LEFT, &dlg);
    EXPECT_EQ(TextOf(dlg.GetDlgItem(IDC_DG_LEFT)->m_hWnd), "Partnerfirma-Texte von partner.example");
    BrandDlgItemText(IDC_DG_LEFT + 1000, &dlg);
    dlg.DestroyWindow();
}

} // namespace
} // namespace brand_dlg_item_text_test
} // namespace
