#include "app/documents/text_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "app/documents/text_data.h"
#include "app/shell/program_command_images.h"
#include "app/shell/program_theme.h"
#include "app/stationery/papier.h"
#include "framework/base/var_base.h"
#include "tests/app/documents/text_dlg_fixture.h"
#include "tests/app/shell/recovery_files.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/stationery/papier_slot_restored.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace text_dlg_test_cases {
namespace {

using namespace text_dlg_test;
using uni_box_probe::BoxSeen;
using uni_box_probe::CaptureWhenOpen;
using uni_box_probe::ClickItem;

const char kStoredLetter[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\li567\\ri1134\\f0\\fs24 alt\\par}";

std::string FileText(const CString& strPath)
{
    std::ifstream in(static_cast<const char*>(strPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PARAFORMAT ParagraphAt(CRichEditCtrl& text, LONG nPos)
{
    text.SetSel(nPos, nPos);
    PARAFORMAT pf {};
    pf.cbSize = sizeof pf;
    text.GetParaFormat(pf);
    return pf;
}

class TextDlgLifeTest : public TextDlgTest {
public:
    void SetUp() override
    {
        TextDlgTest::SetUp();
        g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
        g_DefaultVarBase.RemoveFile();
    }

    /// A stored letter "brief.rtf", made the current document on the editor page.
    DWORD OpenStoredLetter()
    {
        CTextData record;
        record.SetTitle("Brief");
        record.SetFileName("brief.rtf");
        EXPECT_TRUE(g_DefaultVarBase.InsertRecord(record, TRUE));
        std::ofstream(static_cast<const char*>(DataFolderFile("brief.rtf")), std::ios::binary) << kStoredLetter;
        if (m_pFrame == nullptr)
            OpenFrame();
        EXPECT_TRUE(m_pFrame->OpenDocument(record.m_dwId));
        return record.m_dwId;
    }
};

} // namespace

// A new letter takes its edges from "DefRand" and shows them on the ruler; a stored letter keeps
// the indents of its own RTF.
TEST_F(TextDlgLifeTest, NewTextTakesTheDefaultMarginsAndAStoredBodyItsOwn)
{
    ASSERT_TRUE(CStammdaten().SetDefRand(RECT {25, 20, 15, 20}));
    CTextDlg* pEditor = ShowEditor();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->m_Text.m_ruler.m_leftMargin, 25);
    EXPECT_EQ(pEditor->m_Text.m_ruler.m_rightMargin, 15);
    pEditor->m_Text.SendMessage(WM_CHAR, 'a');
    const std::string body = HandedOverBody();
    EXPECT_NE(body.find("\\li1417"), std::string::npos) << body;
    EXPECT_NE(body.find("\\ri850"), std::string::npos) << body;
    EXPECT_TRUE(GetCurrentDocument()->m_modified);

    GetCurrentDocument()->Clear();
    SetBody(kStoredLetter);
    pEditor = ShowEditor();
    ASSERT_NE(pEditor, nullptr);
    const PARAFORMAT pf = ParagraphAt(pEditor->m_Text, 0);
    EXPECT_EQ(pf.dxStartIndent, 567);
    EXPECT_EQ(pf.dxRightIndent, 1134);
    EXPECT_EQ(pEditor->m_Text.m_ruler.m_leftMarker, 10);
    EXPECT_EQ(pEditor->m_Text.m_ruler.m_rightMarker, 190);
    EXPECT_FALSE(pEditor->IsTextModified());
}

// Leaving without a change leaves the body's bytes and the document unmodified; the selection of
// the last visit comes back only while it lies inside the text.
TEST_F(TextDlgLifeTest, LeavingUnchangedKeepsTheBodyAndTheSelectionComesBackInsideTheText)
{
    SetBody(kStoredLetter);
    CTextDlg* pEditor = ShowEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->m_Text.SetSel(1, 2);
    ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE));
    EXPECT_EQ(BodyText(), kStoredLetter);
    EXPECT_FALSE(GetCurrentDocument()->m_modified);

    pEditor = ShowEditor();
    ASSERT_NE(pEditor, nullptr);
    CHARRANGE cr {};
    pEditor->m_Text.GetSel(cr);
    EXPECT_EQ(cr.cpMin, 1);
    EXPECT_EQ(cr.cpMax, 2);

