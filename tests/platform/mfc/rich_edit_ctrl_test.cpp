// CRichEditCtrl: each member must send its message with the parameters the control reads, so the
// checks look at what the control did (text, selection, formats, clipboard), not at the messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/mfc/mfc.h"
#include "tests/support/headless/parent_window_test.h"
#include "tests/platform/mfc/fixtures/rich_edit_test.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/resource_handle.h"

namespace {
namespace rich_edit_ctrl_test {
namespace {

// EDITSTREAM output callback: the cookie is a std::string*, each chunk is appended, all cb bytes
// are reported as taken, and 0 lets streaming go on.
DWORD append_to_string(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    reinterpret_cast<std::string*>(dwCookie)->append(reinterpret_cast<const char*>(pbBuff), std::size_t(cb));
    *pcb = cb;
    return 0;
}

/// Hands out the rest of a string, a few bytes per call.
DWORD read_from_string(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    auto* source = reinterpret_cast<std::string*>(dwCookie);
    // Capping at 7 bytes makes StreamIn call back several times, so the control must join the
    // chunks; once the string is empty the count is 0, which ends the stream.
    const std::size_t count = std::min<std::size_t>({ source->size(), std::size_t(cb), 7 });
    std::copy_n(source->data(), count, pbBuff);
    // Drops what was handed out so the next call continues after it.
    source->erase(0, count);
    *pcb = LONG(count);
    return 0;
}

std::string stream_out(CRichEditCtrl& edit, int nFormat = SF_RTF)
{
    std::string rtf;
    // The fields are cookie, error (starts at 0) and callback, so the control writes into rtf
    // through append_to_string.
    EDITSTREAM stream { reinterpret_cast<DWORD_PTR>(&rtf), 0, append_to_string };
    edit.StreamOut(nFormat, stream);
    return rtf;
}

std::string whole_text(const CRichEditCtrl& edit)
{
    CString text;
    // The range 0 to -1 asks for the whole text.
    edit.GetTextRange(0, -1, text);
    return static_cast<LPCSTR>(text);
}

/// Counts the references the control takes; never asked anything else.
class CountingCallback final : public IRichEditOleCallback {
public:
    // Refuses every interface; AddRef and Release only count and never delete, because the object
    // lives on the test's stack.
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ULONG(++m_nRefs); }
    ULONG Release() override { return ULONG(--m_nRefs); }
    HRESULT GetNewStorage(LPSTORAGE*) override { return E_NOTIMPL; }
    HRESULT GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*, LPOLEINPLACEFRAMEINFO) override
    {
        return E_NOTIMPL;
    }
    HRESULT ShowContainerUI(BOOL) override { return E_NOTIMPL; }
    HRESULT QueryInsertObject(LPCLSID, LPSTORAGE, LONG) override { return E_NOTIMPL; }
    HRESULT DeleteObject(LPOLEOBJECT) override { return E_NOTIMPL; }
    HRESULT QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) override { return E_NOTIMPL; }
    HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
    HRESULT GetDragDropEffect(BOOL, DWORD, LPDWORD) override { return E_NOTIMPL; }
    HRESULT GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*) override { return E_NOTIMPL; }

    // Net references the control holds: incremented by AddRef, decremented by Release.
    int m_nRefs = 0;
};

/// A subclass as an editor page makes one: it takes every key, and counts the characters it sees
/// before the control does.
class CEditorText : public CRichEditCtrl {
public:
    int m_nChars = 0;

protected:
    // Claims all keys and Tab so dialog navigation does not take them before the control.
    afx_msg UINT OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTTAB; }
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        ++m_nChars;
        // Passing on to the base keeps the control inserting the character; without it the text
        // would stay empty while m_nChars still counted.
        CRichEditCtrl::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEditorText, CRichEditCtrl)
    ON_WM_GETDLGCODE()
    ON_WM_CHAR()
END_MESSAGE_MAP()

class RichEditCtrlTest : public ParentWindowTest<> {
protected:
    void SetUp() override
    {
        ParentWindowTest<>::SetUp();
        ASSERT_TRUE(AfxInitRichEdit2());
        // Empties the headless host's foreign clipboard so Paste and CanPaste see only what the
        // tests copy.
        platform::user::headless_host().set_foreign_clipboard({});
        // ES_MULTILINE lets the newline in the later text become a paragraph break.
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, CRect(0, 0, 300, 200), &parent, 77));
    }

    CRichEditCtrl edit;
};

} // namespace

