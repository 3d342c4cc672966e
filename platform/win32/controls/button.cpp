/*
 * Implements the "Button" window procedure. Each window has a ButtonState holding its check value,
 * pushed look, focus, mouse tracking and Space-key press. The button's Kind is recomputed from the
 * style on every use, so BM_SETSTYLE takes effect at once. Mouse and key input go through press or
 * WM_KEYDOWN, then set_pushed, then show_change, which either repaints or sends owner-draw
 * notifications. A completed release calls click, which updates automatic check states, clears
 * radio siblings and then sends BN_CLICKED. common_message, given paint through k_common, sees
 * every message before the switch in button_proc.
 */
#include "platform/win32/controls/button.h"

#include <algorithm>

#include "platform/win32/base/crt.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

// Automatic and manual variants share a Kind. Only click tells them apart, by reading the raw type
// bits.
enum class Kind { Push, DefaultPush, Check, ThreeState, Radio, GroupBox, OwnerDraw };

// Every function fetches this through state() and does nothing when it is null.
struct ButtonState {
    // BST_INDETERMINATE is kept only for ThreeState; set_check folds any other nonzero value to
    // BST_CHECKED.
    UINT check = BST_UNCHECKED;
    bool pushed = false;     ///< drawn pushed in
    bool focused = false;
    bool tracking = false;   ///< the mouse button went down on us and we hold the capture
    bool space_down = false; ///< Space pushed the button and its release will click
    // Selected into the DC for every paint that is not owner-drawn.
    HFONT font = nullptr;
};

DWORD style_of(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }

/// The type is read from the style each time: owner draw wins whenever the bits of BS_OWNERDRAW
/// are all set, which also covers a radio button converted by ORing them in.
Kind kind_of(DWORD style)
{
    // The masked bits must equal BS_OWNERDRAW. A type whose value shares only some of those bits,
    // such as a plain radio button, stays its own kind.
    if ((style & BS_OWNERDRAW) == BS_OWNERDRAW)
        return Kind::OwnerDraw;
    // Any type value not listed, including BS_PUSHBUTTON, is drawn and handled as a plain push
    // button.
    switch (style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON: return Kind::DefaultPush;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return Kind::Check;
    case BS_3STATE:
    case BS_AUTO3STATE: return Kind::ThreeState;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return Kind::Radio;
    case BS_GROUPBOX: return Kind::GroupBox;
    default: return Kind::Push;
    }
}

// Only these kinds keep a check value. BM_GETCHECK reports 0 for the others, and set_check ignores
// them.
bool has_check(Kind kind) { return kind == Kind::Check || kind == Kind::ThreeState || kind == Kind::Radio; }

ButtonState* state(HWND hwnd) { return state_of<ButtonState>(hwnd); }

// The item state given to the owner: pushed, focus and disabled only. The check value is never
// reported.
UINT owner_draw_state(HWND hwnd, const ButtonState& s)
{
    UINT result = 0;
    if (s.pushed)
        result |= ODS_SELECTED;
    if (s.focused)
        result |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd))
        result |= ODS_DISABLED;
    return result;
}

void fill(HDC hdc, const RECT& r, int color) { FillRect(hdc, &r, GetSysColorBrush(color)); }

// Draws `width` nested one-pixel rings, shrinking the rectangle by one each time. Width 2 on a
// 10x10 rectangle frames it at 10x10, then at 8x8.
void frame(HDC hdc, RECT r, int color, int width)
{
    for (int i = 0; i < width; ++i) {
        FrameRect(hdc, &r, GetSysColorBrush(color));
        InflateRect(&r, -1, -1);
    }
}

/// The caption's horizontal alignment: BS_CENTER by default for push buttons, BS_LEFT otherwise.
UINT horizontal_format(DWORD style, Kind kind)
{
    // BS_CENTER is BS_LEFT|BS_RIGHT, so the mask yields 0, left, right or centre; 0 picks the
    // default for the kind.
    DWORD horizontal = style & BS_CENTER;
    if (horizontal == 0)
        horizontal = (kind == Kind::Push || kind == Kind::DefaultPush) ? BS_CENTER : BS_LEFT;
    return horizontal == BS_CENTER ? DT_CENTER : horizontal == BS_RIGHT ? DT_RIGHT : DT_LEFT;
}