    // Past the end of a shorter text: the caret stays at the start.
    pEditor->m_Text.SetSel(2, 3);
    ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE));
    SetBody("{\\rtf1 ab}");
    pEditor = ShowEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->m_Text.GetSel(cr);
    EXPECT_EQ(cr.cpMin, 0);
    EXPECT_EQ(cr.cpMax, 0);
}

// Every way out of the editor hands a changed text to the document first, and an unchanged one
// not at all; "Speichern" is offered exactly while there is a change.
TEST_F(TextDlgLifeTest, TheFrameTakesTheTextBeforeEveryDocumentCommand)
{
    enum class Action { Save, New, OtherPage, Destroy };
    for (const Action action : {Action::Save, Action::New, Action::OtherPage, Action::Destroy}) {
        for (const bool bChanged : {false, true}) {
            SCOPED_TRACE(testing::Message() << "action " << int(action) << (bChanged ? ", changed" : ", unchanged"));
            g_TextDlgSelection = CHARRANGE {0, 0};
            OpenStoredLetter();
            CTextDlg* pEditor = Editor();
            ASSERT_NE(pEditor, nullptr);
            if (bChanged)
                pEditor->m_Text.SendMessage(WM_CHAR, 'x');
            EXPECT_EQ(CommandUiStateOf(m_pFrame, ID_FILE_SAVE_DOCUMENT).nEnabled, bChanged ? 1 : 0);
            EXPECT_FALSE(GetCurrentDocument()->m_modified) << "the text stays in the editor until it is needed";

            BoxSeen question;
            switch (action) {
            case Action::Save:
                Command(ID_FILE_SAVE_DOCUMENT);
                EXPECT_EQ(FileText(DataFolderFile("brief.rtf")).find("xalt") != std::string::npos, bChanged);
                EXPECT_FALSE(GetCurrentDocument()->m_modified);
                EXPECT_EQ(CommandUiStateOf(m_pFrame, ID_FILE_SAVE_DOCUMENT).nEnabled, 0);
                break;
            case Action::New:
                if (bChanged) {
                    CaptureWhenOpen(question);
                    ClickItem(IDC_UNI_BOX_BUTTON2);
                }
                Command(ID_FILE_NEW_DOCUMENT);
                EXPECT_EQ(question.hwnd != nullptr, bChanged);
                EXPECT_EQ(GetCurrentDocument()->m_data.m_dwId, 0u);
                EXPECT_EQ(FileText(DataFolderFile("brief.rtf")), kStoredLetter);
                break;
            case Action::OtherPage:
                ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE));
                EXPECT_EQ(GetCurrentDocument()->m_modified, bChanged);
                EXPECT_EQ(BodyText().find("xalt") != std::string::npos, bChanged);
                EXPECT_EQ(BodyText() == kStoredLetter, !bChanged);
                break;
            case Action::Destroy:
                DestroyFrame();
                EXPECT_EQ(app_test::RecoveryFiles(".rtf").size(), bChanged ? 1u : 0u);
                EXPECT_EQ(GetCurrentDocument()->m_modified, bChanged);
                break;
            }
            DestroyFrame();
            app_test::RemoveRecoveryFiles();
            GetCurrentDocument()->Clear();
            g_DefaultVarBase.RemoveFile();
        }
    }
}

namespace {

/// The font box's shown face, empty when no item is selected.
std::string ShownFace(CTextDlg& editor)
{
    const int nItem = editor.m_FontBox.GetCurSel();
    if (nItem < 0)
        return {};
    CString strFace;
    editor.m_FontBox.GetLBText(nItem, strFace);
    return static_cast<const char*>(strFace);
}

CHARFORMAT FormatAt(CRichEditCtrl& text, LONG nPos)
{
    text.SetSel(nPos, nPos + 1);
    CHARFORMAT cf {};
    cf.cbSize = sizeof cf;
    text.GetSelectionCharFormat(cf);
    return cf;
}

} // namespace

