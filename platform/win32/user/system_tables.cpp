/*
 * Answers the Win32 queries for system metrics, colours, parameters and the OS version from fixed
 * tables, scaling pixel sizes by the GDI screen's DPI on each call. The only mutable state here is
 * the work area and the keyboard repeat settings, which the host sets through set_primary_monitor
 * and set_keyboard_repeat under state_mutex; screen size and DPI live in the GDI layer. The colour
 * table is handed to the GDI layer during static initialisation, and the system colour brushes are
 * registered once, on the first valid GetSysColorBrush call.
 */
#include "platform/win32/user/system_tables.h"

#include <algorithm>
#include <cstddef>
#include <array>
#include <cstring>
#include <mutex>

#include "platform/win32/base/crt.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"

namespace {

// One row of scaled_metrics: a GetSystemMetrics index and its size in pixels at 96 DPI, which
// GetSystemMetrics multiplies by dpi / 96.
struct Metric {
    int index;
    int value; ///< at 96 DPI
};

// A Windows 10 desktop at 96 DPI with the default scheme.
constexpr Metric scaled_metrics[] = {
    { SM_CXVSCROLL, 17 },   { SM_CYHSCROLL, 17 },    { SM_CXHSCROLL, 17 },    { SM_CYVSCROLL, 17 },
    { SM_CXHTHUMB, 17 },    { SM_CYVTHUMB, 17 },     { SM_CXBORDER, 1 },      { SM_CYBORDER, 1 },
    { SM_CXEDGE, 2 },       { SM_CYEDGE, 2 },        { SM_CXFIXEDFRAME, 3 },  { SM_CYFIXEDFRAME, 3 },
    { SM_CXSIZEFRAME, 4 },  { SM_CYSIZEFRAME, 4 },   { SM_CXPADDEDBORDER, 4 }, { SM_CYCAPTION, 23 },
    { SM_CYMENU, 20 },      { SM_CXICON, 32 },       { SM_CYICON, 32 },       { SM_CXSMICON, 16 },
    { SM_CYSMICON, 16 },    { SM_CXCURSOR, 32 },     { SM_CYCURSOR, 32 },     { SM_CXDOUBLECLK, 4 },
    { SM_CYDOUBLECLK, 4 },  { SM_CXDRAG, 4 },        { SM_CYDRAG, 4 },        { SM_CXICONSPACING, 75 },
    { SM_CYICONSPACING, 75 },
};

// Guards work_area, keyboard_delay and keyboard_speed; every read and write of them in this file
// takes it.
std::mutex state_mutex;
RECT work_area { 0, 0, 1920, 1080 };
// The defaults lie inside the ranges set_keyboard_repeat clamps to: delay 0..3, speed 0..31.
int keyboard_delay = 1;
DWORD keyboard_speed = 31;

RECT current_work_area()
{
    std::scoped_lock lock(state_mutex);
    return work_area;
}

// Never below 96, so a screen reporting 72 DPI still gets the 96-DPI sizes rather than smaller
// ones.
int screen_dpi()
{
    return std::max(platform::gdi::screen_caps().logpixels_y, 96);
}

// Scales a 96-DPI size: at 120 DPI a scroll bar of 17 becomes MulDiv(17, 120, 96) = 21; at 96 DPI
// each value stays as it is.
int scaled(int value_at_96, int dpi)
{
    return MulDiv(value_at_96, dpi, 96);
}

// Index 25 is a gap in the numbering: it names no colour.
constexpr int color_count = COLOR_MENUBAR + 1;
// True for 0..30 except 25, the indexes that have a real entry in the colors table.
constexpr bool color_exists(int index)
{
    return index >= 0 && index < color_count && index != 25;
}

// Indexed directly by COLOR_* value, so the entries must stay in numbering order; entry 25 is a
// placeholder that color_exists keeps unreachable.
constexpr std::array<COLORREF, color_count> colors = {
    RGB(200, 200, 200), // COLOR_SCROLLBAR
    RGB(0, 0, 0),       // COLOR_BACKGROUND
    RGB(153, 180, 209), // COLOR_ACTIVECAPTION
    RGB(191, 205, 219), // COLOR_INACTIVECAPTION
    RGB(240, 240, 240), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(100, 100, 100), // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(0, 0, 0),       // COLOR_CAPTIONTEXT
    RGB(180, 180, 180), // COLOR_ACTIVEBORDER
    RGB(244, 247, 252), // COLOR_INACTIVEBORDER
    RGB(171, 171, 171), // COLOR_APPWORKSPACE
    RGB(0, 120, 215),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240), // COLOR_BTNFACE
    RGB(160, 160, 160), // COLOR_BTNSHADOW
    RGB(109, 109, 109), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105), // COLOR_3DDKSHADOW
    RGB(227, 227, 227), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    0,                  // no colour
    RGB(0, 102, 204),   // COLOR_HOTLIGHT
    RGB(185, 209, 234), // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242), // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),   // COLOR_MENUHILIGHT
    RGB(240, 240, 240), // COLOR_MENUBAR
};

