/*
 * Drives the contact search dialog with scripted input against a small address book written into a
 * sibling folder. Each test queues typed text, key presses, clicks and script::then callbacks
 * before it calls DoModal. These run in order while the modal dialog is open, and the callbacks
 * take snapshots with Look that the test checks after DoModal has returned. The fixture empties
 * the remembered search text and resets the current contact before and after every test, because
 * both outlive a dialog and some tests preset the text. The last test reaches the dialog through
 * CKontaktData::SelectBySearch instead of building it.
 */
#include "app/contacts/kontakt_suchen_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/contacts/kontakt_data.h"
#include "framework/controls/new_list_ctrl2.h"
#include "tests/app/contacts/contact_search_fixture.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace kontakt_suchen_dlg_test {
using namespace contacts_test;
using test_support::std_string;

namespace {

namespace script = platform::user::script;

// The first number is the id and the second the salutation, which the list shows as the row image.
// "meier" hits ids 3 and 5, "Karl" hits only id 3, "nirgends" hits nothing, and id 8 has no
// company.
const std::vector<SearchContact> kContacts = {
    {3, 0, "Zeta Werke", "Karl Meier", "Hauptstr. 1", "80331 M\xC3\xBCnchen", ""},
    {5, 1, "Alpha Meierei", "Anna Meier", "Gartenweg 2", "10115 Berlin", ""},
    {8, 3, "", "Familie Schmidt", "Ring 3", "50667 K\xC3\xB6ln", ""},
};

/// What the open search dialog showed after a search.
struct SearchSeen {
    std::string result;
    bool listVisible = false;
    std::vector<std::string> firstColumn;
    std::vector<int> images;
    int focusId = 0;
    bool okEnabled = false;
};

// Reads the live controls, so it must run inside a script::then while the dialog is open. When
// GetList returns null, both row vectors stay empty.
SearchSeen Look(CKontaktSuchenDlg& dlg)
{
    SearchSeen seen;
    seen.result = dialog_fixture::TextOf(::GetDlgItem(dlg.m_hWnd, IDC_CONTACT_SEARCH_RESULT));
    CNewListCtrl2* pList = dlg.GetList();
    seen.listVisible = pList != nullptr && pList->IsWindowVisible();
    // firstColumn and images are filled row by row, so index n of each belongs to the same row.
    for (int nRow = 0; pList != nullptr && nRow < pList->GetItemCount(); ++nRow) {
        seen.firstColumn.push_back(std_string(pList->GetCellText(nRow, 0)));
        seen.images.push_back(pList->GetRowImage(nRow));
    }
    HWND hFocus = ::GetFocus();
    // With no focused window, focusId stays 0.
    seen.focusId = hFocus != nullptr ? ::GetDlgCtrlID(hFocus) : 0;
    seen.okEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDOK)) != FALSE;
    return seen;
}

class KontaktSuchenDlgTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        ContactSearchText().Empty();
        GetCurrentContact()->Reset();
    }
    void TearDown() override
    {
        ContactSearchText().Empty();
        GetCurrentContact()->Reset();
        DialogTestBase::TearDown();
    }

    CWinApp m_app {"Textverarbeitung"};
};

TEST_F(KontaktSuchenDlgTest, EnterSearchesInTheTextAndConfirmsInTheList)
{
    SiblingFolder folder(4);
    WriteAddressBook(folder, kContacts);
    CKontaktSuchenDlg dlg(Owner());
    SearchSeen opened, found;
    // Snapshot before anything is typed: OK must still be disabled here.
    script::then([&] { opened = Look(dlg); });
    script::type_text("meier");
    // Enter in the text field searches and does not close the dialog.
    script::press_key(VK_RETURN);
    script::then([&] {
        found = Look(dlg);
        EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path("contact-search.png").c_str()));
    });
    script::press_key(VK_DOWN);
    // Down moves from the first row, "Alpha Meierei" (id 5), to "Zeta Werke" (id 3). Enter in the
    // list then confirms, so m_dwChosenId is 3.
    script::press_key(VK_RETURN);
    ASSERT_EQ(dlg.DoModal(), IDOK);

    EXPECT_FALSE(opened.okEnabled);
    EXPECT_FALSE(::IsWindow(dlg.m_hWnd));
    EXPECT_EQ(found.result, "<b>Bitte w\xE4hlen Sie einen Kontakt in der Liste:");
    EXPECT_TRUE(found.listVisible);
    // Sorted by company; the picture follows the salutation.
    EXPECT_EQ(found.firstColumn, (std::vector<std::string> {"Alpha Meierei", "Zeta Werke"}));
    EXPECT_EQ(found.images, (std::vector<int> {1, 0}));
    EXPECT_EQ(found.focusId, IDC_CONTACT_SEARCH_LIST);
    EXPECT_TRUE(found.okEnabled);
    EXPECT_EQ(dlg.m_dwChosenId, 3u);
    // The typed text is kept for the next dialog.
    EXPECT_EQ(std_string(ContactSearchText()), "meier");
}