// The boxes show what the whole selection has, and nothing when it has several values or a face
// this machine lacks: a face that is not installed never shows as some other installed face.
TEST_F(TextDlgTest, TheBoxesShowOnlyWhatTheSelectionHas)
{
    struct Face {
        const char* pszName;
        const char* pszA; // the fonts of "a" and "b"
        const char* pszB;
        const char* pszShown;
    };
    const Face faces[] = {
        {"present", "\\f0", "\\f0", "Arial"},
        {"missing", "\\f1", "\\f1", ""},
        {"mixed", "\\f3", "\\f0", ""},
    };
    struct Size {
        const char* pszName;
        const char* pszA;
        const char* pszB;
        int nShown;
    };
    const Size sizes[] = {
        {"12", "\\fs24", "\\fs24", 12},
        {"13", "\\fs26", "\\fs26", -1},
        {"mixed", "\\fs24", "\\fs20", -1},
    };
    for (const Face& face : faces) {
        for (const Size& size : sizes) {
            SCOPED_TRACE(testing::Message() << "face " << face.pszName << ", size " << size.pszName);
            SetBody(std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Nichtda Sans;}{\\f3 Courier New;}}")
                    + "{" + face.pszA + size.pszA + " a}{" + face.pszB + size.pszB + " b}\\par}");
            CTextDlg* pEditor = ShowEditor();
            ASSERT_NE(pEditor, nullptr);
            pEditor->m_Text.SetSel(0, 2);
            EXPECT_EQ(ShownFace(*pEditor), face.pszShown);
            EXPECT_EQ(pEditor->m_SizeBox.GetSelectedSize(), size.nShown);
            if (*face.pszShown == '\0') {
                EXPECT_EQ(pEditor->m_SizeBox.GetCount(), int(StandardFontSizes.size()));
            }
        }
    }
}

// The page opens with the caret in the text, also when the window hands the page the focus, and
// the boxes show the face and size of the text at the caret.
TEST_F(TextDlgTest, TheTextHasTheFocusAndTheBoxesItsFormatFromTheStart)
{
    SetBody("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs28 Brief\\par}");
    CTextDlg* pEditor = ShowEditor();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(::GetFocus(), pEditor->m_Text.m_hWnd);
    pEditor->SetFocus();
    EXPECT_EQ(::GetFocus(), pEditor->m_Text.m_hWnd);
    EXPECT_EQ(ShownFace(*pEditor), "Courier New");
    EXPECT_EQ(pEditor->m_SizeBox.GetSelectedSize(), 14);
}

// Choosing a face for text of two sizes changes the face only: both sizes stay.
TEST_F(TextDlgTest, AFaceChangeKeepsMixedSizes)
{
    SetBody("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0{\\fs20 a}{\\fs28 b}\\par}");
    CTextDlg* pEditor = ShowEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->m_Text.SetSel(0, 2);
    const int nItem = pEditor->m_FontBox.FindStringExact(-1, "Courier New");
    ASSERT_GE(nItem, 0);
    pEditor->m_FontBox.SetCurSel(nItem);
    pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDITOR_FONT_BOX, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(pEditor->m_FontBox.m_hWnd));
    EXPECT_EQ(pEditor->m_SizeBox.GetSelectedSize(), -1);
    for (const auto& [nPos, nHeight] : {std::pair {0L, 200L}, std::pair {1L, 280L}}) {
        const CHARFORMAT cf = FormatAt(pEditor->m_Text, nPos);
        EXPECT_STREQ(cf.szFaceName, "Courier New") << nPos;
        EXPECT_EQ(cf.yHeight, nHeight) << nPos;
    }
    // A size chosen then applies to all of it.
    pEditor->m_Text.SetSel(0, 2);
    pEditor->m_SizeBox.SelectSize(16);
    pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDITOR_SIZE_BOX, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(pEditor->m_SizeBox.m_hWnd));
    EXPECT_EQ(FormatAt(pEditor->m_Text, 1).yHeight, 320);
    EXPECT_EQ(FormatAt(pEditor->m_Text, 0).yHeight, 320);
}

