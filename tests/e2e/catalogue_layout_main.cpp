// The catalogue tests' base folder, and what the program shows and where a user clicks at each
// step of them, for the driver that works the program on the desktop. Each step is taken here
// first, on the headless host, with the same clicks and keys where it matters for what the screen
// shows, so that every position is read from the window that step shows and every picture of a
// state is the program's own.
//
//   catalogue_layout seed          three rubrics in "katalog.txt" and six letters in the document
//                                  store of the base folder it is started in, one of them two
//                                  pages long on stationery 0 (the driver's, with a PNG logo), the
//                                  document the program opens at start; "ContactTyp=0"
//   catalogue_layout WIDTH HEIGHT  the program's own start-up in that seeded folder on the headless
//                                  host, with the main window's client area made as large as the
//                                  desktop run's. Without a contact source it walks the catalogue
//                                  run; with one (the driver set it) the serial-letter run. The
//                                  pictures of the states go beside the base folder
//
// Its standard output, one line each; main window client coordinates unless told:
//
//   letter INDEX ID              the seeded letter INDEX got the record id ID
//   tab N L T R B                tab N of the page header
//   item PAGE ID L T R B         the caption bar's item of command ID on page PAGE
//   control NAME L T R B         a window of the main window: rubrics, documents, sidebar, text
//   row STATE LIST DATA X Y      a row of a list in the state STATE (rubric slot or record id)
//   dialog NAME ID L T R B       a control of a dialog, in the dialog's client coordinates (ID is
//                                a control id, or a word for a part of one: next, link, symbol)
//   probe NAME X Y R G B         the first point of a preview that shows the logo's colour; in the
//                                dialog's client coordinates for a dialog's preview
//   keys NAME N                  N presses of Down in the focused box reach the run's choice
//   text NAME TEXT               a text a state shows
//   check ROW ID X Y             the serial run: the check square of contact ID's row
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/catalogue/catalogue_operations.h"
#include "app/catalogue/katalog.h"
#include "app/catalogue/katalog_dlg.h"
#include "app/catalogue/open_dlg.h"
#include "app/catalogue/rubric_item_data.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/liste_dlg.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/text_document.h"
#include "app/output/preview_dlg.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "app/shell/main_frame.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_list_ctrl3.h"
#include "framework/ui/html_text_ctrl.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/main_child_frame.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/user/nested_loop.h"
#include "resources/resource.h"
#include "tests/e2e/layout_app.h"
#include "tests/support/headless/headless_render.h"

