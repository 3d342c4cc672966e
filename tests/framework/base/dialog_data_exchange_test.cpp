#include "framework/base/dialog_data_exchange.h"

#include <gtest/gtest.h>

#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/platform/win32/user/dialog_template_writer.h"

namespace {

constexpr int IDC_LENGTH = 100;
constexpr int IDC_SIZE = 101;

/// A dialog with two edits: a length in mm (int) and a size in KB (LONG).
class CUnitsDlg : public CDialog {
public:
    int m_nLength = 0;
    LONG m_lSize = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_NumberUnit(pDX, IDC_LENGTH, m_nLength, "mm");
        DDX_LongUnit(pDX, IDC_SIZE, m_lSize, "KB");
    }
};

class DialogDataExchangeTest : public testing::Test {
protected:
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
        m_words = dialog_test::TemplateWriter(dialog_test::TemplateForm::Extended).write(spec);
        ASSERT_TRUE(m_dlg.CreateIndirect(dialog_test::as_template(m_words)));
    }

    void TearDown() override
    {
        m_dlg.DestroyWindow();
        platform::base::use_real_clock();
    }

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
    const std::string text99 = std::string(99, ' ') + "5";
    SetDlgItemTextA(m_dlg.m_hWnd, IDC_LENGTH, text98.c_str());
    SetDlgItemTextA(m_dlg.m_hWnd, IDC_SIZE, text99.c_str());
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_nLength, 5);
    EXPECT_EQ(m_dlg.m_lSize, 0);
}

} // namespace
