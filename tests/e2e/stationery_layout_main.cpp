// The stationery test's base folder, and what the program shows and where a user clicks at each
// step of it, for the driver that works the program on the desktop. Each step is taken here first,
// on the headless host, with the same clicks where they matter for what the screen shows, so that
// every position is read from the window that step shows and every picture of a state is the
// program's own.
//
//   stationery_layout seed         stores a letter of several paragraphs on stationery 1 through
//                                  the document store of the base folder it is started in, makes it
//                                  the document the program opens at start, and names
//                                  "$HOME/Belvano5" as the folder of contact source 6 (the driver
//                                  fills it)
//   stationery_layout WIDTH HEIGHT the program's own start-up in that seeded folder on the headless
//                                  host at the desktop run's client size: the stationery page, the
//                                  copy from Belvano 5, the next slot, the editor with a generated
//                                  letterhead, a changed text, a moved picture and a margin, and
//                                  the letter's preview. The pictures go beside the base folder
//
// Its standard output, one line each; main window client coordinates unless told:
//
//   tab N L T R B                tab N of the page header
//   item ID L T R B              the caption bar's item of command ID
//   control NAME L T R B         a part of the page: title, next (the title's next arrow), first
//                                (the first page's preview)
//   keys copy N                  N presses of Down in the copy drop-down reach "Belvano 5"
//   dialog NAME PART L T R B     a control of a dialog in the dialog's client coordinates: the
//                                copy question's ok, the sheet's standard, list, name, edit,
//                                preview, ok and tab1, the generator's and the item dialogs' fields by control id
//                                and ok, the margins' top
//   row NAME X Y                 the sheet's item list: the sender line's and the logo's row
//   text NAME TEXT               a text a state shows or the driver types: name, sender, x,
//                                scale (the picture's size after "Kleiner"), top,
//                                and by control id what goes into the generator's fields
//   probe NAME X Y R G B         a point that shows a colour: copiedlogo, copiedline on the page's
//                                first preview; logo, and ink (the letter's first, below the
//                                sender line) on the letter's preview, whose page's frame is
//                                control page
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/documents/text_document.h"
#include "app/output/preview_dlg.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "app/shell/main_frame.h"
#include "app/stationery/papier.h"
#include "app/stationery/papier_dlg.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "framework/controls/button_bar.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/ui/html_text_ctrl.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/main_child_frame.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "framework/ui/new_property_sheet.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/user/nested_loop.h"
#include "resources/resource.h"
#include "tests/e2e/layout_app.h"
#include "tests/support/headless/headless_render.h"

