// The framework controls as a user first sees them: a template with one item per tag, converted
// with the program's theme, and the controls that no tag creates beside them, rendered headless.

#include <gtest/gtest.h>

#include <array>

#include "framework/base/page_document.h"
#include "framework/controls/button_bar.h"
#include "framework/controls/left_tab_ctrl.h"
#include "framework/controls/my_image_button.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_dc_preview.h"
#include "framework/controls/option_ctrl.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/x_drop_down_ctrl.h"
#include "framework/ui/control_convert_context.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/base/ansi_literal.h"
#include "tests/framework/ui/fixtures/controls_gallery.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {

constexpr UINT kFirstCommand = 0x9C40;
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
        // The controls load their artwork from the resource module, which is the program's in a
        // program.
        AfxSetResourceHandle(::GetModuleHandleA(nullptr));
    }
    void TearDown() override
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
        AfxSetResourceHandle(nullptr);
        DialogTestBase::TearDown();
    }

    template <class T>
    T* Converted(UINT nID)
    {
        return static_cast<T*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, int(nID))));
    }

    /// Fills the converted controls the way their owners do right after the conversion.
    void FillConverted()
    {
        auto* pOptions = Converted<COptionCtrl>(IDC_CG_OPTIONCTRL);
        ASSERT_NE(pOptions, nullptr);
        pOptions->AddItem("Drucken", "Seitenränder und Kopfzeilen"_ansi, "Einstellungen ändern..."_ansi, 0,
                          kFirstCommand);
        pOptions->AddItem("Speichern", "Sicherungskopien und Orte", "Ordner wählen..."_ansi, 1, kFirstCommand + 1);

        auto* pDropDown = Converted<XDropDownCtrl>(IDC_CG_DROPDOWN);
        ASSERT_NE(pDropDown, nullptr);
        for (const char* pszEntry : {"Deutsch", "English", "Nederlands"}) {
            auto* pItem = new XDropDownItem;
            pItem->m_strText = pszEntry;
            ASSERT_TRUE(pDropDown->m_Items.InsertAt(static_cast<int>(pDropDown->m_Items.size()), pItem));
        }
        pDropDown->m_nCurSel = 0;

        auto* pFlat = Converted<CMyTabCtrl>(IDC_CG_FLATTAB);
        ASSERT_NE(pFlat, nullptr);
        pFlat->m_bFlatStyle = TRUE;
        pFlat->m_crActive = ThemeColors[THEME_COLOR_HEADING_BACKGROUND];
        pFlat->m_crActiveText = ThemeColors[THEME_COLOR_HEADING_TEXT];

        auto* pBar = Converted<CButtonBar>(IDC_CG_BUTTONBAR);
        ASSERT_NE(pBar, nullptr);
        for (int i = 0; i < pBar->m_nButtonCount; ++i)
            pBar->m_nCommandIds[static_cast<size_t>(i)] = kFirstCommand + 10 + static_cast<UINT>(i);
    }

    /// A page with a heading, a rule, a filled box and two lines of text.
    void FillDocument()
    {
        document.m_crPage = RGB(0xFF, 0xFF, 0xFF);
        document.AddText("Rechnung", {200, 200, 1900, 400}, DT_LEFT, 24, TRUE, 0, 0);
        PageElement* pRule = document.AddElement();
        pRule->m_nKind = PAGE_ELEMENT_LINE;
        pRule->m_Rect = {200, 450, 1900, 450};
        PageElement* pBox = document.AddElement();
        pBox->m_nKind = PAGE_ELEMENT_FILLED_RECT;
        pBox->m_crColor = RGB(0x28, 0x6E, 0xB4);
        pBox->m_Rect = {200, 600, 1900, 1000};
        document.AddText("Position 1\nPosition 2", {200, 1100, 1900, 1500}, DT_LEFT, 12, FALSE, 0, 0);
    }

    /// The controls that no tag makes, over their plain items.
    void AttachUntagged()
    {
        ASSERT_TRUE(leftTabs.SubclassDlgItem(IDC_CG_LEFTTAB, &dlg));
        FillDocument();
        ASSERT_TRUE(preview.SubclassDlgItem(IDC_CG_PREVIEW, &dlg));
        preview.m_pDocument = &document;
        preview.m_bScrolling = TRUE;
        ASSERT_TRUE(imageButton.SubclassDlgItem(IDC_CG_IMAGEBUTTON, &dlg));
        const std::array<UINT, 6> ids = {kFirstCommand + 20, kFirstCommand + 21, 0, kFirstCommand + 22,
                                         kFirstCommand + 23, kFirstCommand + 24};
        imageButton.SetButtons(ids);
    }

    CDialog dlg;
    CLeftTabCtrl leftTabs;
    CNewDCPreview preview;
    CMyImageButton imageButton;
    CPageDocument document;
};

TEST_F(ControlsGalleryTest, ConvertedGalleryRendersEveryControl)
{
    ControlConvertContext context;
    context.Reset();
    ASSERT_TRUE(ConvertDialogControls(&dlg, &context));
    FillConverted();
    AttachUntagged();
    dlg.ShowWindow(SW_SHOW);
    dlg.Invalidate();
    platform::user::paint_and_present();

    // A flat spot of the blue panel, left of its text.
    CRect rcBlue;
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, IDC_CG_BLUEWND), &rcBlue);
    dlg.ScreenToClient(&rcBlue);
    EXPECT_EQ(ProbePixel(dlg.m_hWnd, rcBlue.left + 2, rcBlue.top + rcBlue.Height() / 2), kBluePanel);
    // The scrolling preview has its bar and shows the top of the page.
    EXPECT_GT(preview.GetScrollLimit(SB_VERT), 0);
    EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path("framework-controls.png").c_str()));
}

} // namespace