// Black (0) for an index outside the table or the gap at 25, the same value a real black entry
// such as COLOR_BACKGROUND gives.
COLORREF system_color(int index)
{
    return color_exists(index) ? colors[std::size_t(index)] : 0;
}

// FillRect and its kin take COLOR_* + 1 for a brush. The GDI layer's source is an atomic that is
// constant-initialised, so setting it from this dynamic initialiser does not depend on the order
// in which the libraries' statics start.
const bool system_colors_installed = [] {
    // Runs once at static initialisation; from then on the GDI layer resolves system colours
    // through system_color.
    platform::gdi::set_system_color_source(&system_color);
    return true;
}();

LOGFONTA ui_font(int dpi)
{
    LOGFONTA font {};
    // A negative height asks for the character height in pixels: 9 points at 96 DPI is -MulDiv(9,
    // 96, 72) = -12, at 144 DPI -18.
    font.lfHeight = -MulDiv(9, dpi, 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    // Copying at most LF_FACESIZE - 1 bytes keeps the last byte of the zero-initialised face name
    // as its terminator.
    std::strncpy(font.lfFaceName, "Segoe UI", LF_FACESIZE - 1);
    return font;
}

BOOL invalid_parameter()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// The answer is built in a local copy and only its first cbSize bytes are copied out, so a caller
// passing the older size never has iPaddedBorderWidth written past its struct, and cbSize comes
// back as the caller set it.
BOOL non_client_metrics(NONCLIENTMETRICSA& metrics)
{
    constexpr UINT full_size = sizeof(NONCLIENTMETRICSA);
    constexpr UINT old_size = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
    const UINT size = metrics.cbSize;
    if (size != full_size && size != old_size)
        return invalid_parameter();
    const int dpi = screen_dpi();
    NONCLIENTMETRICSA answer {};
    answer.cbSize = size;
    answer.iBorderWidth = scaled(1, dpi);
    answer.iScrollWidth = scaled(17, dpi);
    answer.iScrollHeight = scaled(17, dpi);
    // Caption and menu heights exclude the border line that SM_CYCAPTION and SM_CYMENU count.
    answer.iCaptionWidth = scaled(36, dpi);
    answer.iCaptionHeight = scaled(22, dpi);
    answer.iSmCaptionWidth = scaled(22, dpi);
    answer.iSmCaptionHeight = scaled(22, dpi);
    answer.iMenuWidth = scaled(19, dpi);
    answer.iMenuHeight = scaled(19, dpi);
    answer.lfCaptionFont = ui_font(dpi);
    answer.lfSmCaptionFont = ui_font(dpi);
    answer.lfMenuFont = ui_font(dpi);
    answer.lfStatusFont = ui_font(dpi);
    answer.lfMessageFont = ui_font(dpi);
    answer.iPaddedBorderWidth = scaled(4, dpi);
    std::memcpy(&metrics, &answer, size);
    return TRUE;
}

} // namespace

// Screen sizes come from the GDI screen caps, the full-screen sizes from the work area, the two
// mouse answers are fixed, and every other index goes through the 96-DPI table.
int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXSCREEN:
        return platform::gdi::screen_caps().horz_res;
    case SM_CYSCREEN:
        return platform::gdi::screen_caps().vert_res;
    case SM_CXFULLSCREEN: {
        const RECT area = current_work_area();
        return area.right - area.left;
    }
    case SM_CYFULLSCREEN: {
        // The client area of a maximised window: the work area less its caption.
        const RECT area = current_work_area();
        // With the default 1080-pixel-high work area at 96 DPI this is 1080 - 23 = 1057.
        return area.bottom - area.top - GetSystemMetrics(SM_CYCAPTION);
    }
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_MOUSEWHEELPRESENT:
        return 1;
    default:
        break;
    }
    // A linear search; since SM_CXFIXEDFRAME equals SM_CXDLGFRAME and SM_CXSIZEFRAME equals
    // SM_CXFRAME, the rows for the alias names answer the other names too.
    for (const Metric& metric : scaled_metrics) {
        if (metric.index == nIndex)
            return scaled(metric.value, screen_dpi());
    }
    return 0;
}

