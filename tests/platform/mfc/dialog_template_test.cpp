/*
 * Checks CDialogTemplate on templates built by TemplateWriter in plain and extended form.
 * Constructing from a template copies its bytes into a global block held in m_hTemplate with
 * m_dwTemplateSize. SetFont rewrites the font of that block. The result is checked three ways: by
 * GetFont, by an independent parser, and by creating a real dialog from it with
 * CreateDialogIndirectParamA. Other tests cover loading a resource, writing into a caller's
 * buffer, detaching the block, refusing short input and the size in dialog units and pixels.
 */
#include "platform/mfc/dialog_template.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>

#include "platform/mfc/mfc.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/dialog_template.h"
#include "tests/platform/mfc/fixtures/dialog_test.h"
#include "tests/platform/win32/user/dialog_template_writer.h"

namespace {
namespace dialog_template_test {
namespace {

using dialog_test::as_template;
using dialog_test::DialogSpec;
using dialog_test::TemplateForm;
using dialog_test::TemplateWriter;

constexpr WORD k_edit_atom = 0x81;
constexpr WORD k_static_atom = 0x82;

/// A template of either form with a static and an edit.
std::vector<DWORD> two_item_template(bool extended, bool has_font, DialogSpec spec = {})
{
    // DS_SETFONT controls whether the template carries font fields at all; without it the dialog
    // uses the system font.
    spec.style = WS_POPUP | WS_CAPTION | (has_font ? DS_SETFONT : 0);
    spec.title = "Seite";
    spec.cx = 120;
    spec.cy = 60;
    // The second item is ID 101, of the edit class, 60 units wide, which later tests read back.
    spec.items = {
        {WS_CHILD | WS_VISIBLE, 5, 5, 40, 10, 100, k_static_atom, "Name:"},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 50, 5, 60, 12, 101, k_edit_atom, "abc"},
    };
    return TemplateWriter(extended ? TemplateForm::Extended : TemplateForm::Plain).write(spec);
}

std::size_t byte_size(const std::vector<DWORD>& words) { return words.size() * sizeof(DWORD); }

/// The face and pixel height of the font a window answers WM_GETFONT with.
std::pair<CString, LONG> window_font(HWND hWnd)
{
    LOGFONTA lf {};
    HFONT hFont = reinterpret_cast<HFONT>(SendMessageA(hWnd, WM_GETFONT, 0, 0));
    // A window with no font, or a font that cannot be read, gives an empty face and height 0.
    if (hFont == nullptr || GetObjectA(hFont, sizeof lf, &lf) == 0)
        return {CString(), 0};
    return {CString(lf.lfFaceName), lf.lfHeight};
}

// A dialog procedure that handles no message, so the dialog manager's own handling applies.
INT_PTR IgnoreAll(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST(DialogTemplateTest, SetFontGivesEveryFormTheFaceAndKeepsTheItems)
{
    platform::controls::register_standard_classes();
    struct Case {
        bool extended;
        bool has_font;
    };
    // All four pairings of form and font field, since SetFont must either replace a font or add
    // one.
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "extended " << c.extended << ", font " << c.has_font);
        const std::vector<DWORD> words = two_item_template(c.extended, c.has_font);
        CDialogTemplate dlgTemplate(as_template(words));
        ASSERT_NE(dlgTemplate.m_hTemplate, nullptr);
        // The writer pads its words; the template itself may end two bytes earlier.
        EXPECT_LE(byte_size(words) - dlgTemplate.m_dwTemplateSize, 2u);
        // m_bSystemFont is set exactly when the template has no DS_SETFONT.
        EXPECT_EQ(dlgTemplate.m_bSystemFont, !c.has_font);

        // SetFont succeeds also on a template that had no font, after which the system font flag
        // is cleared.
        ASSERT_TRUE(dlgTemplate.SetFont("Tahoma", 12));
        EXPECT_FALSE(dlgTemplate.m_bSystemFont);
        const auto* pResult = static_cast<const DLGTEMPLATE*>(GlobalLock(dlgTemplate.m_hTemplate));
        // Measuring the rewritten block again must give the stored size, so the size is kept in
        // step with the rewrite.
        EXPECT_EQ(CDialogTemplate::GetTemplateSize(pResult), dlgTemplate.m_dwTemplateSize);
        CString strFace;
        WORD nSize = 0;
        ASSERT_TRUE(CDialogTemplate::GetFont(pResult, strFace, nSize));
        EXPECT_STREQ(strFace, "Tahoma");
        EXPECT_EQ(nSize, 12);

        // The dialog manager, which reads templates on its own, finds the font and both items.
        HWND hDlg = CreateDialogIndirectParamA(nullptr, pResult, nullptr, IgnoreAll, 0);
        ASSERT_NE(hDlg, nullptr);
        const auto [face, height] = window_font(hDlg);
        EXPECT_STREQ(face, "Tahoma");
        EXPECT_EQ(height, -16); // 12 points at 96 DPI
        char text[32] = {};
        GetDlgItemTextA(hDlg, 100, text, sizeof text);
        EXPECT_STREQ(text, "Name:");
        GetDlgItemTextA(hDlg, 101, text, sizeof text);
        EXPECT_STREQ(text, "abc");
        // The edit item takes the same face the dialog got from the template.
        EXPECT_EQ(window_font(GetDlgItem(hDlg, 101)).first, face);
        DestroyWindow(hDlg);
    }
}

TEST(DialogTemplateTest, ExtendedFormKeepsWeightItalicAndCharset)
{
    // Weight, italic and charset exist only in the extended form; SetFont must keep them while it
    // replaces the face and size.
    DialogSpec spec;
    spec.weight = 700;
    spec.italic = 1;
    spec.charset = 238;
    const std::vector<DWORD> words = two_item_template(true, true, spec);
    CDialogTemplate dlgTemplate(as_template(words));
    ASSERT_TRUE(dlgTemplate.SetFont("Segoe UI", 9));

    const auto* pBytes = static_cast<const BYTE*>(GlobalLock(dlgTemplate.m_hTemplate));
    // An independent reader checks that the items after the font are intact, not only the font.
    const auto parsed = platform::user::read_dialog_template(std::span(pBytes, dlgTemplate.m_dwTemplateSize));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->face, "Segoe UI");
    EXPECT_EQ(parsed->point_size, 9);
    EXPECT_EQ(parsed->weight, 700);
    EXPECT_EQ(parsed->italic, 1);
    EXPECT_EQ(parsed->charset, 238);
    EXPECT_EQ(parsed->title, "Seite");
    ASSERT_EQ(parsed->items.size(), 2u);
    EXPECT_EQ(parsed->items[1].id, 101);
    EXPECT_EQ(parsed->items[1].title.text, "abc");
    EXPECT_EQ(parsed->items[1].cx, 60);
}