TEST_F(KontaktSuchenDlgTest, ADoubleClickOnARowChoosesIt)
{
    SiblingFolder folder(4);
    WriteAddressBook(folder, kContacts);
    // Preset text, so the first Enter searches for it without any typing.
    ContactSearchText() = "meier";
    CKontaktSuchenDlg dlg(Owner());
    script::press_key(VK_RETURN);
    script::then([&] {
        CNewListCtrl2* pList = dlg.GetList();
        ASSERT_NE(pList, nullptr);
        CRect rcRow;
        ASSERT_TRUE(pList->GetItemRect(1, &rcRow, LVIR_LABEL));
        // Row 1 is "Zeta Werke", because the rows sort by company.
        script::double_click(pList->m_hWnd, rcRow.CenterPoint());
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_dwChosenId, 3u); // "Zeta Werke", the second row by company
}

TEST_F(KontaktSuchenDlgTest, NoHitKeepsTheDialogOpenWithTheFocusInTheText)
{
    SiblingFolder folder(4);
    WriteAddressBook(folder, kContacts);
    ContactSearchText() = "nirgends";
    CKontaktSuchenDlg dlg(Owner());
    SearchSeen seen;
    std::string textShown;
    script::then([&] { textShown = dialog_fixture::TextOf(::GetDlgItem(dlg.m_hWnd, IDC_CONTACT_SEARCH_TEXT)); });
    script::press_key(VK_RETURN);
    // Two Enters make sure a search with no hit never ends the dialog.
    script::press_key(VK_RETURN); // the text still has the focus: searches again, ends nothing
    script::then([&] { seen = Look(dlg); });
    // Escape ends the dialog, so the chosen id stays 0.
    script::press_key(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    // The text of the last search is offered again.
    EXPECT_EQ(textShown, "nirgends");
    EXPECT_EQ(seen.result, "<b>Es wurde kein Kontakt unter diesem Suchbegriff gefunden.");
    EXPECT_FALSE(seen.listVisible);
    EXPECT_TRUE(seen.firstColumn.empty());
    EXPECT_EQ(seen.focusId, IDC_CONTACT_SEARCH_TEXT);
    EXPECT_FALSE(seen.okEnabled);
    EXPECT_EQ(dlg.m_dwChosenId, 0u);
}

TEST_F(KontaktSuchenDlgTest, SelectBySearchLoadsResetsOrLeavesTheContact)
{
    SiblingFolder folder(4);
    WriteAddressBook(folder, kContacts);
    // Each case opens the dialog through SelectBySearch on contact 8. It gives the expected return
    // value and the id the contact holds afterwards.
    const struct {
        const char* name;
        bool cancel;
        bool deleteMeanwhile;
        BOOL result;
        DWORD id;
    } cases[] = {
        {"chosen", false, false, TRUE, 3},
        {"deleted meanwhile", false, true, FALSE, 0},
        {"cancelled", true, false, FALSE, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The book is rewritten on each pass, because the "deleted meanwhile" case drops id 3 from
        // it.
        WriteAddressBook(folder, kContacts);
        CKontaktData contact;
        ASSERT_TRUE(contact.Load(8));
        ContactSearchText() = "Karl";
        script::press_key(VK_RETURN);
        if (c.deleteMeanwhile)
            script::then([&] { WriteAddressBook(folder, {kContacts[1], kContacts[2]}); });
        script::press_key(c.cancel ? VK_ESCAPE : VK_RETURN);
        EXPECT_EQ(contact.SelectBySearch(Owner()), c.result);
        EXPECT_EQ(contact.id, c.id);
        // Cancelling keeps the contact that was loaded before, id 8.
        EXPECT_EQ(std_string(contact.name), c.id == 0 ? "" : c.id == 3 ? "Karl Meier" : "Familie Schmidt");
    }
}

} // namespace

} // namespace kontakt_suchen_dlg_test
} // namespace
