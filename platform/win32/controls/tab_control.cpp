/*
 * Implements the tab control as a window procedure over a per-window TabState that holds the
 * items, the selected index, the font, the focus flag and the image list. Painting, hit testing
 * and TCM_GETITEMRECT all get their geometry from item_rects, which works out the tab row again
 * from the font and the image list on every call instead of keeping it. Messages shared with other
 * controls go first to common_message with k_common, and the switch handles only what that leaves.
 * A user's choice goes through choose, which asks the parent and then tells it, while TCM_*
 * messages change items and the selection directly and only repaint.
 */
#include "platform/win32/controls/tab_control.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/base/crt.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/image_list.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

// One tab. image indexes the state's image list, with -1 for none. param and state are kept for
// the caller and handed back; the drawing code never reads them.
struct TabItem {
    std::string text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
};

struct TabState {
    std::vector<TabItem> items;
    // Index into items of the selected tab, or -1 for none. insert_item, delete_item and
    // TCM_DELETEALLITEMS keep it pointing at the same tab as items shift.
    int selected = -1;
    HFONT font = nullptr;
    bool focused = false;
    HIMAGELIST images = nullptr; ///< TCM_SETIMAGELIST; the caller keeps it
};

// The TabState attached to the window, or null. Handlers fetch it again after any call that can
// run other window code.
TabState* state(HWND hwnd) { return state_of<TabState>(hwnd); }

/// Geometry, defined once: the row of tabs above a frame around the display area.
///   row height   = lift + font height + row padding; tabs span lift..row height
///   tab width    = text width + text padding; the first tab starts at first offset
///   display area = the frame (client below the row) inset by the display margin on every side
/// TCM_ADJUSTRECT applies the same numbers both ways, so it round-trips exactly.
int row_height(const TabState& s)
{
    // For example, a lift of 2, a 13-pixel font and a padding of 6 give a 21-pixel row: tabs span
    // y = 2..21 and the frame starts at y = 21.
    return metrics::scaled(metrics::tab_selected_lift) + font_height(s.font) +
           metrics::scaled(metrics::tab_row_padding);
}