TEST_F(RichEditCtrlTest, TextSelectionAndFindReachTheControl)
{
    char name[32] = {};
    GetClassNameA(edit.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, "RichEdit20A");
    EXPECT_EQ(edit.GetLimitText(), 32767);
    edit.LimitText();
    // With no argument, LimitText raises the limit from the default 32767 to 65536.
    EXPECT_EQ(edit.GetLimitText(), 65536);
    // SetEventMask returns the previous mask, which starts at 0.
    EXPECT_EQ(edit.SetEventMask(ENM_SELCHANGE), 0u);
    EXPECT_EQ(edit.GetEventMask(), DWORD(ENM_SELCHANGE));
    edit.SetOptions(ECOOP_SET, 0x109101);
    edit.SetOptions(ECOOP_OR, ECO_AUTOVSCROLL);
    edit.SetOptions(ECOOP_XOR, ECO_NOHIDESEL);
    edit.SetOptions(ECOOP_AND, ~DWORD(0x1));
    // The expected value repeats the four operations in order: set, OR in autovscroll, XOR toggles
    // nohidesel, AND clears bit 0.
    EXPECT_EQ(edit.GetOptions(), ((0x109101u | ECO_AUTOVSCROLL) ^ ECO_NOHIDESEL) & ~0x1u);

    edit.ReplaceSel("Zeile eins\nZeile zwei");
    // The newline is stored as a single \r.
    EXPECT_EQ(whole_text(edit), "Zeile eins\rZeile zwei");
    EXPECT_EQ(edit.GetTextLength(), 22);
    // 10 + 1 + 10 = 21 with the break counted once; GetTextLength and GTL_USECRLF count it as
    // CRLF, giving 22.
    EXPECT_EQ(edit.GetTextLengthEx(), 21);
    EXPECT_EQ(edit.GetTextLengthEx(GTL_USECRLF), 22);
    EXPECT_TRUE(edit.GetModify());
    edit.SetModify(FALSE);
    EXPECT_FALSE(edit.GetModify());

    // "Zeile " is 6 characters, so 6 to 10 selects "eins".
    edit.SetSel(6, 10);
    LONG start = -1;
    LONG end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 10);
    EXPECT_EQ(edit.GetSelText(), "eins");
    EXPECT_EQ(edit.GetSelectionType(), WORD(SEL_TEXT | SEL_MULTICHAR));
    CHARRANGE all { 0, -1 };
    edit.SetSel(all);
    CHARRANGE selected {};
    edit.GetSel(selected);
    // {0, -1} selects everything, and it reads back as the text length, 21.
    EXPECT_EQ(selected.cpMax, 21);
    CString range;
    // The first line takes 0–9 and the break takes 10, so the second "Zeile" spans 11 to 16.
    EXPECT_EQ(edit.GetTextRange(11, 16, range), 5);
    EXPECT_EQ(range, "Zeile");

    // The search starts at 1, past the first "Zeile", and ignores case without FR_MATCHCASE, so it
    // finds 11.
    FINDTEXTEX find { { 1, -1 }, "ZEILE", { 0, 0 } };
    EXPECT_EQ(edit.FindText(FR_DOWN, &find), 11);
    EXPECT_EQ(find.chrgText.cpMin, 11);
    EXPECT_EQ(find.chrgText.cpMax, 16);
    EXPECT_EQ(edit.FindText(FR_DOWN | FR_MATCHCASE, &find), -1);
}