DWORD GetSysColor(int nIndex)
{
    return system_color(nIndex);
}

HBRUSH GetSysColorBrush(int nIndex)
{
    if (!color_exists(nIndex))
        return nullptr;
    // Built once, on the first call with a valid index, by a thread-safe static initialiser; each
    // brush is registered as stock, and the slot for index 25 stays null.
    static const std::array<HBRUSH, color_count> brushes = [] {
        std::array<HBRUSH, color_count> made {};
        for (int index = 0; index < color_count; ++index) {
            if (!color_exists(index))
                continue;
            auto brush = std::make_shared<platform::gdi::Brush>();
            brush->log = { BS_SOLID, system_color(index), 0 };
            brush->stock = true;
            made[std::size_t(index)] = static_cast<HBRUSH>(platform::gdi::register_object(std::move(brush)));
        }
        return made;
    }();
    return brushes[std::size_t(nIndex)];
}

// uiParam and fWinIni are ignored: each action answered here only reads, and pvParam receives the
// result.
BOOL SystemParametersInfoA(UINT uiAction, UINT /*uiParam*/, PVOID pvParam, UINT /*fWinIni*/)
{
    if (!pvParam)
        return invalid_parameter();
    switch (uiAction) {
    case SPI_GETWHEELSCROLLLINES:
        *static_cast<UINT*>(pvParam) = 3;
        return TRUE;
    case SPI_GETWORKAREA:
        *static_cast<RECT*>(pvParam) = current_work_area();
        return TRUE;
    case SPI_GETKEYBOARDDELAY: {
        std::scoped_lock lock(state_mutex);
        *static_cast<int*>(pvParam) = keyboard_delay;
        return TRUE;
    }
    case SPI_GETKEYBOARDSPEED: {
        std::scoped_lock lock(state_mutex);
        *static_cast<DWORD*>(pvParam) = keyboard_speed;
        return TRUE;
    }
    case SPI_GETNONCLIENTMETRICS:
        return non_client_metrics(*static_cast<NONCLIENTMETRICSA*>(pvParam));
    default:
        return invalid_parameter();
    }
}

UINT GetDoubleClickTime()
{
    return 500;
}

// Only the exact OSVERSIONINFOA size is accepted, so a larger structure passed with its own size
// is refused; dwOSVersionInfoSize is left as the caller set it and the service-pack string is
// cleared to zeros.
BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation)
{
    if (!lpVersionInformation || lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    lpVersionInformation->dwMajorVersion = 10;
    lpVersionInformation->dwMinorVersion = 0;
    lpVersionInformation->dwBuildNumber = 19045;
    lpVersionInformation->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(lpVersionInformation->szCSDVersion, 0, sizeof(lpVersionInformation->szCSDVersion));
    return TRUE;
}

namespace platform::user {

// Screen size and DPI go to the GDI layer, which GetSystemMetrics and screen_dpi read; only the
// work area is stored here, under the lock.
void set_primary_monitor(const PrimaryMonitor& monitor)
{
    platform::gdi::set_screen_caps(monitor.width, monitor.height, monitor.dpi);
    std::scoped_lock lock(state_mutex);
    work_area = monitor.work_area;
}

PrimaryMonitor primary_monitor()
{
    const platform::gdi::DeviceCaps caps = platform::gdi::screen_caps();
    return { caps.horz_res, caps.vert_res, current_work_area(), caps.logpixels_y };
}

// Out-of-range values are clamped, not refused: delay 5 becomes 3, delay -1 becomes 0, speed 40
// becomes 31.
void set_keyboard_repeat(int delay, DWORD speed)
{
    std::scoped_lock lock(state_mutex);
    keyboard_delay = std::clamp(delay, 0, 3);
    keyboard_speed = std::min<DWORD>(speed, 31);
}

} // namespace platform::user
