/*
 * Tests CMyRichEditCtrl, the letter editor built on a RichEdit control with a ruler above it. The
 * fixture creates a ruler button and a RichEdit window under fixed control IDs, then calls Setup,
 * which binds both. RTF bodies pass through StreamInRtf and StreamOutRtf with CMemFile objects.
 * Indents and tabs are set in millimetres and stored in twips, and the ruler shows them rounded up
 * to even millimetres. Ruler drags, dialogs, search, picture insertion, fonts and context menus
 * are driven by scripted keys and messages, then read back through PARAFORMAT, CHARFORMAT or the
 * streamed RTF.
 */
#include "app/documents/my_rich_edit_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/documents/editor_units.h"
#include "resources/resource.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/headless/parent_window_test.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace my_rich_edit_ctrl_test {
namespace {

// The ruler and the text both get this width, and the parent is sized to match.
constexpr int kTextWidth = 820;

/// A body whose memory cannot grow beyond a cap: a write past it is refused before it changes
/// anything, as CMemFile refuses a growth it cannot allocate.
class CCappedMemFile : public CMemFile {
public:
    explicit CCappedMemFile(ULONGLONG nCap) : m_nCap(nCap) {}

    // The check comes before the base write, so a refused write leaves the file's bytes and length
    // exactly as they were.
    void Write(const void* lpBuf, UINT nCount) override
    {
        if (GetPosition() + nCount > m_nCap)
            AfxThrowMemoryException();
        CMemFile::Write(lpBuf, nCount);
    }

private:
    ULONGLONG m_nCap;
};

// Copies the whole file from its start, which also moves the file position.
std::string Bytes(CMemFile& file)
{
    std::string bytes(size_t(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

class MyRichEditCtrlTest : public ParentWindowTest<> {
protected:
    // Set before the base SetUp runs, so the parent window is created at the text width.
    MyRichEditCtrlTest() { m_rcParent = CRect(10, 10, 10 + kTextWidth, 400); }

    void SetUp() override
    {
        ParentWindowTest::SetUp();
        ASSERT_TRUE(AfxInitRichEdit2());
        // Setup finds the ruler by IDC_EDITOR_RULER, so the button must exist before it is called;
        // the first test checks m_ruler is bound to this window.
        ASSERT_TRUE(CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, kTextWidth, 24,
                                    parent.m_hWnd, reinterpret_cast<HMENU>(INT_PTR(IDC_EDITOR_RULER)), nullptr,
                                    nullptr));
        ASSERT_TRUE(CreateWindowExA(0, "RichEdit20A", "",
                                    WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL
                                        | WS_HSCROLL,
                                    0, 26, kTextWidth, 300, parent.m_hWnd,
                                    reinterpret_cast<HMENU>(INT_PTR(IDC_EDITOR_TEXT)), nullptr, nullptr));
        // Setup must come after both children exist; it binds the control to IDC_EDITOR_TEXT and
        // applies the default layout.
        text.Setup(&parent);
    }

    // Both windows are destroyed before the base tear-down removes their parent.
    void TearDown() override
    {
        text.DestroyWindow();
        text.m_ruler.DestroyWindow();
        ParentWindowTest::TearDown();
    }

    void Load(const std::string& rtf)
    {
        CMemFile body;
        body.Write(rtf.data(), UINT(rtf.size()));
        text.StreamInRtf(&body);
    }

    std::string Body()
    {
        CMemFile body;
        EXPECT_TRUE(text.StreamOutRtf(&body));
        return Bytes(body);
    }

    // cbSize must be set before GetParaFormat fills the structure.
    PARAFORMAT Paragraph() const
    {
        PARAFORMAT pf {};
        pf.cbSize = sizeof pf;
        text.GetParaFormat(pf);
        return pf;
    }

    // The message boxes take their title from the application.
    CWinApp m_app {"Textverarbeitung"};
    CMyRichEditCtrl text;
};

// A two-paragraph letter with two fonts, a bold run, indents, two tab stops, centring and
// hex-escaped bytes. It is used for round trips and as the text under test.
const char kLetter[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                       "\\pard\\li1417\\ri850\\tx2835\\tx5669 Sehr geehrte {\\b Damen} und Herren,\\par"
                       "\\pard\\qc\\li1133 {\\f1\\fs32\\i Gr\\'fc\\'dfe} aus K\\'f6ln\\par}";

/// The parameter of the first control word of that name in the RTF, -1 when there is none.
int Word(const std::string& rtf, const std::string& word)
{
    // An occurrence followed by a non-digit is skipped, so searching for picw does not stop at
    // picwgoal and goes on to the next match.
    const std::string key = "\\" + word;
    for (size_t pos = rtf.find(key); pos != std::string::npos; pos = rtf.find(key, pos + 1)) {
        const size_t digits = pos + key.size();
        if (digits < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[digits])))
            return int(std::strtol(rtf.c_str() + digits, nullptr, 10));
    }
    return -1;
}

} // namespace

TEST_F(MyRichEditCtrlTest, SetsUpTheA4LayoutAndDefaultIndents)
{
    EXPECT_EQ(text.m_dpi, 96);
    EXPECT_EQ(text.GetOptions() & 0x9141u, 0x9141u);
    EXPECT_EQ(text.GetEventMask() & (ENM_SCROLL | ENM_SELCHANGE), ENM_SCROLL | ENM_SELCHANGE);
    EXPECT_EQ(text.GetLimitText(), CMyRichEditCtrl::TextLimit);
    const PARAFORMAT pf = Paragraph();
    // 566 twips is 10 mm in the MmToTwips table, on both sides.
    EXPECT_EQ(pf.dxStartIndent, 566);
    EXPECT_EQ(pf.dxRightIndent, 566);
    EXPECT_EQ(text.m_ruler.m_hWnd, ::GetDlgItem(parent.m_hWnd, IDC_EDITOR_RULER));
}

TEST_F(MyRichEditCtrlTest, StreamsBodiesInAndOut)
{
    // Empty in both directions, and the first paragraph keeps the indents set before.
    text.SetMargins(25, 15);
    Load("");
    EXPECT_EQ(text.GetTextLength(), 0);
    EXPECT_EQ(Body(), "");
    // SetMargins takes millimetres: 25 mm is 1417 twips and 15 mm is 850, and they stay on the
    // empty body's first paragraph.
    EXPECT_EQ(Paragraph().dxStartIndent, 1417);
    EXPECT_EQ(Paragraph().dxRightIndent, 850);
    EXPECT_FALSE(text.GetModify());

    // A letter read, written and read again gives the same body.
    Load(kLetter);
    const std::string first = Body();
    for (const char* word : {"\\li1417", "\\ri850", "\\tx5669", "\\qc", "\\b", "Times New Roman"})
        EXPECT_NE(first.find(word), std::string::npos) << word;
    Load(first);
    // A second round trip must reproduce the first output byte for byte.
    EXPECT_EQ(Body(), first);

    // A stored body that is not RTF loads as text.
    Load("Nur Text");
    CString strText;
    text.GetWindowText(strText);
    EXPECT_STREQ(strText, "Nur Text");
}

TEST_F(MyRichEditCtrlTest, AFailedStreamOutKeepsTheOldBodyAndTheModifiedFlag)
{
    Load(kLetter);
    text.SetSel(0, 0);
    text.ReplaceSel("Neu: ", TRUE);
    ASSERT_TRUE(text.GetModify());
    const std::string oldBody = "{\\rtf1 Alter Brief\\par}";

    // The letter's RTF does not fit the body's memory: the stream fails, and the stored letter
    // must not be replaced by a part of the new one.
    CCappedMemFile tight(oldBody.size() + 16);
    tight.Write(oldBody.data(), UINT(oldBody.size()));
    EXPECT_FALSE(text.StreamOutRtf(&tight));
    EXPECT_EQ(Bytes(tight), oldBody);
    EXPECT_TRUE(text.GetModify());

    // With room, a longer old body is replaced whole, not overwritten at its start.
    const std::string written = Body();
    text.SetModify(TRUE);
    CCappedMemFile roomy(written.size() + 4096);
    const std::string longOld(written.size() + 1000, 'x');
    roomy.Write(longOld.data(), UINT(longOld.size()));
    EXPECT_TRUE(text.StreamOutRtf(&roomy));
    // The file holds exactly the new RTF afterwards, so the 1000 extra old bytes are gone, and a
    // successful write clears the modified flag.
    EXPECT_EQ(Bytes(roomy), written);
    EXPECT_FALSE(text.GetModify());
}

TEST_F(MyRichEditCtrlTest, WritesSortedTabsAndShowsEvenMillimetresOnTheRuler)
{
    Load("{\\rtf1\\pard\\li1190\\ri1190\\tqr\\tx5669 a\\par}");
    text.SetSel(0, 0);
    text.UpdateRuler();
    // li1190 is 21 mm; EvenMm rounds it up to 22. The right indent of the same size puts the right
    // marker at 210 - 22 = 188.
    EXPECT_EQ(text.m_ruler.m_leftMarker, 22) << "21 mm stand at 22 mm";
    EXPECT_EQ(text.m_ruler.m_rightMarker, 210 - 22);
    EXPECT_EQ(text.m_ruler.m_tabs[0], 100) << "the right-tab flag is masked off";
    EXPECT_EQ(text.m_ruler.m_tabs[1], -1);

    const int tabs[CMyRichEditCtrl::TabCount] = {50, 30, -1, 50, 100};
    // -1 indents leave the indents alone. The tab list is sorted, the repeated 50 is dropped and
    // the -1 entry skipped, which leaves 30, 50 and 100 mm.
    text.SetParagraphIndents(-1, -1, tabs);
    PARAFORMAT pf = Paragraph();
    ASSERT_EQ(pf.cTabCount, 3);
    EXPECT_EQ(pf.rgxTabs[0], MmToTwips(30));
    EXPECT_EQ(pf.rgxTabs[1], MmToTwips(50));
    EXPECT_EQ(pf.rgxTabs[2], MmToTwips(100));
    EXPECT_EQ(pf.dxStartIndent, 1190) << "a negative indent changes nothing";

    text.SetParagraphIndents(30, 99999, nullptr);
    pf = Paragraph();
    // 30 mm gives 30 x 1440 / 25.4 = 1700.8, truncated to 1700; 99999 mm is clamped to the page
    // width.
    EXPECT_EQ(pf.dxStartIndent, 1700);
    EXPECT_EQ(pf.dxRightIndent, MmToTwips(EditorPageWidthMm)) << "clamped";
    EXPECT_EQ(pf.cTabCount, 3) << "a null list keeps the tabs";
}

TEST_F(MyRichEditCtrlTest, AppliesTheLastRulerDrag)
{
    Load("{\\rtf1\\pard\\li1133\\ri1133 a\\par}");
    text.m_ruler.m_leftMarker = 30;
    text.m_ruler.m_lastKind = CRulerCtrl::kKindLeft;
    text.ApplyRulerDrag();
    // A left marker at 30 mm becomes a start indent of 1700 twips.
    EXPECT_EQ(Paragraph().dxStartIndent, 1700);
    text.m_ruler.m_rightMarker = 180;
    text.m_ruler.m_lastKind = CRulerCtrl::kKindRight;
    text.ApplyRulerDrag();
    // The right marker is measured from the left page edge, so 180 mm gives a right indent of 210
    // - 180 = 30 mm, which is 1700 twips.
    EXPECT_EQ(Paragraph().dxRightIndent, 1700);
    const int tabs[CMyRichEditCtrl::TabCount] = {80, -1, 40, -1, -1};
    std::copy(tabs, tabs + CMyRichEditCtrl::TabCount, text.m_ruler.m_tabs);
    text.m_ruler.m_lastKind = CRulerCtrl::kKindFirstTab;
    text.ApplyRulerDrag();
    // The ruler's tabs are sorted and the -1 entries dropped: 40 mm is 2267 twips and 80 mm is
    // 4535.
    EXPECT_NE(Body().find("\\tx2267\\tx4535"), std::string::npos);
}

TEST_F(MyRichEditCtrlTest, FindNextSearchesOnceAroundWithoutCase)
{
    struct Case {
        const char* text;
        LONG caret;
        const char* search;
        int found;
    };
    const Case cases[] = {
        {"Ein Brief, noch ein brief", 0, "brief", 4},
        {"Ein Brief, noch ein brief", 5, "BRIEF", 20},
        {"Ein Brief, noch ein", 10, "brief", 4},  // the only hit lies before the caret
        {"\xe4rger", 0, "\xc4RGER", 0},           // cp1252 umlauts fold too
        {"Ein Brief", 3, "Karte", -1},
        {"Ein Brief", 3, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        text.SetWindowText(c.text);
        text.SetSel(c.caret, c.caret);
        EXPECT_EQ(text.FindNext(c.search), c.found);
        // On a hit the match is selected, starting at the returned index and as long as the search
        // text.
        if (c.found >= 0) {
            LONG nStart = 0;
            LONG nEnd = 0;
            text.GetSel(nStart, nEnd);
            EXPECT_EQ(nStart, c.found);
            EXPECT_EQ(nEnd - nStart, LONG(strlen(c.search)));
        }
    }
}

TEST_F(MyRichEditCtrlTest, InsertsPicturesAtMostTwoHundredMillimetresWide)
{
    test_support::TempDir dir;
    struct Case {
        const char* size;
        int width, height, goal_width;
    };
    const Case cases[] = {
        {"3000x10", 755, 2, 11325},
        {"120x80", 120, 80, 1800},
        {"3000x1", 755, 1, 11325},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string path = dir.file(std::string(c.size) + ".png");
        ASSERT_EQ(test_support::run_tool({"convert", "-size", c.size, "xc:red", path}).exit_status, 0);
        text.SetWindowText("ab");
        // A clear modified flag and an empty undo buffer show that the insertion sets the flag and
        // that a single Undo removes it alone.
        text.SetModify(FALSE);
        text.EmptyUndoBuffer();
        text.SetSel(1, 1);
        ASSERT_TRUE(text.InsertPicture(path.c_str()));
        EXPECT_TRUE(text.GetModify());
        const std::string body = Body();
        EXPECT_EQ(Word(body, "picw"), c.width);
        EXPECT_EQ(Word(body, "pich"), c.height);
        EXPECT_EQ(Word(body, "picwgoal"), c.goal_width);
        ASSERT_TRUE(text.CanUndo());
        text.Undo();
        CString strText;
        text.GetWindowText(strText);
        EXPECT_STREQ(strText, "ab") << "one undo step takes the picture out";
    }
}

TEST_F(MyRichEditCtrlTest, APictureThatDoesNotLoadIsReported)
{
    test_support::TempDir dir;
    const std::string path = dir.file("brief.png");
    FILE* pFile = fopen(path.c_str(), "w");
    ASSERT_NE(pFile, nullptr);
    fputs("kein Bild", pFile);
    fclose(pFile);
    text.SetWindowText("ab");
    uni_box_probe::BoxSeen seen;
    // The capture records the message box's text when it opens, and the queued Return closes it,
    // so InsertPicture can return.
    uni_box_probe::CaptureWhenOpen(seen);
    platform::user::script::press_key(VK_RETURN);
    EXPECT_FALSE(text.InsertPicture(path.c_str()));
    // The report must name a failed insertion, and the text must stay unchanged.
    EXPECT_NE(std::string(seen.view).find("Fehler beim Einf"), std::string::npos) << seen.view.GetString();
    CString strText;
    text.GetWindowText(strText);
    EXPECT_STREQ(strText, "ab");
}

TEST(MyRichEditCtrlPasteTest, TakesPictureFilesByTheirExtension)
{
    struct Case {
        const char* path;
        BOOL picture;
    };
    // The extension of the last path part counts, in any case. A directory named like a picture
    // file, a bare png with no dot and an empty path all count as no picture.
    const Case cases[] = {
        {"/home/a/bild.png", TRUE},     {"/home/a/BILD.PNG", TRUE},         {"/home/a/foto.jpg", TRUE},
        {"/home/a/x.gif", TRUE},        {"/home/a/x.bmp", TRUE},            {"/home/a/bilder.png.d/x.txt", FALSE},
        {"/home/a/brief.txt", FALSE},   {"/home/a/png", FALSE},             {"", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMyRichEditCtrl::IsPictureFileName(c.path), c.picture) << c.path;
}

TEST_F(MyRichEditCtrlTest, WantsTabAndEveryOtherKey)
{
    // Tab alone is wanted as a tab, and any other key is claimed entirely, so the dialog manager
    // does not take them.
    EXPECT_EQ(text.SendMessage(WM_GETDLGCODE, VK_TAB, 0), DLGC_WANTTAB);
    EXPECT_EQ(text.SendMessage(WM_GETDLGCODE, 'A', 0), DLGC_WANTTAB | DLGC_WANTALLKEYS);
}

TEST_F(MyRichEditCtrlTest, ParagraphDialogAppliesItsValuesOnOkOnly)
{
    Load("{\\rtf1\\pard\\li1190\\ri850\\qc\\tx4535\\tqr\\tx5669 a\\par}");
    text.SetSel(0, 0);
    const std::string before = Body();

    // Escape is queued before the modal dialog opens and cancels it: the result is false and the
    // body is unchanged.
    platform::user::script::press_key(VK_ESCAPE);
    EXPECT_FALSE(text.ParagraphDialog());
    EXPECT_EQ(Body(), before);

    platform::user::script::press_key(VK_RETURN);
    // Return accepts the values the dialog filled from the paragraph. The right-aligned tab at
    // 5669 comes back as a plain stop at 100 mm, and the ruler shows 21 mm as 22.
    EXPECT_TRUE(text.ParagraphDialog());
    const PARAFORMAT pf = Paragraph();
    EXPECT_EQ(pf.dxStartIndent, MmToTwips(21));
    EXPECT_EQ(pf.dxRightIndent, MmToTwips(15));
    EXPECT_EQ(pf.dxOffset, 0);
    EXPECT_EQ(pf.wAlignment, PFA_CENTER);
    ASSERT_EQ(pf.cTabCount, 2);
    EXPECT_EQ(pf.rgxTabs[0], MmToTwips(80));
    EXPECT_EQ(pf.rgxTabs[1], MmToTwips(100)) << "a plain stop at the masked position";
    EXPECT_EQ(text.m_ruler.m_leftMarker, 22);
    EXPECT_EQ(text.m_ruler.m_tabs[1], 100);
}

TEST_F(MyRichEditCtrlTest, TheRulerFollowsTheHorizontalScroll)
{
    // Narrower than the A4 line, so the text scrolls sideways.
    text.MoveWindow(0, 26, 300, 200);
    text.SetWindowText("Eine Zeile, die breiter ist als das Fenster, aber nicht breiter als das Blatt Papier");
    for (int i = 0; i < 5; ++i)
        text.SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0);
    const int nScroll = text.GetScrollPos(SB_HORZ);
    EXPECT_GT(nScroll, 0);
    EXPECT_EQ(text.m_ruler.m_scroll, nScroll);

    // A caret move scrolls back; the control's notification carries the ruler along.
    text.SetSel(0, 0);
    text.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    // Pump delivers the control's scroll notification, which moves the ruler back along with the
    // caret.
    Pump();
    EXPECT_EQ(text.m_ruler.m_scroll, std::max(0, text.GetScrollPos(SB_HORZ)));
}

TEST_F(MyRichEditCtrlTest, APictureIsStoredOverWhiteAsWrittenInItsHeader)
{
    test_support::TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::string> convert; // ImageMagick arguments before the output file
        const char* expected;             // width, height, bits and the distinct colours
    };
    // The oracle reads the picture stored in the body and prints its size, bit depth and distinct
    // colours. Pictures are flattened over white at 24 bits: full transparency gives white, and
    // blue at alpha 0x80 gives 255 x 127 / 255 = 0x7F for red and green.
    const Case cases[] = {
        {"transparent.png", {"-size", "6x3", "xc:none"}, "6 3 24 FFFFFF"},
        {"half.png", {"-size", "5x2", "xc:#0000FF80"}, "5 2 24 7F7FFF"},
        {"red.bmp", {"-size", "4x4", "xc:#C80000", "-type", "TrueColor"}, "4 4 24 C80000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        std::vector<std::string> argv {"convert"};
        argv.insert(argv.end(), c.convert.begin(), c.convert.end());
        argv.push_back(path);
        ASSERT_EQ(test_support::run_tool(argv).exit_status, 0);
        text.SetWindowText("");
        ASSERT_TRUE(text.InsertPicture(path.c_str()));
        const auto described = test_support::run_python(SCRIVLO_SOURCE_DIR "/tests/app/oracles/rtf_dib_picture.py", {}, Body());
        ASSERT_EQ(described.exit_status, 0) << described.out << described.err;
        EXPECT_EQ(described.out, std::string(c.expected) + "\n");
    }
}

TEST_F(MyRichEditCtrlTest, RightButtonShowsTheContextMenuForTheParent)
{
    MSG msg;
    text.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    // With no context menu set, a right click posts no command to the parent.
    EXPECT_FALSE(PeekMessageA(&msg, parent.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << "no menu set, none shown";

    text.m_contextMenu = IDR_MARKUP_VIEW_MENU;
    // The menu item is chosen by script before the click, and the command arrives at the parent as
    // WM_COMMAND.
    platform::user::script::choose_menu_item(ID_COPY_SELECTED_TEXT);
    text.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    ASSERT_TRUE(PeekMessageA(&msg, parent.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(msg.wParam), ID_COPY_SELECTED_TEXT);
}

TEST_F(MyRichEditCtrlTest, SetsTypingAndSelectionFonts)
{
    struct Case {
        const char* face;
        BYTE pitch_and_family;
    };
    const Case cases[] = {
        {"Courier New", FIXED_PITCH | FF_MODERN},
        {"Arial", VARIABLE_PITCH | FF_DONTCARE},
        {"Nicht installiert", DEFAULT_PITCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        text.SetDefaultFont(c.face, 11);
        CHARFORMAT cf {};
        cf.cbSize = sizeof cf;
        text.GetDefaultCharFormat(cf);
        EXPECT_STREQ(cf.szFaceName, c.face);
        // 11 points is 220 twips, 20 per point. The pitch and family depend on the face, and a
        // face that is not installed gets DEFAULT_PITCH.
        EXPECT_EQ(cf.yHeight, 220);
        EXPECT_EQ(cf.bCharSet, ANSI_CHARSET);
        EXPECT_EQ(cf.bPitchAndFamily, c.pitch_and_family);
    }

    // A face alone keeps the sizes of a mixed selection.
    Load("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0{\\fs20 a}{\\fs28 b}\\par}");
    text.SetSel(0, 2);
    LOGFONTA lf {};
    std::strcpy(lf.lfFaceName, "Times New Roman");
    // A size of -1 changes only the face, so both runs keep their own sizes.
    text.SetSelectionFont(&lf, -1);
    const std::string body = Body();
    EXPECT_NE(body.find("\\fs20"), std::string::npos);
    EXPECT_NE(body.find("\\fs28"), std::string::npos);
    EXPECT_NE(body.find("Times New Roman"), std::string::npos);
    EXPECT_STREQ(text.GetSelectionFaceName(), "Times New Roman");

    // A null font with size 16 changes only the size: 320 twips. CFM_SIZE in the returned mask
    // shows the whole selection now has one size.
    text.SetSelectionFont(nullptr, 16);
    CHARFORMAT cf {};
    cf.cbSize = sizeof cf;
    text.GetSelectionCharFormat(cf);
    EXPECT_EQ(cf.yHeight, 320);
    EXPECT_TRUE(cf.dwMask & CFM_SIZE) << "one size now";
}

} // namespace my_rich_edit_ctrl_test
} // namespace