namespace {

using layout::FindCheckPoint;
using layout::InWindow;
using layout::PixelOf;
using layout::PrintRect;
using layout::RunScript;
namespace script = platform::user::script;

struct SeedRubric {
    const char* pszName;
    int nSymbol;
};

struct SeedLetter {
    const char* pszTitle;
    const char* pszFile;
    int nRubric;
    int nPapier;
    int nPages;
};

const SeedRubric kRubrics[] = {{"Briefe", 2}, {"Rechnungen", 3}, {"Vertr\xe4ge", 4}};
const SeedLetter kLetters[] = {
    {"Anfrage Lieferung", "anfrage.rtf", 0, -1, 1},   {"Einladung Sommerfest", "einladung.rtf", 0, -1, 1},
    {"Jahresbericht", "jahresbericht.rtf", 0, 0, 2}, {"Rechnung 1042", "rechnung.rtf", 1, -1, 1},
    {"Mahnung 1042", "mahnung.rtf", 1, -1, 1},        {"Mietvertrag", "mietvertrag.rtf", 2, -1, 1},
};
/// The letters the run works with: the two-page one it previews, opens and starts with, the one
/// it drags onto kDropRubric, the one it copies, all in the rubric kListedRubric.
constexpr size_t kLongLetter = 2;
constexpr size_t kDraggedLetter = 1;
constexpr size_t kCopiedLetter = 0;
constexpr int kListedRubric = 0;
constexpr int kDropRubric = 2;
/// The rubric the run creates, the symbol cell it picks, and the letter it files there.
constexpr char kNewRubric[] = "Angebote";
constexpr int kNewSymbol = 5;
constexpr char kNewTitle[] = "Angebot M\xfc"
                             "ller";
constexpr char kTypedLine[] = "Unser Angebot";
/// The logo's colour in the driver's PNG.
constexpr COLORREF kLogoColour = RGB(200, 30, 40);
/// The most presses of Down a box is given to reach a rubric.
constexpr int kMaxPresses = 210;
/// The serial run ticks this many contacts that have a firm.
constexpr size_t kTickedContacts = 3;

std::string LetterBody(const SeedLetter& letter)
{
    std::string text = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 [Firma]\\par ";
    for (int nPage = 1; nPage <= letter.nPages; ++nPage) {
        if (nPage > 1)
            text += "\\page ";
        text += std::string(letter.pszTitle) + " Seite " + std::to_string(nPage) + "\\par ";
    }
    return text + "}";
}

int Seed()
{
    std::filesystem::create_directories(static_cast<const char*>(DataFolderFile("")));
    g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
    CKatalog& katalog = *GetKatalog();
    // Only the run's rubrics, none of the defaults.
    katalog.CGruppen::Reset();
    for (size_t i = 0; i < std::size(kRubrics); ++i) {
        katalog.SetName(int(i), kRubrics[i].pszName);
        katalog.m_symbols[i] = kRubrics[i].nSymbol;
    }
    if (!katalog.Save()) {
        std::fprintf(stderr, "katalog.txt was not written\n");
        return 1;
    }
    DWORD dwStartId = 0;
    for (const SeedLetter& letter : kLetters) {
        CTextDocument document;
        document.m_data.SetTitle(letter.pszTitle);
        document.m_data.SetFileName(letter.pszFile);
        document.m_data.m_rubric = letter.nRubric;
        document.m_data.m_papier = letter.nPapier;
        const std::string body = LetterBody(letter);
        document.m_body.Write(body.data(), UINT(body.size()));
        if (!document.SaveBody(GetDocumentFilePath(letter.pszFile)) ||
            !g_DefaultVarBase.InsertRecord(document.m_data, TRUE)) {
            std::fprintf(stderr, "the letter %s was not stored\n", letter.pszTitle);
            return 1;
        }
        if (&letter == &kLetters[kLongLetter])
            dwStartId = document.m_data.m_dwId;
    }
    CStammdaten data;
    if (!data.SetInt("RememberDoc", 1) || !data.SetUnsigned("LastDocID", dwStartId) || !data.SetInt("ContactTyp", 0)) {
        std::fprintf(stderr, "data.ini was not written\n");
        return 1;
    }
    return 0;
}

void PrintPoint(const std::string& strName, const CPoint& pt)
{
    std::printf("%s %ld %ld\n", strName.c_str(), long(pt.x), long(pt.y));
}

/// A control's client area in its dialog's client coordinates.
void PrintDialogControl(const char* pszDialog, CWnd* pDialog, int nId)
{
    CWnd* pControl = pDialog->GetDlgItem(nId);
    if (pControl == nullptr) {
        std::printf("missing %s %d\n", pszDialog, nId);
        return;
    }
    CRect rc;
    pControl->GetClientRect(&rc);
    PrintRect(std::string("dialog ") + pszDialog + " " + std::to_string(nId), InWindow(pDialog, pControl, rc));
}

/// The middle of a list row in the client coordinates of pTarget.
CPoint RowPoint(CWnd* pTarget, CListCtrl* pList, int nRow)
{
    CRect rc;
    pList->GetItemRect(nRow, &rc, LVIR_BOUNDS);
    return InWindow(pTarget, pList, rc.CenterPoint());
}

void PrintRows(CWnd* pTarget, const char* pszState, const char* pszList, CListCtrl* pList)
{
    for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow)
        PrintPoint(std::string("row ") + pszState + " " + pszList + " " + std::to_string(pList->GetItemData(nRow)),
                   RowPoint(pTarget, pList, nRow));
}