namespace {

using layout::InWindow;
using layout::IsInk;
using layout::PixelOf;
using layout::PrintFirst;
using layout::PrintRect;
using layout::RunScript;
namespace script = platform::user::script;

/// The contact source whose folder holds the sibling's stationery: Belvano 5.
constexpr int kBelvano5Source = 6;
/// The slot the letter uses and the editor designs.
constexpr int kDesignedSlot = 1;
/// The colours of the driver's pictures and line: the Belvano 5 logo and line, the generator's logo.
constexpr COLORREF kCopiedLogoColour = RGB(30, 90, 200);
constexpr COLORREF kCopiedLineColour = RGB(20, 160, 60);
constexpr COLORREF kLogoColour = RGB(240, 140, 20);
/// How far the picture moves left, in millimetres.
constexpr int kMoveLeftMm = 20;
constexpr char kTopMargin[] = "80";
/// The page's height, and how far below its top the sender line's text surely ends, in millimetres.
constexpr int kPageHeightMm = 297;
constexpr int kBelowSenderMm = 5;
constexpr char kSenderText[] = "Nordlicht Werkstatt - Am Kai 3 - 24103 Kiel";

/// The generator's fields and what the driver types into them; the logo is the driver's file.
struct TypedField {
    int nId;
    const char* pszText;
};
constexpr TypedField kFields[] = {
    {IDC_STANDARD_COMPANY, "Nordlicht GmbH"}, {IDC_STANDARD_OWNER, "Jana Petersen"},
    {IDC_STANDARD_STREET, "Hafenstrasse 7"},  {IDC_STANDARD_TOWN, "24103 Kiel"},
    {IDC_STANDARD_TELEPHONE, "0431 123456"},  {IDC_STANDARD_BANK, "Foerde Bank"},
    {IDC_STANDARD_BANK_CODE, "21050170"},     {IDC_STANDARD_ACCOUNT, "987654"},
};

std::string HomeFile(const char* pszName)
{
    const char* pszHome = std::getenv("HOME");
    return std::string(pszHome != nullptr ? pszHome : ".") + "/" + pszName;
}

std::string LetterBody()
{
    std::string text = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 ";
    text += "Sehr geehrte Damen und Herren,\\par\\par ";
    for (int i = 1; i <= 4; ++i)
        text += "Absatz " + std::to_string(i) + ": wir bedanken uns fuer Ihre Anfrage und senden Ihnen gern "
                "unser Angebot fuer die Lieferung im kommenden Monat.\\par\\par ";
    return text + "Mit freundlichen Gruessen\\par }";
}

int Seed()
{
    std::filesystem::create_directories(static_cast<const char*>(DataFolderFile("")));
    g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
    CTextDocument document;
    document.m_data.SetTitle("Angebot Nordlicht");
    document.m_data.SetFileName("nordlicht.rtf");
    document.m_data.m_papier = kDesignedSlot;
    const std::string body = LetterBody();
    document.m_body.Write(body.data(), UINT(body.size()));
    if (!document.SaveBody(GetDocumentFilePath("nordlicht.rtf")) || !g_DefaultVarBase.InsertRecord(document.m_data, TRUE)) {
        std::fprintf(stderr, "the letter was not stored\n");
        return 1;
    }
    CStammdaten data;
    if (!data.SetInt("RememberDoc", 1) || !data.SetUnsigned("LastDocID", document.m_data.m_dwId) ||
        !data.SetInt("ContactTyp", 0) || !data.SetSourcePath(kBelvano5Source, 1, HomeFile("Belvano5").c_str())) {
        std::fprintf(stderr, "data.ini was not written\n");
        return 1;
    }
    return 0;
}

void PrintDialogRect(const std::string& strName, CWnd* pDialog, CWnd* pControl, CRect rc)
{
    PrintRect("dialog " + strName, InWindow(pDialog, pControl, rc));
}

void PrintDialogControl(const std::string& strName, CWnd* pDialog, CWnd* pControl)
{
    CRect rc;
    pControl->GetClientRect(&rc);
    PrintDialogRect(strName, pDialog, pControl, rc);
}

CWnd* FrontDialog() { return CWnd::FromHandle(::GetActiveWindow()); }

void Click(CWnd* pControl, CPoint point) { script::click(pControl->m_hWnd, point); }

void ClickControl(CWnd* pControl)
{
    CRect rc;
    pControl->GetClientRect(&rc);
    Click(pControl, rc.CenterPoint());
}

/// The visible button of a message box that reads pszCaption.
CWnd* BoxButton(CWnd* pBox, const char* pszCaption)
{
    for (CWnd* pChild = pBox->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        CString strText;
        pChild->GetWindowText(strText);
        if (pChild->IsWindowVisible() && strText == pszCaption)
            return pChild;
    }
    return nullptr;
}

/// Types into a field as the driver does: the field's text replaced, then Tab.
void Replace(CWnd* pField, const char* pszText)
{
    pField->SetFocus();
    pField->SetWindowText(pszText);
    script::press_key(VK_TAB);
}

/// The page the preview rc shows: the frame round it, whose lines differ from the background at
/// the top and the bottom of the middle column.
CRect PageFrame(const CImage& image, const CRect& rc)
{
    const int x = rc.CenterPoint().x;
    const COLORREF crBackground = PixelOf(image, x, rc.top);
    int nTop = rc.top;
    while (nTop < rc.bottom - 1 && PixelOf(image, x, nTop) == crBackground)
        ++nTop;
    int nBottom = rc.bottom - 1;
    while (nBottom > nTop && PixelOf(image, x, nBottom) == crBackground)
        --nBottom;
    return CRect(rc.left, nTop, rc.right, nBottom);
}

class CStationeryLayout : public layout::CLayoutApp {
public:
    using CLayoutApp::CLayoutApp;

private:
    static CMainChildDlg* Page(CMainFrame* pFrame)
    {
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        return pChildFrame != nullptr ? pChildFrame->GetPage() : nullptr;
    }