/// Draws the caption into `area`, placed by the alignment styles ("&" marks the mnemonic);
/// returns the rectangle the text took, for the focus rectangle.
RECT draw_caption(HDC hdc, const std::string& text, const RECT& area, DWORD style, Kind kind, bool enabled)
{
    // Only BS_MULTILINE lets the caption wrap; otherwise it stays on one line.
    UINT format = horizontal_format(style, kind) | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
    RECT measured = area;
    // DT_CALCRECT only measures. The width is then clamped to the area, so a long centred caption
    // does not start left of it.
    DrawTextA(hdc, text.data(), int(text.size()), &measured, format | DT_CALCRECT);
    int width = std::min(measured.right - measured.left, area.right - area.left);
    int height = measured.bottom - measured.top;
    RECT place = area;
    // BS_VCENTER is BS_TOP|BS_BOTTOM. Both bits, or neither, centre the text: an area 20 high with
    // text 14 high puts the top 3 pixels down.
    DWORD vertical = style & BS_VCENTER;
    if (vertical == BS_TOP)
        place.top = area.top;
    else if (vertical == BS_BOTTOM)
        place.top = area.bottom - height;
    else
        place.top = area.top + (area.bottom - area.top - height) / 2;
    place.bottom = place.top + height;
    // DT_LEFT adds no bit, so left alignment keeps place.left at area.left.
    if (format & DT_CENTER)
        place.left = area.left + (area.right - area.left - width) / 2;
    else if (format & DT_RIGHT)
        place.left = area.right - width;
    place.right = place.left + width;
    // The text colour and background mode set here stay on the DC, which paint has wrapped in
    // SavedDc.
    if (!enabled)
        SetTextColor(hdc, GetSysColor(metrics::disabled_text_color));
    SetBkMode(hdc, TRANSPARENT);
    // The placed rectangle is returned rather than the copy passed to DrawTextA.
    RECT drawn = place;
    DrawTextA(hdc, text.data(), int(text.size()), &drawn, format);
    return place;
}

void paint_push(HWND hwnd, HDC hdc, const RECT& client, const ButtonState& s, Kind kind, DWORD style)
{
    // The whole client is filled with the brush control_brush gives for WM_CTLCOLORBTN before the
    // face is drawn.
    HBRUSH brush = control_brush(hwnd, hdc, WM_CTLCOLORBTN);
    FillRect(hdc, &client, brush);
    RECT face = client;
    fill(hdc, face, s.pushed ? metrics::pushed_face_color : metrics::face_color);
    bool is_default = kind == Kind::DefaultPush;
    // A default push button gets the thicker frame, in its own colour, both scaled.
    int width = metrics::scaled(is_default ? metrics::default_button_frame : metrics::button_frame);
    frame(hdc, face, is_default ? metrics::default_frame_color : metrics::frame_color, width);
    RECT text_area = face;
    // The caption is kept one pixel inside the frame. A pushed button shifts it by (1,1) to look
    // pressed in.
    InflateRect(&text_area, -width - 1, -width - 1);
    if (s.pushed)
        OffsetRect(&text_area, 1, 1);
    draw_caption(hdc, window_text(hwnd), text_area, style, kind, IsWindowEnabled(hwnd));
    if (s.focused) {
        RECT focus = face;
        // The focus rectangle is inset from the face edge, not from the caption.
        int inset = metrics::scaled(metrics::button_focus_inset);
        InflateRect(&focus, -inset, -inset);
        DrawFocusRect(hdc, &focus);
    }
}