int RowOf(CListCtrl* pList, DWORD_PTR data)
{
    for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow)
        if (pList->GetItemData(nRow) == data)
            return nRow;
    return -1;
}

/// The first point inside rc of the picture with the logo's colour, printed as probe NAME.
bool PrintLogo(const char* pszPicture, const char* pszName, CRect rc)
{
    CImage image;
    if (FAILED(image.Load(pszPicture)) || image.GetBPP() < 24)
        return false;
    rc.IntersectRect(rc, CRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            const COLORREF cr = PixelOf(image, x, y);
            if (cr == kLogoColour) {
                std::printf("probe %s %d %d %d %d %d\n", pszName, x, y, GetRValue(cr), GetGValue(cr), GetBValue(cr));
                return true;
            }
        }
    }
    std::fprintf(stderr, "%s shows no logo in its preview\n", pszPicture);
    return false;
}

/// The dialog in front: the window the modal loop runs for.
CWnd* FrontDialog()
{
    return CWnd::FromHandle(::GetActiveWindow());
}

CString DialogText(CWnd* pDialog, int nId)
{
    CString strText;
    if (CWnd* pControl = pDialog->GetDlgItem(nId))
        pControl->GetWindowText(strText);
    return strText;
}

/// Runs the UI thread until the flag is set by a scripted step.
void RunUntil(const bool& bDone, const char* pszWhat)
{
    platform::user::run_nested_loop([&bDone] { return bDone; }, pszWhat);
}

/// Presses Down in the focused combo box of the front dialog until its choice is the rubric slot,
/// then prints the count as keys NAME and runs next.
void PressDownUntil(const char* pszName, int nId, int nSlot, int nPresses, std::function<void()> next)
{
    script::then([=] {
        auto* pBox = dynamic_cast<CComboBox*>(FrontDialog()->GetDlgItem(nId));
        const int nSel = pBox != nullptr ? pBox->GetCurSel() : CB_ERR;
        if (nSel != CB_ERR && RubricSlotOfItem(pBox->GetItemData(nSel)) == nSlot) {
            std::printf("keys %s %d\n", pszName, nPresses);
            next();
            return;
        }
        if (nPresses >= kMaxPresses) {
            std::printf("keys %s -1\n", pszName);
            next();
            return;
        }
        script::press_key(VK_DOWN);
        PressDownUntil(pszName, nId, nSlot, nPresses + 1, next);
    });
}

class CCatalogueLayout : public layout::CLayoutApp {
public:
    using CLayoutApp::CLayoutApp;

private:
    /// The pictures lie beside the base folder, where no program run reads them.
    bool Render(CMainFrame* pFrame, const char* pszName) { return RenderParked(pFrame, std::string("../") + pszName); }

    static std::string RenderDialog(CWnd* pDialog, const char* pszName)
    {
        platform::user::paint_and_present();
        const std::string path = std::string("../") + pszName;
        return RenderToPng(pDialog->m_hWnd, path.c_str()) ? path : std::string();
    }

    static CMainChildDlg* Page(CMainFrame* pFrame)
    {
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        return pChildFrame != nullptr ? pChildFrame->GetPage() : nullptr;
    }

    static bool PrintBars(CMainFrame* pFrame, const char* pszPage, bool bTabs)
    {
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        CMainChildDlg* pPage = Page(pFrame);
        auto* pTabs = pPage != nullptr ? dynamic_cast<CMyTabCtrl*>(pPage->GetDlgItem(IDC_PAGE_TABS)) : nullptr;
        CMetroBarCtrl* pItems = pChildFrame != nullptr ? pChildFrame->m_pMetroItems : nullptr;
        if (pTabs == nullptr || pItems == nullptr)
            return false;
        for (int i = 0; bTabs && i < pTabs->m_nTabCount; ++i)
            PrintRect("tab " + std::to_string(i), InWindow(pFrame, pTabs, pTabs->m_rcTabs[size_t(i)]));
        for (int i = 0; i < pItems->GetItemCount(); ++i) {
            const MetroItem& item = pItems->GetItemAt(i);
            if (item.bCommand && item.bVisible)
                PrintRect(std::string("item ") + pszPage + " " + std::to_string(item.nCommand),
                          InWindow(pFrame, pItems, item.rcItem));
        }
        return true;
    }