    /// The frame's picture beside the base folder, where no program run reads it, loaded.
    bool Render(CMainFrame* pFrame, const char* pszName, CImage* pImage = nullptr)
    {
        const std::string path = std::string("../") + pszName;
        if (!RenderParked(pFrame, path))
            return false;
        return pImage == nullptr || (SUCCEEDED(pImage->Load(path.c_str())) && pImage->GetBPP() >= 24);
    }

    /// Set when the editor's steps have ended, whether they reached the end or not.
    bool m_bEditorDone = false;

    bool Report(CMainFrame* pFrame) override
    {
        pFrame->ShowPage(SHELL_PAGE_STATIONERY);
        PaintAll(pFrame);
        auto* pPage = dynamic_cast<CPapierDlg*>(Page(pFrame));
        auto* pTabs = pPage != nullptr ? dynamic_cast<CMyTabCtrl*>(pPage->GetDlgItem(IDC_PAGE_TABS)) : nullptr;
        auto* pTitle = pPage != nullptr ? dynamic_cast<CHtmlTextCtrl*>(pPage->GetDlgItem(IDC_PAPIER_TITLE)) : nullptr;
        CMetroBarCtrl* pItems = pFrame->GetChildFrame()->m_pMetroItems;
        if (pTabs == nullptr || pTitle == nullptr || pItems == nullptr)
            return false;
        layout::PrintTabsAndItems(pFrame, pTabs, pItems);
        CRect rcTitle;
        pTitle->GetClientRect(&rcTitle);
        PrintRect("control title", InWindow(pFrame, pTitle, rcTitle));
        const CRect rcNext(pTitle->m_ArrowRects.GetRect(1));
        PrintRect("control next", InWindow(pFrame, pTitle, rcNext));
        CRect rcFirst;
        pPage->m_FirstPreview.GetClientRect(&rcFirst);
        rcFirst = InWindow(pFrame, &pPage->m_FirstPreview, rcFirst);
        PrintRect("control first", rcFirst);
        if (!Render(pFrame, "stationery-slot1.png") || !PrintCopyKeys())
            return false;
        return ReportCopy(pFrame, pPage, rcFirst) && ReportNext(pFrame, pTitle) && ReportEditor(pFrame, pPage)
               && ReportPreview(pFrame);
    }

    /// The presses of Down from the drop-down's first entry on: its entries, separators skipped.
    static bool PrintCopyKeys()
    {
        CMenu menu;
        if (!menu.LoadMenu(IDR_STATIONERY_COPY_MENU) || menu.GetSubMenu(0) == nullptr)
            return false;
        CMenu* pEntries = menu.GetSubMenu(0);
        int nPresses = 0;
        for (UINT i = 0; i < pEntries->GetMenuItemCount(); ++i) {
            const UINT nId = pEntries->GetMenuItemID(int(i));
            if (nId == 0)
                continue;
            ++nPresses;
            if (nId == ID_COPY_BELVANO5) {
                std::printf("keys copy %d\n", nPresses);
                return true;
            }
        }
        return false;
    }