TEST_F(RichEditCtrlTest, FormatsAndStreamsTravelThroughTheStructures)
{
    CHARFORMAT font {};
    font.dwMask = CFM_FACE | CFM_SIZE;
    font.yHeight = 240;
    std::strcpy(font.szFaceName, "Times New Roman");
    // The default format is set before any text exists, so the inserted text takes the face and
    // size.
    EXPECT_TRUE(edit.SetDefaultCharFormat(font));
    edit.ReplaceSel("fett und normal");

    CHARFORMAT bold {};
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    edit.SetSel(0, 4);
    EXPECT_TRUE(edit.SetSelectionCharFormat(bold));
    CHARFORMAT got {};
    // The returned mask holds only attributes that are the same across the whole selection.
    EXPECT_NE(edit.GetSelectionCharFormat(got) & CFM_BOLD, 0u);
    EXPECT_NE(got.dwEffects & CFE_BOLD, 0u);
    EXPECT_STREQ(got.szFaceName, "Times New Roman");
    edit.SetSel(0, 8); // partly bold
    // 0 to 8 covers "fett und", with only the first 4 characters bold, so CFM_BOLD drops out of
    // the mask.
    EXPECT_EQ(edit.GetSelectionCharFormat(got) & CFM_BOLD, 0u);
    CHARFORMAT by_default {};
    edit.GetDefaultCharFormat(by_default);
    EXPECT_EQ(by_default.yHeight, 240);
    EXPECT_EQ(by_default.dwEffects & CFE_BOLD, 0u);

    PARAFORMAT indent {};
    indent.dwMask = PFM_STARTINDENT | PFM_ALIGNMENT;
    indent.dxStartIndent = 1134;
    indent.wAlignment = PFA_RIGHT;
    EXPECT_TRUE(edit.SetParaFormat(indent));
    PARAFORMAT read {};
    edit.GetParaFormat(read);
    EXPECT_EQ(read.dxStartIndent, 1134);
    EXPECT_EQ(read.wAlignment, PFA_RIGHT);

    const std::string rtf = stream_out(edit);
    // Each fragment proves that one setting reached the RTF: the font table, the indent, the right
    // alignment and the bold toggles around "fett".
    for (const char* fragment : { "Times New Roman;", "\\li1134", "\\qr", "\\b fett", "\\b0  und normal\\par" })
        EXPECT_NE(rtf.find(fragment), std::string::npos) << fragment << " in " << rtf;
    edit.SetSel(0, 4);
    // With SFF_SELECTION only the bold "fett" (0 to 4) is streamed, so "normal" is absent.
    EXPECT_EQ(stream_out(edit, SF_RTF | SFF_SELECTION).find("normal"), std::string::npos);

    std::string source = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Neu\\par Zweite}";
    EDITSTREAM in { reinterpret_cast<DWORD_PTR>(&source), 0, read_from_string };
    // StreamIn reports the characters read: "Neu" 3 + break 1 + "Zweite" 6 = 10.
    EXPECT_EQ(edit.StreamIn(SF_RTF, in), 10);
    EXPECT_EQ(whole_text(edit), "Neu\rZweite");
    // Loading through StreamIn leaves the control unmodified and with no undo history.
    EXPECT_FALSE(edit.GetModify());
    EXPECT_FALSE(edit.CanUndo());
}

TEST_F(RichEditCtrlTest, ClipboardAndUndoMembers)
{
    edit.ReplaceSel("Hallo Welt");
    EXPECT_FALSE(edit.CanUndo()); // ReplaceSel without undo empties the history
    edit.SetSel(0, 6);
    edit.Copy();
    EXPECT_TRUE(edit.CanPaste());
    EXPECT_TRUE(edit.CanPaste(CF_TEXT));
    edit.SetSel(10, 10);
    // The 6 copied characters "Hallo " land at position 10, the end of "Hallo Welt".
    edit.Paste();
    EXPECT_EQ(whole_text(edit), "Hallo WeltHallo ");
    EXPECT_TRUE(edit.CanUndo());
    EXPECT_TRUE(edit.Undo());
    EXPECT_EQ(whole_text(edit), "Hallo Welt");

    edit.SetSel(0, 6);
    // Cut removes "Hallo " and puts it on the clipboard again; the Paste further down inserts it
    // after "elt".
    edit.Cut();
    EXPECT_EQ(whole_text(edit), "Welt");
    edit.SetSel(0, 1);
    edit.Clear();
    EXPECT_EQ(whole_text(edit), "elt");
    edit.SetSel(3, 3);
    edit.Paste();
    EXPECT_EQ(whole_text(edit), "eltHallo ");
    edit.EmptyUndoBuffer();
    EXPECT_FALSE(edit.CanUndo());
    // With TRUE, ReplaceSel records an undo step, unlike the call at the start of the test.
    edit.ReplaceSel("!", TRUE);
    EXPECT_TRUE(edit.CanUndo());
}

