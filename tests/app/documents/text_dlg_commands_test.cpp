#include "app/documents/text_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "app/documents/text_search.h"
#include "framework/base/ui_language.h"
#include "tests/app/documents/text_dlg_fixture.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace text_dlg_commands_test {
namespace {

using namespace text_dlg_test;
namespace script = platform::user::script;
using uni_box_probe::BoxSeen;
using uni_box_probe::CaptureWhenOpen;
using uni_box_probe::ClickItem;

const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";

/// The editor's text as unrtf shows it, from a fresh stream-out of the control.
std::string Html(CTextDlg& editor)
{
    CMemFile body;
    editor.m_Text.StreamOutRtf(&body);
    std::string rtf(size_t(body.GetLength()), '\0');
    body.SeekToBegin();
    body.Read(rtf.data(), UINT(rtf.size()));
    const std::string html = UnrtfHtml(rtf);
    const size_t nBody = html.find("<body>");
    return nBody == std::string::npos ? html : html.substr(nBody);
}

std::string PlainText(CTextDlg& editor)
{
    CString strText;
    editor.m_Text.GetTextRange(0, -1, strText);
    return static_cast<const char*>(strText);
}

class TextDlgCommandsTest : public TextDlgTest {
public:
    CTextDlg* Load(const std::string& rtf, LONG nStart, LONG nEnd)
    {
        SetBody(rtf);
        CTextDlg* pEditor = ShowEditor();
        if (pEditor != nullptr)
            pEditor->m_Text.SetSel(nStart, nEnd);
        return pEditor;
    }
};

} // namespace