// The main window on the editor page with a formatted letter, as a user sees it: the row of the
// button bar, the boxes and the stationery link under the tab header, the ruler with the
// paragraph's indents and tabs lined up with the text.
TEST_F(TextDlgTest, TheMainWindowOnTheEditorPage)
{
    ThemeStateGuard theme;
    ApplyProgramTheme();
    StoreProgramCommandImages();
    ApplyColorScheme2();
    SetBody("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl;\\red0\\green40\\blue190;}"
            "\\pard\\li1134\\ri1134\\f0\\fs24 Muster GmbH\\par Hauptstra\\'dfe 1\\par 12345 Musterstadt\\par\\par"
            "\\pard\\qc\\li1134\\ri1134{\\f1\\fs36\\b\\cf1 Angebot}\\par\\par"
            "\\pard\\li1700\\ri1700\\tx4535\\tx7370 Sehr geehrte {\\b Damen} und {\\i Herren},\\par "
            "Position\\tab Menge\\tab Preis\\par Beratung\\tab 2\\tab 180,00\\par}");
    OpenFrame(1280, 1024);
    CTextDlg* pEditor = ShowEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->m_Text.SetSel(80, 80);
    platform::user::paint_and_present();
    EXPECT_EQ(pEditor->m_Text.m_ruler.m_leftMarker, 30);
    EXPECT_EQ(pEditor->m_Text.m_ruler.m_tabs[0], 80);
    CRect rcRuler;
    CRect rcText;
    pEditor->m_Text.m_ruler.GetWindowRect(&rcRuler);
    pEditor->m_Text.GetWindowRect(&rcText);
    EXPECT_EQ(rcRuler.left, rcText.left);
    EXPECT_EQ(rcRuler.Width(), rcText.Width());
    // The light frame around the text: left, top and right, no bottom line.
    pEditor->ScreenToClient(&rcText);
    const COLORREF crFrame = RGB(220, 220, 220);
    // A repaint of the page alone, so that the probes see what its own background paint draws.
    pEditor->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(ProbePixel(pEditor->m_hWnd, rcText.left - 1, rcText.CenterPoint().y), crFrame);
    EXPECT_EQ(ProbePixel(pEditor->m_hWnd, rcText.right, rcText.CenterPoint().y), crFrame);
    EXPECT_EQ(ProbePixel(pEditor->m_hWnd, rcText.CenterPoint().x, rcText.top - 1), crFrame);
    EXPECT_NE(ProbePixel(pEditor->m_hWnd, rcText.CenterPoint().x, rcText.bottom), crFrame);
    EXPECT_TRUE(RenderToPng(m_pFrame->m_hWnd, test_support::artifact_path("editor-page.png").c_str()));
}

// A new letter on a stationery takes its first-page margins; choosing another stationery through
// the link shades the new margins on the ruler and leaves the text's indents alone.
TEST_F(TextDlgTest, TheStationeryGivesTheMarginsAndTheLinkChangesOnlyTheRuler)
{
    const app_test::PapierSlotRestored restored1(1);
    const app_test::PapierSlotRestored restored2(2);
    GetPapier(1)->m_rand = RECT {30, 20, 25, 20};
    GetPapier(2)->m_rand = RECT {14, 20, 40, 20};
    GetCurrentDocument()->m_data.m_papier = 1;
    CTextDlg* pEditor = ShowEditor();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(ParagraphAt(pEditor->m_Text, 0).dxStartIndent, 1700);
    EXPECT_EQ(ParagraphAt(pEditor->m_Text, 0).dxRightIndent, 1417);

    // The list's command ids are the slot + 2 ("Kein Briefpapier" is 1).
    platform::user::script::choose_menu_item(2 + 2);
    pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PAPER_LINK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(pEditor->GetDlgItem(IDC_PAPER_LINK)->m_hWnd));
    EXPECT_EQ(GetCurrentDocument()->m_data.m_papier, 2);
    EXPECT_EQ(pEditor->m_Text.m_ruler.m_leftMargin, 14);
    EXPECT_EQ(pEditor->m_Text.m_ruler.m_rightMargin, 40);
    EXPECT_EQ(ParagraphAt(pEditor->m_Text, 0).dxStartIndent, 1700);
    EXPECT_EQ(ParagraphAt(pEditor->m_Text, 0).dxRightIndent, 1417);
}

} // namespace text_dlg_test_cases
} // namespace