    // Step 2: the copy from Belvano 5, its question and its closing box, and the copied first page.
    bool ReportCopy(CMainFrame* pFrame, CPapierDlg* pPage, const CRect& rcFirst)
    {
        bool bAnswered = false;
        script::then([&bAnswered] {
            CWnd* pBox = FrontDialog();
            if (CWnd* pOk = BoxButton(pBox, "OK")) {
                PrintDialogControl("question ok", pBox, pOk);
                ClickControl(pOk);
                bAnswered = true;
            }
        });
        script::then([] {
            if (CWnd* pOk = BoxButton(FrontDialog(), "OK"))
                ClickControl(pOk);
        });
        pPage->SendMessage(WM_COMMAND, ID_COPY_BELVANO5);
        RunScript();
        CImage image;
        if (!bAnswered || !Render(pFrame, "stationery-copied.png", &image))
            return false;
        PrintFirst(image, rcFirst, 0, "copiedlogo", [](COLORREF cr) -> BOOL { return cr == kCopiedLogoColour; });
        PrintFirst(image, rcFirst, 0, "copiedline", [](COLORREF cr) -> BOOL { return cr == kCopiedLineColour; });
        return true;
    }

    // Step 3: the title's next arrow.
    bool ReportNext(CMainFrame* pFrame, CHtmlTextCtrl* pTitle)
    {
        Click(pTitle, CRect(pTitle->m_ArrowRects.GetRect(1)).CenterPoint());
        RunScript();
        return g_PapierSlot == kDesignedSlot && Render(pFrame, "stationery-slot2.png");
    }

    // Steps 4 to 8: the editor with the generator, a changed text, a moved picture and a margin.
    bool ReportEditor(CMainFrame* pFrame, CPapierDlg* pPage)
    {
        script::then([this] {
            auto* pSheet = dynamic_cast<CNewPropertySheet*>(FrontDialog());
            CWnd* pItemPage = pSheet != nullptr ? pSheet->GetActivePage() : nullptr;
            auto* pLink = pItemPage != nullptr ? dynamic_cast<CHtmlTextCtrl*>(pItemPage->GetDlgItem(IDC_PAPIER_STANDARD))
                                               : nullptr;
            CRect rcLink;
            if (pLink == nullptr || !pLink->GetLinkRect(0, &rcLink)) {
                m_bEditorDone = true;
                return;
            }
            PrintDialogRect("sheet standard", pSheet, pLink, rcLink);
            PrintDialogControl("sheet ok", pSheet, pSheet->GetDlgItem(IDOK));
            Click(pLink, CRect(rcLink).CenterPoint());
            script::then([this, pSheet, pItemPage] { FillGenerator(pSheet, pItemPage); });
        });
        pPage->SendMessage(WM_COMMAND, ID_STATIONERY_EDIT);
        RunScript();
        return m_bEditorDone && Render(pFrame, "stationery-edited.png");
    }

