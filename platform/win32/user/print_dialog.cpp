/*
 * Implements PrintDlgA on top of the host. It builds movable DEVMODEA and DEVNAMES blocks from the
 * host's printer setup and keeps one pair of them as process-wide defaults, created on first use
 * under a mutex. It then shows the host's print dialog in a nested modal loop. The starting
 * orientation comes from the caller's hDevMode, else from the defaults' block, else from the host
 * printer. After OK, the chosen scope and pages go back into Flags and nFromPage/nToPage, and
 * complete_print_dlg fills in NULL device blocks, writes the orientation and, with PD_RETURNDC,
 * creates the DC; PD_RETURNDEFAULT takes that completion path without showing anything.
 */
#include "platform/win32/user/print_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/gdi/printer_dc.h"
#include "platform/win32/user/common_dialogs.h"
#include "platform/win32/user/host_modal.h"
#include "platform/win32/user/window_host.h"

namespace platform::user {

namespace {

using platform::host::PageOrientation;

// Written into wDefault of every DEVNAMES block this file builds.
inline constexpr WORD DN_DEFAULTPRN = 0x0001;

/// Whether a sheet in points is A4, within what rounding to points leaves.
bool is_a4(const platform::host::PrinterSetup& printer)
{
    // The default-constructed PrinterSetup supplies the A4 sheet size that is compared against.
    const platform::host::PrinterSetup a4;
    return std::abs(printer.paper_width - a4.paper_width) < 1.0 && std::abs(printer.paper_height - a4.paper_height) < 1.0;
}

// Allocates a zero-filled movable block (GHND), so every field not set below stays zero. Returns
// null when the block cannot be locked; otherwise the caller owns the block.
HGLOBAL make_dev_mode(const platform::host::PrinterSetup& printer)
{
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVMODEA));
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
    if (mode == nullptr)
        return nullptr;
    const std::string name = platform::base::utf8_to_ansi(printer.name);
    // Copies at most one byte fewer than the field holds, so the last byte stays zero from GHND
    // and the name is always terminated; a longer name is cut.
    std::memcpy(mode->dmDeviceName, name.data(), std::min(name.size(), sizeof mode->dmDeviceName - 1));
    mode->dmSpecVersion = DM_SPECVERSION;
    mode->dmSize = sizeof(DEVMODEA);
    mode->dmFields = DM_ORIENTATION | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION;
    mode->dmOrientation = printer.orientation == PageOrientation::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // Paper size is only claimed for A4; for any other sheet DM_PAPERSIZE stays clear.
    if (is_a4(printer)) {
        mode->dmFields |= DM_PAPERSIZE;
        mode->dmPaperSize = DMPAPER_A4;
    }
    mode->dmCopies = 1;
    // The same dpi serves as both print quality and Y resolution.
    mode->dmPrintQuality = short(printer.dpi);
    mode->dmYResolution = short(printer.dpi);
    GlobalUnlock(block);
    return block;
}

// Lays out a DEVNAMES header followed by three NUL-terminated ANSI strings: driver, device and an
// empty output. With single-byte strings the offsets are byte offsets from the block start.
HGLOBAL make_dev_names(const platform::host::PrinterSetup& printer)
{
    const std::string driver = "winspool";
    const std::string device = platform::base::utf8_to_ansi(printer.name);
    const std::string output;
    // Example: device "P1" gives driver offset 8, device offset 8+8+1 = 17, output offset 17+2+1 =
    // 20 and a block of 21 bytes.
    const std::size_t size = sizeof(DEVNAMES) + driver.size() + 1 + device.size() + 1 + output.size() + 1;
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (bytes == nullptr)
        return nullptr;
    auto* names = reinterpret_cast<DEVNAMES*>(bytes);
    names->wDriverOffset = WORD(sizeof(DEVNAMES));
    names->wDeviceOffset = WORD(names->wDriverOffset + driver.size() + 1);
    names->wOutputOffset = WORD(names->wDeviceOffset + device.size() + 1);
    names->wDefault = DN_DEFAULTPRN;
    std::memcpy(bytes + names->wDriverOffset, driver.c_str(), driver.size() + 1);
    std::memcpy(bytes + names->wDeviceOffset, device.c_str(), device.size() + 1);
    std::memcpy(bytes + names->wOutputOffset, output.c_str(), output.size() + 1);
    GlobalUnlock(block);
    return block;
}

