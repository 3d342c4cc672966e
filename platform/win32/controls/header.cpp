/*
 * Handles the header's messages. header_proc first passes a message to common_message, which
 * covers painting and the font through k_common. It then sends cursor, left-button, capture and
 * key messages to header_mouse, and answers the HDM_ messages itself from the HeaderState items
 * vector. Geometry is worked out on each call: an item's rectangle is the sum of the widths before
 * it, and hit testing walks the same running edges, so there is no stored layout to keep in step.
 * Width changes ask the parent with HDN_ITEMCHANGING before anything is stored and report with
 * HDN_ITEMCHANGED afterwards. Every repaint goes through invalidate_header, so WM_SETREDRAW can
 * hold it back.
 */
#include "platform/win32/controls/header.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/header_state.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/virtual_keys.h"

namespace platform::controls {

int header_layout_height(HWND hwnd, const HeaderState& state)
{
    // The style is read on each call, so setting or clearing HDS_HIDDEN takes effect at the next
    // HDM_LAYOUT.
    if (GetWindowLongA(hwnd, GWL_STYLE) & HDS_HIDDEN)
        return 0;
    return font_height(state.font) + metrics::scaled(metrics::header_height_padding);
}

RECT header_item_rect(HWND hwnd, const HeaderState& state, int index)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // Callers keep index below items.size(). Example: widths 50, 0, 80 give item 2 the span
    // 50..130, and item 1 the empty span 50..50, which paint_header skips.
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += state.items[std::size_t(i)].width;
    return { left, 0, left + state.items[std::size_t(index)].width, client.bottom };
}

int header_hit_test(HWND hwnd, const HeaderState& state, HDHITTESTINFO& info)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const POINT pt = info.pt;
    info.iItem = -1;
    info.flags = 0;
    // The outside flags can combine, for example HHT_ABOVE | HHT_TOLEFT for a point above and left
    // of the client area, and any of them ends the test with -1 and no item.
    if (pt.y < 0)
        info.flags |= HHT_ABOVE;
    else if (pt.y >= client.bottom)
        info.flags |= HHT_BELOW;
    if (pt.x < 0)
        info.flags |= HHT_TOLEFT;
    else if (pt.x >= client.right)
        info.flags |= HHT_TORIGHT;
    if (info.flags != 0)
        return -1;

    // A divider wins over the item it borders. Where several edges meet (items of width 0),
    // the last one is taken, so a hidden column can be dragged open again.
    const int reach = metrics::scaled(metrics::header_divider_reach);
    int edge = 0;
    int best = -1;
    // Starting one past the reach means any edge within reach is taken. The <= below lets a later
    // edge at the same distance replace an earlier one.
    int best_distance = reach + 1;
    int over = -1;
    // Suppose the reach is 4 and the widths are 50, 0, 80, so the edges fall at 50, 50 and 130. At
    // x = 52, items 0 and 1 both score 2, and item 1 wins with HHT_ONDIVOPEN because its width is
    // 0. At x = 90 no edge is within reach, so item 2 (50..130) is the item under the point.
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        const int left = edge;
        edge += state.items[i].width;
        const int distance = std::abs(pt.x - edge);
        if (distance <= best_distance) {
            best = int(i);
            best_distance = distance;
        }
        // Only the first item whose half-open span holds x is kept. A zero-width item never
        // matches, since its left equals its edge.
        if (pt.x >= left && pt.x < edge && over < 0)
            over = int(i);
    }
    if (best >= 0 && best_distance <= reach) {
        info.iItem = best;
        info.flags = state.items[std::size_t(best)].width == 0 ? HHT_ONDIVOPEN : HHT_ONDIVIDER;
        return best;
    }
    if (over >= 0) {
        info.iItem = over;
        info.flags = HHT_ONHEADER;
        return over;
    }
    // Reached inside the client area but right of the last edge, or when there are no items.
    info.flags = HHT_NOWHERE;
    return -1;
}

LRESULT header_notify_item(HWND hwnd, UINT code, int item, int width)
{
    HDITEMA data {};
    NMHEADERA header {};
    header.iItem = item;
    header.iButton = 0;
    // With a negative width pitem stays null, as HDN_ITEMCLICK sends it. data is a local, so pitem
    // is only good while the notification is being handled.
    if (width >= 0) {
        data.mask = HDI_WIDTH;
        data.cxy = width;
        header.pitem = &data;
    }
    return notify(hwnd, code, header.hdr);
}

