// The letter editor test's base folder and where the program's editor page puts what a user
// clicks, for the driver that works the program on the desktop.
//
//   letter_editor_layout seed         stores one empty letter without stationery through the
//                                     document store of the base folder it is started in, makes
//                                     it the document the program opens at start and sets the
//                                     default margins to 20 mm each
//   letter_editor_layout WIDTH HEIGHT the program's own start-up in that seeded folder on the
//                                     headless host, with the main window's client area made as
//                                     large as the desktop run's, on the editor page
//
// The layout's standard output, one line each, in client coordinates of the main window:
//
//   item ID L T R B        the caption bar's item of command ID
//   control ID L T R B     the editor page's child window ID (the text: its client area)
//   button ID L T R B      the button bar's button of command or menu ID
//   ruler MM X Y           the point of the ruler that a press takes for MM millimetres
//   word NAME X Y          a point inside the word once the driver's greeting is typed
//   keys NAME C N          N presses of the key C in box NAME select the driver's choice there
//                          (font "Times New Roman", size "16"), with the second paragraph's
//                          first word selected
//   body NAME              the letter's body file name
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/documents/my_rich_edit_ctrl.h"
#include "app/documents/text_document.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "app/shell/main_frame.h"
#include "app/shell/scrivlo_app.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "framework/controls/my_image_button.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/main_child_frame.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"
#include "tests/e2e/layout_app.h"
#include "tests/support/headless/headless_render.h"

