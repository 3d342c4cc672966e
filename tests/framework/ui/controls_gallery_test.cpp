// The framework controls as a user first sees them: a template with one item per tag, converted
// with the program's theme, the controls that no tag creates beside them, and a second template
// converted with the designed edits and combo boxes, rendered headless.

#include <gtest/gtest.h>

#include <array>

#include "framework/controls/bitmap_combo.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/x_combo_box.h"
#include "framework/controls/x_edit_ctrl.h"
#include "platform/mfc/mfc.h"
#include "tests/framework/ui/fixtures/controls_gallery.h"
#include "tests/framework/ui/framework_controls_gallery.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace controls_gallery_test {
namespace {

constexpr COLORREF kBluePanel = RGB(0xC0, 0xDC, 0xFF);

class ControlsGalleryTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        HINSTANCE hGallery = ::GetModuleHandleA("controls_gallery");
        ASSERT_NE(hGallery, nullptr);
        AfxSetResourceHandle(hGallery);
        ASSERT_TRUE(dlg.Create(IDD_CONTROLS_GALLERY, Owner()));
        for (int i = 0; i < THEME_METRIC_COUNT; ++i)
            m_savedMetrics[i] = GetThemeMetric(i);
        ASSERT_TRUE(gallery.Build(dlg, hGallery));
    }
    void TearDown() override
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
        AfxSetResourceHandle(nullptr);
        DialogTestBase::TearDown();
    }

    CDialog dlg;
    FrameworkControlsGallery gallery;
    std::array<int, THEME_METRIC_COUNT> m_savedMetrics {};
};

TEST_F(ControlsGalleryTest, ConvertedGalleryRendersEveryControl)
{
    // The designed template converted with its own theme, which is the program's again afterwards.
    for (int i = 0; i < THEME_METRIC_COUNT; ++i)
        EXPECT_EQ(GetThemeMetric(i), m_savedMetrics[i]) << i;
    EXPECT_NE(dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, IDC_CG_IMAGECOMBO))),
              nullptr);
    CWnd* pEdit = CWnd::FromHandlePermanent(::GetDlgItem(gallery.designed.m_hWnd, IDC_CG_DESIGNED_EDIT));
    ASSERT_NE(pEdit, nullptr);
    EXPECT_TRUE(pEdit->IsKindOf(RUNTIME_CLASS(XEditCtrl)));
    CWnd* pCombo = CWnd::FromHandlePermanent(::GetDlgItem(gallery.designed.m_hWnd, IDC_CG_DESIGNED_COMBO));
    ASSERT_NE(pCombo, nullptr);
    EXPECT_TRUE(pCombo->IsKindOf(RUNTIME_CLASS(XComboBox)));

    dlg.ShowWindow(SW_SHOW);
    dlg.Invalidate();
    platform::user::paint_and_present();

    // A flat spot of the blue panel, left of its text.
    CRect rcBlue;
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, IDC_CG_BLUEWND), &rcBlue);
    dlg.ScreenToClient(&rcBlue);
    EXPECT_EQ(ProbePixel(dlg.m_hWnd, rcBlue.left + 2, rcBlue.top + rcBlue.Height() / 2), kBluePanel);
    // The scrolling preview has its bar and shows the top of the page.
    EXPECT_GT(gallery.preview.GetScrollLimit(SB_VERT), 0);
    EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path("framework-controls.png").c_str()));
}

} // namespace

} // namespace controls_gallery_test
} // namespace