    static void PrintControl(CMainFrame* pFrame, const char* pszName, CWnd* pWnd)
    {
        CRect rc;
        pWnd->GetClientRect(&rc);
        PrintRect(std::string("control ") + pszName, InWindow(pFrame, pWnd, rc));
    }

    CKatalogDlg* ShowCatalogue(CMainFrame* pFrame)
    {
        pFrame->ShowPage(SHELL_PAGE_CATALOGUE);
        PaintAll(pFrame);
        return dynamic_cast<CKatalogDlg*>(Page(pFrame));
    }

    /// A click on a list row, as the driver clicks it, and the pointer parked after it.
    void ClickRow(CMainFrame* pFrame, CListCtrl* pList, int nRow)
    {
        CRect rc;
        pList->GetItemRect(nRow, &rc, LVIR_BOUNDS);
        script::click(pList->m_hWnd, rc.CenterPoint());
        Park(pFrame);
    }

    std::map<std::string, DWORD> m_ids;

    bool PrintLetters()
    {
        for (const CatalogueDocument& document : ScanCatalogue(g_DefaultVarBase, RubricSlotExtra).m_documents)
            m_ids[static_cast<const char*>(document.m_title)] = document.m_dwId;
        for (size_t i = 0; i < std::size(kLetters); ++i) {
            if (m_ids.count(kLetters[i].pszTitle) == 0)
                return false;
            std::printf("letter %zu %lu\n", i, static_cast<unsigned long>(m_ids[kLetters[i].pszTitle]));
        }
        return true;
    }

    // Steps 1-2: the page as the tab opens it, then one rubric's letters.
    bool ReportLists(CMainFrame* pFrame, CKatalogDlg*& pPage)
    {
        pPage = ShowCatalogue(pFrame);
        if (pPage == nullptr || !PrintBars(pFrame, "catalogue", true) || !Render(pFrame, "catalogue-all.png"))
            return false;
        PrintControl(pFrame, "rubrics", &pPage->m_RubricList);
        PrintControl(pFrame, "documents", &pPage->m_DocumentList);
        PrintRows(pFrame, "all", "rubric", &pPage->m_RubricList);
        std::printf("text all %d %d\n", pPage->m_RubricList.GetItemCount(), pPage->m_DocumentList.GetItemCount());
        ClickRow(pFrame, &pPage->m_RubricList, RowOf(&pPage->m_RubricList, kListedRubric));
        PrintRows(pFrame, "listed", "document", &pPage->m_DocumentList);
        return Render(pFrame, "catalogue-listed.png");
    }

