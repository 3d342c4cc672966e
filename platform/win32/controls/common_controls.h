#pragma once

// The common-controls entry points, the notification header every WM_NOTIFY carries, and the
// class names of the standard and common controls.

#include "platform/win32/user/messages.h"

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC; ///< ICC_* bits; every class is registered whatever they say
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

inline constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
inline constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
inline constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
inline constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
inline constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
inline constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
inline constexpr DWORD ICC_HOTKEY_CLASS = 0x00000040;
inline constexpr DWORD ICC_ANIMATE_CLASS = 0x00000080;
inline constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
inline constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
inline constexpr DWORD ICC_USEREX_CLASSES = 0x00000200;
inline constexpr DWORD ICC_COOL_CLASSES = 0x00000400;
inline constexpr DWORD ICC_INTERNET_CLASSES = 0x00000800;
inline constexpr DWORD ICC_PAGESCROLLER_CLASS = 0x00001000;
inline constexpr DWORD ICC_NATIVEFNTCTL_CLASS = 0x00002000;
inline constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;
inline constexpr DWORD ICC_LINK_CLASS = 0x00008000;

/// Registers the standard classes; always TRUE.
BOOL InitCommonControls();
/// Registers the standard classes; TRUE, FALSE only without a structure.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

/// The head of every WM_NOTIFY's lParam.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// Notification codes every common control may send
inline constexpr UINT NM_FIRST = 0U;
inline constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
inline constexpr UINT NM_CLICK = NM_FIRST - 2;
inline constexpr UINT NM_DBLCLK = NM_FIRST - 3;
inline constexpr UINT NM_RETURN = NM_FIRST - 4;
inline constexpr UINT NM_RCLICK = NM_FIRST - 5;
inline constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
inline constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
inline constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
inline constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
inline constexpr UINT NM_HOVER = NM_FIRST - 13;

// Styles shared by the bars (status bar, tool bar, rebar)
inline constexpr DWORD CCS_TOP = 0x00000001;
inline constexpr DWORD CCS_NOMOVEY = 0x00000002;
inline constexpr DWORD CCS_BOTTOM = 0x00000003;
inline constexpr DWORD CCS_NORESIZE = 0x00000004;
inline constexpr DWORD CCS_NOPARENTALIGN = 0x00000008;
inline constexpr DWORD CCS_ADJUSTABLE = 0x00000020;
inline constexpr DWORD CCS_NODIVIDER = 0x00000040;
inline constexpr DWORD CCS_VERT = 0x00000080;

// Class names
inline constexpr const char* WC_BUTTONA = "Button";
inline constexpr const char* WC_BUTTON = WC_BUTTONA;
inline constexpr const char* WC_STATICA = "Static";
inline constexpr const char* WC_STATIC = WC_STATICA;
inline constexpr const char* WC_EDITA = "Edit";
inline constexpr const char* WC_EDIT = WC_EDITA;
inline constexpr const char* WC_LISTBOXA = "ListBox";
inline constexpr const char* WC_LISTBOX = WC_LISTBOXA;
inline constexpr const char* WC_COMBOBOXA = "ComboBox";
inline constexpr const char* WC_COMBOBOX = WC_COMBOBOXA;
inline constexpr const char* WC_SCROLLBARA = "ScrollBar";
inline constexpr const char* WC_SCROLLBAR = WC_SCROLLBARA;
inline constexpr const char* WC_LISTVIEWA = "SysListView32";
inline constexpr const char* WC_LISTVIEW = WC_LISTVIEWA;
inline constexpr const char* WC_HEADERA = "SysHeader32";
inline constexpr const char* WC_HEADER = WC_HEADERA;
inline constexpr const char* PROGRESS_CLASSA = "msctls_progress32";
inline constexpr const char* PROGRESS_CLASS = PROGRESS_CLASSA;
inline constexpr const char* TOOLTIPS_CLASSA = "tooltips_class32";
inline constexpr const char* TOOLTIPS_CLASS = TOOLTIPS_CLASSA;
inline constexpr const char* TOOLBARCLASSNAMEA = "ToolbarWindow32";
inline constexpr const char* TOOLBARCLASSNAME = TOOLBARCLASSNAMEA;
inline constexpr const char* REBARCLASSNAMEA = "ReBarWindow32";
inline constexpr const char* REBARCLASSNAME = REBARCLASSNAMEA;
inline constexpr const char* WC_TABCONTROLA = "SysTabControl32";
inline constexpr const char* WC_TABCONTROL = WC_TABCONTROLA;
inline constexpr const char* STATUSCLASSNAMEA = "msctls_statusbar32";
inline constexpr const char* STATUSCLASSNAME = STATUSCLASSNAMEA;

// Custom draw (tool bar, rebar): NM_CUSTOMDRAW carries an NMCUSTOMDRAW (or a control's record
// that starts with one); the answer is a set of CDRF_* bits.
inline constexpr DWORD CDDS_PREPAINT = 0x00000001;
inline constexpr DWORD CDDS_POSTPAINT = 0x00000002;
inline constexpr DWORD CDDS_PREERASE = 0x00000003;
inline constexpr DWORD CDDS_POSTERASE = 0x00000004;
inline constexpr DWORD CDDS_ITEM = 0x00010000;
inline constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
inline constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
inline constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
inline constexpr LRESULT CDRF_NEWFONT = 0x00000002;
inline constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
inline constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x00000010;
inline constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
inline constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x00000040;
inline constexpr UINT CDIS_SELECTED = 0x0001;
inline constexpr UINT CDIS_GRAYED = 0x0002;
inline constexpr UINT CDIS_DISABLED = 0x0004;
inline constexpr UINT CDIS_CHECKED = 0x0008;
inline constexpr UINT CDIS_FOCUS = 0x0010;
inline constexpr UINT CDIS_DEFAULT = 0x0020;
inline constexpr UINT CDIS_HOT = 0x0040;

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;

namespace platform::controls {

/// The drop-down list of a combo box; Win32 names no constant for it.
inline constexpr const char* combo_list_box_class = "ComboLBox";

} // namespace platform::controls
