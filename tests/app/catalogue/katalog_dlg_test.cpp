#include "app/catalogue/katalog_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documents/text_document.h"
#include "app/pages/page_ids.h"
#include "app/shell/main_frame.h"
#include "framework/base/ui_language.h"
#include "framework/base/var_base.h"
#include "framework/ui/main_child_frame.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/process_queue.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace katalog_dlg_test {
namespace {

namespace script = platform::user::script;

/// The main window with the catalogue page, on the binary's base folder as the test found it.
class KatalogDlgTest : public testing::Test {
public:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        m_pFrame = new CMainFrame;
        ASSERT_TRUE(app_test::ShowMainFrame(m_app, m_pFrame, 1000, 700));
    }

    void TearDown() override
    {
        EXPECT_TRUE(script::run_to_end());
        if (::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        app_test::ProcessQueue();
        g_CatalogueRubric = m_nRubric;
        g_CatalogueCopiedId = m_dwCopiedId;
        platform::base::use_real_clock();
    }

    CKatalogDlg* ShowCatalogue()
    {
        EXPECT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE));
        // The rubric list's selection arrives as a posted message.
        app_test::ProcessQueue();
        platform::user::paint_and_present();
        return dynamic_cast<CKatalogDlg*>(m_pFrame->GetChildFrame()->GetPage());
    }

    // What the page changes of the process: the settings file ("LastGroup"), the store and the
    // bodies, the command images the frame registers and the page's process-wide values.
    app_test::BaseFolderRestored m_baseFolder;
    ThemeStateGuard m_theme;
    int m_nRubric = g_CatalogueRubric;
    DWORD m_dwCopiedId = g_CatalogueCopiedId;
    CWinApp m_app {"Textverarbeitung"};
    CMainFrame* m_pFrame = nullptr;
};

// The page stands in slot 2 with its own two lists: the rubric list of multi-line rows and the
// document list with its title and date columns, the date column sorted as dates.
TEST_F(KatalogDlgTest, ThePageShowsBothListsUnderItsTab)
{
    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(CWnd::FromHandle(pPage->m_RubricList.m_hWnd), &pPage->m_RubricList);
    EXPECT_EQ(CWnd::FromHandle(pPage->m_DocumentList.m_hWnd), &pPage->m_DocumentList);
    EXPECT_STREQ(pPage->m_RubricList.GetColumnHeader(0), "Rubriken");
    EXPECT_STREQ(pPage->m_DocumentList.GetColumnHeader(0), "Titel");
    EXPECT_STREQ(pPage->m_DocumentList.GetColumnHeader(1), "Geändert"_ansi);
    EXPECT_EQ(pPage->m_DocumentList.GetSortType(1), LIST_SORT_DATE);
    EXPECT_EQ(pPage->m_RubricList.m_nMenuId, UINT(IDR_CATALOGUE_RUBRIC_CONTEXT));
    EXPECT_EQ(pPage->m_DocumentList.m_nMenuId, UINT(IDR_CATALOGUE_DOCUMENT_CONTEXT));

    // The rubric list's rows are two lines high; the document list's one.
    CRect rcRubric;
    CRect rcDocument;
    pPage->m_RubricList.InsertRow("<h1>Eins\n<gray>zwei", -1);
    pPage->m_DocumentList.InsertRow("Brief", -1);
    ASSERT_TRUE(pPage->m_RubricList.GetItemRect(0, &rcRubric, LVIR_BOUNDS));
    ASSERT_TRUE(pPage->m_DocumentList.GetItemRect(0, &rcDocument, LVIR_BOUNDS));
    EXPECT_EQ(rcRubric.Height(), CMultiListCtrl::GetItemHeight());
    EXPECT_EQ(rcDocument.Height(), GetListRowHeight());
    EXPECT_LT(rcDocument.Height(), rcRubric.Height());

    // The two drop-downs carry the page's menus.
    for (const UINT nMenu : {IDR_CATALOGUE_RUBRIC_MENU, IDR_CATALOGUE_DOCUMENT_MENU}) {
        bool bFound = false;
        for (INT_PTR i = 0; i < pPage->m_DropDownMenus.GetSize(); ++i)
            bFound = bFound || pPage->m_DropDownMenus[i] == nMenu;
        EXPECT_TRUE(bFound) << nMenu;
    }
}

// The row and copy texts are formatted in every language the program offers, not left German.
TEST(KatalogDlgTexts, RowAndCopyTitleAreTranslated)
{
    UiTextTable& table = GetLanguageTable();
    const unsigned int nLanguageBefore = GetCurrentLanguage();
    const auto formatted = [] {
        CString strRow;
        CString strCopy;
        FormatResourceString(strRow, IDS_CATALOGUE_RUBRIC_ROW, "Briefe", 3);
        FormatResourceString(strCopy, IDS_COPY_TITLE, "Angebot");
        return std::string(strRow) + "|" + std::string(strCopy);
    };
    const std::string german = formatted();
    std::vector<std::string> texts;
    for (const unsigned int nLanguage : {1u, 2u, 3u, 4u}) {
        SetCurrentLanguage(nLanguage);
        if (!LoadLanguageFile(table, SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini"))
            ADD_FAILURE() << "no language file for " << nLanguage;
        texts.push_back(formatted());
    }
    SetCurrentLanguage(nLanguageBefore);
    table.m_bLoaded = FALSE;
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();
    EXPECT_EQ(german, "Briefe\n<gray>3 Dokument(e)|Kopie Angebot");
    EXPECT_EQ(texts[1], "Briefe\n<gray>3 document(s)|Copy of Angebot");
    for (const std::string& translated : texts)
        EXPECT_NE(translated, german);
}

} // namespace
} // namespace katalog_dlg_test
} // namespace