    void FillGenerator(CNewPropertySheet* pSheet, CWnd* pItemPage)
    {
        CWnd* pDialog = FrontDialog();
        for (const TypedField& field : kFields) {
            CWnd* pField = pDialog->GetDlgItem(field.nId);
            PrintDialogControl("standard " + std::to_string(field.nId), pDialog, pField);
            std::printf("text %d %s\n", field.nId, field.pszText);
            pField->SetWindowText(field.pszText);
        }
        const std::string logo = HomeFile("logo.png");
        PrintDialogControl("standard " + std::to_string(IDC_STANDARD_LOGO), pDialog, pDialog->GetDlgItem(IDC_STANDARD_LOGO));
        std::printf("text %d %s\n", IDC_STANDARD_LOGO, logo.c_str());
        pDialog->GetDlgItem(IDC_STANDARD_LOGO)->SetWindowText(logo.c_str());
        PrintDialogControl("standard ok", pDialog, pDialog->GetDlgItem(IDOK));
        ClickControl(pDialog->GetDlgItem(IDOK));
        script::then([this, pSheet, pItemPage] {
            auto* pList = dynamic_cast<CNewListCtrl2*>(pItemPage->GetDlgItem(IDC_PAPIER_ITEMS));
            platform::user::paint_and_present();
            RenderToPng(pSheet->m_hWnd, "../sheet-generated.png");
            PrintDialogControl("sheet list", pSheet, pList);
            PrintDialogControl("sheet name", pSheet, pItemPage->GetDlgItem(IDC_PAPIER_NAME));
            CString strName;
            pItemPage->GetDlgItemText(IDC_PAPIER_NAME, strName);
            std::printf("text name %s\n", static_cast<const char*>(strName));
            std::printf("text rows %d\n", pList->GetItemCount());
            const CPapier& papier = *GetPapier(kDesignedSlot);
            int nSenderRow = -1;
            int nLogoRow = -1;
            for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
                const int nKind = papier.m_items[pList->GetItemData(nRow)].kind;
                if (nKind == PAPIER_ITEM_PICTURE && nLogoRow < 0)
                    nLogoRow = nRow;
                if (nKind == PAPIER_ITEM_TEXT && nSenderRow < 0)
                    nSenderRow = nRow;
            }
            if (nSenderRow < 0 || nLogoRow < 0) {
                m_bEditorDone = true;
                return;
            }
            CRect rcSender;
            CRect rcLogo;
            pList->GetItemRect(nSenderRow, &rcSender, LVIR_BOUNDS);
            pList->GetItemRect(nLogoRow, &rcLogo, LVIR_BOUNDS);
            const CPoint ptSender = InWindow(pSheet, pList, rcSender.CenterPoint());
            const CPoint ptLogo = InWindow(pSheet, pList, rcLogo.CenterPoint());
            std::printf("row sender %ld %ld\nrow logo %ld %ld\n", long(ptSender.x), long(ptSender.y), long(ptLogo.x),
                        long(ptLogo.y));
            script::double_click(pList->m_hWnd, rcSender.CenterPoint());
            script::then([this, pSheet, pItemPage, pList, rcLogo] {
                CWnd* pText = FrontDialog();
                PrintDialogControl("text " + std::to_string(IDC_PAPIER_TEXT), pText, pText->GetDlgItem(IDC_PAPIER_TEXT));
                PrintDialogControl("text ok", pText, pText->GetDlgItem(IDOK));
                std::printf("text sender %s\n", kSenderText);
                pText->GetDlgItem(IDC_PAPIER_TEXT)->SetWindowText(kSenderText);
                ClickControl(pText->GetDlgItem(IDOK));
                script::then([this, pSheet, pItemPage, pList, rcLogo] {
                    Click(pList, rcLogo.CenterPoint());
                    auto* pBar = dynamic_cast<CButtonBar*>(pItemPage->GetDlgItem(IDC_PAPIER_BUTTON_BAR));
                    PrintDialogRect("sheet edit", pSheet, pBar, pBar->m_rcButtons[2]);
                    Click(pBar, pBar->m_rcButtons[2].CenterPoint());
                    script::then([this, pSheet] { MovePicture(pSheet); });
                });
            });
        });
    }