bool change_header_width(HWND hwnd, int item, int width)
{
    // Any nonzero answer vetoes the change before the state is touched.
    if (header_notify_item(hwnd, HDN_ITEMCHANGINGA, item, width) != 0)
        return false;
    // The state is fetched again because the parent's handler may have destroyed the header or
    // deleted items. An item that is now past the end fails.
    HeaderState* state = header_state(hwnd);
    if (state == nullptr || item >= int(state->items.size()))
        return false;
    state->items[std::size_t(item)].width = width;
    invalidate_header(hwnd);
    // The answer to HDN_ITEMCHANGED is ignored, because the width is already stored.
    header_notify_item(hwnd, HDN_ITEMCHANGEDA, item, width);
    return true;
}

void invalidate_header(HWND hwnd)
{
    if (HeaderState* state = header_state(hwnd); state != nullptr && state->redraw)
        InvalidateRect(hwnd, nullptr, FALSE);
}

namespace {

void copy_fields(HeaderItem& target, const HDITEMA& source)
{
    // Only the fields the mask names are copied, so HDM_SETITEM can change one field and keep the
    // rest. A null text becomes empty, and a negative width is stored as 0.
    if (source.mask & HDI_TEXT)
        target.text = source.pszText != nullptr ? source.pszText : "";
    if (source.mask & HDI_WIDTH)
        target.width = std::max(source.cxy, 0);
    if (source.mask & HDI_FORMAT)
        target.format = source.fmt;
    if (source.mask & HDI_LPARAM)
        target.param = source.lParam;
    if (source.mask & HDI_IMAGE)
        target.image = source.iImage;
}

LRESULT insert_item(HWND hwnd, HeaderState& state, WPARAM index, const HDITEMA* item)
{
    if (item == nullptr)
        return -1;
    HeaderItem entry;
    copy_fields(entry, *item);
    // An index past the end appends. The result is where the item actually went: index 99 on a
    // three-item header inserts at 3 and returns 3.
    const std::size_t at = std::min(std::size_t(index), state.items.size());
    state.items.insert(state.items.begin() + std::ptrdiff_t(at), std::move(entry));
    invalidate_header(hwnd);
    return LRESULT(at);
}

BOOL get_item(const HeaderState& state, WPARAM index, HDITEMA* item)
{
    if (item == nullptr || index >= state.items.size())
        return FALSE;
    const HeaderItem& source = state.items[index];
    if ((item->mask & HDI_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
        // The text is cut to fit the buffer. With cchTextMax 4 and the caption "Name", n = min(4,
        // 3) = 3, so the buffer gets "Nam" and a terminator.
        const std::size_t n = std::min(source.text.size(), std::size_t(item->cchTextMax - 1));
        std::memcpy(item->pszText, source.text.data(), n);
        item->pszText[n] = '\0';
    }
    if (item->mask & HDI_WIDTH)
        item->cxy = source.width;
    if (item->mask & HDI_FORMAT)
        item->fmt = source.format;
    if (item->mask & HDI_LPARAM)
        item->lParam = source.param;
    if (item->mask & HDI_IMAGE)
        item->iImage = source.image;
    // iOrder is reported as the item's index.
    if (item->mask & HDI_ORDER)
        item->iOrder = int(index);
    return TRUE;
}

/// HDM_SETITEM asks the parent like a drag does, so whoever follows the widths (the list view)
/// hears of every change, whether the user or a program made it.
BOOL set_item(HWND hwnd, WPARAM index, const HDITEMA* item)
{
    HeaderState* state = header_state(hwnd);
    if (state == nullptr || item == nullptr || index >= state->items.size())
        return FALSE;
    // The change is built on a copy, so the parent can see it and refuse it before anything is
    // stored.
    HeaderItem changed = state->items[index];
    copy_fields(changed, *item);
    HDITEMA announced = *item;
    // Both notifications point at announced: the caller's fields, with the width as it will be
    // stored, after a negative one becomes 0.
    announced.cxy = changed.width;
    NMHEADERA changing {};
    changing.iItem = int(index);
    changing.pitem = &announced;
    if (notify(hwnd, HDN_ITEMCHANGINGA, changing.hdr) != 0)
        return FALSE;
    // The parent's handler may have destroyed the header or removed items, so the state and the
    // index are checked again.
    state = header_state(hwnd);
    if (state == nullptr || index >= state->items.size())
        return FALSE;
    state->items[index] = std::move(changed);
    invalidate_header(hwnd);
    NMHEADERA done {};
    done.iItem = int(index);
    done.pitem = &announced;
    notify(hwnd, HDN_ITEMCHANGEDA, done.hdr);
    return TRUE;
}

BOOL delete_item(HWND hwnd, HeaderState& state, WPARAM index)
{
    if (index >= state.items.size())
        return FALSE;
    // A drag in progress is cancelled first so that drag_item cannot name an erased item. A
    // divider drag gets its starting width back and sends HDN_ENDTRACK before the erase.
    if (state.drag != HeaderDrag::None)
        cancel_header_drag(hwnd);
    state.items.erase(state.items.begin() + std::ptrdiff_t(index));
    invalidate_header(hwnd);
    return TRUE;
}

BOOL layout(HWND hwnd, const HeaderState& state, HDLAYOUT* layout)
{
    if (layout == nullptr || layout->prc == nullptr || layout->pwpos == nullptr)
        return FALSE;
    // The header spans prc's full width at its top, and prc's top moves down by the height so the
    // caller places the rest below. With HDS_HIDDEN the height is 0 and prc is unchanged.
    const int height = header_layout_height(hwnd, state);
    RECT& area = *layout->prc;
    WINDOWPOS& pos = *layout->pwpos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = nullptr;
    pos.x = area.left;
    pos.y = area.top;
    pos.cx = area.right - area.left;
    pos.cy = height;
    pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
    area.top += height;
    return TRUE;
}

// A repaint the font asks for waits, like any other, while WM_SETREDRAW has drawing off.
constexpr CommonMessages<HeaderState> k_common { .paint = paint_header, .font_repaint = invalidate_header };

} // namespace

LRESULT header_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A message that common_message handles never reaches the switch.
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    case WM_SETREDRAW:
        if (HeaderState* state = header_state(hwnd)) {
            state->redraw = wParam != 0;
            // Turning drawing back on repaints at once, so changes made while it was off show.
            // Turning it off invalidates nothing.
            invalidate_header(hwnd);
        }
        return 0;
    case WM_ENABLE:
        invalidate_header(hwnd);
        return 0;
    case WM_SETCURSOR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
    case WM_KEYDOWN:
        // WM_KEYDOWN goes there for Esc during a drag; header_mouse passes other keys on to
        // DefWindowProcA.
        return header_mouse(hwnd, message, wParam, lParam);
    case HDM_GETITEMCOUNT:
        if (HeaderState* state = header_state(hwnd))
            return LRESULT(state->items.size());
        return -1;
    case HDM_INSERTITEMA:
        if (HeaderState* state = header_state(hwnd))
            return insert_item(hwnd, *state, wParam, reinterpret_cast<const HDITEMA*>(lParam));
        return -1;
    case HDM_DELETEITEM:
        if (HeaderState* state = header_state(hwnd))
            return delete_item(hwnd, *state, wParam);
        return FALSE;
    case HDM_GETITEMA:
        if (HeaderState* state = header_state(hwnd))
            return get_item(*state, wParam, reinterpret_cast<HDITEMA*>(lParam));
        return FALSE;
    case HDM_SETITEMA:
        // set_item looks the state up itself, because it must look again after notifying.
        return set_item(hwnd, wParam, reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_LAYOUT:
        if (HeaderState* state = header_state(hwnd))
            return layout(hwnd, *state, reinterpret_cast<HDLAYOUT*>(lParam));
        return FALSE;
    case HDM_GETITEMRECT: {
        HeaderState* state = header_state(hwnd);
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (state == nullptr || out == nullptr || wParam >= state->items.size())
            return FALSE;
        *out = header_item_rect(hwnd, *state, int(wParam));
        return TRUE;
    }
    case HDM_SETIMAGELIST: {
        HeaderState* state = header_state(hwnd);
        // Only the normal list is stored. Any other type returns 0 and changes nothing. The
        // previous handle is returned and is never destroyed here.
        if (state == nullptr || wParam != WPARAM(HDSIL_NORMAL))
            return 0;
        HIMAGELIST previous = state->images;
        state->images = reinterpret_cast<HIMAGELIST>(lParam);
        invalidate_header(hwnd);
        return reinterpret_cast<LRESULT>(previous);
    }
    case HDM_GETIMAGELIST:
        if (HeaderState* state = header_state(hwnd); state != nullptr && wParam == WPARAM(HDSIL_NORMAL))
            return reinterpret_cast<LRESULT>(state->images);
        return 0;
    case HDM_HITTEST: {
        HeaderState* state = header_state(hwnd);
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        // A null info pointer answers -1 like a miss, without touching any flags.
        if (state == nullptr || info == nullptr)
            return -1;
        return header_hit_test(hwnd, *state, *info);
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