namespace {

using layout::InWindow;
using layout::PrintRect;

constexpr char kTitle[] = "Leerer Brief";
constexpr char kBodyFile[] = "leer.rtf";
/// The default margins of a letter without stationery, in millimetres.
constexpr LONG kDefRandMm = 20;
/// What the driver types first, in cp1252: the word it formats begins the second paragraph.
constexpr char kGreeting[] = "Sehr geehrte Damen und Herren,\rGr\xfc\xdf"
                             "e aus K\xf6ln\r";
constexpr int kWordStart = 31;
constexpr int kWordLength = 5;
constexpr int kSecondParagraphLength = 15;
/// The ruler points the driver presses: the left marker, where it goes, and a new tab.
constexpr int kRulerPointsMm[] = {20, 30, 80};
/// What the driver picks in the font and the size box.
constexpr char kFontChoice[] = "Times New Roman";
constexpr char kSizeChoice[] = "16";
/// The most key presses a box is given to reach a text.
constexpr int kMaxPresses = 500;

int Seed()
{
    std::filesystem::create_directories(static_cast<const char*>(DataFolderFile("")));
    g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
    CTextDocument document;
    document.m_data.SetTitle(kTitle);
    document.m_data.SetFileName(kBodyFile);
    document.m_data.m_papier = -1;
    if (!document.SaveBody(GetDocumentFilePath(kBodyFile)) || !g_DefaultVarBase.InsertRecord(document.m_data, TRUE)) {
        std::fprintf(stderr, "the letter was not stored\n");
        return 1;
    }
    CStammdaten data;
    const RECT rcMargins {kDefRandMm, kDefRandMm, kDefRandMm, kDefRandMm};
    if (!data.SetInt("RememberDoc", 1) || !data.SetUnsigned("LastDocID", document.m_data.m_dwId) ||
        !data.SetInt("ContactTyp", 0) || !data.SetDefRand(rcMargins)) {
        std::fprintf(stderr, "data.ini was not written\n");
        return 1;
    }
    return 0;
}

/// How many presses of the text's first character the box needs to show the text, as the
/// driver presses them; -1 when it never does.
int PressesToReach(CComboBox* pBox, const char* pszText)
{
    CString strShown;
    for (int nPresses = 0; nPresses <= kMaxPresses; ++nPresses) {
        pBox->GetWindowText(strShown);
        if (strShown == pszText)
            return nPresses;
        pBox->SendMessage(WM_CHAR, WPARAM(static_cast<unsigned char>(pszText[0])));
    }
    return -1;
}

/// Where the focused text shows its caret with the caret at that character.
CPoint CaretAt(CMyRichEditCtrl* pText, int nChar)
{
    pText->SetSel(nChar, nChar);
    CPoint point;
    ::GetCaretPos(&point);
    return point;
}

void PrintPresses(const char* pszName, CComboBox* pBox, const char* pszText)
{
    std::printf("keys %s %c %d\n", pszName, pszText[0], PressesToReach(pBox, pszText));
}

class CEditorLayout : public layout::CLayoutApp {
public:
    using CLayoutApp::CLayoutApp;

private:
    bool Report(CMainFrame* pFrame) override
    {
        pFrame->ShowPage(SHELL_PAGE_EDITOR);
        PaintAll(pFrame);
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        CMainChildDlg* pPage = pChildFrame != nullptr ? pChildFrame->GetPage() : nullptr;
        CMetroBarCtrl* pItems = pChildFrame != nullptr ? pChildFrame->m_pMetroItems : nullptr;
        auto* pText = pPage != nullptr ? dynamic_cast<CMyRichEditCtrl*>(pPage->GetDlgItem(IDC_EDITOR_TEXT)) : nullptr;
        auto* pButtons = pPage != nullptr ? dynamic_cast<CMyImageButton*>(pPage->GetDlgItem(IDC_EDITOR_BUTTON_BAR))
                                          : nullptr;
        auto* pFonts = pPage != nullptr ? dynamic_cast<CComboBox*>(pPage->GetDlgItem(IDC_EDITOR_FONT_BOX)) : nullptr;
        auto* pSizes = pPage != nullptr ? dynamic_cast<CComboBox*>(pPage->GetDlgItem(IDC_EDITOR_SIZE_BOX)) : nullptr;
        if (pItems == nullptr || pText == nullptr || pButtons == nullptr || pFonts == nullptr || pSizes == nullptr)
            return false;
        for (int i = 0; i < pItems->GetItemCount(); ++i) {
            const MetroItem& item = pItems->GetItemAt(i);
            if (item.bCommand && item.bVisible)
                PrintRect("item " + std::to_string(item.nCommand), InWindow(pFrame, pItems, item.rcItem));
        }
        for (CWnd* pChild = pPage->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
            CRect rc;
            pChild->GetClientRect(&rc);
            PrintRect("control " + std::to_string(pChild->GetDlgCtrlID()), InWindow(pFrame, pChild, rc));
        }
        for (size_t i = 0; i < pButtons->m_nIds.size(); ++i) {
            if (pButtons->m_nIds[i] != 0)
                PrintRect("button " + std::to_string(pButtons->m_nIds[i]),
                          InWindow(pFrame, pButtons, pButtons->m_rcButtons[i]));
        }
        CRect rcRuler;
        pText->m_ruler.GetClientRect(&rcRuler);
        for (const int nMm : kRulerPointsMm) {
            // Halfway to the next millimetre, so that the press reads as that millimetre.
            const int x = (pText->m_ruler.PixelOfMm(nMm) + pText->m_ruler.PixelOfMm(nMm + 1)) / 2;
            const CPoint point = InWindow(pFrame, &pText->m_ruler, CPoint(x, rcRuler.CenterPoint().y));
            std::printf("ruler %d %ld %ld\n", nMm, long(point.x), long(point.y));
        }

        // The greeting as typed, then the word's middle between its line's top and the next's.
        pText->SetFocus();
        for (const char* p = kGreeting; *p != '\0'; ++p)
            pText->SendMessage(WM_CHAR, WPARAM(static_cast<unsigned char>(*p)));
        const CPoint ptWord = CaretAt(pText, kWordStart + kWordLength / 2);
        const CPoint ptNextLine = CaretAt(pText, kWordStart + kSecondParagraphLength);
        const CPoint ptInside = InWindow(pFrame, pText, CPoint(ptWord.x + 1, (ptWord.y + ptNextLine.y) / 2));
        std::printf("word Gruesse %ld %ld\n", long(ptInside.x), long(ptInside.y));
        pText->SetSel(kWordStart, kWordStart + kWordLength);
        PrintPresses("font", pFonts, kFontChoice);
        PrintPresses("size", pSizes, kSizeChoice);
        std::printf("body %s\n", kBodyFile);
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return layout::LayoutMain<CEditorLayout>(argc, argv, Seed);
}