// Duplicates a movable block byte for byte, so the caller gets a block separate from the
// process-wide one. The whole size GlobalSize reports is copied; null when the source cannot be
// locked.
HGLOBAL copy_block(HGLOBAL source)
{
    const SIZE_T size = GlobalSize(source);
    const void* from = GlobalLock(source);
    if (from == nullptr)
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (void* to = GlobalLock(copy)) {
        std::memcpy(to, from, size);
        GlobalUnlock(copy);
    }
    GlobalUnlock(source);
    return copy;
}

/// The orientation a DEVMODE block asks for; the fallback when it does not say.
PageOrientation orientation_of(HGLOBAL dev_mode, PageOrientation fallback)
{
    // A missing block, or one too small to hold a DEVMODEA, cannot be read, so the fallback
    // applies.
    if (dev_mode == nullptr || GlobalSize(dev_mode) < sizeof(DEVMODEA))
        return fallback;
    const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(dev_mode));
    if (mode == nullptr)
        return fallback;
    // The block decides only when DM_ORIENTATION is set; any dmOrientation other than landscape
    // reads as portrait.
    PageOrientation result = fallback;
    if (mode->dmFields & DM_ORIENTATION)
        result = mode->dmOrientation == DMORIENT_LANDSCAPE ? PageOrientation::Landscape : PageOrientation::Portrait;
    GlobalUnlock(dev_mode);
    return result;
}

// Sets DM_ORIENTATION and dmOrientation in place. A block smaller than a DEVMODEA, or one that
// cannot be locked, is left as it is.
void write_orientation(HGLOBAL dev_mode, PageOrientation orientation)
{
    if (GlobalSize(dev_mode) < sizeof(DEVMODEA))
        return;
    if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(dev_mode))) {
        mode->dmFields |= DM_ORIENTATION;
        mode->dmOrientation = orientation == PageOrientation::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        GlobalUnlock(dev_mode);
    }
}

// Records the extended error and yields FALSE, so each failure path is a single return.
BOOL fail(DWORD error)
{
    set_common_dialog_error(error);
    return FALSE;
}

/// Fills in the device blocks the caller left empty, and the DC when asked for.
bool complete_print_dlg(PRINTDLGA& pd, const platform::host::PrinterSetup& printer, PageOrientation orientation,
    const platform::gdi::PrinterDcSetup& dc_setup)
{
    // Blocks the caller passed are kept, and only their orientation is overwritten; NULL ones are
    // built from the host printer.
    if (pd.hDevMode == nullptr)
        pd.hDevMode = make_dev_mode(printer);
    write_orientation(pd.hDevMode, orientation);
    if (pd.hDevNames == nullptr)
        pd.hDevNames = make_dev_names(printer);
    // On DC failure the device blocks are already filled in, and PrintDlgA reports
    // PDERR_CREATEICFAILURE.
    if (pd.Flags & PD_RETURNDC) {
        pd.hDC = platform::gdi::create_printer_dc(window_host(), dc_setup);
        if (pd.hDC == nullptr)
            return false;
    }
    return true;
}

} // namespace

// Builds the blocks on the first call that finds a host printer, then returns the same two handles
// on every call. The mutex keeps concurrent first calls from building them twice. Without a
// printer nothing is cached, so a later call tries again.
std::optional<PrinterDefaults> printer_defaults()
{
    static std::mutex mutex;
    static PrinterDefaults defaults;
    std::scoped_lock lock(mutex);
    if (defaults.dev_mode == nullptr) {
        const std::optional<platform::host::PrinterSetup> printer = window_host().printer();
        if (!printer)
            return std::nullopt;
        defaults.dev_mode = make_dev_mode(*printer);
        defaults.dev_names = make_dev_names(*printer);
    }
    // The struct is returned by value, but its handles name the same shared blocks.
    return defaults;
}

} // namespace platform::user

