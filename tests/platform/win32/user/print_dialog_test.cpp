// The print dialog and the printer DC on the headless host, whose printer writes PDF files. The
// files are checked with poppler's pdfinfo and pdftotext and with qpdf.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/base/memory.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/gdi/printer_dc.h"
#include "platform/win32/user/common_dialogs.h"
#include "platform/win32/user/print_dialog.h"
#include "tests/platform/win32/user/print_dialog_setup.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace print_dialog_test {
namespace {

using platform::user::script::PrintAnswer;
using print_test::print_dialog;

// Runs `qpdf --check` on the file. A nonzero exit status fails the test, and the tool's stdout and
// stderr are appended so the failure message shows what qpdf objected to.
void expect_qpdf_accepts(const std::string& path)
{
    const test_support::ToolResult check = test_support::run_tool({ "qpdf", "--check", path });
    EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
}

/// Prints pages first..last as the callers do: one printer page each, its number in the text.
void print_pages(HDC dc, int first, int last)
{
    // The document name is what pdfinfo later reports as the PDF's Title. The output and datatype
    // fields stay null, so the file that is checked is the one named in the scripted dialog
    // answer.
    DOCINFOA doc { sizeof(DOCINFOA), "Testdruck", nullptr, nullptr, 0 };
    // ASSERT_* inside this void helper returns only from the helper, so after a failure here the
    // calling test still goes on to its PDF checks.
    ASSERT_GT(StartDocA(dc, &doc), 0);
    // The bounds are inclusive. For the "ranges" case the caller still asks for pages 1 to 4, and
    // it is the DC that drops page 2, leaving three PDF pages.
    for (int page = first; page <= last; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        // The tests keep only the digits 1 to 9 from pdftotext's output, so each page contributes
        // exactly its number; this holds only while page numbers stay below 10.
        const std::string text = "Seite " + std::to_string(page);
        // Coordinates are device units at 600 DPI, so the text starts one inch from the sheet's
        // corner. The rectangle ends at y 1000, well inside even the landscape height of 4961.
        TextOutA(dc, 600, 600, text.c_str(), int(text.size()));
        Rectangle(dc, 500, 500, 1500, 1000);
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
}

} // namespace

TEST(PrintDialogTest, PrintsTheChosenPagesOnWholeA4SheetsInTheChosenOrientation)
{
    // `ranges` is what the scripted user picks, and an empty list means all pages. `from` and `to`
    // are what PrintDlgA must report back.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> ranges;
        short orientation;
        int from, to;       ///< what the dialog reports
        const char* pages;  ///< the PDF's page count
        const char* size;   ///< pdfinfo's page size
        const char* texts;  ///< the page texts, in order
        // A4 is 210 x 297 mm. At 600 DPI, 210 / 25.4 × 600 = 4960.6 rounds to 4961 and 297 mm
        // gives 7016; landscape swaps them. pdfinfo's 595.276 x 841.89 pts is the same sheet at 72
        // points per inch.
        int width, height;  ///< PHYSICALWIDTH/HEIGHT at 600 DPI
    };
    const Case cases[] = {
        { "all", {}, DMORIENT_PORTRAIT, 1, 4, "4", "595.276 x 841.89 pts (A4)", "1234", 4961, 7016 },
        { "range", { { 2, 3 } }, DMORIENT_LANDSCAPE, 2, 3, "2", "841.89 x 595.276 pts (A4)", "23", 7016, 4961 },
        // Several ranges: the caller prints from the first to the last page, the DC leaves out
        // the gap.
        { "ranges", { { 1, 1 }, { 3, 4 } }, DMORIENT_PORTRAIT, 1, 4, "3", "595.276 x 841.89 pts (A4)", "134", 4961, 7016 },
    };
    test_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir.file(std::string(c.name) + ".pdf");
        // The answer has to be queued before PrintDlgA, which the headless host answers from it.
        // The orientation given here must come back in the returned DEVMODE.
        platform::user::script::answer_print_dialog({ pdf, c.ranges, false, c.orientation });
        // PD_RETURNDC makes PrintDlgA put a printer DC in hDC. Offering pages 1 to 4 is why the
        // "all" case reports 1 and 4.
        PRINTDLGA pd = print_dialog(PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION, 4);
        ASSERT_TRUE(PrintDlgA(&pd));
        // PD_PAGENUMS is expected exactly when ranges were chosen. With several ranges, nFromPage
        // and nToPage span them all: 1 to 4 for ranges 1 and 3–4.
        EXPECT_EQ(bool(pd.Flags & PD_PAGENUMS), !c.ranges.empty());
        EXPECT_EQ(pd.nFromPage, c.from);
        EXPECT_EQ(pd.nToPage, c.to);
        ASSERT_NE(pd.hDC, nullptr);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSX), 600);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), 600);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), c.width);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALHEIGHT), c.height);
        // The printable area equals the physical sheet and both offsets are zero, which is what
        // "whole A4 sheets" in the test name means.
        EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), c.width);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), c.height);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALOFFSETX), 0);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALOFFSETY), 0);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
        // hDevMode is a global memory handle; its DEVMODE can only be read while it is locked, and
        // it is unlocked again before the handle is freed below.
        const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(pd.hDevMode));
        EXPECT_EQ(mode->dmOrientation, c.orientation);
        GlobalUnlock(pd.hDevMode);

        // Printing from nFromPage to nToPage is what the program's print commands do, so the gap
        // between ranges must be removed by the DC and not by the caller.
        print_pages(pd.hDC, pd.nFromPage, pd.nToPage);
        // The DC is deleted before the PDF is inspected.
        EXPECT_TRUE(DeleteDC(pd.hDC));
        EXPECT_EQ(test_support::pdf_info(pdf, "Pages"), c.pages);
        EXPECT_EQ(test_support::pdf_info(pdf, "Page size"), c.size);
        EXPECT_EQ(test_support::pdf_info(pdf, "Title"), "Testdruck");
        expect_qpdf_accepts(pdf);
        std::string texts;
        // Filtering to the digits 1 to 9 drops "Seite", spaces and page breaks, leaving the page
        // numbers in PDF order, for example "134".
        for (char digit : test_support::run_tool({ "pdftotext", pdf, "-" }).out) {
            if (digit >= '1' && digit <= '9')
                texts += digit;
        }
        EXPECT_EQ(texts, c.texts);
        // The DEVMODE and DEVNAMES handles returned by PrintDlgA belong to the caller and are
        // freed per case.
        GlobalFree(pd.hDevMode);
        GlobalFree(pd.hDevNames);
    }
}