// For a 16-pixel box the stroke runs from (left+4, top+8) to (left+6, bottom-4), then to (right-3,
// top+4).
void draw_check_mark(HDC hdc, const RECT& box)
{
    // A tick of three short strokes, two pixels thick, inside the box.
    int size = box.right - box.left;
    int x = box.left + size / 4;
    int y = box.top + size / 2;
    HPEN pen = CreatePen(PS_SOLID, 2, GetSysColor(metrics::mark_color));
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, x, y, nullptr);
    LineTo(hdc, box.left + size * 5 / 12, box.bottom - size / 4);
    LineTo(hdc, box.right - size / 5, box.top + size / 4);
    // The old pen is selected back before DeleteObject, so the new pen is no longer in the DC when
    // it is deleted.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void paint_check(HWND hwnd, HDC hdc, const RECT& client, const ButtonState& s, Kind kind, DWORD style)
{
    // Check boxes and radio buttons take their background from WM_CTLCOLORSTATIC, not
    // WM_CTLCOLORBTN.
    HBRUSH brush = control_brush(hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, brush);
    int size = metrics::scaled(metrics::check_box_size);
    int gap = metrics::scaled(metrics::check_text_gap);
    // BS_LEFTTEXT moves the box to the right edge, and the caption goes to its left.
    bool box_right = (style & BS_LEFTTEXT) != 0;
    RECT box;
    box.top = client.top + (client.bottom - client.top - size) / 2;
    box.bottom = box.top + size;
    box.left = box_right ? client.right - size : client.left;
    box.right = box.left + size;
    // While pushed, the box takes the pushed face colour as feedback.
    int box_fill = s.pushed ? metrics::pushed_face_color : metrics::box_color;
    if (kind == Kind::Radio) {
        HGDIOBJ old_brush = SelectObject(hdc, GetSysColorBrush(box_fill));
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(metrics::frame_color));
        HGDIOBJ old_pen = SelectObject(hdc, pen);
        Ellipse(hdc, box.left, box.top, box.right, box.bottom);
        if (s.check == BST_CHECKED) {
            SelectObject(hdc, GetSysColorBrush(metrics::mark_color));
            // NULL_PEN gives the inner dot no outline.
            SelectObject(hdc, GetStockObject(NULL_PEN));
            // Ellipse leaves out the right and bottom edge of its bounds, hence the +1. For size
            // 13 the inset is 4, and the dot spans left+4 to right-3.
            int inset = size / 4 + 1;
            Ellipse(hdc, box.left + inset, box.top + inset, box.right - inset + 1, box.bottom - inset + 1);
        }
        SelectObject(hdc, old_pen);
        SelectObject(hdc, old_brush);
        DeleteObject(pen);
    } else {
        fill(hdc, box, box_fill);
        frame(hdc, box, metrics::frame_color, 1);
        if (s.check == BST_CHECKED) {
            draw_check_mark(hdc, box);
        } else if (s.check == BST_INDETERMINATE) {
            RECT inner = box;
            // The indeterminate state is a filled square 3 pixels inside the box.
            InflateRect(&inner, -3, -3);
            fill(hdc, inner, metrics::disabled_text_color);
        }
    }
    RECT text_area = client;
    if (box_right)
        text_area.right = box.left - gap;
    else
        text_area.left = box.right + gap;
    RECT used = draw_caption(hdc, window_text(hwnd), text_area, style, kind, IsWindowEnabled(hwnd));
    if (s.focused) {
        // The focus rectangle surrounds only the text drawn, grown by a pixel and clipped to the
        // client.
        InflateRect(&used, 1, 1);
        IntersectRect(&used, &used, &client);
        DrawFocusRect(hdc, &used);
    }
}