TEST_F(RichEditCtrlTest, PagesRectangleTargetAndCallback)
{
    edit.ReplaceSel("Eine Zeile auf der Seite");
    EXPECT_TRUE(edit.SetTargetDevice(nullptr, 11905));
    CClientDC screen(&edit);
    EXPECT_TRUE(edit.SetTargetDevice(screen, 11905));

    CRect format;
    edit.GetRect(format);
    EXPECT_EQ(format.left, 0);
    CRect narrower = format;
    narrower.top += 2;
    narrower.right -= 10;
    edit.SetRect(narrower);
    edit.GetRect(format);
    EXPECT_EQ(format, narrower);

    HDC memory = CreateCompatibleDC(screen.m_hDC);
    HBITMAP bitmap = CreateCompatibleBitmap(screen.m_hDC, 200, 280);
    HGDIOBJ old = SelectObject(memory, bitmap);
    FORMATRANGE page {};
    page.hdc = memory;
    page.hdcTarget = memory;
    page.rc = { 0, 0, 11905, 16837 };
    page.rcPage = page.rc;
    page.chrg = { 0, -1 };
    // FALSE only measures; the result is the first character that did not fit, here the full
    // length 24, so the whole line fits on the page.
    EXPECT_EQ(edit.FormatRange(&page, FALSE), 24);
    CRect band(0, 0, 200, 280);
    EXPECT_TRUE(edit.DisplayBand(band));
    // A null range frees the control's cached formatting, after which DisplayBand has nothing to
    // draw and fails.
    EXPECT_EQ(edit.FormatRange(nullptr), 0);
    EXPECT_FALSE(edit.DisplayBand(band));
    // The original bitmap is put back before the bitmap and DC are deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);

    CountingCallback callback;
    EXPECT_TRUE(edit.SetOLECallback(&callback));
    // SetOLECallback takes exactly one reference, and destroying the window gives it back.
    EXPECT_EQ(callback.m_nRefs, 1);
    EXPECT_EQ(edit.GetIRichEditOle(), nullptr);
    edit.DestroyWindow();
    EXPECT_EQ(callback.m_nRefs, 0);
}

TEST_F(RichEditCtrlTest, SubclassesTheControlOfADialogTemplate)
{
    // The dialog template is loaded from the test module, and the previous resource handle is
    // restored right after Create.
    const HINSTANCE previous = test_support::resource_handle_to_restore();
    AfxSetResourceHandle(::GetModuleHandleA("mfc_rich_edit_test"));
    CDialog page;
    ASSERT_TRUE(page.Create(IDD_RICH_EDIT_PAGE, &parent));
    AfxSetResourceHandle(previous);

    CEditorText text;
    ASSERT_TRUE(text.SubclassDlgItem(IDC_RICH_EDIT_TEXT, &page));
    // SubclassDlgItem attaches the existing control to the object, so its handle maps back to text
    // permanently.
    EXPECT_EQ(CWnd::FromHandlePermanent(text.m_hWnd), &text);
    char name[32] = {};
    GetClassNameA(text.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, "RichEdit20A");

    // The subclass answers first; what it passes on still reaches the control.
    EXPECT_EQ(text.SendMessage(WM_GETDLGCODE), LRESULT(DLGC_WANTALLKEYS | DLGC_WANTTAB));
    // Each byte goes through unsigned char so bytes from 0x80 upwards reach WPARAM unchanged
    // rather than sign-extended.
    for (const char ch : std::string("Gr\xFC\xDF" "e"))
        text.SendMessage(WM_CHAR, WPARAM(static_cast<unsigned char>(ch)), 1);
    // All five characters pass through OnChar, and the check below shows that the base class
    // inserted each one.
    EXPECT_EQ(text.m_nChars, 5);
    EXPECT_EQ(whole_text(text), "Gr\xFC\xDF" "e");
    // In RTF, bytes from 0x80 upwards come out as \' followed by two hex digits.
    EXPECT_NE(stream_out(text).find("Gr\\'fc\\'dfe\\par"), std::string::npos);

    // Detaches the object before the page destroys the control.
    text.UnsubclassWindow();
    page.DestroyWindow();
}

} // namespace rich_edit_ctrl_test
} // namespace