    // Step 3: the preview dialog, its next page, and "Dokument öffnen".
    bool ReportPreview(CMainFrame* pFrame, CKatalogDlg* pPage)
    {
        const DWORD dwLong = m_ids[kLetters[kLongLetter].pszTitle];
        const int nRow = RowOf(&pPage->m_DocumentList, dwLong);
        if (nRow < 0)
            return false;
        CRect rc;
        pPage->m_DocumentList.GetItemRect(nRow, &rc, LVIR_BOUNDS);
        bool bDone = false;
        bool bShown = false;
        script::double_click(pPage->m_DocumentList.m_hWnd, rc.CenterPoint());
        script::then([&] {
            CWnd* pDialog = FrontDialog();
            auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(pDialog->GetDlgItem(IDC_VORSCHAU_PAGE_LABEL));
            CWnd* pPreview = pDialog->GetDlgItem(IDC_VORSCHAU_PREVIEW);
            const std::string picture = RenderDialog(pDialog, "preview-page1.png");
            if (pLabel == nullptr || pPreview == nullptr || picture.empty()) {
                bDone = true;
                return;
            }
            CRect rcPreview;
            pPreview->GetClientRect(&rcPreview);
            bShown = PrintLogo(picture.c_str(), "preview", InWindow(pDialog, pPreview, rcPreview));
            PrintDialogControl("preview", pDialog, IDC_VORSCHAU_PAGE_LABEL);
            PrintDialogControl("preview", pDialog, IDOK);
            const CRect rcNext(pLabel->m_ArrowRects.GetRect(1));
            PrintRect("dialog preview next", InWindow(pDialog, pLabel, rcNext));
            script::click(pLabel->m_hWnd, rcNext.CenterPoint());
            script::move_mouse(pDialog->m_hWnd, CPoint(0, 0));
            script::then([&, pDialog, pLabel] {
                RenderDialog(pDialog, "preview-page2.png");
                CString strLabel;
                pLabel->GetWindowText(strLabel);
                std::printf("text preview %s\n", static_cast<const char*>(strLabel));
                CRect rcOk;
                pDialog->GetDlgItem(IDOK)->GetClientRect(&rcOk);
                script::click(pDialog->GetDlgItem(IDOK)->m_hWnd, rcOk.CenterPoint());
                script::then([&] { bDone = true; });
            });
        });
        RunUntil(bDone, "catalogue preview");
        RunScript();
        if (!bShown || GetCurrentDocument()->m_data.m_dwId != dwLong)
            return false;
        if (!Render(pFrame, "opened.png"))
            return false;
        PrintControl(pFrame, "sidebar", &pFrame->m_wndSideBar);
        return true;
    }

    // Step 4: a letter dragged onto another rubric.
    bool ReportDrag(CMainFrame* pFrame, CKatalogDlg*& pPage)
    {
        pPage = ShowCatalogue(pFrame);
        if (pPage == nullptr)
            return false;
        Park(pFrame);
        PrintRows(pFrame, "back", "rubric", &pPage->m_RubricList);
        PrintRows(pFrame, "back", "document", &pPage->m_DocumentList);
        const int nFrom = RowOf(&pPage->m_DocumentList, m_ids[kLetters[kDraggedLetter].pszTitle]);
        const int nTo = RowOf(&pPage->m_RubricList, kDropRubric);
        if (nFrom < 0 || nTo < 0)
            return false;
        CPoint from = RowPoint(pFrame, &pPage->m_DocumentList, nFrom);
        CPoint to = RowPoint(pFrame, &pPage->m_RubricList, nTo);
        pFrame->ClientToScreen(&from);
        pFrame->ClientToScreen(&to);
        script::then([from] { platform::user::headless_host().press_button({from.x, from.y}); });
        script::then([from] { platform::user::headless_host().move_mouse({from.x + 10, from.y + 10}); });
        script::then([to] { platform::user::headless_host().move_mouse({to.x, to.y}); });
        script::then([to] { platform::user::headless_host().release_button({to.x, to.y}); });
        RunScript();
        return Render(pFrame, "catalogue-dragged.png");
    }

    // Step 5: a copy pasted through the save dialog, then deleted.
    bool ReportCopy(CMainFrame* pFrame, CKatalogDlg* pPage)
    {
        const int nRow = RowOf(&pPage->m_DocumentList, m_ids[kLetters[kCopiedLetter].pszTitle]);
        if (nRow < 0)
            return false;
        PrintRows(pFrame, "dragged", "document", &pPage->m_DocumentList);
        ClickRow(pFrame, &pPage->m_DocumentList, nRow);
        pPage->SendMessage(WM_COMMAND, ID_CATALOGUE_COPY);
        script::then([] {
            CWnd* pDialog = FrontDialog();
            std::printf("text paste %s\n", static_cast<const char*>(DialogText(pDialog, IDC_SAVE_TITLE)));
            script::press_key(VK_RETURN);
        });
        pPage->SendMessage(WM_COMMAND, ID_CATALOGUE_PASTE);
        RunScript();
        if (!Render(pFrame, "catalogue-pasted.png"))
            return false;
        script::then([] {
            CWnd* pBox = FrontDialog();
            PrintDialogControl("box", pBox, IDC_UNI_BOX_BUTTON1);
            CRect rc;
            pBox->GetDlgItem(IDC_UNI_BOX_BUTTON1)->GetClientRect(&rc);
            script::click(pBox->GetDlgItem(IDC_UNI_BOX_BUTTON1)->m_hWnd, rc.CenterPoint());
        });
        pPage->SendMessage(WM_COMMAND, ID_CATALOGUE_DELETE);
        RunScript();
        return Render(pFrame, "catalogue-deleted.png");
    }

