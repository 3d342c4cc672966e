/*
 * Tests the page's stationery link. ShowPaperLink writes the document's paper slot into the link
 * as a heading, and ChoosePaper opens a menu under the link; the entry chosen there sets the slot
 * and the modified flag. Each test opens a test page sized to the owner through OpenPage, sets the
 * current document's slot directly and reads the link markup back as the control's window text.
 * The current document is cleared before and after every test, and any slot name a test sets is
 * emptied again at its end.
 */
#include "app/documents/paper_link.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/documents/text_document.h"
#include "app/pages/main_child_dlg2.h"
#include "app/stationery/papier.h"
#include "framework/base/ui_language.h"
#include "framework/ui/html_text_ctrl.h"
#include "resources/resource.h"
#include "tests/app/menu_seen.h"
#include "tests/app/pages/test_page.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/headless/menu_script.h"

namespace {
namespace paper_link_test {
namespace {

namespace script = platform::user::script;

// The owner is resized to this, and the page then fills it, so the link has a known place for the
// menu position checks.
constexpr int kOwnerWidth = 1000;
constexpr int kOwnerHeight = 600;

// Copies a CString into a std::string so gtest can compare it with literals and print it on
// failure.
std::string text(const CString& str)
{
    return std::string(LPCSTR(str));
}

class PaperLinkTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        // The current document is shared, so clearing it keeps one test's slot and modified flag
        // out of the next.
        GetCurrentDocument()->Clear();
    }

    void TearDown() override
    {
        GetCurrentDocument()->Clear();
        DialogTestBase::TearDown();
    }

