#pragma once

// The print dialog and the process's printer defaults. The host shows the dialog (a native one,
// or the test script answers) in a nested loop of the layer while the owner is disabled. Every
// dialog starts from one process-wide printer setting and changes it, so the orientation chosen
// once stays for the rest of the run. Copies and collation are left to the printer job; the
// "print to file" choice is the printer's own.

#include <optional>

#include "platform/win32/base/types.h"
#include "platform/win32/gdi/gdi_types.h"
#include "platform/win32/user/display_settings.h"

using LPPRINTHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPSETUPHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLGA {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;  ///< a movable block with a DEVMODEA, in and out
    HGLOBAL hDevNames; ///< a movable block with a DEVNAMES, in and out
    HDC hDC;           ///< the printer DC with PD_RETURNDC
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
using LPPRINTDLGA = PRINTDLGA*;
using PRINTDLG = PRINTDLGA;
using LPPRINTDLG = PRINTDLGA*;

struct DEVNAMES {
    WORD wDriverOffset; ///< offsets in characters from the start of the structure
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
using LPDEVNAMES = DEVNAMES*;

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_COLLATE = 0x00000010;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_NOWARNING = 0x00000080;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_RETURNIC = 0x00000200;
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PD_SHOWHELP = 0x00000800;
inline constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
inline constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;
inline constexpr DWORD PD_ENABLEPRINTTEMPLATE = 0x00004000;
inline constexpr DWORD PD_ENABLESETUPTEMPLATE = 0x00008000;
inline constexpr DWORD PD_ENABLEPRINTTEMPLATEHANDLE = 0x00010000;
inline constexpr DWORD PD_ENABLESETUPTEMPLATEHANDLE = 0x00020000;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
inline constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
inline constexpr DWORD PD_NONETWORKBUTTON = 0x00200000;
inline constexpr DWORD PD_CURRENTPAGE = 0x00400000;
inline constexpr DWORD PD_NOCURRENTPAGE = 0x00800000;

inline constexpr DWORD PDERR_SETUPFAILURE = 0x1001;
inline constexpr DWORD PDERR_RETDEFFAILURE = 0x1003;
inline constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
inline constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;

inline constexpr DWORD DM_ORIENTATION = 0x00000001;
inline constexpr DWORD DM_PAPERSIZE = 0x00000002;
inline constexpr DWORD DM_PAPERLENGTH = 0x00000004;
inline constexpr DWORD DM_PAPERWIDTH = 0x00000008;
inline constexpr DWORD DM_SCALE = 0x00000010;
inline constexpr DWORD DM_COPIES = 0x00000100;
inline constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
inline constexpr DWORD DM_PRINTQUALITY = 0x00000400;
inline constexpr DWORD DM_COLOR = 0x00000800;
inline constexpr DWORD DM_DUPLEX = 0x00001000;
inline constexpr DWORD DM_YRESOLUTION = 0x00002000;
inline constexpr DWORD DM_COLLATE = 0x00008000;

inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;
inline constexpr short DMPAPER_LETTER = 1;
inline constexpr short DMPAPER_A4 = 9;

/// Shows the print dialog. TRUE on OK with Flags (PD_PAGENUMS, PD_SELECTION or neither),
/// nFromPage/nToPage, the chosen orientation written into the hDevMode block (allocated when
/// NULL, as is hDevNames) and, with PD_RETURNDC, the printer DC in hDC. Several ranges chosen in
/// the dialog give their first and last page, and the DC leaves out the pages between that no
/// range holds. With PD_NOPAGENUMS a range is never reported. PD_RETURNDEFAULT shows nothing
/// and returns the defaults. FALSE on cancel (CommDlgExtendedError 0) or without a printer
/// (PDERR_NODEFAULTPRN).
BOOL PrintDlgA(LPPRINTDLGA pPD);
inline BOOL PrintDlg(LPPRINTDLGA pPD) { return PrintDlgA(pPD); }

namespace platform::user {

/// The process-wide printer defaults: movable blocks with a DEVMODEA (DM_ORIENTATION,
/// dmOrientation DMORIENT_*) and a DEVNAMES. Print dialogs read them and write what the user
/// chose back; a change made through the blocks stays for later dialogs. The blocks belong to
/// the layer and must not be freed. nullopt when there is no printer.
struct PrinterDefaults {
    HGLOBAL dev_mode = nullptr;
    HGLOBAL dev_names = nullptr;
};
std::optional<PrinterDefaults> printer_defaults();

} // namespace platform::user
