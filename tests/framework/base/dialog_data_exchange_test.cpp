/*
 * Creates real dialogs from an extended template written to memory, with a virtual clock standing
 * while they live. It then runs the data exchange helpers through UpdateData. UpdateData(FALSE)
 * writes the members into the controls and UpdateData(TRUE) reads the controls back into them. One
 * fixture exchanges numbers with units through two edits. The other fills two drop-down lists and
 * checks item selection by item data and by number, including the standalone finder functions.
 */
#include "framework/base/dialog_data_exchange.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/control_styles.h"
#include "resources/resource.h"
#include "tests/platform/win32/user/dialog_template_writer.h"

namespace {
namespace dialog_data_exchange_test {
namespace {

// These ids join the template's edits to the exchange calls in DoDataExchange.
constexpr int IDC_LENGTH = 100;
constexpr int IDC_SIZE = 101;

/// A dialog with two edits: a length in mm (int) and a size in KB (LONG).
class CUnitsDlg : public CDialog {
public:
    int m_nLength = 0;
    LONG m_lSize = 0;

protected:
    // UpdateData calls this in both directions. The unit is written after the number when loading
    // and ignored when saving.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_NumberUnit(pDX, IDC_LENGTH, m_nLength, "mm");
        DDX_LongUnit(pDX, IDC_SIZE, m_lSize, "KB");
    }
};

class DialogDataExchangeTest : public testing::Test {
protected:
    // The standard classes are registered before the template is used, because its items name
    // their class by the predefined atom 0x81, the edit class.
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        dialog_test::DialogSpec spec;
        spec.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
        spec.cx = 160;
        spec.cy = 60;
        spec.items = {
            {WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 5, 5, 150, 12, IDC_LENGTH, WORD(0x81), ""},
            {WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 5, 25, 150, 12, IDC_SIZE, WORD(0x81), ""},
        };
        // The words are kept in a member so the template memory stays alive while the dialog is
        // created and used.
        m_words = dialog_test::TemplateWriter(dialog_test::TemplateForm::Extended).write(spec);
        ASSERT_TRUE(m_dlg.CreateIndirect(dialog_test::as_template(m_words)));
    }

    // The dialog is destroyed before the real clock returns, the reverse of the order SetUp used.
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        platform::base::use_real_clock();
    }

    // Reads at most 199 characters plus the terminator.
    std::string Text(int nID)
    {
        char szText[200] = {};
        GetDlgItemTextA(m_dlg.m_hWnd, nID, szText, sizeof szText);
        return szText;
    }

    std::vector<DWORD> m_words;
    CUnitsDlg m_dlg;
};

TEST_F(DialogDataExchangeTest, LoadsNumberAndUnit)
{
    struct Case {
        int nLength;
        LONG lSize;
        const char* length;
        const char* size;
    };
    // -2147483647 - 1 writes LONG's minimum, because the literal 2147483648 does not fit in an
    // int.
    const Case cases[] = {
        {12, 2048, "12 mm", "2048 KB"},
        {-3, -2147483647 - 1, "-3 mm", "-2147483648 KB"},
        {0, 0, "0 mm", "0 KB"},
    };
    for (const Case& c : cases) {
        m_dlg.m_nLength = c.nLength;
        m_dlg.m_lSize = c.lSize;
        ASSERT_TRUE(m_dlg.UpdateData(FALSE));
        EXPECT_EQ(Text(IDC_LENGTH), c.length);
        EXPECT_EQ(Text(IDC_SIZE), c.size);
    }
}