void paint_group_box(HWND hwnd, HDC hdc, const RECT& client)
{
    // Only the frame and the caption: the controls inside are siblings that paint themselves, and
    // filling the inside would wipe them out.
    HBRUSH brush = control_brush(hwnd, hdc, WM_CTLCOLORSTATIC);
    std::string text = window_text(hwnd);
    SIZE size {};
    // The height of "0" sets the frame line at half a text line, so the caption sits across the
    // top edge.
    GetTextExtentPoint32A(hdc, "0", 1, &size);
    int line = client.top + size.cy / 2;
    RECT box { client.left, line, client.right, client.bottom };
    FrameRect(hdc, &box, GetSysColorBrush(metrics::group_frame_color));
    if (text.empty())
        return;
    RECT caption { client.left + metrics::scaled(metrics::group_caption_indent), client.top, client.right,
        client.top + size.cy };
    RECT measured = caption;
    DrawTextA(hdc, text.data(), int(text.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    int padding = metrics::scaled(metrics::group_caption_padding);
    // Erases the frame line behind the caption, with padding on both sides. The right end is
    // clipped to the client.
    RECT gap { caption.left - padding, client.top, std::min(measured.right + padding, client.right), client.top + size.cy };
    FillRect(hdc, &gap, brush);
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(metrics::disabled_text_color));
    DrawTextA(hdc, text.data(), int(text.size()), &caption, DT_SINGLELINE | DT_LEFT | DT_TOP);
}

void paint(HWND hwnd, HDC hdc)
{
    ButtonState* s = state(hwnd);
    if (s == nullptr)
        return;
    DWORD style = style_of(hwnd);
    Kind kind = kind_of(style);
    RECT client;
    GetClientRect(hwnd, &client);
    if (kind == Kind::OwnerDraw) {
        // The owner paints everything itself; the button neither erases nor asks for colours.
        draw_item(hwnd, hdc, ODT_BUTTON, ODA_DRAWENTIRE, owner_draw_state(hwnd, *s));
        return;
    }
    // Both objects are declared before the switch, so they last through all the drawing below.
    const SavedDc saved(hdc);
    FontSelection font(hdc, s->font);
    switch (kind) {
    case Kind::Push:
    case Kind::DefaultPush: paint_push(hwnd, hdc, client, *s, kind, style); break;
    case Kind::GroupBox: paint_group_box(hwnd, hdc, client); break;
    // Check, ThreeState and Radio all draw as check or radio boxes.
    default: paint_check(hwnd, hdc, client, *s, kind, style); break;
    }
}

/// Shows a change of the pushed or focus state: owner-drawn buttons hear of it as such, the
/// others repaint.
void show_change(HWND hwnd, UINT action)
{
    ButtonState* s = state(hwnd);
    if (s == nullptr)
        return;
    // Hidden owner-drawn buttons, and every other kind, just get a repaint instead of a
    // WM_DRAWITEM sent through a window DC.
    if (kind_of(style_of(hwnd)) != Kind::OwnerDraw || !IsWindowVisible(hwnd)) {
        redraw(hwnd);
        return;
    }
    HDC hdc = GetDC(hwnd);
    draw_item(hwnd, hdc, ODT_BUTTON, action, owner_draw_state(hwnd, *s));
    ReleaseDC(hwnd, hdc);
}

void set_pushed(HWND hwnd, bool pushed)
{
    ButtonState* s = state(hwnd);
    // An unchanged state causes neither a repaint nor an owner notification.
    if (s == nullptr || s->pushed == pushed)
        return;
    s->pushed = pushed;
    show_change(hwnd, ODA_SELECT);
}

/// Clears the other radio buttons of the group: the siblings from the one carrying WS_GROUP at or
/// before this button up to the next WS_GROUP.
void uncheck_group(HWND hwnd)
{
    // Walks back to the sibling carrying WS_GROUP. If none carries it, the first sibling starts
    // the group.
    HWND first = hwnd;
    while (!(style_of(first) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (previous == nullptr)
            break;
        first = previous;
    }
    for (HWND sibling = first; sibling != nullptr; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // A later WS_GROUP starts the next group and ends this one.
        if (sibling != first && (style_of(sibling) & WS_GROUP))
            break;
        // Radio buttons are found by their WM_GETDLGCODE answer, so any class reporting
        // DLGC_RADIOBUTTON is cleared. The button itself is skipped.
        if (sibling != hwnd && (SendMessageA(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void set_check(HWND hwnd, UINT check)
{
    ButtonState* s = state(hwnd);
    if (s == nullptr)
        return;
    Kind kind = kind_of(style_of(hwnd));
    if (!has_check(kind))
        return;
    // BM_SETCHECK with 2 on a plain check box checks it. On a 3-state box, 5 becomes
    // BST_INDETERMINATE.
    if (kind != Kind::ThreeState)
        check = check == BST_UNCHECKED ? BST_UNCHECKED : BST_CHECKED;
    else if (check > BST_INDETERMINATE)
        check = BST_INDETERMINATE;
    // Only a real change repaints.
    if (s->check != check) {
        s->check = check;
        redraw(hwnd);
    }
}

/// A completed click: automatic buttons change their state first, then the parent hears of it.
void click(HWND hwnd)
{
    ButtonState* s = state(hwnd);
    if (s == nullptr)
        return;
    // The raw type bits pick the automatic behaviour, because Kind merges automatic and manual
    // variants.
    switch (style_of(hwnd) & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX: set_check(hwnd, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    // Cycles unchecked, checked, indeterminate, unchecked: (2+1)%3 = 0.
    case BS_AUTO3STATE: set_check(hwnd, (s->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        // The button checks itself before clearing the group, so BM_GETCHECK already shows the new
        // states when BN_CLICKED arrives.
        set_check(hwnd, BST_CHECKED);
        uncheck_group(hwnd);
        break;
    default: break;
    }
    notify_command(hwnd, BN_CLICKED);
}

// Tells the dialog manager the button's role. An owner-drawn button counts as a non-default push
// button, and a group box as static.
LRESULT dialog_code(DWORD style)
{
    switch (kind_of(style)) {
    case Kind::Push:
    case Kind::OwnerDraw: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case Kind::DefaultPush: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case Kind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case Kind::GroupBox: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

/// BM_SETSTYLE replaces the style's low word, except that the dialog manager's switch between
/// push and default push never turns an owner-drawn button into a plain one.
void set_style(HWND hwnd, WORD new_low, BOOL repaint)
{
    DWORD style = style_of(hwnd);
    DWORD type = new_low & BS_TYPEMASK;
    // When the dialog manager switches an owner-drawn button between push and default push, it
    // keeps its own type bits. The other low-word bits are still replaced.
    if (kind_of(style) == Kind::OwnerDraw && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON))
        new_low = WORD((new_low & ~BS_TYPEMASK) | (style & BS_TYPEMASK));
    // The high word, holding the window styles, is always kept.
    SetWindowLongA(hwnd, GWL_STYLE, LONG((style & 0xFFFF0000u) | new_low));
    if (repaint)
        redraw(hwnd);
}

bool sends_double_clicks(DWORD style)
{
    Kind kind = kind_of(style);
    // Double clicks are reported only for owner-drawn buttons, radio buttons and BS_NOTIFY.
    return kind == Kind::OwnerDraw || kind == Kind::Radio || (style & BS_NOTIFY);
}

void press(HWND hwnd, bool double_click)
{
    DWORD style = style_of(hwnd);
    if (kind_of(style) == Kind::GroupBox)
        return;
    // SetFocus runs focus handlers that may destroy the window, so IsWindow is checked before
    // capturing.
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    if (!IsWindow(hwnd))
        return;
    SetCapture(hwnd);
    if (ButtonState* s = state(hwnd))
        s->tracking = true;
    // The button shows as pushed before BN_DOUBLECLICKED is sent.
    set_pushed(hwnd, true);
    if (double_click && sends_double_clicks(style))
        notify_command(hwnd, BN_DOUBLECLICKED);
}

// Cancels a mouse press without clicking. It is used when the capture is lost, the button is
// disabled or the mode is cancelled.
void end_tracking(HWND hwnd)
{
    ButtonState* s = state(hwnd);
    if (s == nullptr || !s->tracking)
        return;
    s->tracking = false;
    set_pushed(hwnd, false);
}

void focus_changed(HWND hwnd, bool focused)
{
    ButtonState* s = state(hwnd);
    if (s == nullptr)
        return;
    s->focused = focused;
    // Losing focus during a Space press cancels it without a click. pushed is cleared here
    // directly, and show_change below repaints both changes.
    if (!focused && s->space_down) {
        s->space_down = false;
        s->pushed = false;
    }
    show_change(hwnd, ODA_FOCUS);
    // Focus notifications go to the parent only with BS_NOTIFY.
    if (style_of(hwnd) & BS_NOTIFY)
        notify_command(hwnd, focused ? BN_SETFOCUS : BN_KILLFOCUS);
}

// Owner-drawn buttons neither erase nor ask for colours: their owner paints everything.
constexpr CommonMessages<ButtonState> k_common { .paint = paint };

} // namespace

LRESULT button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that common_message handles never reach the switch.
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    case WM_NCHITTEST:
        // A group box lets mouse input pass to the windows beneath it, such as the controls it
        // frames.
        if (kind_of(style_of(hwnd)) == Kind::GroupBox)
            return HTTRANSPARENT;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return dialog_code(style_of(hwnd));
    case WM_SETTEXT: {
        // The text is stored first, then the new caption is painted.
        LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        redraw(hwnd);
        return result;
    }
    case WM_ENABLE:
        // Disabling ends a mouse press in progress, and no click follows.
        if (!wParam)
            end_tracking(hwnd);
        redraw(hwnd);
        return 0;
    case WM_SETFOCUS:
        focus_changed(hwnd, true);
        return 0;
    case WM_KILLFOCUS:
        focus_changed(hwnd, false);
        // The focus notifications may destroy the window, hence IsWindow before touching the
        // capture.
        if (IsWindow(hwnd) && GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        press(hwnd, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        // While tracking, the pushed look follows whether the pointer is in the client. The signed
        // coordinates put points left of or above the button outside.
        if (ButtonState* s = state(hwnd); s != nullptr && s->tracking) {
            RECT client;
            GetClientRect(hwnd, &client);
            POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            set_pushed(hwnd, PtInRect(&client, point) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP: {
        ButtonState* s = state(hwnd);
        if (s == nullptr || !s->tracking)
            return 0;
        // Whether the pointer was last seen inside decides the click.
        bool inside = s->pushed;
        // tracking is cleared before ReleaseCapture, so a WM_CAPTURECHANGED that follows finds
        // nothing to end.
        s->tracking = false;
        set_pushed(hwnd, false);
        ReleaseCapture();
        if (inside && IsWindow(hwnd))
            click(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        end_tracking(hwnd);
        return 0;
    case WM_CANCELMODE:
        end_tracking(hwnd);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_KEYDOWN:
        // Bit 30 set means the key was already down. Auto-repeats are ignored, so holding Space
        // pushes only once.
        if (wParam == VK_SPACE && !(lParam & (1 << 30))) {
            ButtonState* s = state(hwnd);
            if (s != nullptr && kind_of(style_of(hwnd)) != Kind::GroupBox) {
                s->space_down = true;
                set_pushed(hwnd, true);
            }
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        // A Space release clicks only after this button saw the press. A stray key-up just returns
        // 0.
        if (wParam == VK_SPACE) {
            ButtonState* s = state(hwnd);
            if (s != nullptr && s->space_down) {
                s->space_down = false;
                set_pushed(hwnd, false);
                if (IsWindow(hwnd))
                    click(hwnd);
            }
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case BM_GETCHECK: {
        ButtonState* s = state(hwnd);
        // Kinds without a check value report BST_UNCHECKED.
        return s != nullptr && has_check(kind_of(style_of(hwnd))) ? LRESULT(s->check) : 0;
    }
    case BM_SETCHECK:
        set_check(hwnd, UINT(wParam));
        return 0;
    case BM_GETSTATE: {
        ButtonState* s = state(hwnd);
        if (s == nullptr)
            return 0;
        // The check value is combined with the BST_PUSHED and BST_FOCUS bits.
        LRESULT result = has_check(kind_of(style_of(hwnd))) ? LRESULT(s->check) : 0;
        if (s->pushed)
            result |= BST_PUSHED;
        if (s->focused)
            result |= BST_FOCUS;
        return result;
    }
    case BM_SETSTATE:
        // Changes only the pushed look and never clicks.
        set_pushed(hwnd, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        set_style(hwnd, LOWORD(wParam), BOOL(lParam));
        return 0;
    case BM_CLICK:
        // BM_CLICK clicks at once, without showing the button pushed. Group boxes ignore it.
        if (kind_of(style_of(hwnd)) != Kind::GroupBox)
            click(hwnd);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
