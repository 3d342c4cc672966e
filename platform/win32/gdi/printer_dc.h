#pragma once

// Printer DCs and their documents. A printer DC draws on the whole sheet at the printer's
// resolution (600 DPI unless the printer says otherwise): PHYSICALOFFSETX/Y are 0 and
// HORZRES/VERTRES equal PHYSICALWIDTH/HEIGHT, so screen layouts and paper agree. Its pages go to
// a job of the host, started by StartDoc and sent to the printer by EndDoc; AbortDoc or deleting
// the DC before EndDoc prints nothing.

#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/win32/gdi/gdi_types.h"

using ABORTPROC = BOOL (*)(HDC, int);

struct DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput; ///< ignored: jobs go where the printer setting sends them
    LPCSTR lpszDatatype;
    DWORD fwType;
};
using LPDOCINFOA = DOCINFOA*;
using DOCINFO = DOCINFOA;

inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;
inline constexpr int SP_USERABORT = -3;
inline constexpr int SP_OUTOFDISK = -4;
inline constexpr int SP_OUTOFMEMORY = -5;

/// Starts the document: a job id > 0, or SP_ERROR when the host cannot start a job (or a
/// document is already open).
int StartDocA(HDC hdc, const DOCINFOA* lpdi);
inline int StartDoc(HDC hdc, const DOCINFOA* lpdi) { return StartDocA(hdc, lpdi); }
/// Opens a page; > 0, or SP_ERROR outside a document or inside a page.
int StartPage(HDC hdc);
/// Ends the page; > 0, or SP_ERROR when no page is open.
int EndPage(HDC hdc);
/// Sends the document to the printer; > 0, or SP_ERROR when there is no document or sending
/// failed. A page still open is ended first.
int EndDoc(HDC hdc);
/// Cancels the document: nothing is printed and no file is left. > 0, or SP_ERROR without one.
int AbortDoc(HDC hdc);
/// Not part of Win32: the pages started from now on count from 1 again, so that the pages chosen
/// in the print dialog apply to each of several documents printed as one job (serial letters).
/// > 0, or SP_ERROR outside a document or inside a page.
int RestartPageCount(HDC hdc);
/// Accepted for callers that install one; the layer's jobs never ask it.
int SetAbortProc(HDC hdc, ABORTPROC proc);

namespace platform::gdi {

/// What a printer DC is made for: the orientation of its sheets and, when the user chose several
/// page ranges, the pages that print (counted from 1 in StartPage order, or from the last
/// RestartPageCount; empty: all).
struct PrinterDcSetup {
    platform::host::PageOrientation orientation = platform::host::PageOrientation::Portrait;
    std::vector<platform::host::PageRange> pages;
};

/// A printer DC for the host's current printer; NULL when the host has none. The host must live
/// as long as the DC.
HDC create_printer_dc(platform::host::Host& host, const PrinterDcSetup& setup);

} // namespace platform::gdi
