/*
 * Feeds ColumnStripPairing a scripted walk of lists and column strips. The test checks which strip
 * each list was linked to, through the list's output pointer. It also checks which strip was moved
 * directly below each list at the list's width. The windows are rebuilt for each case, so no
 * position carries over and a moved strip is recognised by its rectangle alone.
 */
#include "framework/ui/column_strip_pairing.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "framework/controls/column_wnd.h"
#include "platform/win32/controls/standard_classes.h"

namespace {
namespace column_strip_pairing_test {
namespace {

constexpr int kLists = 2;
constexpr int kStrips = 3;
constexpr int kStripHeight = 20;

/// Two lists and three strips, each strip at its own place below the lists.
class ColumnStripPairingTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::controls::register_standard_classes();
        // Child rectangles are measured in this window's client area by InParent.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr));
        for (int i = 0; i < kLists; ++i) {
            lists[i] = std::make_unique<CListCtrl>();
            // The lists differ in left edge and top (10,10 and 30,120), so a strip moved under the
            // wrong list lands at a different rectangle.
            ASSERT_TRUE(lists[i]->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10 + 20 * i, 10 + 110 * i, 210, 100 + 110 * i),
                                         &parent, UINT(100 + i)));
        }
        for (int i = 0; i < kStrips; ++i) {
            strips[i] = std::make_unique<CColumnWnd>();
            // The strips start at x 300 from y 250 in 30-pixel steps, away from both lists, so
            // none starts out below a list.
            ASSERT_TRUE(strips[i]->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                          CRect(300, 250 + 30 * i, 400, 250 + 30 * i + kStripHeight), &parent,
                                          UINT(200 + i)));
        }
    }
    void TearDown() override { parent.DestroyWindow(); }

    CRect InParent(CWnd& wnd)
    {
        CRect rc;
        wnd.GetWindowRect(&rc);
        parent.ScreenToClient(&rc);
        return rc;
    }

    /// Whether the strip stands directly under the list, as wide as it.
    bool Below(int nStrip, int nList)
    {
        const CRect rcList = InParent(*lists[nList]);
        const CRect rcStrip = InParent(*strips[nStrip]);
        return rcStrip == CRect(rcList.left, rcList.bottom, rcList.right, rcList.bottom + kStripHeight);
    }

    CWnd parent;
    std::array<std::unique_ptr<CListCtrl>, kLists> lists;
    std::array<std::unique_ptr<CColumnWnd>, kStrips> strips;
    // Written through the pointer each list is given to AddList; nullptr until a strip is linked.
    std::array<CColumnWnd*, kLists> linked {};
};

TEST_F(ColumnStripPairingTest, NeighboursInTheWalkAreLinkedAndStripsMoveUntilAKeptOne)
{
    // The walk as a script: "L<n>" a list, "S<n>" a strip, "K<n>" a "<colwnd2>" strip.
    struct Case {
        const char* what;
        const char* walk;
        std::array<int, kLists> linkedStrip; ///< per list, -1 for none
        std::array<int, kLists> movedUnder;  ///< per list, the strip moved under it, -1 for none
    };
    const Case cases[] = {
        {"list then strip", "L0 S0", {0, -1}, {0, -1}},
        {"strip then list", "S0 L0", {0, -1}, {0, -1}},
        {"the later list waits", "L0 L1 S0", {-1, 0}, {-1, 0}},
        {"the later strip waits", "S0 S1 L0", {1, -1}, {1, -1}},
        {"linking forgets both", "L0 S0 S1 L1", {0, 1}, {0, 1}},
        {"a kept strip stays, and so do the later ones", "L0 K0 L1 S1", {0, 1}, {-1, -1}},
        {"strips before the kept one moved", "L0 S0 K1 L1", {0, 1}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ColumnStripPairing pairing;
        const std::string walk = c.walk;
        // Tokens are three characters apart ("L0 "), so i steps by 3 and reads the kind at i and
        // the digit at i + 1.
        for (std::size_t i = 0; i + 1 < walk.size(); i += 3) {
            const int n = walk[i + 1] - '0';
            if (walk[i] == 'L')
                pairing.AddList(lists[n].get(), &linked[n]);
            else
                pairing.AddStrip(strips[n].get(), walk[i] == 'K');
        }
        for (int n = 0; n < kLists; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(linked[n], c.linkedStrip[n] < 0 ? nullptr : strips[c.linkedStrip[n]].get());
            for (int s = 0; s < kStrips; ++s)
                EXPECT_EQ(Below(s, n), s == c.movedUnder[n]) << "strip " << s;
        }
        // Cleared by hand, since linked is a fixture field that SetUp leaves alone.
        linked = {};
    }
}

} // namespace

} // namespace column_strip_pairing_test
} // namespace
