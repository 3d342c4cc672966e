/*
 * Tests how CMetroBarCtrl::UpdateCommandUI sends each item through the update handlers and applies
 * what they set: enabled state, check, label, a new image and a new layout. An item is first
 * offered to the bar's own message map; only when the bar does not handle it is it sent on to the
 * target passed in, and an item nobody handles keeps its state. The bar is attached to a
 * placeholder control inside the ControlSpyTest parent, and the command image map is set before
 * and after SetItems to see when images are read again.
 */
#include "framework/ui/metro_ui.h"

#include <gtest/gtest.h>

#include "framework/controls/command_image_map.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "resources/resource.h"
#include "tests/framework/controls/control_spy_parent.h"

namespace {
namespace metro_ui_test {
namespace {

// Each id takes one path: disabled, checked, relabelled, handled by no one, and handled by the bar
// itself.
constexpr UINT kDisabled = 0x8101;
constexpr UINT kChecked = 0x8102;
constexpr UINT kRelabelled = 0x8103;
constexpr UINT kUnhandled = 0x8104;
constexpr UINT kBarOwn = 0x8105;
// Control id of the placeholder that AddItem puts into the spy parent and the bar attaches to.
constexpr UINT kBarId = 302;

/// The update handlers of a page or frame; no window is needed to route to it.
class CUpdateTarget : public CWnd {
public:
    afx_msg void OnUpdateDisable(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnUpdateText(CCmdUI* pCmdUI) { pCmdUI->SetText("Neu"); }
    DECLARE_MESSAGE_MAP()
};

// kBarOwn would be disabled here, but the test expects the bar's own handler to answer instead and
// this one never to run.
BEGIN_MESSAGE_MAP(CUpdateTarget, CWnd)
    ON_UPDATE_COMMAND_UI(kDisabled, &CUpdateTarget::OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(kChecked, &CUpdateTarget::OnUpdateCheck)
    ON_UPDATE_COMMAND_UI(kRelabelled, &CUpdateTarget::OnUpdateText)
    ON_UPDATE_COMMAND_UI(kBarOwn, &CUpdateTarget::OnUpdateDisable)
END_MESSAGE_MAP()

/// A bar with an update handler of its own, which comes before the target's.
class COwnRouteBar : public CMetroBarCtrl {
public:
    afx_msg void OnUpdateOwn(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnRouteBar, CMetroBarCtrl)
    ON_UPDATE_COMMAND_UI(kBarOwn, &COwnRouteBar::OnUpdateOwn)
END_MESSAGE_MAP()

using MetroUITest = ControlSpyTest;

TEST_F(MetroUITest, UpdateHandlersSetStatesLabelsAndIcons)
{
    SetCommandImage(kRelabelled, 4);
    SetCommandImage(kUnhandled, 5);
    // A 390 by 40 placeholder for the bar to attach to.
    AddItem(kBarId, "", CRect(0, 0, 390, 40));
    COwnRouteBar bar;
    ASSERT_TRUE(bar.Attach(kBarId, &parent));
    CUIntArray commands;
    // The list ends with a 0 entry after the five test commands.
    for (UINT n : {kDisabled, kChecked, kRelabelled, kUnhandled, kBarOwn, 0u})
        commands.Add(n);
    bar.SetItems(commands, CUIntArray(), CUIntArray());
    // Disabled by hand beforehand, so its unchanged state shows that the update left it alone.
    bar.EnableItem(kUnhandled, FALSE);
    // Width before the relabelling, for comparison after the new text.
    const int nOldWidth = bar.GetItem(kRelabelled).nWidth;

    // The map gives the relabelled command a new image; the update picks it up with the text.
    SetCommandImage(kRelabelled, 9);
    SetCommandImage(kUnhandled, 6);
    CUpdateTarget target;
    // The target needs no window of its own; only its message map is used.
    bar.UpdateCommandUI(&target);

    EXPECT_FALSE(bar.GetItem(kDisabled).bEnabled);
    EXPECT_TRUE(bar.GetItem(kChecked).bChecked);
    EXPECT_STREQ(bar.GetItem(kRelabelled).strLabel, "Neu");
    EXPECT_EQ(bar.GetItem(kRelabelled).nImage, 9);
    EXPECT_NE(bar.GetItem(kRelabelled).nWidth, nOldWidth) << "laid out again";
    EXPECT_FALSE(bar.GetItem(kUnhandled).bEnabled) << "no handler: the state stays";
    EXPECT_EQ(bar.GetItem(kUnhandled).nImage, 5) << "only a new text refreshes the image";
    EXPECT_TRUE(bar.GetItem(kBarOwn).bChecked) << "the bar's own route answers first";
    EXPECT_TRUE(bar.GetItem(kBarOwn).bEnabled) << "and the target is not asked";

    bar.DestroyWindow();
    // Takes the two images out of the map again so other tests do not see them.
    for (UINT n : {kRelabelled, kUnhandled})
        SetCommandImage(n, -1);
}

} // namespace

} // namespace metro_ui_test
} // namespace