TEST(DialogTemplateTest, LoadsAResourceIntoItsOwnBlock)
{
    CDialogTemplate dlgTemplate;
    // An ID with no resource makes Load return FALSE.
    EXPECT_FALSE(dlgTemplate.Load(MAKEINTRESOURCEA(IDD_MISSING)));
    ASSERT_TRUE(dlgTemplate.Load(MAKEINTRESOURCEA(IDD_PAGE_GENERAL)));
    SIZE units {};
    dlgTemplate.GetSizeInDialogUnits(&units);
    // 200 by 100 are the dialog units stored in the resource.
    EXPECT_EQ(units.cx, 200);
    EXPECT_EQ(units.cy, 100);

    // The block is the object's own: changing it leaves the resource as it was.
    ASSERT_TRUE(dlgTemplate.SetFont("Tahoma", 10));
    CDialogTemplate fresh;
    ASSERT_TRUE(fresh.Load(MAKEINTRESOURCEA(IDD_PAGE_GENERAL)));
    CString strFace;
    WORD nSize = 0;
    CDialogTemplate::GetFont(static_cast<const DLGTEMPLATE*>(GlobalLock(fresh.m_hTemplate)), strFace, nSize);
    // A fresh load still shows the resource's own font and size, so SetFont above changed only its
    // copy.
    EXPECT_STREQ(strFace, "MS Shell Dlg");
    EXPECT_EQ(nSize, 8);
}