TEST_F(DialogDataExchangeTest, SavesTheLeadingNumberAndIgnoresTheRest)
{
    struct Case {
        const char* text;
        int expected;
    };
    // The number may follow blanks and stops at the first non-digit, so "7.9 mm" gives 7. Text
    // before the number or an empty edit gives 0. The members start at 99 so that a written 0
    // shows.
    const Case cases[] = {
        {"15 mm", 15}, {"15", 15}, {"  -8cm", -8}, {"mm 15", 0}, {"", 0}, {"7.9 mm", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemTextA(m_dlg.m_hWnd, IDC_LENGTH, c.text);
        SetDlgItemTextA(m_dlg.m_hWnd, IDC_SIZE, c.text);
        m_dlg.m_nLength = 99;
        m_dlg.m_lSize = 99;
        ASSERT_TRUE(m_dlg.UpdateData(TRUE));
        EXPECT_EQ(m_dlg.m_nLength, c.expected);
        EXPECT_EQ(m_dlg.m_lSize, c.expected);
    }
}

TEST_F(DialogDataExchangeTest, ReadsNoMoreThanNinetyNineCharacters)
{
    // A number that starts at character 99 is not read; one that ends there is.
    const std::string text98 = std::string(98, ' ') + "5";
    // 98 blanks and "5" make 99 characters, so the digit is read. With 99 blanks the digit is the
    // 100th character, falls past the limit and leaves 0.
    const std::string text99 = std::string(99, ' ') + "5";
    SetDlgItemTextA(m_dlg.m_hWnd, IDC_LENGTH, text98.c_str());
    SetDlgItemTextA(m_dlg.m_hWnd, IDC_SIZE, text99.c_str());
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_nLength, 5);
    EXPECT_EQ(m_dlg.m_lSize, 0);
}

/// A dialog with the two combo boxes the item exchanges know: item data 10, 20, 20 in the first,
/// the sizes "8", "10", "12" in the second.
class CCombosDlg : public CDialog {
public:
    int m_nData = 0;
    int m_nSize = 0;

protected:
    // Neither call takes a control id. They work on the combos with IDC_RUBRIC_COMBO and
    // IDC_FONT_SIZE_COMBO, which is why the template uses those ids.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_ComboItemData(pDX, m_nData);
        DDX_ComboNumber(pDX, m_nSize);
    }
};

class ComboExchangeTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        dialog_test::DialogSpec spec;
        spec.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
        spec.cx = 160;
        spec.cy = 60;
        // Without CBS_SORT, items keep the order they were added, so indexes 0, 1 and 2 follow the
        // lists below.
        const DWORD comboStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;
        spec.items = {
            {comboStyle, 5, 5, 150, 60, IDC_RUBRIC_COMBO, WORD(0x85), ""},
            {comboStyle, 5, 25, 150, 60, IDC_FONT_SIZE_COMBO, WORD(0x85), ""},
        };
        m_words = dialog_test::TemplateWriter(dialog_test::TemplateForm::Extended).write(spec);
        ASSERT_TRUE(m_dlg.CreateIndirect(dialog_test::as_template(m_words)));
        // Item data 10, 20, 20: the repeated 20 checks that the first match wins.
        for (const auto& [text, data] : {std::pair{"zehn", 10}, {"zwanzig", 20}, {"auch zwanzig", 20}}) {
            const int i = Send(IDC_RUBRIC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            Send(IDC_RUBRIC_COMBO, CB_SETITEMDATA, static_cast<WPARAM>(i), data);
        }
        for (const char* size : {"8", "10", "12"})
            Send(IDC_FONT_SIZE_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
    }

    void TearDown() override
    {
        m_dlg.DestroyWindow();
        platform::base::use_real_clock();
    }

    // CB_ERR and "no selection" come back as -1 after the cast.
    int Send(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return static_cast<int>(SendDlgItemMessageA(m_dlg.m_hWnd, nID, message, wParam, lParam));
    }
    /// A CComboBox object on the dialog's combo for as long as it lives.
    struct AttachedCombo : CComboBox {
        explicit AttachedCombo(HWND hWnd) { Attach(hWnd); }
        ~AttachedCombo() override { Detach(); }
    };
    HWND Item(int nID) { return ::GetDlgItem(m_dlg.m_hWnd, nID); }

    std::vector<DWORD> m_words;
    CCombosDlg m_dlg;
};