TEST(PrintDialogTest, ChosenPagesApplyToEachDocumentOfAJobAfterARestart)
{
    test_support::TempDir dir;
    const std::string pdf = dir.file("letters.pdf");
    // Page 1 and page 3 are chosen out of 3 offered pages. Orientation 0 leaves the orientation
    // unspecified in the answer.
    platform::user::script::answer_print_dialog({ pdf, { { 1, 1 }, { 3, 3 } }, false, 0 });
    PRINTDLGA pd = print_dialog(PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION, 3);
    ASSERT_TRUE(PrintDlgA(&pd));
    // RestartPageCount needs an open document; before StartDocA it fails.
    EXPECT_EQ(RestartPageCount(pd.hDC), SP_ERROR); // no document yet
    DOCINFOA doc { sizeof(DOCINFOA), "Serienbrief", nullptr, nullptr, 0 };
    ASSERT_GT(StartDocA(pd.hDC, &doc), 0);
    for (const char* letter : { "A", "B", "C" }) {
        // Each restart begins a new document within the job, so the page count goes back to 1 and
        // the chosen ranges apply again: 3 letters × pages 1 and 3 = 6 PDF pages.
        ASSERT_GT(RestartPageCount(pd.hDC), 0);
        for (int page = 1; page <= 3; ++page) {
            ASSERT_GT(StartPage(pd.hDC), 0);
            EXPECT_EQ(RestartPageCount(pd.hDC), SP_ERROR); // inside a page
            const std::string text = letter + std::to_string(page);
            TextOutA(pd.hDC, 600, 600, text.c_str(), int(text.size()));
            ASSERT_GT(EndPage(pd.hDC), 0);
        }
    }
    ASSERT_GT(EndDoc(pd.hDC), 0);
    EXPECT_TRUE(DeleteDC(pd.hDC));
    EXPECT_EQ(test_support::pdf_info(pdf, "Pages"), "6");
    std::string texts;
    // Newlines and form feeds are dropped so that the kept pages' texts join into one string, here
    // "A1A3B1B3C1C3".
    for (char c : test_support::run_tool({ "pdftotext", pdf, "-" }).out) {
        if (c != '\n' && c != '\f')
            texts += c;
    }
    EXPECT_EQ(texts, "A1A3B1B3C1C3");
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST(PrintDialogTest, CancelledDialogsAndAbortedJobsLeaveNothing)
{
    platform::user::script::cancel_print_dialog();
    PRINTDLGA pd = print_dialog(PD_RETURNDC, 2);
    // Cancelling makes PrintDlgA return FALSE with CommDlgExtendedError 0, which tells a cancel
    // apart from a failure, and no DC is created.
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.hDC, nullptr);

    test_support::TempDir dir;
    const std::string pdf = dir.file("aborted.pdf");
    platform::user::script::answer_print_dialog({ pdf, {}, false, 0 });
    pd = print_dialog(PD_RETURNDC, 2);
    ASSERT_TRUE(PrintDlgA(&pd));
    // Each call below checks the document state machine: no page before a document, no second
    // document, no page inside a page, and no EndDoc or EndPage after AbortDoc.
    EXPECT_EQ(StartPage(pd.hDC), SP_ERROR); // no document yet
    DOCINFOA doc { sizeof(DOCINFOA), "Abbruch", nullptr, nullptr, 0 };
    ASSERT_GT(StartDocA(pd.hDC, &doc), 0);
    EXPECT_EQ(StartDocA(pd.hDC, &doc), SP_ERROR);
    ASSERT_GT(StartPage(pd.hDC), 0);
    EXPECT_EQ(StartPage(pd.hDC), SP_ERROR);
    Rectangle(pd.hDC, 10, 10, 100, 100);
    // AbortDoc ends the document without output. The EndDoc and EndPage calls that follow fail
    // because no document is open any more.
    EXPECT_GT(AbortDoc(pd.hDC), 0);
    EXPECT_EQ(EndDoc(pd.hDC), SP_ERROR);
    EXPECT_EQ(EndPage(pd.hDC), SP_ERROR);

    // Deleting the DC in the middle of a document cancels the job too; the same DC could
    // still print a document before.
    ASSERT_GT(StartDocA(pd.hDC, &doc), 0);
    ASSERT_GT(StartPage(pd.hDC), 0);
    EXPECT_TRUE(DeleteDC(pd.hDC));
    EXPECT_EQ(StartPage(pd.hDC), SP_ERROR);
    // Neither the aborted job nor the one cancelled by DeleteDC may leave a file. gtest streams
    // the message only on failure, so the iterator is dereferenced only when the folder holds at
    // least one entry.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "left: " << std::filesystem::directory_iterator(dir.path())->path();
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST(PrintDialogTest, DialogsStartFromTheProcessDefaultsAndOfferWhatTheFlagsAllow)
{
    // printer_defaults hands out the process-wide DEVMODE and DEVNAMES blocks. Changes written
    // into them are seen by later dialogs that start from them.
    const std::optional<platform::user::PrinterDefaults> defaults = platform::user::printer_defaults();
    ASSERT_TRUE(defaults.has_value());
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(defaults->dev_mode));
    EXPECT_TRUE(mode->dmFields & DM_ORIENTATION);
    // Switching the shared block to landscape is what makes the next dialog open in landscape,
    // which is checked at the record of the shown dialog.
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(defaults->dev_mode);
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(defaults->dev_names));
    // DEVNAMES stores its strings inside the same block; wDeviceOffset counts bytes from the
    // block's start.
    EXPECT_STREQ(reinterpret_cast<const char*>(names) + names->wDeviceOffset, "PDF");
    GlobalUnlock(defaults->dev_names);

    // A range chosen although none was offered is not reported.
    test_support::TempDir dir;
    platform::user::script::answer_print_dialog({ dir.file("a.pdf"), { { 2, 2 } }, false, DMORIENT_PORTRAIT });
    // PD_NOPAGENUMS means no page ranges are offered, so the scripted range 2–2 is dropped and
    // PD_PAGENUMS is cleared despite being passed in. Without PD_RETURNDC no DC comes back.
    PRINTDLGA pd = print_dialog(PD_NOPAGENUMS | PD_NOSELECTION | PD_PAGENUMS, 3);
    pd.hDevMode = defaults->dev_mode;
    pd.hDevNames = defaults->dev_names;
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_FALSE(pd.Flags & PD_PAGENUMS);
    EXPECT_EQ(pd.hDC, nullptr);
    // print_dialogs() records each dialog request the host was shown; back() is the latest one.
    const platform::host::PrintDialogRecord shown = platform::user::script::print_dialogs().back();
    EXPECT_FALSE(shown.request.offer_pages);
    EXPECT_FALSE(shown.request.offer_selection);
    EXPECT_EQ(shown.request.orientation, platform::host::PageOrientation::Landscape);

    // The portrait choice went into the shared block, where the next dialog finds it.
    EXPECT_EQ(platform::user::printer_defaults()->dev_mode, defaults->dev_mode);
    mode = static_cast<DEVMODEA*>(GlobalLock(defaults->dev_mode));
    EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
    GlobalUnlock(defaults->dev_mode);

    platform::user::script::answer_print_dialog({ dir.file("b.pdf"), {}, true, 0 });
    // This dialog gets no DEVMODE of its own and starts from the shared defaults, now portrait.
    // The answer's third field, true here, chooses the selection, which PD_SELECTION without
    // PD_NOSELECTION allows.
    pd = print_dialog(PD_SELECTION, 3);
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_TRUE(pd.Flags & PD_SELECTION);
    const platform::host::PrintDialogRecord second = platform::user::script::print_dialogs().back();
    EXPECT_TRUE(second.request.offer_pages);
    EXPECT_TRUE(second.request.offer_selection);
    EXPECT_EQ(second.request.scope, platform::host::PrintDialogRequest::Scope::Selection);
    EXPECT_EQ(second.request.orientation, platform::host::PageOrientation::Portrait);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);

    // Defaults without a dialog.
    PRINTDLGA defaults_only = print_dialog(PD_RETURNDEFAULT, 1);
    ASSERT_TRUE(PrintDlgA(&defaults_only));
    EXPECT_NE(defaults_only.hDevMode, defaults->dev_mode);
    EXPECT_EQ(GlobalSize(defaults_only.hDevMode), sizeof(DEVMODEA));
    GlobalFree(defaults_only.hDevMode);
    GlobalFree(defaults_only.hDevNames);
}

} // namespace print_dialog_test
} // namespace