BOOL PrintDlgA(LPPRINTDLGA pPD)
{
    using namespace platform::user;
    using platform::host::PageOrientation;
    using Scope = platform::host::PrintDialogRequest::Scope;
    // Any size other than exactly PRINTDLGA fails with CDERR_STRUCTSIZE, before the extended error
    // is cleared.
    if (pPD == nullptr || pPD->lStructSize != sizeof(PRINTDLGA))
        return fail(CDERR_STRUCTSIZE);
    set_common_dialog_error(0);
    platform::host::Host& host = window_host();
    const std::optional<platform::host::PrinterSetup> printer = host.printer();
    if (!printer)
        return fail(PDERR_NODEFAULTPRN);
    const std::optional<PrinterDefaults> defaults = printer_defaults();
    // The inner call runs first: the defaults' block overrides the host printer, and the caller's
    // hDevMode overrides both.
    const PageOrientation start_orientation = orientation_of(pPD->hDevMode,
        orientation_of(defaults ? defaults->dev_mode : nullptr, printer->orientation));

    if (pPD->Flags & PD_RETURNDEFAULT) {
        // PD_RETURNDEFAULT needs both handles NULL; otherwise nothing is allocated.
        if (pPD->hDevMode != nullptr || pPD->hDevNames != nullptr)
            return fail(PDERR_RETDEFFAILURE);
        // When there are no defaults, both stay NULL and complete_print_dlg builds fresh blocks
        // from the printer.
        pPD->hDevMode = defaults ? copy_block(defaults->dev_mode) : nullptr;
        pPD->hDevNames = defaults ? copy_block(defaults->dev_names) : nullptr;
        if (!complete_print_dlg(*pPD, *printer, start_orientation, { start_orientation, {} }))
            return fail(PDERR_CREATEICFAILURE);
        return TRUE;
    }

    platform::host::PrintDialogRequest request;
    request.title = "Drucken";
    request.offer_pages = !(pPD->Flags & PD_NOPAGENUMS);
    request.offer_selection = !(pPD->Flags & PD_NOSELECTION);
    request.min_page = pPD->nMinPage;
    // A max page below the min page is raised to it, e.g. min 5 and max 2 give 5..5.
    request.max_page = std::max(pPD->nMaxPage, pPD->nMinPage);
    request.pages = { pPD->nFromPage, pPD->nToPage };
    // Pages wins when both flags are set. A flag whose choice is switched off by PD_NOPAGENUMS or
    // PD_NOSELECTION falls through to All.
    request.scope = (pPD->Flags & PD_PAGENUMS) && request.offer_pages ? Scope::Pages
        : (pPD->Flags & PD_SELECTION) && request.offer_selection ? Scope::Selection
        : Scope::All;
    request.orientation = start_orientation;

    // The answer outlives this call when a WM_QUIT ends the loop before the host answers.
    auto answer = std::make_shared<std::optional<platform::host::PrintDialogResult>>();
    run_host_modal(
        pPD->hwndOwner,
        [&request, answer](platform::host::Host& shown_by, platform::host::NativeWindow owner) {
            shown_by.start_print_dialog(owner, request,
                [answer](const platform::host::PrintDialogResult& result) { *answer = result; });
        },
        [answer] { return answer->has_value(); }, "PrintDlgA");
    // An early end of the loop and a cancel both return FALSE without touching pPD, so the
    // extended error stays 0.
    if (!answer->has_value() || !(*answer)->ok)
        return FALSE;
    const platform::host::PrintDialogResult& result = **answer;

    // Old scope flags are cleared so that only the choice made now is reported.
    pPD->Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    platform::gdi::PrinterDcSetup dc_setup { result.orientation, {} };
    // Several ranges collapse to their overall first and last page: ranges 2-3 and 7-8 give
    // nFromPage 2 and nToPage 8.
    if (result.scope == Scope::Pages && request.offer_pages && !result.ranges.empty()) {
        int first = result.ranges.front().from;
        int last = result.ranges.front().to;
        for (const platform::host::PageRange& range : result.ranges) {
            first = std::min(first, range.from);
            last = std::max(last, range.to);
        }
        pPD->Flags |= PD_PAGENUMS;
        pPD->nFromPage = WORD(first);
        pPD->nToPage = WORD(last);
        // The caller prints pages first..last; the DC counts them from 1 and leaves out those
        // that no range holds.
        if (result.ranges.size() > 1) {
            // With first = 2, ranges 2-3 and 7-8 become DC pages 1-2 and 6-7, so 3-5 are left out.
            // A single range leaves pages empty, because first..last already covers it exactly.
            for (const platform::host::PageRange& range : result.ranges)
                dc_setup.pages.push_back({ range.from - first + 1, range.to - first + 1 });
        }
    } else if (result.scope == Scope::Selection && request.offer_selection) {
        pPD->Flags |= PD_SELECTION;
    }
    // Copies and collation are the job's.
    pPD->nCopies = 1;
    // The orientation chosen in the dialog, not the starting one, goes into hDevMode and the DC.
    if (!complete_print_dlg(*pPD, *printer, result.orientation, dc_setup))
        return fail(PDERR_CREATEICFAILURE);
    return TRUE;
}
