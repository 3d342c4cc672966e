// The framework lists as a user first sees them: the gallery template converted with the list
// switch, its lists filled as their owners fill them, rendered headless.

#include <gtest/gtest.h>

#include "framework/controls/column_wnd.h"
#include "framework/controls/new_list_ctrl5.h"
#include "framework/controls/new_list_ctrl6.h"
#include "platform/mfc/mfc.h"
#include "tests/framework/ui/fixtures/lists_gallery.h"
#include "tests/framework/ui/framework_lists_gallery.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace lists_gallery_test {
namespace {

class ListsGalleryTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        HINSTANCE hGallery = ::GetModuleHandleA("lists_gallery");
        ASSERT_NE(hGallery, nullptr);
        AfxSetResourceHandle(hGallery);
        ASSERT_TRUE(dlg.Create(IDD_LISTS_GALLERY, Owner()));
        ASSERT_TRUE(gallery.Build(dlg));
    }
    void TearDown() override
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
        AfxSetResourceHandle(nullptr);
        DialogTestBase::TearDown();
    }

    CRect InDialog(const CWnd& wnd) const
    {
        CRect rc;
        wnd.GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        return rc;
    }

    CListsGalleryDialog dlg;
    FrameworkListsGallery gallery;
};

TEST_F(ListsGalleryTest, ConvertedGalleryRendersEveryList)
{
    dlg.ShowWindow(SW_SHOW);
    dlg.Invalidate();
    platform::user::paint_and_present();
    EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path("lists-gallery.png").c_str()));

    // The strip stands under its list and holds the list's column widths.
    CNewListCtrl5& colored = *gallery.m_pColored;
    const CRect rcList = InDialog(colored);
    const CRect rcStrip = InDialog(*gallery.m_pStrip);
    EXPECT_EQ(rcStrip.left, rcList.left);
    EXPECT_EQ(rcStrip.top, rcList.bottom);
    EXPECT_EQ(rcStrip.Width(), rcList.Width());
    ASSERT_EQ(gallery.m_pStrip->GetColumnCount(), 4);
    for (int nColumn = 0; nColumn < 4; ++nColumn)
        EXPECT_EQ(gallery.m_pStrip->GetColumnWidth(nColumn), colored.GetColumnWidth(nColumn)) << nColumn;

    // Each list takes the row height its dialog gives it.
    CRect rcRow;
    ASSERT_TRUE(colored.GetItemRect(0, &rcRow, LVIR_BOUNDS));
    EXPECT_EQ(rcRow.Height(), FrameworkListsGallery::RowHeight(IDC_LG_COLORED));
    ASSERT_TRUE(gallery.multiList.GetItemRect(0, &rcRow, LVIR_BOUNDS));
    EXPECT_EQ(rcRow.Height(), CMultiListCtrl::GetItemHeight());
    CNewListCtrl6& virtualList = *gallery.m_pVirtual;
    EXPECT_EQ(virtualList.GetItemCount(), FrameworkListsGallery::kVirtualRows);
    ASSERT_TRUE(virtualList.GetItemRect(0, &rcRow, LVIR_BOUNDS));
    EXPECT_EQ(rcRow.Height(), CNewListCtrl6::GetRowHeight());

    // The amount column's colour fills its cells beside the text.
    ASSERT_TRUE(colored.GetItemRect(1, &rcRow, LVIR_BOUNDS));
    CRect rcHeader;
    colored.GetHeaderCtrl()->GetItemRect(1, &rcHeader);
    CPoint inCell(rcHeader.left + 2, rcRow.CenterPoint().y);
    colored.MapWindowPoints(&dlg, &inCell, 1);
    EXPECT_EQ(ProbePixel(dlg.m_hWnd, inCell.x, inCell.y), colored.GetColumnBackColor(1));
}

} // namespace

} // namespace lists_gallery_test
} // namespace