TEST(DialogTemplateTest, WritesIntoABufferOnlyWhenItFits)
{
    const std::vector<DWORD> words = two_item_template(true, false);
    CDialogTemplate dlgTemplate(as_template(words));
    ASSERT_TRUE(dlgTemplate.SetFont("Tahoma", 8));
    const DWORD size = dlgTemplate.m_dwTemplateSize;

    // The 0xAB filler reveals any byte written on failure or past the template's end.
    std::vector<BYTE> buffer(size + 256, 0xAB);
    // One byte too small fails without touching even the first byte.
    EXPECT_FALSE(dlgTemplate.WriteTo(buffer.data(), size - 1));
    EXPECT_EQ(buffer[0], 0xAB);
    ASSERT_TRUE(dlgTemplate.WriteTo(buffer.data(), size));
    EXPECT_EQ(std::memcmp(buffer.data(), GlobalLock(dlgTemplate.m_hTemplate), size), 0);
    // The byte right after the template stays untouched, so WriteTo writes exactly size bytes.
    EXPECT_EQ(buffer[size], 0xAB);
}

TEST(DialogTemplateTest, DetachHandsOverTheBlock)
{
    const std::vector<DWORD> words = two_item_template(false, true);
    CDialogTemplate dlgTemplate(as_template(words));
    const DWORD nSize = dlgTemplate.m_dwTemplateSize;
    // After Detach the object holds no block and size 0, so SetFont has nothing to change and
    // fails.
    HGLOBAL hBlock = dlgTemplate.Detach();
    ASSERT_NE(hBlock, nullptr);
    EXPECT_EQ(dlgTemplate.m_hTemplate, nullptr);
    EXPECT_EQ(dlgTemplate.m_dwTemplateSize, 0u);
    EXPECT_FALSE(dlgTemplate.SetFont("Tahoma", 8));
    // With no SetFont call the block still holds the writer's bytes unchanged.
    EXPECT_EQ(std::memcmp(GlobalLock(hBlock), words.data(), nSize), 0);

    // A copy made from the block leaves the block to its owner.
    {
        // Building from the handle copies the block; the copy's destructor frees only its own, so
        // GlobalFree below still succeeds and returns null.
        CDialogTemplate copy(hBlock);
        EXPECT_EQ(copy.m_dwTemplateSize, nSize);
    }
    EXPECT_EQ(GlobalFree(hBlock), nullptr);
}

TEST(DialogTemplateTest, RefusesBytesThatEndInsideTheTemplate)
{
    const std::vector<DWORD> words = two_item_template(true, true);
    // The size is measured from the template's own contents, not from the writer's padded vector.
    const UINT nSize = CDialogTemplate::GetTemplateSize(as_template(words));
    CDialogTemplate dlgTemplate;
    // A length one byte short of the measured size is refused and leaves no block behind.
    EXPECT_FALSE(dlgTemplate.SetTemplate(as_template(words), nSize - 1));
    EXPECT_EQ(dlgTemplate.m_hTemplate, nullptr);
    EXPECT_TRUE(dlgTemplate.SetTemplate(as_template(words), nSize));
}

TEST(DialogTemplateTest, SizeInPixelsMatchesTheDialogManager)
{
    platform::controls::register_standard_classes();
    for (bool has_font : {false, true}) {
        SCOPED_TRACE(has_font);
        const std::vector<DWORD> words = two_item_template(true, has_font);
        CDialogTemplate dlgTemplate(as_template(words));
        SIZE units {};
        dlgTemplate.GetSizeInDialogUnits(&units);
        EXPECT_EQ(units.cx, 120);
        EXPECT_EQ(units.cy, 60);

        // The pixel size must match what MapDialogRect gives for the real dialog, both with the
        // system font and with the template's font.
        SIZE pixels {};
        dlgTemplate.GetSizeInPixels(&pixels);
        HWND hDlg = CreateDialogIndirectParamA(nullptr, as_template(words), nullptr, IgnoreAll, 0);
        ASSERT_NE(hDlg, nullptr);
        RECT rect {0, 0, 120, 60};
        MapDialogRect(hDlg, &rect);
        EXPECT_EQ(pixels.cx, rect.right);
        EXPECT_EQ(pixels.cy, rect.bottom);
        DestroyWindow(hDlg);
    }
}

} // namespace

} // namespace dialog_template_test
} // namespace