TEST_F(ComboExchangeTest, LoadingSelectsTheFirstMatchingItemOrNone)
{
    struct Case {
        const char* what;
        int data;
        int size;
        int expectedDataItem;
        int expectedSizeItem;
    };
    // Both lists are preset to another item first, so a match shows as a changed selection and a
    // miss as -1.
    const Case cases[] = {
        {"held once", 10, 10, 0, 1},
        {"held twice: the first wins", 20, 12, 1, 2},
        {"not held", 11, 11, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Send(IDC_RUBRIC_COMBO, CB_SETCURSEL, 2);
        Send(IDC_FONT_SIZE_COMBO, CB_SETCURSEL, 0);
        m_dlg.m_nData = c.data;
        m_dlg.m_nSize = c.size;
        ASSERT_TRUE(m_dlg.UpdateData(FALSE));
        EXPECT_EQ(Send(IDC_RUBRIC_COMBO, CB_GETCURSEL), c.expectedDataItem);
        EXPECT_EQ(Send(IDC_FONT_SIZE_COMBO, CB_GETCURSEL), c.expectedSizeItem);
    }
}

TEST_F(ComboExchangeTest, SavingReadsTheSelectionAndWithoutOne)
{
    // Item 2 of the first list holds data 20, and item 2 of the second reads "12".
    Send(IDC_RUBRIC_COMBO, CB_SETCURSEL, 2);
    Send(IDC_FONT_SIZE_COMBO, CB_SETCURSEL, 2);
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_nData, 20);
    EXPECT_EQ(m_dlg.m_nSize, 12);

    Send(IDC_RUBRIC_COMBO, CB_SETCURSEL, static_cast<WPARAM>(-1));
    // Without a selection, the item data comes back as -1 while the number is left alone.
    Send(IDC_FONT_SIZE_COMBO, CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_dlg.m_nSize = 77;
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_nData, -1);
    EXPECT_EQ(m_dlg.m_nSize, 77); // the number stays without a selection
}

TEST_F(ComboExchangeTest, FindersReadDataHighAndNumbers)
{
    // Added last to an unsorted list, the new item gets index 3.
    const int nItem = Send(IDC_RUBRIC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("hoch"));
    Send(IDC_RUBRIC_COMBO, CB_SETITEMDATA, static_cast<WPARAM>(nItem), 0x0305);
    AttachedCombo data(Item(IDC_RUBRIC_COMBO));
    CComboBox* pData = &data;
    EXPECT_EQ(FindComboItemByData(pData, 0x0305, FALSE), nItem);
    // With TRUE the data is compared divided by 256: 0x0305 / 256 is 3, so the new item matches 3.
    EXPECT_EQ(FindComboItemByData(pData, 3, TRUE), nItem);
    EXPECT_EQ(FindComboItemByData(pData, 0, TRUE), 0); // 10 / 256 is 0
    EXPECT_EQ(FindComboItemByData(pData, 5, FALSE), -1);
    EXPECT_EQ(FindComboItemByData(static_cast<CComboBox*>(nullptr), 10, FALSE), -1);

    AttachedCombo sizes(Item(IDC_FONT_SIZE_COMBO));
    CComboBox* pSizes = &sizes;
    // Items are matched by the number their text reads as: "12" is item 2, and no item reads 11.
    EXPECT_EQ(FindComboItemByNumber(pSizes, 12), 2);
    EXPECT_EQ(FindComboItemByNumber(pSizes, 11), -1);
    Send(IDC_FONT_SIZE_COMBO, CB_RESETCONTENT);
    EXPECT_EQ(FindComboItemByNumber(pSizes, 0), -1); // an empty box matches nothing
}

} // namespace

} // namespace dialog_data_exchange_test
} // namespace