    void MovePicture(CNewPropertySheet* pSheet)
    {
        CWnd* pDialog = FrontDialog();
        CWnd* pX = pDialog->GetDlgItem(IDC_PAPIER_X);
        PrintDialogControl("picture " + std::to_string(IDC_PAPIER_X), pDialog, pX);
        PrintDialogControl("picture smaller", pDialog, pDialog->GetDlgItem(IDC_PAPIER_SMALLER));
        PrintDialogControl("picture ok", pDialog, pDialog->GetDlgItem(IDOK));
        CString strX;
        pX->GetWindowText(strX);
        const std::string x = std::to_string(atoi(strX) - kMoveLeftMm);
        std::printf("text x %s\n", x.c_str());
        Replace(pX, x.c_str());
        script::then([this, pSheet, pDialog] {
            ClickControl(pDialog->GetDlgItem(IDC_PAPIER_SMALLER));
            script::then([pDialog] {
                CString strScale;
                pDialog->GetDlgItemText(IDC_PAPIER_SCALE, strScale);
                std::printf("text scale %d\n", atoi(strScale));
                ClickControl(pDialog->GetDlgItem(IDOK));
            });
            script::then([this, pSheet] {
                platform::user::paint_and_present();
                CRect rc;
                pSheet->m_TopTabs.GetClientRect(&rc);
                for (int x = rc.left; x < rc.right; ++x) {
                    if (pSheet->m_TopTabs.HitTest(CPoint(x, rc.CenterPoint().y)) == 1) {
                        const CPoint pt = InWindow(pSheet, &pSheet->m_TopTabs, CPoint(x + 4, rc.CenterPoint().y));
                        std::printf("dialog sheet tab1 %ld %ld %ld %ld\n", long(pt.x), long(pt.y), long(pt.x), long(pt.y));
                        script::click(pSheet->m_TopTabs.m_hWnd, POINT {x + 4, rc.CenterPoint().y});
                        break;
                    }
                }
                script::then([this, pSheet] { SetMargin(pSheet); });
            });
        });
    }

    void SetMargin(CNewPropertySheet* pSheet)
    {
        CWnd* pMargins = pSheet->GetActivePage();
        CWnd* pTop = pMargins->GetDlgItem(IDC_PAPIER_RAND_TOP);
        PrintDialogControl("sheet top", pSheet, pTop);
        PrintDialogControl("sheet preview", pSheet, pMargins->GetDlgItem(IDC_PAPIER_PREVIEW));
        Replace(pTop, kTopMargin);
        script::then([this, pSheet, pTop] {
            script::move_mouse(pSheet->m_hWnd, CPoint(0, 0));
            script::then([this, pSheet, pTop] {
                platform::user::paint_and_present();
                RenderToPng(pSheet->m_hWnd, "../sheet-margins.png");
                CString strTop;
                pTop->GetWindowText(strTop);
                std::printf("text top %s\n", static_cast<const char*>(strTop));
                ClickControl(pSheet->GetDlgItem(IDOK));
                script::then([this] { m_bEditorDone = true; });
            });
        });
    }

    // Step 10: the letter on the designed slot.
    bool ReportPreview(CMainFrame* pFrame)
    {
        pFrame->ShowPage(SHELL_PAGE_PREVIEW);
        auto* pPreview = dynamic_cast<CPreviewDlg*>(Page(pFrame));
        CImage image;
        if (pPreview == nullptr || !Render(pFrame, "letter-preview.png", &image))
            return false;
        CRect rc;
        pPreview->m_LeftPreview.GetClientRect(&rc);
        rc = InWindow(pFrame, &pPreview->m_LeftPreview, rc);
        PrintFirst(image, rc, 0, "logo", [](COLORREF cr) -> BOOL { return cr == kLogoColour; });
        // The letter's first ink: the first below the sender line, the lowest text of the letterhead
        // above the letter.
        const CRect rcPage = PageFrame(image, rc);
        PrintRect("control page", rcPage);
        const CPapier& papier = *GetPapier(kDesignedSlot);
        const auto* pSender = std::find_if(std::begin(papier.m_items), std::end(papier.m_items),
                                           [](const PapierItem& item) { return item.kind == PAPIER_ITEM_TEXT; });
        if (pSender == std::end(papier.m_items))
            return false;
        const int nBelowSender = rcPage.top + (pSender->y + kBelowSenderMm) * rcPage.Height() / kPageHeightMm;
        PrintFirst(image, rc, nBelowSender, "ink", IsInk);
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return layout::LayoutMain<CStationeryLayout>(argc, argv, Seed);
}