// Each format command over a selection: the check mark before and after, what a reader we did not
// write sees in the streamed text, and one undo that takes the change back.
TEST_F(TextDlgCommandsTest, FormatCommandsSetWhatTheCheckMarksShow)
{
    struct Row {
        const char* pszName;
        UINT nCommand;
        const char* pszText; // after kHead
        LONG nStart;
        LONG nEnd;
        int nCheckBefore; // -1: the command shows no check mark
        int nCheckAfter;
        const char* pszHas;   // in unrtf's HTML afterwards
        const char* pszLacks; // not in it afterwards
    };
    const Row rows[] = {
        {"bold, partly", ID_FORMAT_BOLD, "{\\b ab}cd\\par}", 0, 4, 0, 1, "<b>abcd", nullptr},
        {"bold, fully", ID_FORMAT_BOLD, "{\\b abcd}\\par}", 0, 4, 1, 0, "abcd", "<b>"},
        {"italic, partly", ID_FORMAT_ITALIC, "a{\\i bc}d\\par}", 0, 4, 0, 1, "<i>abcd", nullptr},
        {"italic, fully", ID_FORMAT_ITALIC, "{\\i abcd}\\par}", 0, 4, 1, 0, "abcd", "<i>"},
        {"underline, partly", ID_FORMAT_UNDERLINE, "ab{\\ul cd}\\par}", 0, 4, 0, 1, "<u>abcd", nullptr},
        {"underline, fully", ID_FORMAT_UNDERLINE, "{\\ul abcd}\\par}", 0, 4, 1, 0, "abcd", "<u>"},
        {"left", ID_FORMAT_ALIGN_LEFT, "\\pard\\qc ab\\par\\pard\\qr cd\\par}", 0, 4, 0, 1, "ab", "<center>"},
        {"centred", ID_FORMAT_ALIGN_CENTER, "\\pard\\ql ab\\par\\pard\\qr cd\\par}", 0, 4, 0, 1, "<center>", "right"},
        {"right", ID_FORMAT_ALIGN_RIGHT, "\\pard\\qc ab\\par\\pard\\ql cd\\par}", 0, 4, 0, 1, "align=\"right\"",
         "<center>"},
        {"black", ID_TEXT_BLACK, "abcd\\par}", 0, 4, -1, -1, "color=\"#000000\">abcd", nullptr},
        {"red", ID_TEXT_RED, "abcd\\par}", 0, 4, -1, -1, "color=\"#d20000\">abcd", nullptr},
        {"green", ID_TEXT_GREEN, "abcd\\par}", 0, 4, -1, -1, "color=\"#00a000\">abcd", nullptr},
        {"blue", ID_TEXT_BLUE, "abcd\\par}", 0, 4, -1, -1, "color=\"#0028be\">abcd", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        CTextDlg* pEditor = Load(kHead + row.pszText, row.nStart, row.nEnd);
        ASSERT_NE(pEditor, nullptr);
        const std::string strBefore = Html(*pEditor);
        EXPECT_EQ(CommandUiStateOf(m_pFrame, row.nCommand).nChecked, row.nCheckBefore);
        Command(row.nCommand);
        EXPECT_EQ(CommandUiStateOf(m_pFrame, row.nCommand).nChecked, row.nCheckAfter);
        // The button bar shows the same at idle time.
        pEditor->OnIdleUpdate();
        for (int i = 0; i < CMyImageButton::kMaxSlots; ++i) {
            if (pEditor->m_ButtonBar.m_nIds[i] == row.nCommand) {
                EXPECT_EQ(pEditor->m_ButtonBar.m_bChecked[i], row.nCheckAfter == 1);
            }
        }
        const std::string strAfter = Html(*pEditor);
        EXPECT_NE(strAfter.find(row.pszHas), std::string::npos) << strAfter;
        if (row.pszLacks != nullptr) {
            EXPECT_EQ(strAfter.find(row.pszLacks), std::string::npos) << strAfter;
        }
        EXPECT_EQ(CommandUiStateOf(m_pFrame, ID_EDIT_UNDO_TEXT).nEnabled, 1);
        Command(ID_EDIT_UNDO_TEXT);
        EXPECT_EQ(Html(*pEditor), strBefore);
    }
}

// With nothing selected, a character format is the typing format of what comes next.
TEST_F(TextDlgCommandsTest, AFormatOnAnEmptySelectionAppliesToWhatIsTypedNext)
{
    CTextDlg* pEditor = Load(kHead + "ab\\par}", 2, 2);
    ASSERT_NE(pEditor, nullptr);
    Command(ID_FORMAT_BOLD);
    Command(ID_FORMAT_ITALIC);
    EXPECT_EQ(CommandUiStateOf(m_pFrame, ID_FORMAT_BOLD).nChecked, 1);
    pEditor->m_Text.SendMessage(WM_CHAR, 'x');
    EXPECT_NE(Html(*pEditor).find("ab<b><i>x</i></b>"), std::string::npos) << Html(*pEditor);
}

// The colour dialog starts from the selection's colour (black for the automatic one); OK sets the
// chosen colour, Cancel nothing.
TEST_F(TextDlgCommandsTest, TheColourDialogStartsFromTheSelectionsColour)
{
    CTextDlg* pEditor = Load(kHead + "ab\\par}", 0, 2);
    ASSERT_NE(pEditor, nullptr);
    script::answer_color_dialog(RGB(1, 2, 3));
    Command(ID_EDIT_TEXT_COLOR);
    ASSERT_FALSE(script::color_dialogs().empty());
    EXPECT_EQ(script::color_dialogs().back().request.color, RGB(0, 0, 0));
    EXPECT_TRUE(script::color_dialogs().back().request.full_open);
    EXPECT_NE(Html(*pEditor).find("color=\"#010203\">ab"), std::string::npos) << Html(*pEditor);

    script::cancel_color_dialog();
    Command(ID_EDIT_TEXT_COLOR);
    EXPECT_EQ(script::color_dialogs().back().request.color, RGB(1, 2, 3));
    EXPECT_NE(Html(*pEditor).find("color=\"#010203\">ab"), std::string::npos) << Html(*pEditor);
}

// Cut, copy, delete and paste act on the selection and are offered only when they can act; select
// all takes the whole text.
TEST_F(TextDlgCommandsTest, ClipboardCommandsFollowTheSelection)
{
    CTextDlg* pEditor = Load(kHead + "abcd\\par}", 1, 1);
    ASSERT_NE(pEditor, nullptr);
    for (const UINT nCommand : {ID_EDIT_COPY_TEXT, ID_EDIT_CUT_TEXT, ID_EDIT_DELETE_TEXT})
        EXPECT_EQ(CommandUiStateOf(m_pFrame, nCommand).nEnabled, 0) << nCommand;
    EXPECT_EQ(CommandUiStateOf(m_pFrame, ID_EDIT_UNDO_TEXT).nEnabled, 0);

    pEditor->m_Text.SetSel(1, 3);
    for (const UINT nCommand : {ID_EDIT_COPY_TEXT, ID_EDIT_CUT_TEXT, ID_EDIT_DELETE_TEXT})
        EXPECT_EQ(CommandUiStateOf(m_pFrame, nCommand).nEnabled, 1) << nCommand;
    Command(ID_EDIT_CUT_TEXT);
    EXPECT_EQ(PlainText(*pEditor), "ad");
    EXPECT_EQ(CommandUiStateOf(m_pFrame, ID_EDIT_PASTE_TEXT).nEnabled, 1);
    pEditor->m_Text.SetSel(2, 2);
    Command(ID_EDIT_PASTE_TEXT);
    EXPECT_EQ(PlainText(*pEditor), "adbc");

    pEditor->m_Text.SetSel(0, 1);
    Command(ID_EDIT_COPY_TEXT);
    EXPECT_EQ(PlainText(*pEditor), "adbc");
    Command(ID_EDIT_DELETE_TEXT);
    EXPECT_EQ(PlainText(*pEditor), "dbc");
    Command(ID_EDIT_PASTE_TEXT);
    EXPECT_EQ(PlainText(*pEditor), "adbc");

    // Each step is undone on its own, back to the text loaded.
    for (const char* pszText : {"dbc", "adbc", "ad", "abcd"}) {
        Command(ID_EDIT_UNDO_TEXT);
        EXPECT_EQ(PlainText(*pEditor), pszText);
    }

    Command(ID_EDIT_SELECT_ALL_TEXT);
    CHARRANGE cr {};
    pEditor->m_Text.GetSel(cr);
    EXPECT_EQ(cr.cpMin, 0);
    EXPECT_EQ(cr.cpMax, pEditor->m_Text.GetTextLength());
}

// Placeholders come in the user's language, each replacing the selection as one undoable step;
// the address block is four paragraphs in one step; the date is today's.
TEST_F(TextDlgCommandsTest, InsertsPlaceholdersTheAddressBlockAndTheDate)
{
    struct Row {
        unsigned int nLanguage;
        UINT nCommand;
        const char* pszText; // the text afterwards, "xy" around the insertion
    };
    const Row rows[] = {
        {0, ID_INSERT_COMPANY, "x[Firma]y"},
        {0, ID_INSERT_CUSTOMER_NUMBER, "x[Nummer]y"},
        {0, ID_INSERT_DATE_FIELD, "x[Datum]y"},
        {0, ID_INSERT_ADDRESS, "x[Firma]\r[Name]\r[Strasse]\r[Stadt]\ry"},
        {2, ID_INSERT_COMPANY, "x[Company]y"},
        {2, ID_INSERT_LAST_NAME, "x[Last name]y"},
        {0, ID_EDIT_INSERT_DATE, "x14.11.2023y"},
    };
    UiTextTable& languages = GetLanguageTable();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszText);
        SetCurrentLanguage(row.nLanguage);
        if (row.nLanguage != 0) {
            ASSERT_TRUE(LoadLanguageFile(languages, SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini"));
        }
        // The selected "SEL" is replaced.
        CTextDlg* pEditor = Load(kHead + "xSELy\\par}", 1, 4);
        ASSERT_NE(pEditor, nullptr);
        Command(row.nCommand);
        EXPECT_EQ(PlainText(*pEditor), row.pszText);
        Command(ID_EDIT_UNDO_TEXT);
        EXPECT_EQ(PlainText(*pEditor), "xSELy");
    }
    SetCurrentLanguage(0);
    languages.m_bLoaded = FALSE;
    for (CMyStringArray& column : languages.m_astrColumns)
        column.RemoveAll();
}

// The output commands of the page reach the frame as the frame's own commands; "Bearbeiten",
// "Format" and "Weitersuchen" are always offered.
TEST_F(TextDlgCommandsTest, DropDownsAndFindNextAreAlwaysOffered)
{
    ASSERT_NE(Load(kHead + "ab\\par}", 0, 0), nullptr);
    for (const UINT nCommand : {ID_EDIT_MENU, ID_FORMAT_MENU, ID_EDIT_FIND_NEXT_TEXT, ID_PAGE_PRINT})
        EXPECT_EQ(CommandUiStateOf(m_pFrame, nCommand).nEnabled, 1) << nCommand;
}

// The picture command offers pictures first, then every file; a chosen file goes into the text as
// a picture, and Cancel changes nothing.
TEST_F(TextDlgCommandsTest, InsertsAPictureChosenInTheFileDialog)
{
    test_support::TempDir dir;
    const std::string path = dir.file("foto.JPG");
    ASSERT_EQ(test_support::run_tool({"convert", "-size", "40x20", "xc:red", path}).exit_status, 0);
    CTextDlg* pEditor = Load(kHead + "ab\\par}", 1, 1);
    ASSERT_NE(pEditor, nullptr);

    script::cancel_file_dialog();
    Command(ID_EDIT_INSERT_PICTURE);
    ASSERT_FALSE(script::file_dialogs().empty());
    const platform::host::FileDialogRequest request = script::file_dialogs().back().request;
    std::vector<std::string> names;
    for (const platform::host::FileFilter& filter : request.filters)
        names.push_back(filter.name);
    // The proposed name "*.jpg" comes first, as the filter the chooser makes of a wildcard name.
    EXPECT_EQ(names, (std::vector<std::string> {"*.jpg", "Bilder (*.jpg)", "Alle Dateien (*.*)"}));
    EXPECT_EQ(request.filters[1].patterns, std::vector<std::string> {"*.jpg"});
    EXPECT_FALSE(pEditor->IsTextModified());

    script::answer_file_dialog(path);
    Command(ID_EDIT_INSERT_PICTURE);
    const std::string body = HandedOverBody();
    EXPECT_NE(body.find("\\pict"), std::string::npos) << body;
    EXPECT_NE(body.find("\\picw40"), std::string::npos) << body;
}

// "Suchen" and "Absatz..." open their dialogs over the page, and Cancel leaves the text as it was;
// "Weitersuchen" selects the next hit of the last search text.
TEST_F(TextDlgCommandsTest, FindAndParagraphOpenTheirDialogs)
{
    CTextDlg* pEditor = Load(kHead + "Herr Meier und Herr M\\'fcller\\par}", 0, 0);
    ASSERT_NE(pEditor, nullptr);
    const struct {
        UINT nCommand;
        const char* pszTitle;
    } rows[] = {{ID_EDIT_FIND_TEXT, "Text suchen"}, {ID_EDIT_PARAGRAPH, "Absatzformat"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszTitle);
        BoxSeen seen;
        CaptureWhenOpen(seen);
        ClickItem(IDCANCEL);
        Command(row.nCommand);
        EXPECT_STREQ(seen.title, row.pszTitle);
        EXPECT_FALSE(pEditor->IsTextModified());
    }

    GetTextSearchValues().m_strSearch = "herr";
    Command(ID_EDIT_FIND_NEXT_TEXT);
    Command(ID_EDIT_FIND_NEXT_TEXT);
    CHARRANGE cr {};
    pEditor->m_Text.GetSel(cr);
    EXPECT_EQ(cr.cpMin, 15);
    EXPECT_EQ(cr.cpMax, 19);
    GetTextSearchValues() = TextSearchValues {};
}

// A tab typed anywhere on the page goes into the text as one undoable character, and a finished
// ruler drag sets what it moved on the selected paragraph.
TEST_F(TextDlgCommandsTest, TabsAndRulerDragsReachTheText)
{
    CTextDlg* pEditor = Load(kHead + "ab\\par}", 1, 1);
    ASSERT_NE(pEditor, nullptr);
    MSG msg {pEditor->m_FontBox.m_hWnd, WM_CHAR, '\t', 0, 0, {}};
    EXPECT_TRUE(pEditor->PreTranslateMessage(&msg));
    EXPECT_EQ(PlainText(*pEditor), "a\tb");
    Command(ID_EDIT_UNDO_TEXT);
    EXPECT_EQ(PlainText(*pEditor), "ab");

    CRulerCtrl& ruler = pEditor->m_Text.m_ruler;
    ruler.m_leftMarker = 30;
    ruler.m_lastKind = CRulerCtrl::kKindLeft;
    pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDITOR_RULER, BN_CLICKED), reinterpret_cast<LPARAM>(ruler.m_hWnd));
    ruler.m_tabs[0] = 100;
    ruler.m_tabs[1] = 40;
    ruler.m_lastKind = CRulerCtrl::kKindFirstTab;
    pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDITOR_RULER, BN_CLICKED), reinterpret_cast<LPARAM>(ruler.m_hWnd));
    const std::string body = HandedOverBody();
    EXPECT_NE(body.find("\\li1700"), std::string::npos) << body;
    EXPECT_NE(body.find("\\tx2267\\tx5669"), std::string::npos) << body;
}

// The text's context menu is the framework's menu, wide enough for its texts, and its commands
// reach the page through the frame.
TEST_F(TextDlgCommandsTest, TheContextMenuShowsItsTextsAndReachesThePage)
{
    CTextDlg* pEditor = Load(kHead + "abcd\\par}", 1, 1);
    ASSERT_NE(pEditor, nullptr);
    int nMenuWidth = 0;
    script::then([&nMenuWidth] {
        RECT rc {};
        ::GetWindowRect(platform::user::menu_level_window(platform::user::tracked_menu()), &rc);
        nMenuWidth = rc.right - rc.left;
    });
    script::choose_menu_item(ID_EDIT_SELECT_ALL_TEXT);
    pEditor->m_Text.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    ProcessQueue();
    // "Alles markieren" beside the icon column.
    CClientDC dc(pEditor);
    EXPECT_GT(nMenuWidth, dc.GetTextExtent("Alles markieren").cx + 20);
    CHARRANGE cr {};
    pEditor->m_Text.GetSel(cr);
    EXPECT_EQ(cr.cpMin, 0);
    EXPECT_EQ(cr.cpMax, pEditor->m_Text.GetTextLength());
}

} // namespace text_dlg_commands_test
} // namespace
