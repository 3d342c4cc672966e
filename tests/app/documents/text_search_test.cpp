/*
 * Tests a find-and-replace run against a real rich edit control in a headless parent window. The
 * find dialog is replaced by a scripted runner that plays back fixed answers. Each answer writes
 * the shared search values as the dialog would; the run then searches through a FindNext function
 * that wraps once to the start and replaces text in the control. It may also show a message box,
 * which a probe captures and closes. Posted ID_EDIT_FIND_TEXT commands are counted to see when a
 * run asks for a fresh dialog, and the shared values are reset before and after every test.
 */
#include "app/documents/text_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/headless/parent_window_test.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace text_search_test {
namespace {

namespace script = platform::user::script;

/// The find dialog's answers, in order; each stores its values as the dialog would.
struct Answer {
    INT_PTR result;
    const char* search = "";
    const char* replacement = "";
    BOOL replace = FALSE;
    BOOL all = FALSE;
};

class ScriptedRunner : public ITextSearchDialogRunner {
public:
    explicit ScriptedRunner(std::vector<Answer> answers) : m_answers(std::move(answers)) {}
    // Each call records whether the run marked it as its first. Once the script is used up, the
    // runner returns IDCANCEL, so every run ends even if it asks for more dialogs than the case
    // planned.
    INT_PTR Run(BOOL bFirst, BOOL* pReplaceAll) override
    {
        m_firsts.push_back(bFirst != FALSE);
        if (m_next >= m_answers.size())
            return IDCANCEL;
        const Answer& answer = m_answers[m_next++];
        TextSearchValues& values = GetTextSearchValues();
        values.m_strSearch = answer.search;
        values.m_strReplacement = answer.replacement;
        values.m_bReplace = answer.replace;
        *pReplaceAll = answer.all;
        return answer.result;
    }
    std::vector<bool> m_firsts;

private:
    std::vector<Answer> m_answers;
    size_t m_next = 0;
};

/// The editor's downward search with one wrap, as the page hands it over.
int FindNextWithWrap(CRichEditCtrl& edit, LPCSTR pszText)
{
    CHARRANGE sel;
    edit.GetSel(sel);
    // The search runs from the end of the selection to the end of the text, then once more from 0;
    // a cpMax of -1 reaches to the end. For example, in "Brief und Brief" with the caret at 12,
    // the first pass misses and the second selects 0..5.
    for (LONG nFrom : {sel.cpMax, LONG {0}}) {
        FINDTEXTEX find {};
        find.chrg.cpMin = nFrom;
        find.chrg.cpMax = -1;
        find.lpstrText = pszText;
        if (edit.FindText(FR_DOWN, &find) >= 0) {
            edit.SetSel(find.chrgText);
            return find.chrgText.cpMin;
        }
    }
    return -1;
}

class TextSearchTest : public ParentWindowTest<> {
protected:
    void SetUp() override
    {
        ParentWindowTest<>::SetUp();
        // Rich edit 2 has to be loaded before Create can make the control.
        ASSERT_TRUE(AfxInitRichEdit2());
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &parent, 1003));
        // The search values are global, so they are reset to keep each test from seeing another
        // test's search.
        GetTextSearchValues() = TextSearchValues();
    }
    void TearDown() override
    {
        GetTextSearchValues() = TextSearchValues();
        ParentWindowTest<>::TearDown();
    }

    CString Text() const
    {
        CString strText;
        edit.GetWindowText(strText);
        return strText;
    }
    /// The search commands posted to the page.
    int PostedSearches()
    {
        int nCount = 0;
        MSG msg;
        // Every WM_COMMAND for the parent is removed from the queue, which leaves the queue empty
        // for the next case.
        while (PeekMessageA(&msg, parent.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            nCount += LOWORD(msg.wParam) == ID_EDIT_FIND_TEXT;
        return nCount;
    }
    FindNextFunction FindNext()
    {
        return [this](LPCSTR pszText) { return FindNextWithWrap(edit, pszText); };
    }

    CWinApp m_app {"Textverarbeitung"};
    CRichEditCtrl edit;
};

TEST_F(TextSearchTest, RunsEndAsTheUserAndTheTextDecide)
{
    struct Case {
        const char* name;
        const char* text;
        LONG caret;
        std::vector<Answer> answers;
        const char* textAfter;
        CHARRANGE selectionAfter;
        const char* box; ///< a part of the closing message, null for none
        int posted;      ///< search commands posted for a new run
    };
    // Worked example for Cancel: the first answer only finds 0..4, the second replaces that hit
    // and finds the next, and the third replaces again and selects 16..20. The runner then
    // cancels, so two hits are replaced. In the replace-all case, the caret ends after the last
    // "Herrn", at 23.
    const Case cases[] = {
        {"plain search finds without regard to case, then Cancel", "Ein Brief und ein brief.", 0,
         {{IDOK, "brief"}, {IDOK, "brief"}}, "Ein Brief und ein brief.", {18, 23}, nullptr, 0},
        {"a search wraps once to the start", "Brief und Brief", 12, {{IDOK, "brief"}}, "Brief und Brief", {0, 5},
         nullptr, 0},
        {"no hit says so and opens the dialog again", "Sehr geehrte", 0, {{IDOK, "Herren"}}, "Sehr geehrte",
         {0, 0}, "Nicht gefunden", 1},
        {"replace all counts the hits there were, once", "Herr A, Herr B, Herr C", 5,
         {{IDOK, "Herr", "Herrn", TRUE, TRUE}}, "Herrn A, Herrn B, Herrn C", {23, 23}, "Es wurden 3 W", 0},
        {"replace all with an empty replacement", "Herr A, Herr B", 0, {{IDOK, "Herr ", "", TRUE, TRUE}}, "A, B",
         {3, 3}, "Es wurden 2 W", 0},
        {"replace all with a single hit says so in the singular", "Herr A", 0, {{IDOK, "Herr", "Frau", TRUE, TRUE}},
         "Frau A", {4, 4}, "Es wurde 1 Wort durch", 0},
        {"one by one until no further hit", "Herr A und Herr B", 0,
         {{IDOK, "Herr", "Frau", TRUE}, {IDOK, "Herr", "Frau", TRUE}, {IDOK, "Herr", "Frau", TRUE}},
         "Frau A und Frau B", {15, 15}, "Es wurden 2 W", 0},
        {"a changed search text only searches", "Herr A und Herr B", 0,
         {{IDOK, "Herr", "Frau", TRUE}, {IDOK, "und", "Frau", TRUE}}, "Herr A und Herr B", {7, 10}, nullptr, 0},
        {"Cancel after two replacements keeps them silently", "Herr A, Herr B, Herr C", 0,
         {{IDOK, "Herr", "Frau", TRUE}, {IDOK, "Herr", "Frau", TRUE}, {IDOK, "Herr", "Frau", TRUE}},
         "Frau A, Frau B, Herr C", {16, 20}, nullptr, 0},
        {"an empty search text finds nothing", "Text", 0, {{IDOK, ""}}, "Text", {0, 0}, "Nicht gefunden", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetWindowText(c.text);
        edit.SetSel(c.caret, c.caret);
        ScriptedRunner runner(c.answers);
        uni_box_probe::BoxSeen box;
        if (c.box != nullptr) {
            // The capture and the click on the first button must be queued before the run, because
            // the box is modal.
            uni_box_probe::CaptureWhenOpen(box);
            uni_box_probe::ClickItem(uni_box_probe::kButtonIds[0]);
        }
        RunTextSearch(edit, FindNext(), runner, &parent);
        EXPECT_EQ(Text(), c.textAfter);
        CHARRANGE sel;
        edit.GetSel(sel);
        EXPECT_EQ(sel.cpMin, c.selectionAfter.cpMin);
        EXPECT_EQ(sel.cpMax, c.selectionAfter.cpMax);
        if (c.box != nullptr) {
            EXPECT_NE(box.view.Find(c.box), -1) << box.view.GetString();
        }
        EXPECT_EQ(PostedSearches(), c.posted);
        // Every case has at least one answer, so firsts[0] exists.
        std::vector<bool> firsts(runner.m_firsts.size(), false);
        firsts[0] = true;
        EXPECT_EQ(runner.m_firsts, firsts) << "only the run's first dialog is first";
    }
}

TEST_F(TextSearchTest, ReplaceAllIsOneUndoStepPerHit)
{
    edit.SetWindowText("Herr A, Herr B, Herr C");
    edit.EmptyUndoBuffer();
    // The lowercase search text also shows that matching ignores case. Each of the three undos
    // then reverts one replacement, the last one first.
    ScriptedRunner runner({{IDOK, "herr", "Frau", TRUE, TRUE}});
    uni_box_probe::ClickItem(uni_box_probe::kButtonIds[0]);
    RunTextSearch(edit, FindNext(), runner, &parent);
    EXPECT_EQ(Text(), "Frau A, Frau B, Frau C");
    for (const char* expected : {"Frau A, Frau B, Herr C", "Frau A, Herr B, Herr C", "Herr A, Herr B, Herr C"}) {
        ASSERT_TRUE(edit.CanUndo());
        edit.Undo();
        EXPECT_EQ(Text(), expected);
    }
}

TEST_F(TextSearchTest, ReplaceAllStopsWhenTheTextLimitRefuses)
{
    edit.SetWindowText("ab ab ab");
    // "ab ab ab" has 8 characters. The first replacement brings it to 10, and a second would make
    // 12, past the limit, so the run stops and reports one replacement.
    edit.LimitText(10);
    ScriptedRunner runner({{IDOK, "ab", "abcd", TRUE, TRUE}});
    uni_box_probe::BoxSeen box;
    uni_box_probe::CaptureWhenOpen(box);
    uni_box_probe::ClickItem(uni_box_probe::kButtonIds[0]);
    RunTextSearch(edit, FindNext(), runner, &parent);
    EXPECT_EQ(Text(), "abcd ab ab") << "the second replacement would pass the limit";
    EXPECT_NE(box.view.Find("Es wurde 1 Wort"), -1) << box.view.GetString();
}

TEST_F(TextSearchTest, SearchAgainFindsOrOpensTheDialog)
{
    edit.SetWindowText("Brief und Brief");
    // With no search text yet, searching again asks for the dialog instead of searching.
    SearchAgain(FindNext(), &parent);
    EXPECT_EQ(PostedSearches(), 1) << "no search text yet";

    GetTextSearchValues().m_strSearch = "brief";
    edit.SetSel(0, 0);
    // Starting at 0, the first search selects 0..5 and the second selects 10..15.
    SearchAgain(FindNext(), &parent);
    SearchAgain(FindNext(), &parent);
    CHARRANGE sel;
    edit.GetSel(sel);
    EXPECT_EQ(sel.cpMin, 10);
    EXPECT_EQ(PostedSearches(), 0);

    GetTextSearchValues().m_strSearch = "Karte";
    uni_box_probe::BoxSeen box;
    uni_box_probe::CaptureWhenOpen(box);
    uni_box_probe::ClickItem(uni_box_probe::kButtonIds[0]);
    // A text that is not present shows the box, then asks for the dialog.
    SearchAgain(FindNext(), &parent);
    EXPECT_NE(box.view.Find("Nicht gefunden"), -1);
    EXPECT_EQ(PostedSearches(), 1);
}

} // namespace

} // namespace text_search_test
} // namespace
