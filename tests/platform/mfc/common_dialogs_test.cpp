// The MFC common dialogs and AfxMessageBox on the headless host's scripted answers.
#include <gtest/gtest.h>

#include "platform/mfc/common_dialogs.h"
#include "platform/mfc/message_box.h"
#include "platform/mfc/win_app.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/gdi/printer_dc.h"
#include "tests/platform/mfc/fixtures/dialog_test.h"
#include "tests/platform/win32/user/print_dialog_setup.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/temp_dir.h"

namespace {
namespace common_dialogs_test {
namespace script = platform::user::script;

// Each scripted answer is queued before DoModal and consumed by it, and the request the dialog
// sent is recorded for inspection afterwards.
TEST(CommonDialogsTest, FileDialogReportsThePathItsNameAndExtension)
{
    test_support::TempDir dir;
    // FALSE makes a save dialog. The filter string holds name|pattern pairs ended by "||", which
    // become the two recorded filters.
    CFileDialog save(FALSE, "pdf", "Brief.pdf", OFN_OVERWRITEPROMPT, "PDF-Dateien (*.pdf)|*.pdf|Alle Dateien|*.*||");
    script::answer_file_dialog(dir.file("Antwort.Entwurf.pdf"));
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_STREQ(save.GetPathName(), dir.file("Antwort.Entwurf.pdf").c_str());
    EXPECT_STREQ(save.GetFileName(), "Antwort.Entwurf.pdf");
    EXPECT_STREQ(save.GetFileExt(), "pdf");
    // Only the last extension is split off: "Antwort.Entwurf.pdf" gives the title
    // "Antwort.Entwurf" and the extension "pdf".
    EXPECT_STREQ(save.GetFileTitle(), "Antwort.Entwurf");
    const platform::host::FileDialogRecord shown = script::file_dialogs().back();
    EXPECT_TRUE(shown.request.save);
    ASSERT_EQ(shown.request.filters.size(), 2u);
    EXPECT_EQ(shown.request.filters[0].name, "PDF-Dateien (*.pdf)");
    EXPECT_EQ(shown.request.filters[1].patterns, std::vector<std::string> { "*.*" });
    EXPECT_EQ(shown.request.proposed_name, "Brief.pdf");

    CFileDialog open(TRUE);
    script::cancel_file_dialog();
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    // A cancelled dialog leaves path and extension empty.
    EXPECT_STREQ(open.GetPathName(), "");
    EXPECT_STREQ(open.GetFileExt(), "");
    EXPECT_FALSE(script::file_dialogs().back().request.save);
}

TEST(CommonDialogsTest, PrintDialogStartsFromTheApplicationDefaultsAndReturnsItsRangeAndDc)
{
    CWinApp app("Drucktest");
    PRINTDLG defaults {};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&defaults));
    // The dialog shares this device mode handle, so the landscape set here shows up in the request
    // and in the returned DC.
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(defaults.hDevMode));
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(defaults.hDevMode);

    test_support::TempDir dir;
    CPrintDialog dialog(FALSE, PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION | PD_HIDEPRINTTOFILE);
    // PD_RETURNDC is set by the constructor even though the flags passed do not include it.
    EXPECT_TRUE(dialog.m_pd.Flags & PD_RETURNDC);
    print_test::offer_pages(dialog.m_pd, 5);
    // The scripted answer picks pages 2 to 3, as GetFromPage and GetToPage confirm below.
    script::answer_print_dialog({ dir.file("druck.pdf"), { { 2, 3 } }, false, 0 });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.PrintRange());
    EXPECT_FALSE(dialog.PrintAll());
    EXPECT_EQ(dialog.GetFromPage(), 2);
    EXPECT_EQ(dialog.GetToPage(), 3);
    EXPECT_EQ(dialog.GetCopies(), 1);
    EXPECT_EQ(dialog.m_pd.hDevMode, defaults.hDevMode);
    EXPECT_EQ(script::print_dialogs().back().request.orientation, platform::host::PageOrientation::Landscape);
    HDC dc = dialog.GetPrinterDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_GT(GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT));
    // The caller owns the returned DC and must delete it.
    EXPECT_TRUE(DeleteDC(dc));

    CPrintDialog cancelled(FALSE);
    script::cancel_print_dialog();
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetPrinterDC(), nullptr);
    // Without offered pages, a cancelled dialog reports -1 as its first page.
    EXPECT_EQ(cancelled.GetFromPage(), -1);
    EXPECT_FALSE(script::print_dialogs().back().request.offer_pages);
}

TEST(CommonDialogsTest, ColourDialogStartsFromItsColourAndSharesTheCustomColours)
{
    CColorDialog dialog(RGB(10, 20, 30), CC_FULLOPEN);
    EXPECT_TRUE(dialog.m_cc.Flags & CC_RGBINIT);
    // Every colour dialog points at the same class-wide custom colour array.
    EXPECT_EQ(dialog.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
    script::answer_color_dialog(RGB(1, 2, 3));
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(script::color_dialogs().back().request.color, RGB(10, 20, 30));
    EXPECT_TRUE(script::color_dialogs().back().request.full_open);

    CColorDialog black;
    // A dialog made without a colour does not set CC_RGBINIT and reports black.
    EXPECT_FALSE(black.m_cc.Flags & CC_RGBINIT);
    script::cancel_color_dialog();
    EXPECT_EQ(black.DoModal(), IDCANCEL);
    EXPECT_EQ(black.GetColor(), RGB(0, 0, 0));
}

TEST(CommonDialogsTest, AfxMessageBoxUsesTheApplicationNameAndAnIconForItsQuestion)
{
    CWinApp app("Schreibprogramm");
    struct Case {
        UINT type;
        UINT shown;
    };
    // A type without an icon gets one: MB_OK gets an exclamation and MB_YESNO a question. A given
    // icon is kept, and MB_RETRYCANCEL gets none.
    const Case cases[] = {
        { MB_OK, MB_OK | MB_ICONEXCLAMATION },
        { MB_YESNO, MB_YESNO | MB_ICONQUESTION },
        { MB_YESNOCANCEL | MB_ICONSTOP, MB_YESNOCANCEL | MB_ICONSTOP },
        { MB_RETRYCANCEL, MB_RETRYCANCEL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        script::answer_message_box(IDCANCEL);
        AfxMessageBox("Text", c.type);
        const platform::host::MessageBoxRecord box = script::message_boxes().back();
        EXPECT_EQ(box.request.style, c.shown);
        EXPECT_EQ(box.request.caption, "Schreibprogramm");
    }
    script::answer_message_box(IDOK);
    // The overload with a resource id loads the message text from its string resource.
    EXPECT_EQ(AfxMessageBox(IDS_SHEET_CAPTION), IDOK);
    EXPECT_EQ(script::message_boxes().back().request.text, "Optionen");
}

} // namespace common_dialogs_test
} // namespace
