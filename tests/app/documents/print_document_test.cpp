/*
 * Tests CPrintDocument, the hidden rich edit control that merges a letter's placeholders and cuts
 * the letter into pages. LayOut drives the whole path: Create under the owner, MergeAndLoad with
 * an empty placeholder table, BeginLayout on a memory DC holding a 210 by 297 bitmap, then
 * FormatPage until it reports no more text. The tests check the control's creation settings, the
 * page counts for several letters and margins, and the page each outline marker lands on.
 */
#include "app/documents/print_document.h"

#include <gtest/gtest.h>

#include <string>

#include "app/documents/outline_table.h"
#include "app/documents/placeholder_table.h"
#include "tests/app/documents/render_fixture.h"
#include "tests/support/cstring.h"

namespace {
namespace print_document_test {
namespace {

using render_test::Letter;
using render_test::Lines;
using test_support::std_string;

class PrintDocumentTest : public render_test::RenderTestBase {
protected:
    /// Loads the letter into a fresh control and lays it out scaled on a page-sized bitmap with
    /// the given top and bottom margins; returns the page count.
    int LayOut(const std::string& rtf, int nTopMm = 60, int nBottomMm = 20)
    {
        // Margins are passed for each page. The loop stops at 1000 pages, so a layout that never
        // finishes fails instead of hanging.
        CPrintDocument layout;
        EXPECT_TRUE(layout.Create(Owner()));
        CMemFile body;
        body.Write(rtf.data(), UINT(rtf.size()));
        PlaceholderTable table;
        // An empty line list still provides the fixed page-break entry, so [newpage] turns into a
        // page break.
        table.Build(CStringArray(), 0);
        EXPECT_TRUE(layout.MergeAndLoad(&body, &table));
        CClientDC screen(Owner());
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        // The bitmap is 210 by 297 pixels, the same rectangle passed to BeginLayout below.
        bitmap.CreateCompatibleBitmap(&screen, 210, 297);
        CBitmap* pOld = memory.SelectObject(&bitmap);
        EXPECT_TRUE(layout.BeginLayout(&memory, TRUE, 0, 0, 210, 297));
        int nPages = 0;
        BOOL bMore = TRUE;
        while (bMore && nPages < 1000) {
            bMore = layout.FormatPage(&memory, FALSE, 0, 20, nTopMm, 10, nBottomMm);
            ++nPages;
        }
        // m_page stays one ahead of the pages formatted, so after n pages it reads n + 1.
        EXPECT_EQ(layout.m_page, nPages + 1);
        // The old bitmap goes back into the DC before the bitmap and DC go out of scope.
        memory.SelectObject(pOld);
        return nPages;
    }
};

TEST_F(PrintDocumentTest, CreatesAHiddenControlUnderItsParent)
{
    CPrintDocument layout;
    ASSERT_TRUE(layout.Create(Owner()));
    // Creation gives the control id 5000, a transparent style, a 0x80000 text limit and an OLE
    // callback. Without a parent, Create fails.
    EXPECT_EQ(layout.GetDlgCtrlID(), 5000);
    EXPECT_EQ(layout.GetParent()->GetSafeHwnd(), Owner()->GetSafeHwnd());
    EXPECT_FALSE(layout.IsWindowVisible());
    EXPECT_TRUE(layout.GetExStyle() & WS_EX_TRANSPARENT);
    EXPECT_EQ(layout.GetLimitText(), 0x80000);
    EXPECT_NE(layout.m_pOleCallback, nullptr);

    CPrintDocument orphan;
    EXPECT_FALSE(orphan.Create(nullptr));
}

TEST_F(PrintDocumentTest, CutsTheLetterIntoPagesInTheBand)
{
    struct Case {
        const char* name;
        std::string rtf;
        int top, bottom;
        int pages;
    };
    // An empty letter still makes one page, and both \page and [newpage] start a new page. The
    // last case widens both margins and must need more than three times the pages of the case
    // before it.
    const Case cases[] = {
        {"empty letter", "", 60, 20, 1},
        {"one line", Letter("Guten Tag\\par "), 60, 20, 1},
        {"page breaks", Letter("eins\\page zwei [newpage]drei\\par "), 60, 20, 3},
        {"long letter", Letter(Lines(120)), 60, 20, 3},
        {"narrow band takes more pages", Letter(Lines(120)), 150, 120, 0},
    };
    int nWideBandPages = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nPages = LayOut(c.rtf, c.top, c.bottom);
        if (c.pages > 0)
            EXPECT_EQ(nPages, c.pages);
        else
            EXPECT_GT(nPages, 3 * nWideBandPages);
        // Each case keeps its page count for the next one, so the narrow band is compared with the
        // long letter.
        nWideBandPages = nPages;
    }
}

TEST_F(PrintDocumentTest, PlacesOutlineEntriesOnThePageTheirTextLandsOn)
{
    // The marker inside the \*\generator destination is merged, but that text is never laid out,
    // so its entry stays unplaced.
    LayOut(Letter("Anfang [+++Einleitung]\\page Seite zwei [+++Konditionen+++Teil 2]\\page "
                  "Pr\\'e9ise [+++Pr\\'e9ise  ]{\\*\\generator [+++Nie]}\\par "));
    const OutlineTable& outline = GetOutlineTable();
    ASSERT_EQ(outline.GetCount(), 4);
    struct Entry {
        const char* text;
        DWORD page;
    };
    const Entry expected[] = {
        {"Einleitung", 1},
        {"Konditionen   Teil 2", 2},
        {"Pr\xE9ise", 3}, // unescaped, trailing blanks gone
        {"Nie", OutlineTable::OutlineNotPlaced},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std_string(outline.m_texts[i]), expected[i].text);
        EXPECT_EQ(outline.m_pages[i], expected[i].page) << expected[i].text;
    }
}

} // namespace

} // namespace print_document_test
} // namespace
