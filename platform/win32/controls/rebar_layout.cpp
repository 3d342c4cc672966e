// Where a rebar's bands and their windows go, how high the bar is, and how it looks.

#include <algorithm>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/rebar_state.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"

namespace platform::controls::rebar {

namespace {

// RBBS_NOGRIPPER always wins. RBBS_GRIPPERALWAYS shows a gripper even on fixed-size bands;
// otherwise only resizable bands get one.
bool has_gripper(const Band& band)
{
    if (band.style & RBBS_NOGRIPPER)
        return false;
    return (band.style & RBBS_GRIPPERALWAYS) || !(band.style & RBBS_FIXEDSIZE);
}

// cyChild is used only for RBBS_VARIABLEHEIGHT bands above their minimum, capped by a nonzero
// cyMaxChild; min 20, cy 30 and max 25 give 25. Every other band gets cyMinChild.
int child_height(const Band& band)
{
    if ((band.style & RBBS_VARIABLEHEIGHT) && band.child_cy > band.child_min_cy)
        return int(band.child_max_cy > 0 ? std::min(band.child_cy, band.child_max_cy) : band.child_cy);
    return int(band.child_min_cy);
}

// The label is measured in the bar's font and followed by one gap; empty text takes no width.
int label_width(HWND hwnd, const State& s, const std::string& text)
{
    if (text.empty())
        return 0;
    HDC hdc = GetDC(hwnd);
    SIZE extent {};
    {
        FontSelection font(hdc, font_or_default(s.font));
        GetTextExtentPoint32A(hdc, text.data(), int(text.size()), &extent);
    }
    ReleaseDC(hwnd, hdc);
    return extent.cx + metrics::scaled(metrics::rebar_band_gap);
}

} // namespace

State* state(HWND hwnd) { return state_of<State>(hwnd); }

// An explicit header width (any value >= 0) is used as is. Otherwise the header is a gap, then the
// gripper if there is one, then the label.
int header_width(HWND hwnd, const State& s, const Band& band)
{
    if (band.header >= 0)
        return band.header;
    const int gap = metrics::scaled(metrics::rebar_band_gap);
    return gap + (has_gripper(band) ? metrics::scaled(metrics::rebar_gripper_width) : 0)
        + label_width(hwnd, s, band.text);
}

void layout(HWND hwnd)
{
    State* s = state(hwnd);
    if (s == nullptr)
        return;
    RECT client {};
    GetClientRect(hwnd, &client);
    const int gap = metrics::scaled(metrics::rebar_band_gap);

    // Rows: a band with RBBS_BREAK starts a new one; the last band of a row reaches its end.
    std::vector<std::vector<std::size_t>> rows;
    // Every band's rectangle is reset first, so hidden bands are left empty. The first visible
    // band opens a row even without RBBS_BREAK.
    for (std::size_t i = 0; i < s->bands.size(); ++i) {
        Band& band = s->bands[i];
        band.rect = {};
        if (band.style & RBBS_HIDDEN)
            continue;
        if (rows.empty() || (band.style & RBBS_BREAK))
            rows.emplace_back();
        rows.back().push_back(i);
    }
    int top = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        int row_height = 0;
        for (std::size_t i : rows[r])
            row_height = std::max(row_height, child_height(s->bands[i]));
        // A row is as high as its tallest child plus one gap above and one below.
        row_height += 2 * gap;
        int left = 0;
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            Band& band = s->bands[rows[r][k]];
            const int header = header_width(hwnd, *s, band);
            int width = band.cx > 0 ? int(band.cx) : header + int(band.child_min_cx) + gap;
            // The requested cx is used, but never below the header plus the child's minimum width
            // plus a gap.
            width = std::max(width, header + int(band.child_min_cx) + gap);
            if (k + 1 == rows[r].size())
                width = std::max(width, int(client.right) - left);
            band.rect = { left, top, left + width, top + row_height };
            band.row = int(r);
            left += width;
        }
        top += row_height;
    }

    for (const Band& band : s->bands) {
        if (band.child == nullptr || !IsWindow(band.child))
            continue;
        // A band without a rectangle is hidden, and so is its window.
        if (IsRectEmpty(&band.rect)) {
            ShowWindow(band.child, SW_HIDE);
            continue;
        }
        const int header = header_width(hwnd, *s, band);
        const int height = child_height(band);
        // The child is centred vertically, placed after the header, and keeps a gap free on its
        // right.
        const int y = (band.rect.top + band.rect.bottom - height) / 2;
        SetWindowPos(band.child, nullptr, band.rect.left + header, y,
                     std::max(0, int(band.rect.right - band.rect.left) - header - gap), height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

    const int previous = s->height;
    s->height = top;
    const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    HWND parent = GetParent(hwnd);
    // Without CCS_NORESIZE the bar sizes itself. Without CCS_NOPARENTALIGN it also spans the
    // parent's client width at its top.
    if (!(style & CCS_NORESIZE) && parent != nullptr) {
        RECT now {};
        GetWindowRect(hwnd, &now);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
        RECT target = now;
        if (!(style & CCS_NOPARENTALIGN)) {
            RECT area {};
            GetClientRect(parent, &area);
            target.left = area.left;
            target.right = area.right;
            target.top = area.top;
        }
        // The frame around the client area adds to the rows.
        RECT window {};
        GetWindowRect(hwnd, &window);
        // The new height is the rows plus the non-client frame, which is the window height minus
        // the client height.
        target.bottom = target.top + top + (window.bottom - window.top) - (client.bottom - client.top);
        // SetWindowPos with a new size sends WM_SIZE, whose handler lays out again; comparing
        // first ends that when nothing changes.
        if (!EqualRect(&target, &now))
            SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left,
                         target.bottom - target.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // RBN_HEIGHTCHANGE is sent only when the total row height actually changed.
    if (s->height != previous) {
        NMHDR header {};
        notify(hwnd, RBN_HEIGHTCHANGE, header);
    }
}

void paint(HWND hwnd, HDC hdc)
{
    NMCUSTOMDRAW record {};
    record.dwDrawStage = CDDS_PREPAINT;
    record.hdc = hdc;
    GetClientRect(hwnd, &record.rc);
    const LRESULT answer = notify(hwnd, NM_CUSTOMDRAW, record.hdr);
    State* s = state(hwnd);
    // CDRF_SKIPDEFAULT returns before any drawing, so no post-paint notification is sent either.
    if (s == nullptr || (answer & CDRF_SKIPDEFAULT))
        return;
    {
        // SavedDc restores the font, background mode and text colour selected below.
        const SavedDc saved(hdc);
        SelectObject(hdc, font_or_default(s->font));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        const bool borders = (GetWindowLongA(hwnd, GWL_STYLE) & RBS_BANDBORDERS) != 0;
        HBRUSH line = GetSysColorBrush(metrics::rebar_line_color);
        const int gap = metrics::scaled(metrics::rebar_band_gap);
        for (const Band& band : s->bands) {
            if (IsRectEmpty(&band.rect))
                continue;
            int x = band.rect.left + gap;
            if (has_gripper(band)) {
                // Two raised lines, the classic grip.
                for (int k = 0; k < 2; ++k) {
                    // Each line is one pixel wide and the lines sit 3 pixels apart, at x + 2 and x
                    // + 5.
                    RECT grip { x + 2 + 3 * k, band.rect.top + gap, x + 3 + 3 * k, band.rect.bottom - gap };
                    FillRect(hdc, &grip, line);
                }
                x += metrics::scaled(metrics::rebar_gripper_width);
            }
            if (!band.text.empty()) {
                // The label runs from after the gripper to the end of the header, so an explicit
                // header width can clip it.
                RECT label { x, band.rect.top, band.rect.left + header_width(hwnd, *s, band), band.rect.bottom };
                DrawTextA(hdc, band.text.data(), int(band.text.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            }
            if (borders) {
                RECT bottom { band.rect.left, band.rect.bottom - 1, band.rect.right, band.rect.bottom };
                RECT right { band.rect.right - 1, band.rect.top, band.rect.right, band.rect.bottom };
                FillRect(hdc, &bottom, line);
                FillRect(hdc, &right, line);
            }
        }
    }
    // The post-paint stage is sent only when the parent asked for it in its pre-paint answer.
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        record.dwDrawStage = CDDS_POSTPAINT;
        notify(hwnd, NM_CUSTOMDRAW, record.hdr);
    }
}

} // namespace platform::controls::rebar
