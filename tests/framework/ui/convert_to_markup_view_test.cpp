/*
 * Checks how ConvertDialogControls and ConvertToMarkupView treat the gallery dialog's HTML item. A
 * converted item gets a CNewHtmlCtrl on its handle, with a vertical scroll bar and the context's
 * body colours. An item already subclassed by another object is refused and keeps its class, style
 * and text.
 */
#include "framework/ui/convert_to_markup_view.h"

#include <gtest/gtest.h>

#include "framework/ui/control_convert_context.h"
#include "framework/ui/new_html_ctrl.h"
#include "resources/resource.h"
#include "tests/framework/ui/dialog_gallery_fixture.h"

namespace {
namespace convert_to_markup_view_test {
namespace {

using dialog_fixture::TextOf;
using dialog_gallery::RectInParent;

class ConvertToMarkupViewTest : public dialog_gallery::GalleryTestBase {};

TEST_F(ConvertToMarkupViewTest, TheHtmlRowMakesAScrollingViewInTheItemsColours)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    ASSERT_TRUE(dlg.Create(IDD_DIALOG_GALLERY, Owner()));
    const HWND hItem = ::GetDlgItem(dlg.m_hWnd, IDC_DG_HTML);
    // The item starts without a vertical scroll bar, so the check after the conversion shows that
    // the conversion added one.
    ASSERT_EQ(::GetWindowLongA(hItem, GWL_STYLE) & WS_VSCROLL, 0);

    ControlConvertContext context;
    context.Reset();
    context.m_Regions.Add(RectInParent(::GetDlgItem(dlg.m_hWnd, IDC_CONTENT_PANEL)));
    context.m_BodyColor = RGB(0xF8, 0xF0, 0xE0);
    context.m_BodyTextColor = RGB(0x20, 0x10, 0x00);
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));

    // The conversion keeps the item's handle, so the handle taken before it finds the new
    // permanent object.
    auto* pView = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(hItem));
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CNewHtmlCtrl)));
    EXPECT_NE(pView->GetStyle() & WS_VSCROLL, 0u);
    EXPECT_EQ(pView->m_crBackground, context.m_BodyColor);
    EXPECT_EQ(pView->m_crText, context.m_BodyTextColor);
    // The unconverted item in the next test shows the text starting with "<html>", while the
    // converted view holds it without that lead.
    EXPECT_EQ(TextOf(hItem), "<b>Markup</b> in einer Ansicht");
    dlg.DestroyWindow();
}

TEST_F(ConvertToMarkupViewTest, AnAttachedItemKeepsItsFormAndGetsNoScrollBar)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    ASSERT_TRUE(dlg.Create(IDD_DIALOG_GALLERY, Owner()));
    CButton attached;
    // Subclassing attaches a permanent CButton to the item, and that attachment is what makes the
    // conversion fail.
    ASSERT_TRUE(attached.SubclassDlgItem(IDC_DG_HTML, &dlg));
    LOGFONT lf {};
    EXPECT_FALSE(ConvertToMarkupView(&dlg, IDC_DG_HTML, lf, RGB(255, 255, 255), RGB(0, 0, 0), "Text"));
    // The handle still maps to the same CButton, so the failed conversion neither replaced nor
    // detached it.
    EXPECT_EQ(CWnd::FromHandlePermanent(attached.m_hWnd), &attached);
    EXPECT_EQ(attached.GetStyle() & WS_VSCROLL, 0u);
    EXPECT_EQ(TextOf(attached.m_hWnd), "<html><b>Markup</b> in einer Ansicht");
    dlg.DestroyWindow();
}

} // namespace

} // namespace convert_to_markup_view_test
} // namespace
