/*
 * Tests the header control: how it stores items and lays them out, HDM_LAYOUT, hit testing, width
 * changes through HDM_SETITEM and by dragging a divider, cancelled drags, item clicks, and
 * painting of dividers and images. The HeaderTest fixture builds a header with three items of
 * widths 100, 80 and 60. It also installs a parent handler that logs each WM_NOTIFY from that
 * header into `log`, together with the width the header reported at that moment, and it can veto
 * one notification code by answering TRUE. Scripted input queued with press, move_mouse, release
 * and then runs only at run_script(), so checks queued with then run in the middle of a drag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/controls/header.h"
#include "platform/win32/controls/image_list.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/virtual_keys.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace {
namespace header_test {
namespace {

using namespace control_test;
using platform::user::script::click;
using platform::user::script::move_mouse;
using platform::user::script::press_key;

/// One header notification as the parent saw it, with the width the header held at that moment.
struct Notice {
    UINT code;
    int item;
    int announced; ///< pitem->cxy, -1 without pitem
    int held;      ///< HDM_GETITEM width of that item when the parent got the notification
};

class HeaderTest : public ControlTest {
protected:
    /// A header with items of widths 100, 80 and 60 at the parent's top.
    HWND make(DWORD style = HDS_BUTTONS)
    {
        // The header is 400 wide but its items end at 240, so the tests have an empty stretch
        // 240..400 to probe.
        HWND header = create(WC_HEADERA, "", style, { 0, 0, 400, 24 }, 77);
        const char* texts[] = { "Name", "Ort", "Datum" };
        const int widths[] = { 100, 80, 60 };
        for (int i = 0; i < 3; ++i) {
            HDITEMA item {};
            item.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM;
            item.pszText = const_cast<char*>(texts[i]);
            item.cxy = widths[i];
            // The stored values 10, 11 and 12 let a test check that lParam comes back unchanged,
            // for example 12 for item 2.
            item.lParam = 10 + i;
            // Inserting at 99 appends, so the returned index must equal i.
            EXPECT_EQ(SendMessageA(header, HDM_INSERTITEMA, 99, reinterpret_cast<LPARAM>(&item)), i);
        }
        // This runs after the items exist and clears the log, so each test starts with an empty
        // log that is bound to this header. Calling make again switches the log to the new header.
        record(header);
        return header;
    }

    /// Records the header's notifications; `veto` is answered to the given code.
    void record(HWND header, UINT veto_code = 0)
    {
        log.clear();
        // The held width is read back through HDM_GETITEM while the notification is being handled,
        // which shows whether the header applied a change before or after that notification.
        // Answering TRUE to the veto code refuses the step that the notification announces.
        answer() = [this, header, veto_code](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_NOTIFY)
                return std::nullopt;
            const auto* nm = reinterpret_cast<const NMHEADERA*>(lParam);
            if (nm->hdr.hwndFrom != header)
                return std::nullopt;
            log.push_back({ nm->hdr.code, nm->iItem, nm->pitem ? nm->pitem->cxy : -1, width(header, nm->iItem) });
            return nm->hdr.code == veto_code ? std::optional<LRESULT>(TRUE) : std::nullopt;
        };
    }

    static int width(HWND header, int index)
    {
        HDITEMA item {};
        item.mask = HDI_WIDTH;
        // Gives -1 when the header rejects the index, which covers an out-of-range iItem such as
        // -1.
        if (!SendMessageA(header, HDM_GETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&item)))
            return -1;
        return item.cxy;
    }

    static RECT item_rect(HWND header, int index)
    {
        RECT r {};
        EXPECT_TRUE(SendMessageA(header, HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    // Keeps only the codes, so a whole notification sequence can be compared in a single
    // expectation.
    std::vector<UINT> codes() const
    {
        std::vector<UINT> result;
        for (const Notice& h : log)
            result.push_back(h.code);
        return result;
    }

    std::vector<Notice> log;
};

TEST_F(HeaderTest, ItemsKeepTheirFieldsAndLieSideBySide)
{
    HWND header = make();
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);

    // A four-byte buffer holds three characters plus the terminator, so "Datum" must come back as
    // "Dat".
    char text[4] = "xxx";
    HDITEMA item {};
    item.mask = HDI_TEXT | HDI_LPARAM | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessageA(header, HDM_GETITEMA, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "Dat"); // cut to cchTextMax - 1 and terminated
    EXPECT_EQ(item.lParam, 12);
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_LEFT);
    // Index 3 is one past the last item.
    EXPECT_FALSE(SendMessageA(header, HDM_GETITEMA, 3, reinterpret_cast<LPARAM>(&item)));

    // With widths 100, 80 and 60 the items span 0..100, 100..180 and 180..240, and the full height
    // is 24.
    EXPECT_EQ(item_rect(header, 0).left, 0);
    EXPECT_EQ(item_rect(header, 1).left, 100);
    EXPECT_EQ(item_rect(header, 2).left, 180);
    EXPECT_EQ(item_rect(header, 2).right, 240);
    EXPECT_EQ(item_rect(header, 2).bottom, 24);

    // Deleting item 0 moves the rest left, so the former item 1, 80 wide, now starts at 0 and the
    // next one at 80. Index 5 does not exist and is refused.
    EXPECT_TRUE(SendMessageA(header, HDM_DELETEITEM, 0, 0));
    EXPECT_FALSE(SendMessageA(header, HDM_DELETEITEM, 5, 0));
    EXPECT_EQ(item_rect(header, 0).left, 0);
    EXPECT_EQ(item_rect(header, 1).left, 80);
    EXPECT_TRUE(log.empty()); // inserting and deleting items tells nobody
}

TEST_F(HeaderTest, LayoutTakesItsHeightFromTheTopUnlessHidden)
{
    HWND header = make();
    // The area is 300 wide, so the header must take x 5, y 10 and width 300, and the area's top
    // moves down by the header's height.
    RECT area { 5, 10, 305, 210 };
    WINDOWPOS pos {};
    HDLAYOUT layout { &area, &pos };
    ASSERT_TRUE(SendMessageA(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(pos.hwnd, header);
    EXPECT_EQ(pos.x, 5);
    EXPECT_EQ(pos.y, 10);
    EXPECT_EQ(pos.cx, 300);
    EXPECT_GT(pos.cy, 0);
    EXPECT_EQ(area.top, 10 + pos.cy);

    // With HDS_HIDDEN the header takes no height and leaves the area as it was.
    SetWindowLongA(header, GWL_STYLE, GetWindowLongA(header, GWL_STYLE) | HDS_HIDDEN);
    area = { 5, 10, 305, 210 };
    ASSERT_TRUE(SendMessageA(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(pos.cy, 0);
    EXPECT_EQ(area.top, 10);
}

TEST_F(HeaderTest, HitTestTellsItemsDividersAndOutside)
{
    HWND header = make();
    HDITEMA zero {};
    zero.mask = HDI_WIDTH;
    zero.cxy = 0;
    SendMessageA(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&zero)); // edges at 100, 100, 160

    struct Case {
        POINT pt;
        UINT flags;
        int item;
    };
    // Points 158 and 162 both hit the divider at edge 160, so the divider zone reaches to either
    // side of the edge. y 24 is already below, because the bottom edge is exclusive, and x 400 is
    // to the right for the same reason, so it combines with BELOW.
    const Case cases[] = {
        { { 50, 10 }, HHT_ONHEADER, 0 },
        { { 130, 10 }, HHT_ONHEADER, 2 },
        { { 158, 10 }, HHT_ONDIVIDER, 2 },
        { { 162, 10 }, HHT_ONDIVIDER, 2 },
        { { 101, 10 }, HHT_ONDIVOPEN, 1 }, // where two edges meet, the hidden item opens
        { { 250, 10 }, HHT_NOWHERE, -1 },
        { { 50, -1 }, HHT_ABOVE, -1 },
        { { 50, 24 }, HHT_BELOW, -1 },
        { { -3, 10 }, HHT_TOLEFT, -1 },
        { { 400, 30 }, HHT_TORIGHT | HHT_BELOW, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
        HDHITTESTINFO info {};
        info.pt = c.pt;
        EXPECT_EQ(SendMessageA(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item);
        EXPECT_EQ(info.flags, c.flags);
        EXPECT_EQ(info.iItem, c.item);
    }
}

TEST_F(HeaderTest, SetItemAsksBeforeChangingAWidth)
{
    HWND header = make();
    // Vetoing the changing notice makes HDM_SETITEM fail and leaves the width at 100.
    record(header, HDN_ITEMCHANGINGA);
    HDITEMA item {};
    item.mask = HDI_WIDTH;
    item.cxy = 150;
    EXPECT_FALSE(SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(width(header, 0), 100);

    record(header);
    EXPECT_TRUE(SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    ASSERT_EQ(codes(), (std::vector<UINT> { HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA }));
    // During the changing notice the new width is only announced and the header still holds 100;
    // by the changed notice it holds 150.
    EXPECT_EQ(log[0].announced, 150);
    EXPECT_EQ(log[0].held, 100);
    EXPECT_EQ(log[1].held, 150);
}

TEST_F(HeaderTest, DraggedWidthIsInPlaceBeforeEndTrack)
{
    HWND header = make();
    // x 100 is item 0's right divider, so dragging to 140 widens item 0 from 100 to 140. The check
    // queued between the moves sees the resize cursor while the drag is in progress.
    press(header, { 100, 12 });
    move_mouse(header, { 120, 12 });
    platform::user::script::then([&] { EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE)); });
    move_mouse(header, { 140, 12 });
    release(header, { 140, 12 });
    run_script();

    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().code, HDN_BEGINTRACKA);
    EXPECT_EQ(log.front().announced, 100);
    const Notice& end = log.back();
    EXPECT_EQ(end.code, HDN_ENDTRACKA);
    EXPECT_EQ(end.item, 0);
    EXPECT_EQ(end.announced, 140);
    EXPECT_EQ(end.held, 140); // the handler reads the new width, not the old one
    // Everything between begin and end must be a changing or changed notice.
    for (std::size_t i = 1; i + 1 < log.size(); ++i)
        EXPECT_TRUE(log[i].code == HDN_ITEMCHANGINGA || log[i].code == HDN_ITEMCHANGEDA);
    // Item 1 follows item 0's new right edge.
    EXPECT_EQ(item_rect(header, 1).left, 140);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HeaderTest, WidthNeverGoesBelowZero)
{
    HWND header = make();
    // x 180 is item 1's right edge, 100 + 80. Dragging to 20 would make it 80 - 160 = -80 wide, so
    // the width has to stop at 0.
    press(header, { 180, 12 });
    move_mouse(header, { 20, 12 });
    release(header, { 20, 12 });
    run_script();
    EXPECT_EQ(width(header, 1), 0);
    EXPECT_EQ(log.back().code, HDN_ENDTRACKA);
}

TEST_F(HeaderTest, BeginTrackVetoLeavesTheDividerAlone)
{
    HWND header = make();
    // Vetoing the begin notice stops the drag at once: no further notices are sent and the width
    // stays the same.
    record(header, HDN_BEGINTRACKA);
    press(header, { 100, 12 });
    move_mouse(header, { 140, 12 });
    release(header, { 140, 12 });
    run_script();
    EXPECT_EQ(codes(), std::vector<UINT> { HDN_BEGINTRACKA });
    EXPECT_EQ(width(header, 0), 100);
}

TEST_F(HeaderTest, CancelledDragRestoresTheStartingWidthAndStillEnds)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> cancel;
    };
    // The escape case relies on the header having focus (set below). The capture-lost case leaves
    // capture on the parent, which is why each case releases capture and destroys its header at
    // the end.
    const Case cases[] = {
        { "escape", [](HWND) { press_key(VK_ESCAPE); } },
        { "capture lost", [this](HWND) { platform::user::script::then([this] { SetCapture(parent); }); } },
        { "cancel mode", [](HWND header) { platform::user::script::then([header] { SendMessageA(header, WM_CANCELMODE, 0, 0); }); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND header = make();
        SetFocus(header);
        press(header, { 100, 12 });
        move_mouse(header, { 150, 12 });
        // Confirms that the drag really changed the width to 150 before the cancel, so restoring
        // it to 100 is observable.
        platform::user::script::then([&] { EXPECT_EQ(width(header, 0), 150); });
        c.cancel(header);
        release(header, { 150, 12 });
        run_script();
        EXPECT_EQ(width(header, 0), 100);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().code, HDN_ENDTRACKA);
        // The end notice still arrives, and by then the header already holds the starting width
        // again.
        EXPECT_EQ(log.back().held, 100);
        ReleaseCapture();
        DestroyWindow(header);
    }
}

TEST_F(HeaderTest, ClickOnAnItemNeedsButtonsAndAReleaseOverIt)
{
    HWND header = make();
    // x 130 falls in item 1, which spans 100..180.
    click(header, { 130, 12 });
    run_script();
    ASSERT_EQ(codes(), std::vector<UINT> { HDN_ITEMCLICKA });
    EXPECT_EQ(log[0].item, 1);

    log.clear();
    // The press lands on item 0 and the release on item 1, so neither item counts as clicked.
    press(header, { 30, 12 });
    release(header, { 130, 12 }); // moved off the pressed item
    run_script();
    EXPECT_TRUE(log.empty());

    // Without HDS_BUTTONS no click is reported. make also points the log at this new header.
    HWND plain = make(0);
    click(plain, { 130, 12 });
    run_script();
    EXPECT_TRUE(log.empty());
}

TEST_F(HeaderTest, PaintsADividerAtEachItemsRightEdge)
{
    HWND header = make();
    Snapshot shot(header);
    const COLORREF line = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The dividers sit on the last column of each item, 99, 179 and 239; x 300 is past all the
    // items and shows plain face colour.
    EXPECT_EQ(shot.at(header, 99, 6), line);
    EXPECT_EQ(shot.at(header, 179, 6), line);
    EXPECT_EQ(shot.at(header, 239, 6), line);
    EXPECT_EQ(shot.at(header, 300, 6), face);
    // Pixels other than the face colour inside item 0 come from the caption "Name".
    EXPECT_GT(shot.count_other(header, { 1, 1, 98, 22 }, face), 0); // the caption
}

TEST_F(HeaderTest, ImagesSitBesideTheCaptionAsTheFormatSays)
{
    constexpr COLORREF ink = RGB(20, 120, 220);
    // The image is filled entirely with ink, and the purple mask colour never appears in it, so
    // all 8 x 8 pixels stay opaque.
    HIMAGELIST images = ImageList_Create(8, 8, ILC_COLOR24 | ILC_MASK, 1, 1);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(ink);
        const RECT all { 0, 0, 8, 8 };
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        ASSERT_EQ(ImageList_AddMasked(images, bitmap, RGB(128, 0, 128)), 0);
        DeleteObject(bitmap);
    }
    HWND header = make();
    // No list was set before, so the previous list returned is 0.
    EXPECT_EQ(SendMessageA(header, HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(images)), 0);
    EXPECT_EQ(SendMessageA(header, HDM_GETIMAGELIST, HDSIL_NORMAL, 0), reinterpret_cast<LRESULT>(images));

    enum class Place { None, BeforeText, AfterText };
    struct Case {
        const char* what;
        int format;
        int image;
        Place place;
        bool text_at_right; ///< the caption ends near the item's right edge
    };
    const Case cases[] = {
        { "left of a left-aligned caption", HDF_LEFT | HDF_STRING | HDF_IMAGE, 0, Place::BeforeText, false },
        { "right of the caption", HDF_LEFT | HDF_STRING | HDF_IMAGE | HDF_BITMAP_ON_RIGHT, 0, Place::AfterText, false },
        { "before a right-aligned caption", HDF_RIGHT | HDF_STRING | HDF_IMAGE, 0, Place::BeforeText, true },
        { "not without HDF_IMAGE", HDF_LEFT | HDF_STRING, 0, Place::None, false },
        { "not for an index past the list", HDF_LEFT | HDF_STRING | HDF_IMAGE, 5, Place::None, false },
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HDITEMA item {};
        item.mask = HDI_FORMAT | HDI_IMAGE;
        item.fmt = c.format;
        item.iImage = c.image;
        ASSERT_TRUE(SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        item = {};
        item.mask = HDI_IMAGE;
        ASSERT_TRUE(SendMessageA(header, HDM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_EQ(item.iImage, c.image);

        // Columns of item 0 (x 0..98, the divider at 99) that show the image, and those showing
        // the caption's ink.
        Snapshot shot(header);
        // Ink pixels belong to the image; every other non-face pixel is counted as the caption.
        // The values 1000 and -1 mean nothing was found.
        int ink_left = 1000, ink_right = -1, text_left = 1000, text_right = -1;
        for (int x = 0; x < 99; ++x) {
            for (int y = 1; y < 22; ++y) {
                const COLORREF pixel = shot.at(header, x, y);
                if (pixel == ink) {
                    ink_left = std::min(ink_left, x);
                    ink_right = std::max(ink_right, x);
                } else if (pixel != face) {
                    text_left = std::min(text_left, x);
                    text_right = std::max(text_right, x);
                }
            }
        }
        ASSERT_GE(text_right, 0);
        // In an item 100 wide, a caption ending past x 80 means it is right-aligned.
        EXPECT_EQ(text_right > 80, c.text_at_right);
        if (c.place == Place::None) {
            EXPECT_EQ(ink_right, -1);
            continue;
        }
        // An image 8 pixels wide spans seven columns from its left edge to its right edge.
        EXPECT_EQ(ink_right - ink_left, 7);
        if (c.place == Place::BeforeText)
            EXPECT_LT(ink_right, text_left);
        else
            EXPECT_GT(ink_left, text_right);
    }
    // The list stays the caller's: it outlives the header.
    DestroyWindow(header);
    // Destroying the header leaves the list and its single image intact, so the test itself must
    // destroy the list.
    EXPECT_EQ(ImageList_GetImageCount(images), 1);
    EXPECT_TRUE(ImageList_Destroy(images));
}

} // namespace

} // namespace header_test
} // namespace