int caption_width(const TabState& s, const std::string& text)
{
    // Measures on a screen DC so it also works outside painting. The font is selected in an inner
    // scope, so it is deselected before the DC is released; only the width of the calculated rect
    // is used.
    HDC screen = GetDC(nullptr);
    RECT r { 0, 0, 0, 0 };
    {
        FontSelection font(screen, s.font);
        DrawTextA(screen, text.data(), int(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    }
    ReleaseDC(nullptr, screen);
    return r.right - r.left;
}

/// The room a tab's image takes in front of its caption, 0 without one.
int image_width(const TabState& s, const TabItem& item)
{
    int cx = 0;
    int cy = 0;
    // An index that is negative or past the list's count, or a failed size query, gives 0. paint
    // relies on a positive result meaning the image can be drawn.
    if (s.images == nullptr || item.image < 0 || item.image >= ImageList_GetImageCount(s.images)
        || !ImageList_GetIconSize(s.images, &cx, &cy))
        return 0;
    return cx + metrics::scaled(metrics::tab_image_gap);
}

std::vector<RECT> item_rects(const TabState& s)
{
    std::vector<RECT> rects;
    // Tabs are laid left to right with no gap between them, all from top = lift to bottom = row
    // height. These are the unselected rects, which paint enlarges for the selected tab. Example:
    // a first offset of 2 and widths 40 and 55 give [2,42) and [42,97).
    int x = metrics::scaled(metrics::tab_first_offset);
    int top = metrics::scaled(metrics::tab_selected_lift);
    int bottom = row_height(s);
    for (const TabItem& item : s.items) {
        int width = image_width(s, item) + caption_width(s, item.text) + metrics::scaled(metrics::tab_text_padding);
        rects.push_back({ x, top, x + width, bottom });
        x += width;
    }
    return rects;
}

void adjust_rect(const TabState& s, BOOL larger, RECT& r)
{
    // larger turns a display rect into a control rect; otherwise the control rect shrinks to the
    // display area. Example: margin 4 and row 21 give top 25, so {0,0,200,150} shrinks to
    // {4,25,196,146}, and larger brings it back to {0,0,200,150}.
    int margin = metrics::scaled(metrics::tab_display_margin);
    int top = row_height(s) + margin;
    if (larger) {
        r.left -= margin;
        r.top -= top;
        r.right += margin;
        r.bottom += margin;
    } else {
        r.left += margin;
        r.top += top;
        r.right -= margin;
        r.bottom -= margin;
    }
}

int item_at(const TabState& s, POINT point)
{
    // Returns the first rect that holds the point. PtInRect excludes the right edge, so a shared
    // edge belongs to the tab on the right. Because the rects are unselected ones, the raised
    // strip drawn above the selected tab reports -1.
    std::vector<RECT> rects = item_rects(s);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (PtInRect(&rects[i], point))
            return int(i);
    }
    return -1;
}

void fill(HDC hdc, const RECT& r, int color) { FillRect(hdc, &r, GetSysColorBrush(color)); }

void paint(HWND hwnd, HDC hdc)
{
    TabState* s = state(hwnd);
    if (s == nullptr)
        return;
    const SavedDc saved(hdc);
    FontSelection font(hdc, s->font);
    RECT client;
    GetClientRect(hwnd, &client);
    int row = row_height(*s);
    // The display area inside the frame is left to the pages that lie over it (and to the
    // parent's background): filling it would wipe out siblings painted before us.
    fill(hdc, { client.left, client.top, client.right, row }, metrics::tab_background_color);
    // Only the outline of the frame is drawn, from the bottom of the tab row to the client bottom.
    RECT frame { client.left, row, client.right, client.bottom };
    FrameRect(hdc, &frame, GetSysColorBrush(metrics::tab_frame_color));
    std::vector<RECT> rects = item_rects(*s);
    int lift = metrics::scaled(metrics::tab_selected_lift);
    SetBkMode(hdc, TRANSPARENT);
    // A disabled control draws every caption in the disabled text colour.
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : metrics::disabled_text_color));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        bool selected = int(i) == s->selected;
        RECT tab = rects[i];
        if (selected) {
            // The selected tab stands out: higher, a little wider, open towards the display area.
            InflateRect(&tab, lift, 0);
            tab.top -= lift;
            tab.bottom += 1;
        }
        fill(hdc, tab, selected ? metrics::tab_selected_color : metrics::tab_face_color);
        HBRUSH line = GetSysColorBrush(metrics::tab_frame_color);
        RECT left { tab.left, tab.top, tab.left + 1, tab.bottom };
        RECT right { tab.right - 1, tab.top, tab.right, tab.bottom };
        RECT top { tab.left, tab.top, tab.right, tab.top + 1 };
        FillRect(hdc, &left, line);
        FillRect(hdc, &right, line);
        FillRect(hdc, &top, line);
        // The caption starts from the unselected rect and is raised by half the lift when
        // selected, so it moves with the raised tab but by less.
        RECT text = rects[i];
        if (selected)
            OffsetRect(&text, 0, -lift / 2);
        if (const int image = image_width(*s, s->items[i]); image > 0) {
            int cx = 0;
            int cy = 0;
            ImageList_GetIconSize(s->images, &cx, &cy);
            // With an image, half the text padding is kept at each side. The image sits at left
            // plus half the padding, centred vertically, and the caption is centred in what
            // remains after the image and its gap.
            text.left += metrics::scaled(metrics::tab_text_padding) / 2;
            ImageList_Draw(s->images, s->items[i].image, hdc, text.left, (text.top + text.bottom - cy) / 2,
                           ILD_TRANSPARENT);
            text.left += image;
            text.right -= metrics::scaled(metrics::tab_text_padding) / 2;
        }
        const std::string& caption = s->items[i].text;
        DrawTextA(hdc, caption.data(), int(caption.size()), &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (selected && s->focused) {
            // The focus rectangle uses the unselected rect inset by 2 pixels, inside the tab's
            // border lines.
            RECT focus = rects[i];
            InflateRect(&focus, -2, -2);
            DrawFocusRect(hdc, &focus);
        }
    }
}