    // Step 6: "Neue Rubrik erstellen" with a name and a symbol.
    bool ReportNewRubric(CMainFrame* pFrame, CKatalogDlg* pPage)
    {
        bool bDone = false;
        script::then([&] {
            CWnd* pDialog = FrontDialog();
            PrintDialogControl("rubric", pDialog, IDC_RUBRIC_NAME);
            PrintDialogControl("rubric", pDialog, IDC_RUBRIC_CHOOSE_SYMBOL);
            PrintDialogControl("rubric", pDialog, IDOK);
            script::type_text(kNewRubric);
            CWnd* pChoose = pDialog->GetDlgItem(IDC_RUBRIC_CHOOSE_SYMBOL);
            CRect rc;
            pChoose->GetClientRect(&rc);
            script::click(pChoose->m_hWnd, rc.CenterPoint());
            script::then([&, pDialog] {
                CWnd* pSymbols = FrontDialog();
                auto* pList = dynamic_cast<CListCtrl*>(pSymbols->GetDlgItem(IDC_CHOICE_LIST));
                if (pList == nullptr) {
                    bDone = true;
                    return;
                }
                CRect rcCell;
                pList->GetItemRect(kNewSymbol, &rcCell, LVIR_ICON);
                PrintRect("dialog symbols symbol", InWindow(pSymbols, pList, rcCell));
                script::double_click(pList->m_hWnd, rcCell.CenterPoint());
                script::then([&, pDialog] {
                    CWnd* pOk = pDialog->GetDlgItem(IDOK);
                    CRect rcOk;
                    pOk->GetClientRect(&rcOk);
                    script::click(pOk->m_hWnd, rcOk.CenterPoint());
                    script::then([&] { bDone = true; });
                });
            });
        });
        pPage->SendMessage(WM_COMMAND, ID_RUBRIC_NEW);
        RunUntil(bDone, "new rubric");
        if (!Render(pFrame, "catalogue-new-rubric.png"))
            return false;
        PrintRows(pFrame, "created", "rubric", &pPage->m_RubricList);
        return true;
    }

