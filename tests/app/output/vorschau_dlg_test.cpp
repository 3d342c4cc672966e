#include "app/output/vorschau_dlg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/stationery/papier.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "framework/ui/html_text_ctrl.h"
#include "resources/resource.h"
#include "tests/app/documents/render_fixture.h"
#include "tests/app/output/letterhead_logo.h"
#include "tests/app/overlapping_items.h"
#include "tests/app/stationery/papier_slot_restored.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/temp_dir.h"

namespace {
namespace vorschau_dlg_test {
namespace {

namespace script = platform::user::script;
using test_support::std_string;

constexpr int kNextArrow = 1;

/// What the dialog showed while it was open.
struct Seen {
    std::string title;
    std::string label;
    int nPageCount = -1;
    bool arrowsEnabled = false;
    bool zoomed = false;
    COLORREF logo = CLR_INVALID;
};

Seen Look(CVorschauDlg& dlg)
{
    platform::user::paint_and_present();
    Seen seen;
    seen.title = dialog_fixture::TextOf(::GetDlgItem(dlg.m_hWnd, IDC_VORSCHAU_TITLE));
    seen.label = dialog_fixture::TextOf(::GetDlgItem(dlg.m_hWnd, IDC_VORSCHAU_PAGE_LABEL));
    seen.nPageCount = dlg.m_nPageCount;
    if (auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(dlg.GetDlgItem(IDC_VORSCHAU_PAGE_LABEL)))
        seen.arrowsEnabled = pLabel->m_bShowArrows && pLabel->m_bArrowsEnabled;
    seen.zoomed = dlg.m_Preview.m_bScrolling;
    seen.logo = app_test::LogoCentre(dlg.m_Preview);
    return seen;
}

/// The current document's merge lines as the test found them, given back at the scope's end.
class MergeLinesRestored {
public:
    MergeLinesRestored() { m_lines.Copy(GetCurrentDocument()->m_mergeLines); }
    ~MergeLinesRestored() { GetCurrentDocument()->m_mergeLines.Copy(m_lines); }
    MergeLinesRestored(const MergeLinesRestored&) = delete;
    MergeLinesRestored& operator=(const MergeLinesRestored&) = delete;

private:
    CStringArray m_lines;
};

/// Stored letters in the base folder's store, on stationery slot 0 with a solid logo.
class VorschauDlgTest : public render_test::RenderTestBase {
protected:
    void SetUp() override
    {
        RenderTestBase::SetUp();
        g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
        ASSERT_TRUE(app_test::AddLogo(*GetPapier(0), m_dir.file("logo.png")));
    }
    void TearDown() override
    {
        g_VorschauZoom = m_bZoom;
        g_DefaultVarBase.SetFileName(m_strStore);
        RenderTestBase::TearDown();
    }

    /// A record with the title and body file; the body is written only when given.
    static DWORD StoreLetter(const char* pszTitle, const char* pszFile, const std::string& rtf, bool bWriteBody = true)
    {
        CTextData record;
        record.SetTitle(pszTitle);
        record.SetFileName(pszFile);
        record.m_papier = 0;
        EXPECT_TRUE(g_DefaultVarBase.InsertRecord(record, TRUE));
        if (bWriteBody)
            std::ofstream(static_cast<const char*>(DataFolderFile(pszFile)), std::ios::binary) << rtf;
        return record.m_dwId;
    }

    /// Shows the record and lets the step look and act; the step scripts what ends the dialog.
    int Show(DWORD dwId, const std::function<void(CVorschauDlg&)>& step)
    {
        CVorschauDlg dlg(Owner());
        dlg.m_dwRecordId = dwId;
        script::then([&] { step(dlg); });
        const int nResult = static_cast<int>(dlg.DoModal());
        EXPECT_TRUE(script::run_to_end());
        return nResult;
    }

