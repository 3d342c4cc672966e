/*
 * Tests the option page: that it finds its option list with the theme's icons, that it offers only
 * the back command and its menu, and how the language command behaves. The fixture installs a
 * CountingChooser in place of the language chooser, so no dialog opens, and it saves the language
 * file. Each page is created without a modal loop under the fixture's owner window, and any
 * rebuild request is read from the owner's message queue. TearDown restores the chooser, the
 * language file and current language 0.
 */
#include "framework/ui/uni_option_dlg.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/base/language_settings.h"
#include "framework/base/uni_app_config.h"
#include "framework/controls/option_ctrl.h"
#include "framework/controls/theme_tables.h"
#include "tests/platform/mfc/dialog_fixture.h"

namespace {
namespace uni_option_dlg_test {
namespace {

/// Answers the language dialog without showing it and counts the calls.
class CountingChooser : public CLanguageChooser {
public:
    // Returns m_bAnswer without showing anything, as though the user had chosen (TRUE) or
    // cancelled (FALSE).
    BOOL ChooseLanguage(CLanguageChoice&, HWND) override
    {
        ++m_nCalls;
        return m_bAnswer;
    }
    int m_nCalls = 0;
    BOOL m_bAnswer = FALSE;
};

class UniOptionDlgTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        m_app.SetRegistryKey("UniOptionDlgTest");
        m_app.m_pMainWnd = Owner();
        m_pSavedChooser = SetLanguageChooser(&m_chooser);
        m_strSavedFile = GetAppConfig().m_strLanguageFile;
    }
    void TearDown() override
    {
        GetAppConfig().m_strLanguageFile = m_strSavedFile;
        SetLanguageChooser(m_pSavedChooser);
        SetCurrentLanguage(0);
        m_app.m_pMainWnd = nullptr;
        DialogTestBase::TearDown();
    }

    std::unique_ptr<CUniOptionDlg> OpenPage()
    {
        auto pPage = std::make_unique<CUniOptionDlg>();
        // Uses the page's own template ID; a failed Create is reported, but the pointer is still
        // returned.
        EXPECT_TRUE(pPage->Create(pPage->m_TemplateId, Owner()));
        return pPage;
    }

    CWinApp m_app {"scrivlo"};
    CountingChooser m_chooser;
    CLanguageChooser* m_pSavedChooser = nullptr;
    CString m_strSavedFile;
};

TEST_F(UniOptionDlgTest, FindsItsOptionListAndOffersTheBackCommand)
{
    std::unique_ptr<CUniOptionDlg> pPage = OpenPage();
    EXPECT_EQ(pPage->m_nOptionCtrlId, UINT(IDC_OPTION_LIST));
    // FromHandlePermanent gives a CWnd only for a control that MFC has attached to a C++ object,
    // so null here means the page did not attach the list.
    auto* pOptions = dynamic_cast<COptionCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(pPage->m_hWnd, IDC_OPTION_LIST)));
    ASSERT_NE(pOptions, nullptr);
    EXPECT_EQ(pOptions->m_nImageStrip, GetThemeResourceId(THEME_RES_OPTION_ICONS));
    EXPECT_TRUE(pOptions->m_bOwnFonts);
    ASSERT_EQ(pPage->m_CmdGroup1.GetSize(), 1);
    EXPECT_EQ(pPage->m_CmdGroup1[0], UINT(ID_PAGE_BACK));
    EXPECT_EQ(pPage->m_MenuId, UINT(IDR_OPTION_PAGE_MENU));
    pPage->DestroyWindow();
}

TEST_F(UniOptionDlgTest, LanguageCommandNeedsALanguageFileAndRebuildsThePageOnlyAfterAChoice)
{
    // With no language file the chooser is never asked. With a file, a refusal asks it once and
    // changes nothing, and a choice asks it once and posts the rebuild.
    const struct {
        const char* file;
        BOOL answer;
        int calls;
        bool rebuilt;
    } cases[] = {
        {"", TRUE, 0, false},
        {"lang_none_de.ini", FALSE, 1, false},
        {"lang_none_de.ini", TRUE, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.file << "\" " << c.answer);
        GetAppConfig().m_strLanguageFile = c.file;
        m_chooser.m_nCalls = 0;
        m_chooser.m_bAnswer = c.answer;
        std::unique_ptr<CUniOptionDlg> pPage = OpenPage();
        pPage->SendMessage(WM_COMMAND, ID_CHOOSE_LANGUAGE, 0);
        EXPECT_EQ(m_chooser.m_nCalls, c.calls);
        MSG msg;
        // PM_REMOVE takes the posted command out of the owner's queue, so it cannot be seen again
        // in the next case.
        EXPECT_EQ(::PeekMessage(&msg, m_hWndOwner, WM_COMMAND, WM_COMMAND, PM_REMOVE) != FALSE, c.rebuilt);
        if (c.rebuilt) {
            EXPECT_EQ(msg.wParam, WPARAM(ID_CHANGELANGUAGE));
        }
        pPage->DestroyWindow();
    }
}

} // namespace

} // namespace uni_option_dlg_test
} // namespace