    /// A shown page with the link, from the page base's test template, filling the owner.
    std::unique_ptr<CMainChildDlg2> OpenPage()
    {
        // A null page is reported and returned as it is, without any resizing.
        auto pPage = CreateTestPage(Owner());
        EXPECT_NE(pPage, nullptr);
        if (pPage == nullptr)
            return pPage;
        // SWP_NOMOVE changes only the size. The page then takes the owner's client size rather
        // than the window size set here, and SWP_SHOWWINDOW makes it visible.
        Owner()->SetWindowPos(nullptr, 0, 0, kOwnerWidth, kOwnerHeight, SWP_NOMOVE | SWP_NOZORDER);
        CRect rcOwner;
        Owner()->GetClientRect(&rcOwner);
        pPage->SetWindowPos(nullptr, 0, 0, rcOwner.Width(), rcOwner.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
        return pPage;
    }

    // Returns the raw markup, heading and link tags included.
    static CString LinkText(CWnd& page)
    {
        CString str;
        page.GetDlgItem(IDC_PAPER_LINK)->GetWindowText(str);
        return str;
    }

    CWinApp m_app {"Seiten"};
};

TEST_F(PaperLinkTest, PaperLinkNamesTheSlotCountedFromOne)
{
    struct Case {
        int nSlot;
        const char* pszLink;
    };
    // Slots count from zero but are shown counting from one: -1 reads as no stationery and 3 as
    // the fourth. A named slot shows its name instead, as slot 5 does here.
    const Case cases[] = {
        {-1, "<h1><link>Kein Briefpapier</link>"},
        {0, "<h1><link>Briefpapier 1</link>"},
        {3, "<h1><link>Briefpapier 4</link>"},
        {7, "<h1><link>Briefpapier 8</link>"},
        {5, "<h1><link>Rechnungen</link>"},
    };
    GetPapier(5)->m_name = "Rechnungen";
    auto pPage = OpenPage();
    for (const Case& c : cases) {
        GetCurrentDocument()->m_data.m_papier = c.nSlot;
        ShowPaperLink(*pPage);
        EXPECT_EQ(text(LinkText(*pPage)), c.pszLink) << c.nSlot;
    }
    // Showing the link only reads the slot, so the document must stay unmodified.
    EXPECT_FALSE(GetCurrentDocument()->m_modified);
    EXPECT_TRUE(DestroyPageWindow(pPage.release()));
    // Restores the default name so later tests see the usual slot text.
    GetPapier(5)->m_name.Empty();
}

TEST_F(PaperLinkTest, PaperTextsAreTranslated)
{
    UiTextTable& table = GetLanguageTable();
    std::vector<std::string> texts;
    for (const unsigned int nLanguage : {1u, 2u, 3u, 4u}) {
        SetCurrentLanguage(nLanguage);
        ASSERT_TRUE(LoadLanguageFile(table, SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini")) << nLanguage;
        texts.push_back(text(PaperSlotText(-1)) + "/" + text(PaperSlotText(3)) + "/" + text(ResourceString(IDS_PAGE_TABS)));
    }
    // Restores language 0 and empties the loaded table so later tests see the built-in texts
    // again.
    SetCurrentLanguage(0);
    table.m_bLoaded = FALSE;
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();
    // Language 2 must give the English texts, and no language may fall back to the default texts.
    EXPECT_EQ(texts[1], "No stationery/Stationery 4/Document|Preview|Catalogue|Contacts|Stationery|Options");
    for (const std::string& translated : texts)
        EXPECT_NE(translated, "Kein Briefpapier/Briefpapier 4/Dokument|Vorschau|Katalog|Kontakte|Briefpapier|Optionen");
}

TEST_F(PaperLinkTest, ChoosingPaperSetsTheSlotAndTheModifiedFlag)
{
    struct Case {
        const char* pszName;
        int nSlotBefore;
        int nChosenValue; // -1 dismisses the list
        int nSlotAfter;
        BOOL bModified;
    };
    // A chosen value v is menu id v + 1 and sets slot v - 1: value 0 gives -1 and value 4 gives
    // slot 3. Choosing the current slot again still sets the modified flag; only dismissing the
    // menu leaves both unchanged.
    const Case cases[] = {
        {"no stationery over none", -1, 0, -1, TRUE},
        {"slot 3 chosen", 0, 4, 3, TRUE},
        {"the same slot again", 5, 6, 5, TRUE},
        {"dismissed", 2, -1, 2, FALSE},
    };
    // Slot 6 is named so that its menu entry, the eighth, shows the name.
    GetPapier(6)->m_name = "Rechnungen";
    auto pPage = OpenPage();
    platform::user::paint_and_present();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        GetCurrentDocument()->m_data.m_papier = c.nSlotBefore;
        // The flag is reset for each case so that each case sees only its own choice.
        GetCurrentDocument()->m_modified = FALSE;
        ShowPaperLink(*pPage);
        platform::user::paint_and_present();

        app_test::MenuSeen menu;
        // The capture and the scripted pick are queued before ChoosePaper opens the menu, so they
        // act while it is open.
        app_test::CaptureMenuWhenOpen(menu);
        if (c.nChosenValue >= 0)
            script::choose_menu_item(UINT(c.nChosenValue + 1));
        else
            script::dismiss_menu();
        // ChoosePaper returns true only when an entry was picked.
        EXPECT_EQ(ChoosePaper(*pPage), c.nChosenValue >= 0);

        EXPECT_EQ(GetCurrentDocument()->m_data.m_papier, c.nSlotAfter);
        EXPECT_EQ(GetCurrentDocument()->m_modified, c.bModified);
        EXPECT_EQ(text(LinkText(*pPage)), "<h1><link>" + text(PaperSlotText(c.nSlotAfter)) + "</link>");
        // One entry for no stationery, then one entry per slot.
        ASSERT_EQ(menu.entries.size(), size_t(1 + PapierSlotCount));
        EXPECT_EQ(menu.entries[0], "Kein Briefpapier");
        EXPECT_EQ(menu.entries[4], "Briefpapier 4");
        EXPECT_EQ(menu.entries[7], "Rechnungen");
        EXPECT_EQ(menu.nDefault, UINT(c.nSlotBefore + 1 + 1)); // the document's entry; ids are value + 1
        // Opened 4 pixels below the lower left corner of the link's text.
        CRect rcLink;
        // The link rectangle comes in the control's client coordinates and is converted to screen
        // coordinates to compare with the menu's.
        ASSERT_TRUE(dynamic_cast<CHtmlTextCtrl*>(pPage->GetDlgItem(IDC_PAPER_LINK))->GetLinkRect(0, &rcLink));
        pPage->GetDlgItem(IDC_PAPER_LINK)->ClientToScreen(&rcLink);
        EXPECT_EQ(menu.rcMenu.left, rcLink.left);
        EXPECT_EQ(menu.rcMenu.top, rcLink.bottom + 4);
    }
    EXPECT_TRUE(DestroyPageWindow(pPage.release()));
    GetPapier(6)->m_name.Empty();
}

} // namespace

} // namespace paper_link_test
} // namespace