    // Steps 8-9 on the editor page: a new letter saved under a title in the new rubric, the
    // catalogue listing it, and the open dialog filtered to that rubric.
    bool ReportNewLetter(CMainFrame* pFrame, int nNewSlot)
    {
        pFrame->ShowPage(SHELL_PAGE_EDITOR);
        PaintAll(pFrame);
        CMainChildDlg* pEditor = Page(pFrame);
        CWnd* pText = pEditor != nullptr ? pEditor->GetDlgItem(IDC_EDITOR_TEXT) : nullptr;
        if (pText == nullptr || !PrintBars(pFrame, "editor", false))
            return false;
        PrintControl(pFrame, "text", pText);
        pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW_DOCUMENT);
        pText = Page(pFrame)->GetDlgItem(IDC_EDITOR_TEXT);
        CRect rcText;
        pText->GetClientRect(&rcText);
        script::click(pText->m_hWnd, CPoint(rcText.left + 20, rcText.top + 10));
        script::type_text(kTypedLine);
        RunScript();
        bool bDone = false;
        script::then([&] {
            CWnd* pDialog = FrontDialog();
            script::type_text(kNewTitle);
            script::press_key(VK_TAB);
            PressDownUntil("save", IDC_SAVE_RUBRIC, nNewSlot, 0, [&] {
                script::press_key(VK_RETURN);
                script::then([&] { bDone = true; });
            });
            PrintDialogControl("save", pDialog, IDC_SAVE_TITLE);
        });
        pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_DOCUMENT);
        RunUntil(bDone, "save dialog");
        RunScript();
        std::printf("text saved %s\n", static_cast<const char*>(GetCurrentDocument()->m_data.GetFileName()));

        CKatalogDlg* pPage = ShowCatalogue(pFrame);
        if (pPage == nullptr)
            return false;
        Park(pFrame);
        PrintRows(pFrame, "filed", "rubric", &pPage->m_RubricList);
        ClickRow(pFrame, &pPage->m_RubricList, RowOf(&pPage->m_RubricList, nNewSlot));
        if (!Render(pFrame, "catalogue-filed.png"))
            return false;

        pFrame->ShowPage(SHELL_PAGE_EDITOR);
        PaintAll(pFrame);
        bDone = false;
        bool bShown = false;
        script::then([&] {
            CWnd* pDialog = FrontDialog();
            PrintDialogControl("open", pDialog, IDC_OPEN_DOCUMENT_LIST);
            PressDownUntil("open", IDC_OPEN_RUBRIC_FILTER, nNewSlot, 0, [&, pDialog] {
                auto* pList = dynamic_cast<CListCtrl*>(pDialog->GetDlgItem(IDC_OPEN_DOCUMENT_LIST));
                if (pList == nullptr || pList->GetItemCount() != 1) {
                    bDone = true;
                    return;
                }
                PrintRows(pDialog, "open", "document", pList);
                CRect rc;
                pList->GetItemRect(0, &rc, LVIR_BOUNDS);
                script::click(pList->m_hWnd, rc.CenterPoint());
                script::move_mouse(pDialog->m_hWnd, CPoint(0, 0));
                script::then([&, pDialog] {
                    const std::string picture = RenderDialog(pDialog, "open-dialog.png");
                    CWnd* pPreview = pDialog->GetDlgItem(IDC_OPEN_PREVIEW);
                    CRect rcPreview;
                    pPreview->GetClientRect(&rcPreview);
                    bShown = PrintLogo(picture.c_str(), "open", InWindow(pDialog, pPreview, rcPreview));
                    PrintDialogControl("open", pDialog, IDC_OPEN_PREVIEW);
                    PrintDialogControl("open", pDialog, IDOK);
                    script::press_key(VK_RETURN);
                    script::then([&] { bDone = true; });
                });
            });
        });
        pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN_DOCUMENT);
        RunUntil(bDone, "open dialog");
        RunScript();
        return bShown;
    }

    // Step 11: the open dialog of "/open", and the chosen letter on the preview page.
    bool ReportOpenAtStart(CMainFrame* pFrame)
    {
        g_OpenRubricFilter = RubricSlotExtra;
        const DWORD dwLong = m_ids[kLetters[kLongLetter].pszTitle];
        COpenDlg dlg(pFrame);
        dlg.m_offerNew = TRUE;
        script::then([&] {
            CWnd* pDialog = FrontDialog();
            auto* pList = dynamic_cast<CListCtrl*>(pDialog->GetDlgItem(IDC_OPEN_DOCUMENT_LIST));
            const int nRow = pList != nullptr ? RowOf(pList, dwLong) : -1;
            PrintDialogControl("start", pDialog, IDC_OPEN_NEW_DOCUMENT);
            if (nRow < 0 || RenderDialog(pDialog, "open-start.png").empty()) {
                script::press_key(VK_ESCAPE);
                return;
            }
            PrintPoint("row start document " + std::to_string(dwLong), RowPoint(pDialog, pList, nRow));
            CRect rc;
            pList->GetItemRect(nRow, &rc, LVIR_BOUNDS);
            script::click(pList->m_hWnd, rc.CenterPoint());
            script::press_key(VK_RETURN);
        });
        if (dlg.DoModal() != IDOK || dlg.m_chosenId != dwLong || !pFrame->OpenDocument(dwLong))
            return false;
        pFrame->ShowPage(SHELL_PAGE_PREVIEW);
        auto* pPreview = dynamic_cast<CPreviewDlg*>(Page(pFrame));
        if (pPreview == nullptr || !Render(pFrame, "start-preview.png"))
            return false;
        CRect rc;
        pPreview->m_LeftPreview.GetClientRect(&rc);
        return PrintLogo("../start-preview.png", "vorschau", InWindow(pFrame, &pPreview->m_LeftPreview, rc));
    }

    bool ReportCatalogue(CMainFrame* pFrame)
    {
        CKatalogDlg* pPage = nullptr;
        if (!PrintLetters() || !ReportLists(pFrame, pPage) || !ReportPreview(pFrame, pPage) ||
            !ReportDrag(pFrame, pPage) || !ReportCopy(pFrame, pPage))
            return false;
        // The new rubric takes the first free slot.
        const int nNewSlot = GetKatalog()->FindFree();
        if (!ReportNewRubric(pFrame, pPage) || GetKatalog()->GetName(nNewSlot) != kNewRubric)
            return false;
        // Step 7 prints the listed rubric's letters.
        ClickRow(pFrame, &pPage->m_RubricList, RowOf(&pPage->m_RubricList, kListedRubric));
        PrintBars(pFrame, "catalogue", false);
        return ReportNewLetter(pFrame, nNewSlot) && ReportOpenAtStart(pFrame);
    }

    /// The serial run: three contacts with a firm ticked on the contact list, and the choice
    /// "Seriendruck" shows for them.
    bool ReportSerial(CMainFrame* pFrame)
    {
        pFrame->ShowPage(SHELL_PAGE_CONTACTS);
        PaintAll(pFrame);
        auto* pPage = dynamic_cast<CListeDlg*>(Page(pFrame));
        auto* pList = pPage != nullptr ? dynamic_cast<CNewListCtrl3*>(pPage->GetList()) : nullptr;
        if (pList == nullptr || !PrintBars(pFrame, "contacts", true))
            return false;
        // Each letter must be told by its firm: contacts sharing one are passed over.
        std::set<std::string> firms;
        for (int nRow = 0; nRow < pList->GetItemCount() && firms.size() < kTickedContacts; ++nRow) {
            const DWORD dwId = DWORD(pList->GetItemData(nRow));
            CKontaktData contact;
            CPoint point;
            if (!contact.Load(dwId) || contact.firma.IsEmpty() ||
                !firms.insert(static_cast<const char*>(contact.firma)).second)
                continue;
            if (!FindCheckPoint(pList, nRow, point))
                return false;
            PrintPoint("check " + std::to_string(nRow) + " " + std::to_string(dwId),
                       InWindow(pFrame, pList, CRect(point, point)).TopLeft());
            // Set, not clicked: a click at the point just tried would pair with that try.
            pList->SetCheck(nRow, TRUE);
        }
        Park(pFrame);
        bool bDone = false;
        bool bShown = false;
        script::then([&] {
            CWnd* pDialog = FrontDialog();
            auto* pSerial = dynamic_cast<CHtmlTextCtrl*>(pDialog->GetDlgItem(IDC_RUNDBRIEF_SERIAL));
            if (pSerial != nullptr && !RenderDialog(pDialog, "serial-choice.png").empty()) {
                PrintDialogControl("choice", pDialog, IDC_RUNDBRIEF_SERIAL);
                PrintRect("dialog choice link", InWindow(pDialog, pSerial, CRect(pSerial->m_LinkRects.GetRect(0))));
                CString strText;
                pSerial->GetWindowText(strText);
                bShown = strText.Find((std::to_string(kTickedContacts) + " Kontakt(e) gew\xe4hlt").c_str()) >= 0;
            }
            script::press_key(VK_ESCAPE);
            script::then([&] { bDone = true; });
        });
        pPage->PostMessage(WM_COMMAND, ID_CONTACTS_SERIAL_PRINT);
        RunUntil(bDone, "serial choice");
        return bShown;
    }

    bool Report(CMainFrame* pFrame) override
    {
        return g_ContactTyp != 0 ? ReportSerial(pFrame) : ReportCatalogue(pFrame);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return layout::LayoutMain<CCatalogueLayout>(argc, argv, Seed);
}