    // The store, the bodies and the settings written into the base folder, stationery slot 0, the
    // store's file and the dialog's zoom go back to what the test found.
    app_test::BaseFolderRestored m_baseFolder;
    app_test::PapierSlotRestored m_slot0 {0};
    CString m_strStore = g_DefaultVarBase.GetFileName();
    BOOL m_bZoom = g_VorschauZoom;
    test_support::TempDir m_dir;
};

} // namespace

// A record that cannot be shown whole shows an empty letter on its stationery under an empty
// title, one page without arrows; the current document is never the one shown.
TEST_F(VorschauDlgTest, ARecordOrBodyThatCannotBeLoadedShowsAnEmptyLetter)
{
    CTextDocument& current = *GetCurrentDocument();
    const DWORD dwMissingBody = StoreLetter("Ohne Text", "fehlt.rtf", "", false);
    const DWORD dwGone = StoreLetter("Gelöscht"_ansi, "geloescht.rtf", render_test::Letter("Text"));
    CTextData gone;
    ASSERT_TRUE(g_DefaultVarBase.LoadRecord(gone, dwGone));
    gone.m_bInUse = FALSE;
    ASSERT_TRUE(g_DefaultVarBase.SaveRecord(gone));
    struct Case {
        const char* name;
        DWORD dwId;
    };
    const Case cases[] = {{"no record id", 0}, {"a deleted record", dwGone}, {"a missing body", dwMissingBody}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        EXPECT_EQ(Show(c.dwId, [&](CVorschauDlg& dlg) {
                      seen = Look(dlg);
                      EXPECT_EQ(dlg.m_document.m_body.GetLength(), 0u);
                      EXPECT_EQ(dlg.m_document.m_data.m_dwId, 0u);
                      script::press_key(VK_ESCAPE);
                  }),
                  IDCANCEL);
        EXPECT_EQ(seen.title, "<h1>");
        EXPECT_EQ(seen.label, "<h1>Seite 1 von 1");
        EXPECT_EQ(seen.nPageCount, 1);
        EXPECT_FALSE(seen.arrowsEnabled);
        EXPECT_EQ(seen.logo, app_test::kLogoColor) << "the empty letter keeps slot 0's letterhead";
    }
    EXPECT_EQ(current.m_data.m_dwId, 0u);
    EXPECT_EQ(current.m_body.GetLength(), 0u);
}

// A three-page letter: the next arrow shows its second page; the zoom chosen is kept for the
// next preview, and "Dokument öffnen" ends with IDOK.
TEST_F(VorschauDlgTest, ArrowsPageThroughTheLetterAndTheZoomIsKept)
{
    g_VorschauZoom = FALSE;
    CTextDocument& current = *GetCurrentDocument();
    const MergeLinesRestored lines;
    current.m_mergeLines.Add("1;Firma Aktuell");
    const DWORD dwId = StoreLetter("Angebot Müller"_ansi, "AngebotMueller.rtf",
                                   render_test::Letter("Seite eins [Firma]\\page Seite zwei\\page Seite drei\\par "));
    Seen first, second;
    EXPECT_EQ(Show(dwId, [&](CVorschauDlg& dlg) {
                  first = Look(dlg);
                  EXPECT_EQ(app_test::OverlappingItems(dlg.m_hWnd), std::vector<std::string> {});
                  auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(dlg.GetDlgItem(IDC_VORSCHAU_PAGE_LABEL));
                  ASSERT_NE(pLabel, nullptr);
                  pLabel->m_nArrow = kNextArrow;
                  dlg.SendMessage(WM_COMMAND, IDC_VORSCHAU_PAGE_LABEL);
                  second = Look(dlg);
                  EXPECT_EQ(dlg.m_Preview.m_nPage, 1);
                  EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path("preview-dialog.png").c_str()));
                  CWnd* pZoom = dlg.GetDlgItem(IDC_VORSCHAU_ZOOM);
                  CRect rc;
                  pZoom->GetClientRect(&rc);
                  script::click(pZoom->m_hWnd, rc.CenterPoint());
                  script::press_key(VK_ESCAPE);
              }),
              IDCANCEL);
    EXPECT_EQ(first.title, "<h1>Angebot Müller"_ansi);
    EXPECT_EQ(first.label, "<h1>Seite 1 von 3");
    EXPECT_TRUE(first.arrowsEnabled);
    EXPECT_FALSE(first.zoomed);
    EXPECT_EQ(first.logo, app_test::kLogoColor);
    EXPECT_EQ(second.label, "<h1>Seite 2 von 3");
    EXPECT_TRUE(g_VorschauZoom);

    Seen again;
    EXPECT_EQ(Show(dwId,
                   [&](CVorschauDlg& dlg) {
                       again = Look(dlg);
                       script::press_key(VK_RETURN);
                   }),
              IDOK);
    EXPECT_TRUE(again.zoomed);
    EXPECT_EQ(again.label, "<h1>Seite 1 von 3");
    // The preview never merged into the current document, nor took its lines.
    ASSERT_EQ(current.m_mergeLines.GetSize(), 1);
    EXPECT_EQ(std_string(current.m_mergeLines.GetAt(0)), "1;Firma Aktuell");
    EXPECT_EQ(current.m_data.m_dwId, 0u);
}

} // namespace vorschau_dlg_test
} // namespace
