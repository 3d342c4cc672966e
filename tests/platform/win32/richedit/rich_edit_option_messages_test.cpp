/*
 * Drives a rich edit control through its option messages and checks what each one leaves behind.
 * EM_SETOPTIONS folds its operand into the stored options by the operation in wParam, and
 * EM_SETEVENTMASK decides whether selection moves reach the parent's recorded list.
 * EM_SETOLECALLBACK holds an interface by exactly one reference, which it gives back on
 * replacement and on destruction. Every test makes its control with create_rich_edit and reads
 * results back through the shared helpers selection_changes, load, replace_selection and stream.
 */
#include <gtest/gtest.h>

#include "platform/win32/richedit/rich_edit_ole.h"
#include "tests/platform/win32/richedit/rich_edit_fixture.h"
#include "tests/platform/win32/richedit/rich_edit_message_support.h"

namespace {
namespace rich_edit_option_messages_test {
using namespace rich_edit_test;

namespace {

using RichEditOptionMessagesTest = RichEditTest;

/// Counts references and records any other call, which the control must never make.
class CountingCallback final : public IRichEditOleCallback {
public:
    // Every method except AddRef and Release goes through called(), so any such call from the
    // control shows up in other_calls.
    HRESULT QueryInterface(REFIID, void**) override { return called(); }
    // AddRef and Release return the new count, and references is the net number of references the
    // control holds.
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetNewStorage(LPSTORAGE*) override { return called(); }
    HRESULT GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*, LPOLEINPLACEFRAMEINFO) override
    {
        return called();
    }
    HRESULT ShowContainerUI(BOOL) override { return called(); }
    HRESULT QueryInsertObject(LPCLSID, LPSTORAGE, LONG) override { return called(); }
    HRESULT DeleteObject(LPOLEOBJECT) override { return called(); }
    HRESULT QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) override { return called(); }
    HRESULT ContextSensitiveHelp(BOOL) override { return called(); }
    HRESULT GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return called(); }
    HRESULT GetDragDropEffect(BOOL, DWORD, LPDWORD) override { return called(); }
    HRESULT GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*) override { return called(); }

    // Public so that the test can read it: 1 while the control holds the callback, 0 once the
    // control has let it go.
    ULONG references = 0;
    int other_calls = 0;

private:
    // E_NOTIMPL keeps the control from depending on a result, while the counter records that the
    // call happened at all.
    HRESULT called()
    {
        ++other_calls;
        return E_NOTIMPL;
    }
};

} // namespace

TEST_F(RichEditOptionMessagesTest, OptionsCombineByOperationAndKeepUnknownBits)
{
    struct Case {
        WORD operation;
        DWORD operand;
        DWORD expected;
    };
    // Rows run in order and each one builds on the options left by the row before. SET stores
    // 0x109101 unchanged, unnamed bits included. OR with ECO_AUTOVSCROLL (0x40) gives 0x109141.
    // AND with ~ECO_NOHIDESEL (0x100) gives 0x109041. XOR with 0x8001 gives 0x101040. The unknown
    // operation 9 leaves 0x101040 as it was.
    const Case cases[] = {
        {ECOOP_SET, 0x109101, 0x109101},
        {ECOOP_OR, ECO_AUTOVSCROLL, 0x109141},
        {ECOOP_AND, ~ECO_NOHIDESEL, 0x109041},
        {ECOOP_XOR, ECO_AUTOWORDSELECTION | ECO_SAVESEL, 0x101040},
        {9, 0xFFFFFFFF, 0x101040},
    };
    HWND edit = create_rich_edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // EM_SETOPTIONS answers with the options after the change, and EM_GETOPTIONS must agree
        // with it.
        EXPECT_EQ(SendMessageA(edit, EM_SETOPTIONS, c.operation, static_cast<LPARAM>(c.operand)),
                  static_cast<LRESULT>(c.expected));
        EXPECT_EQ(SendMessageA(edit, EM_GETOPTIONS, 0, 0), static_cast<LRESULT>(c.expected));
    }
}

TEST_F(RichEditOptionMessagesTest, TheEventMaskDecidesWhatTheParentHears)
{
    HWND edit = create_rich_edit();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Hallo Welt"));
    // EM_SETEVENTMASK returns the previous mask, which shows the mask the control had straight
    // after create_rich_edit.
    EXPECT_EQ(SendMessageA(edit, EM_SETEVENTMASK, 0, ENM_NONE), static_cast<LRESULT>(ENM_SELCHANGE | ENM_SCROLL));
    EXPECT_EQ(SendMessageA(edit, EM_GETEVENTMASK, 0, 0), static_cast<LRESULT>(ENM_NONE));
    // Clearing here makes only the notifications caused below count.
    selection_changes().clear();
    SendMessageA(edit, EM_SETSEL, 0, 3);
    EXPECT_TRUE(selection_changes().empty());

    EXPECT_EQ(SendMessageA(edit, EM_SETEVENTMASK, 0, ENM_SELCHANGE), static_cast<LRESULT>(ENM_NONE));
    SendMessageA(edit, EM_SETSEL, 0, 5);
    ASSERT_EQ(selection_changes().size(), 1u);
    // The notification carries the new range, not the old one.
    EXPECT_EQ(selection_changes()[0].chrg, (CHARRANGE{0, 5}));
}

TEST_F(RichEditOptionMessagesTest, TheOleCallbackIsHeldByOneReferenceAndNeverCalled)
{
    CountingCallback first;
    CountingCallback second;
    HWND edit = create_rich_edit();
    // The first set takes one reference and returns nonzero.
    EXPECT_TRUE(SendMessageA(edit, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&first)));
    EXPECT_EQ(first.references, 1u);
    // Replacing the callback releases the old one.
    SendMessageA(edit, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(first.references, 0u);
    EXPECT_EQ(second.references, 1u);
    // Setting the same callback again must not add a second reference.
    SendMessageA(edit, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(second.references, 1u);

    // A non-null starting value proves that the message writes nullptr into the pointer.
    IRichEditOle* ole = reinterpret_cast<IRichEditOle*>(&first);
    EXPECT_EQ(SendMessageA(edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)), 0);
    EXPECT_EQ(ole, nullptr);

    // Editing, pictures and streaming leave the callback alone.
    load(edit, "{\\rtf1 a{\\pict\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes4\\picw1\\pich1 0000ff00}b}");
    // Editing, loading a picture and streaming all exercise paths where a control could consult
    // the callback.
    replace_selection(edit, "x");
    Channel out;
    stream(edit, EM_STREAMOUT, SF_RTF, out);

    // The control must be destroyed while the two stack callbacks still exist, because it holds
    // raw pointers to them; destruction releases the current one.
    DestroyWindow(edit);
    EXPECT_EQ(second.references, 0u);
    // The total of 0 shows that the control made no call other than AddRef and Release.
    EXPECT_EQ(first.other_calls + second.other_calls, 0);
}

} // namespace rich_edit_option_messages_test
} // namespace