/// A user's choice of tab: the parent may refuse it in TCN_SELCHANGING.
void choose(HWND hwnd, int index)
{
    TabState* s = state(hwnd);
    // Rejects out-of-range indexes and the current selection. Arrow keys at either end, and clicks
    // on empty space or on the selected tab, therefore send no notification.
    if (s == nullptr || index < 0 || index >= int(s->items.size()) || index == s->selected)
        return;
    NMHDR header {};
    // A nonzero answer refuses the change. The parent's handler may change the items or destroy
    // the control, so the state is fetched again and the index checked again before it is applied.
    if (notify(hwnd, TCN_SELCHANGING, header) != 0)
        return;
    s = state(hwnd);
    if (s == nullptr || index >= int(s->items.size()))
        return;
    s->selected = index;
    redraw(hwnd);
    NMHDR changed {};
    notify(hwnd, TCN_SELCHANGE, changed);
}

BOOL get_item(const TabState& s, WPARAM index, TCITEMA* item)
{
    if (item == nullptr || index >= s.items.size())
        return FALSE;
    const TabItem& source = s.items[index];
    if ((item->mask & TCIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
        // Copies at most cchTextMax - 1 bytes and always adds a terminator. With cchTextMax 4,
        // "Settings" comes back as "Set". Fields not in the mask stay untouched.
        std::size_t n = std::min(source.text.size(), std::size_t(item->cchTextMax - 1));
        std::memcpy(item->pszText, source.text.data(), n);
        item->pszText[n] = '\0';
    }
    if (item->mask & TCIF_IMAGE)
        item->iImage = source.image;
    if (item->mask & TCIF_PARAM)
        item->lParam = source.param;
    if (item->mask & TCIF_STATE)
        item->dwState = source.state & item->dwStateMask;
    return TRUE;
}

void set_item_fields(TabItem& target, const TCITEMA& item)
{
    if (item.mask & TCIF_TEXT)
        target.text = item.pszText != nullptr ? item.pszText : "";
    if (item.mask & TCIF_IMAGE)
        target.image = item.iImage;
    if (item.mask & TCIF_PARAM)
        target.param = item.lParam;
    if (item.mask & TCIF_STATE)
        target.state = (target.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
}

LRESULT insert_item(HWND hwnd, TabState& s, WPARAM index, const TCITEMA* item)
{
    if (item == nullptr)
        return -1;
    TabItem entry;
    set_item_fields(entry, *item);
    // An index past the end appends, and the index actually used is returned. With 3 items, index
    // 99 inserts at 3.
    std::size_t at = std::min(std::size_t(index), s.items.size());
    s.items.insert(s.items.begin() + std::ptrdiff_t(at), std::move(entry));
    // The first tab is selected as soon as it exists; later ones keep the selected tab selected.
    if (s.selected < 0)
        s.selected = 0;
    else if (int(at) <= s.selected)
        ++s.selected;
    redraw(hwnd);
    return LRESULT(at);
}

BOOL delete_item(HWND hwnd, TabState& s, WPARAM index)
{
    if (index >= s.items.size())
        return FALSE;
    s.items.erase(s.items.begin() + std::ptrdiff_t(index));
    // Deleting the selected tab leaves no tab selected; no neighbour is picked. Deleting an
    // earlier tab shifts the index, so selected 3 becomes 2 after deleting tab 1.
    if (int(index) == s.selected)
        s.selected = -1;
    else if (int(index) < s.selected)
        --s.selected;
    redraw(hwnd);
    return TRUE;
}

// Gives common_message the paint routine to use for this control.
constexpr CommonMessages<TabState> k_common { .paint = paint };

} // namespace

LRESULT tab_control_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    case WM_GETDLGCODE:
        // Asks the dialog manager to pass arrow keys and characters to the control instead of
        // using them for navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE:
        redraw(hwnd);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // focused decides whether paint draws the focus rectangle on the selected tab.
        if (TabState* s = state(hwnd))
            s->focused = message == WM_SETFOCUS;
        redraw(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TabState* s = state(hwnd);
        if (s == nullptr)
            return 0;
        // SetFocus sends focus messages at once and can run other code, so the state is fetched
        // again before it is used.
        if ((GetWindowLongA(hwnd, GWL_STYLE) & TCS_FOCUSONBUTTONDOWN) && GetFocus() != hwnd)
            SetFocus(hwnd);
        s = state(hwnd);
        if (s != nullptr)
            choose(hwnd, item_at(*s, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }));
        return 0;
    }
    case WM_KEYDOWN: {
        TabState* s = state(hwnd);
        if (s != nullptr && (wParam == VK_LEFT || wParam == VK_RIGHT)) {
            // Plain Left and Right step by one tab with no wrap-around, because choose rejects -1
            // and the index past the last tab.
            int next = s->selected + (wParam == VK_RIGHT ? 1 : -1);
            choose(hwnd, next);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case TCM_GETITEMCOUNT:
        if (TabState* s = state(hwnd))
            return LRESULT(s->items.size());
        return 0;
    case TCM_INSERTITEMA:
        if (TabState* s = state(hwnd))
            return insert_item(hwnd, *s, wParam, reinterpret_cast<const TCITEMA*>(lParam));
        return -1;
    case TCM_SETITEMA: {
        TabState* s = state(hwnd);
        const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (s == nullptr || item == nullptr || wParam >= s->items.size())
            return FALSE;
        set_item_fields(s->items[wParam], *item);
        redraw(hwnd);
        return TRUE;
    }
    case TCM_GETITEMA:
        if (TabState* s = state(hwnd))
            return get_item(*s, wParam, reinterpret_cast<TCITEMA*>(lParam));
        return FALSE;
    case TCM_DELETEITEM:
        if (TabState* s = state(hwnd))
            return delete_item(hwnd, *s, wParam);
        return FALSE;
    case TCM_DELETEALLITEMS:
        if (TabState* s = state(hwnd)) {
            s->items.clear();
            s->selected = -1;
            redraw(hwnd);
            return TRUE;
        }
        return FALSE;
    case TCM_GETITEMRECT: {
        TabState* s = state(hwnd);
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (s == nullptr || out == nullptr || wParam >= s->items.size())
            return FALSE;
        *out = item_rects(*s)[wParam];
        return TRUE;
    }
    case TCM_GETCURSEL:
        if (TabState* s = state(hwnd))
            return s->selected;
        return -1;
    case TCM_SETCURSEL: {
        TabState* s = state(hwnd);
        if (s == nullptr || wParam >= s->items.size())
            return -1;
        int previous = s->selected;
        // Sets the selection without asking or telling the parent, and returns the previous index
        // even when it is unchanged. An out-of-range index leaves the selection as it was and
        // returns -1.
        s->selected = int(wParam);
        redraw(hwnd);
        return previous;
    }
    case TCM_HITTEST: {
        TabState* s = state(hwnd);
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (s == nullptr || info == nullptr)
            return -1;
        int index = item_at(*s, info->pt);
        // TCHT_ONITEM sets both the icon and the label bits, so any point inside a tab reports
        // both.
        info->flags = index < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
        return index;
    }
    case TCM_SETIMAGELIST: {
        TabState* s = state(hwnd);
        if (s == nullptr)
            return 0;
        HIMAGELIST previous = s->images;
        // The previous list is only returned, never destroyed.
        s->images = reinterpret_cast<HIMAGELIST>(lParam);
        redraw(hwnd);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TCM_GETIMAGELIST:
        if (TabState* s = state(hwnd))
            return reinterpret_cast<LRESULT>(s->images);
        return 0;
    case TCM_ADJUSTRECT:
        if (TabState* s = state(hwnd); s != nullptr && lParam != 0)
            adjust_rect(*s, BOOL(wParam), *reinterpret_cast<RECT*>(lParam));
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
