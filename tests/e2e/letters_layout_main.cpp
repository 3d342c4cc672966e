// The letters test's base folder and where the program's preview page puts what a user clicks and
// sees, for the driver that works the program on the desktop.
//
//   letters_layout seed         stores a 3-page letter through the document store of the base
//                               folder it is started in and makes it the document the program
//                               opens at start; the stationery file is the driver's
//   letters_layout WIDTH HEIGHT the program's own start-up in that seeded folder on the headless
//                               host, with the main window's client area made as large as the
//                               desktop run's, turned to the preview page
//
// The layout's standard output, one line each, in client coordinates of the main window:
//
//   tab N L T R B            tab N of the page header
//   item ID L T R B          the caption bar's item of command ID
//   probe NAME X Y R G B     a point of the preview that shows the colour: "logo" the first point
//                            of the stationery's logo colour, "ink" the first point of dark
//                            text below the logo, the letter's
//   body NAME                the letter's body file name without its extension, the name its
//                            PDF files get
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/documents/text_document.h"
#include "app/output/preview_dlg.h"
#include "app/settings/stammdaten.h"
#include "app/shell/main_frame.h"
#include "app/shell/scrivlo_app.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/main_child_frame.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"
#include "tests/e2e/layout_app.h"
#include "tests/support/headless/headless_render.h"

namespace {

using layout::InWindow;
using layout::IsInk;
using layout::PrintFirst;
using layout::PrintRect;

constexpr char kTitle[] = "Angebot Lager";
constexpr char kBodyFile[] = "angebot.rtf";
/// The logo's colour in the driver's PNG.
constexpr COLORREF kLogoColour = RGB(200, 30, 40);

std::string LetterBody()
{
    std::string text = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 ";
    text += "[Firma]\\par [Datum]\\par\\par Sehr geehrte Damen und Herren,\\par ";
    for (int nPage = 1; nPage <= 3; ++nPage) {
        if (nPage > 1)
            text += "\\page ";
        if (nPage == 2)
            text += "[+++Konditionen]\\par Unsere Konditionen\\par ";
        for (int i = 1; i <= 12; ++i)
            text += "Seite " + std::to_string(nPage) + " Zeile " + std::to_string(i) + "\\par ";
    }
    return text + "}";
}

int Seed()
{
    std::filesystem::create_directories(static_cast<const char*>(DataFolderFile("")));
    g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
    CTextDocument document;
    document.m_data.SetTitle(kTitle);
    document.m_data.SetFileName(kBodyFile);
    document.m_data.m_papier = 0;
    const std::string body = LetterBody();
    document.m_body.Write(body.data(), UINT(body.size()));
    if (!document.SaveBody(GetDocumentFilePath(kBodyFile)) || !g_DefaultVarBase.InsertRecord(document.m_data, TRUE)) {
        std::fprintf(stderr, "the letter was not stored\n");
        return 1;
    }
    CStammdaten data;
    if (!data.SetInt("RememberDoc", 1) || !data.SetUnsigned("LastDocID", document.m_data.m_dwId) ||
        !data.SetInt("ContactTyp", 0)) {
        std::fprintf(stderr, "data.ini was not written\n");
        return 1;
    }
    return 0;
}

BOOL IsLogo(COLORREF cr)
{
    return cr == kLogoColour;
}

class CLettersLayout : public layout::CLayoutApp {
public:
    using CLayoutApp::CLayoutApp;

private:
    bool Report(CMainFrame* pFrame) override
    {
        pFrame->ShowPage(SHELL_PAGE_PREVIEW);
        PaintAll(pFrame);
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        CMainChildDlg* pPage = pChildFrame != nullptr ? pChildFrame->GetPage() : nullptr;
        auto* pTabs = pPage != nullptr ? dynamic_cast<CMyTabCtrl*>(pPage->GetDlgItem(IDC_PAGE_TABS)) : nullptr;
        auto* pPreview = dynamic_cast<CPreviewDlg*>(pPage);
        CMetroBarCtrl* pItems = pChildFrame != nullptr ? pChildFrame->m_pMetroItems : nullptr;
        if (pTabs == nullptr || pItems == nullptr || pPreview == nullptr)
            return false;
        layout::PrintTabsAndItems(pFrame, pTabs, pItems);
        // The frame's picture lies beside the base folder, where no program run reads it.
        CImage image;
        if (!RenderToPng(pFrame->m_hWnd, "../layout.png") || FAILED(image.Load("../layout.png")) || image.GetBPP() < 24)
            return false;
        // The letter begins below the letterhead, whose logo is its lowest part.
        CRect rcPreview;
        pPreview->m_LeftPreview.GetClientRect(&rcPreview);
        rcPreview = InWindow(pFrame, &pPreview->m_LeftPreview, rcPreview);
        const int nBelowLogo = PrintFirst(image, rcPreview, 0, "logo", IsLogo);
        PrintFirst(image, rcPreview, nBelowLogo, "ink", IsInk);
        CString strBody = GetCurrentDocument()->m_data.GetFileName();
        strBody = strBody.Left(strBody.ReverseFind('.'));
        std::printf("body %s\n", static_cast<const char*>(strBody));
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return layout::LayoutMain<CLettersLayout>(argc, argv, Seed);
}
