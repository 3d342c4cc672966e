// Where the program's options page and its dialogs put what a user clicks, and what the screen
// shows after each step of the options and the backup test, for the drivers that work the program
// on the desktop. It runs the program's own start-up on the headless host in the base folder it is
// started in (the letters test's seeded folder, with a sibling's folder below $HOME), with the main
// window's client area made as large as the desktop run's, and takes the options test's steps with
// scripted input in the order the driver takes them.
//
//   options_layout WIDTH HEIGHT
//
// Beside the base folder it writes the main window's pictures: options-page.png (the page as its
// tab opens it), editor-new.png (the editor after "Neu" with the new size), contacts-belvano.png
// (the contact page after the source became Belvano 9), options-english.png (the page in English),
// options-german.png (the page back in German, with the new document in the side bar), and the
// picture of the notice that "Archivieren" shows without the archive, notice.png.
// Its standard output, one line each, in client coordinates of the main window unless told:
//
//   tab N L T R B              tab N of the page header
//   item ID L T R B            the caption bar's item of command ID on the options page
//   link LANGUAGE ID L T R B   the option entry's link that posts command ID, on the page in
//                              German or in English
//   dialog NAME KEY L T R B    a control of a dialog, in the dialog's client coordinates, keyed
//                              by its id or by a name: the settings sheet's tab N "tabN", its
//                              "size" box, "left" margin, "mail" text, "variable" link and the
//                              placeholder menu's "firma" entry; the contact list's row of a
//                              source "rowN"
//   keys NAME CHAR N           presses of CHAR that make the sheet's size box show the new size
//   downs NAME N               Down presses after opening the language drop-down that reach a
//                              language (NAME english or german)
//   control size L T R B       the editor's size box after "Neu"
//   text NAME VALUE            what a state shows: "size" the editor's size box after "Neu",
//                              "mail" the mail text after the placeholder (CR LF as "|"),
//                              "size-before" the sheet's size box before the change, "count"
//                              the contact page's count line, "first" its first row's contact id
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/contacts/liste_dlg.h"
#include "app/options/option_dlg.h"
#include "app/pages/page_ids.h"
#include "app/shell/main_frame.h"
#include "framework/controls/column_wnd.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/controls/x_drop_down_ctrl.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/main_child_frame.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "framework/ui/new_property_sheet.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/user/menu_loop.h"
#include "platform/win32/user/nested_loop.h"
#include "resources/resource.h"
#include "tests/e2e/layout_app.h"
#include "tests/support/headless/headless_render.h"

namespace {

namespace script = platform::user::script;
using layout::InWindow;
using layout::PrintRect;

/// What the drivers choose: the default size of new documents, the left margin, the contact
/// source Belvano 9 and the UI languages.
constexpr char kNewSize[] = "14";
constexpr char kLeftMargin[] = "25";
constexpr int kBelvano9Source = 10;
constexpr int kLanguageGerman = 0;
constexpr int kLanguageEnglish = 2;
/// The settings sheet's pages: program options, margins, PDF mail.
constexpr int kMarginPage = 1;
constexpr int kMailPage = 2;
/// How far right of a link control's left edge a click lands on its text.
constexpr int kLinkInset = 30;
/// The most key presses a box is given to reach a text.
constexpr int kMaxPresses = 100;
/// The most Down presses a drop-down menu is given to reach an entry.
constexpr int kMaxDowns = 8;

/// Where a click on a text link lands: on its first words, which the control's left end holds.
CPoint LinkPoint(const CRect& rc) { return CPoint(rc.left + kLinkInset, rc.CenterPoint().y); }

/// The screen rectangle of the item with the command in the open pop-up menu, and a scripted
/// click on it; FALSE when no menu with that item is open.
BOOL ChooseMenuItem(UINT nCommand, CRect& rcItem)
{
    platform::user::MenuLoop* pLoop = platform::user::current_menu_loop();
    if (pLoop == nullptr || pLoop->levels.empty())
        return FALSE;
    const platform::user::MenuLevel& level = pLoop->levels.front();
    for (int i = 0; i < ::GetMenuItemCount(level.menu); ++i) {
        if (::GetMenuItemID(level.menu, i) != nCommand || !::GetMenuItemRect(nullptr, level.menu, UINT(i), &rcItem))
            continue;
        const CPoint point = rcItem.CenterPoint();
        script::click(level.window, CPoint(point.x - level.origin.x, point.y - level.origin.y));
        return TRUE;
    }
    return FALSE;
}

CWnd* FrontDialog() { return CWnd::FromHandle(::GetActiveWindow()); }

CPoint Centre(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetClientRect(&rc);
    return rc.CenterPoint();
}

void ClickItem(CWnd* pDialog, int nId)
{
    CWnd* pControl = pDialog->GetDlgItem(nId);
    script::click(pControl->m_hWnd, Centre(pControl));
}

/// A control's client area in its dialog's client coordinates, under the dialog's name and a key.
void PrintDialogRect(const char* pszDialog, const std::string& strKey, CWnd* pDialog, CWnd* pControl, CRect rc)
{
    PrintRect(std::string("dialog ") + pszDialog + " " + strKey, InWindow(pDialog, pControl, rc));
}

bool PrintDialogControl(const char* pszDialog, CWnd* pDialog, int nId)
{
    CWnd* pControl = pDialog->GetDlgItem(nId);
    if (pControl == nullptr) {
        std::fprintf(stderr, "the %s dialog has no control %d\n", pszDialog, nId);
        return false;
    }
    CRect rc;
    pControl->GetClientRect(&rc);
    PrintDialogRect(pszDialog, std::to_string(nId), pDialog, pControl, rc);
    return true;
}

/// How many presses of the text's first character the box needs to show the text; -1 when it
/// never does.
int PressesToReach(CWnd* pBox, const char* pszText)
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

std::string OneLine(CString strText)
{
    strText.Replace("\r\n", "|");
    return static_cast<const char*>(strText);
}

/// Runs the UI thread until the flag is set by a scripted step.
void RunUntil(const bool& bDone, const char* pszWhat)
{
    platform::user::run_nested_loop([&bDone] { return bDone; }, pszWhat);
}

class COptionsLayout : public layout::CLayoutApp {
public:
    using CLayoutApp::CLayoutApp;

private:
    /// The pictures lie beside the base folder, where no program run reads them.
    bool Render(CMainFrame* pFrame, const char* pszName) { return RenderParked(pFrame, std::string("../") + pszName); }

    static CMainChildDlg* Page(CMainFrame* pFrame)
    {
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        return pChildFrame != nullptr ? pChildFrame->GetPage() : nullptr;
    }

    /// The options page as its tab shows it; with a report name, the entry links under that name
    /// and, the first time, the tabs and items.
    bool ShowOptions(CMainFrame* pFrame, const char* pszReport)
    {
        pFrame->ShowPage(SHELL_PAGE_OPTIONS);
        PaintAll(pFrame);
        auto* pPage = dynamic_cast<COptionDlg*>(Page(pFrame));
        if (pPage == nullptr) {
            std::fprintf(stderr, "the options page is not shown\n");
            return false;
        }
        if (pszReport == nullptr)
            return true;
        auto* pTabs = dynamic_cast<CMyTabCtrl*>(pPage->GetDlgItem(IDC_PAGE_TABS));
        CMetroBarCtrl* pItems = pFrame->GetChildFrame()->m_pMetroItems;
        if (pTabs == nullptr || pItems == nullptr)
            return false;
        // The drivers click tabs and items on the German page only.
        if (!m_bBarsReported)
            layout::PrintTabsAndItems(pFrame, pTabs, pItems);
        m_bBarsReported = true;
        const COptionCtrl& options = pPage->m_Options;
        for (const COptionItem& item : options.m_Items) {
            if (item.m_nHeight == 0 || item.m_nCommand == 0)
                continue;
            CRect rc = item.m_rcLink;
            rc.OffsetRect(0, -options.m_nScrollPos);
            PrintRect(std::string("link ") + pszReport + " " + std::to_string(item.m_nCommand),
                      InWindow(pFrame, &pPage->m_Options, rc));
        }
        return true;
    }

    /// Runs a command of the options page whose dialog the scripted step works; the step sets
    /// the flag when the dialog is gone.
    static void RunDialog(CMainFrame* pFrame, UINT nCommand, const std::function<void(CWnd*, bool&)>& step)
    {
        bool bDone = false;
        script::then([&] { step(FrontDialog(), bDone); });
        Page(pFrame)->SendMessage(WM_COMMAND, nCommand);
        RunUntil(bDone, "options layout dialog");
        script::run_to_end();
    }

    /// The restore's question box: its buttons. The file dialog's answer is an empty file beside
    /// the base folder, and the question is answered with Cancel, so nothing is read.
    static bool ReportRestoreQuestion(CMainFrame* pFrame)
    {
        bool bReported = false;
        const std::filesystem::path backup = std::filesystem::absolute("../question.bk3");
        std::ofstream(backup.string()).close();
        script::answer_file_dialog(backup.string());
        RunDialog(pFrame, ID_OPTIONEN_RESTORE, [&](CWnd*, bool& bDone) {
            script::then([&] {
                CWnd* pBox = FrontDialog();
                bReported = PrintDialogControl("box", pBox, IDC_UNI_BOX_BUTTON1) &&
                            PrintDialogControl("box", pBox, IDC_UNI_BOX_BUTTON2);
                ClickItem(pBox, IDC_UNI_BOX_BUTTON2);
                script::then([&] { bDone = true; });
            });
        });
        return bReported;
    }

    /// The settings sheet: the size box gets the new size, the margin page the left margin, the
    /// mail page the placeholder "Firma"; OK stores them.
    static bool ReportSheet(CMainFrame* pFrame)
    {
        bool bReported = true;
        RunDialog(pFrame, ID_OPTIONEN_SETTINGS, [&](CWnd* pDialog, bool& bDone) {
            auto* pSheet = dynamic_cast<CNewPropertySheet*>(pDialog);
            if (pSheet == nullptr) {
                bReported = false;
                bDone = true;
                return;
            }
            for (int i = 0; i < pSheet->m_TopTabs.m_nTabCount; ++i)
                PrintDialogRect("sheet", "tab" + std::to_string(i), pSheet, &pSheet->m_TopTabs,
                                pSheet->m_TopTabs.m_rcTabs[size_t(i)]);
            bReported = PrintDialogControl("sheet", pSheet, IDOK);
            CWnd* pPage = pSheet->GetActivePage();
            CWnd* pSize = pPage->GetDlgItem(IDC_FONT_SIZE_COMBO);
            if (pSize == nullptr) {
                std::fprintf(stderr, "the sheet shows no size box\n");
                bReported = false;
                ClickItem(pSheet, IDCANCEL);
                script::then([&] { bDone = true; });
                return;
            }
            CRect rcSize;
            pSize->GetClientRect(&rcSize);
            PrintDialogRect("sheet", "size", pSheet, pSize, rcSize);
            CString strBefore;
            pSize->GetWindowText(strBefore);
            std::printf("text size-before %s\n", static_cast<const char*>(strBefore));
            std::printf("keys size %c %d\n", kNewSize[0], PressesToReach(pSize, kNewSize));
            const CRect rcMarginTab = pSheet->m_TopTabs.m_rcTabs[size_t(kMarginPage)];
            script::click(pSheet->m_TopTabs.m_hWnd, rcMarginTab.CenterPoint());
            script::then([&, pSheet] {
                CWnd* pLeft = pSheet->GetActivePage()->GetDlgItem(IDC_OPTION_RAND_LEFT);
                CRect rc;
                pLeft->GetClientRect(&rc);
                PrintDialogRect("sheet", "left", pSheet, pLeft, rc);
                script::click(pLeft->m_hWnd, rc.CenterPoint());
                script::press_key(VK_END);
                script::press_key(VK_HOME, {true, false, false});
                script::type_text(kLeftMargin);
                const CRect rcMailTab = pSheet->m_TopTabs.m_rcTabs[size_t(kMailPage)];
                script::click(pSheet->m_TopTabs.m_hWnd, rcMailTab.CenterPoint());
                script::then([&, pSheet] {
                    CWnd* pMail = pSheet->GetActivePage();
                    // The caret goes to the end of the text, where the placeholder lands.
                    CWnd* pText = pMail->GetDlgItem(IDC_OPTION_MAIL_TEXT);
                    CRect rcText;
                    pText->GetClientRect(&rcText);
                    PrintDialogRect("sheet", "mail", pSheet, pText, rcText);
                    script::click(pText->m_hWnd, rcText.CenterPoint());
                    script::press_key(VK_END, {false, true, false});
                    CWnd* pLink = pMail->GetDlgItem(IDC_OPTION_MAIL_VARIABLE);
                    CRect rcLink;
                    pLink->GetClientRect(&rcLink);
                    PrintDialogRect("sheet", "variable", pSheet, pLink, rcLink);
                    script::click(pLink->m_hWnd, LinkPoint(rcLink));
                    script::then([&, pSheet, pMail] {
                        CRect rcFirma;
                        if (!ChooseMenuItem(ID_INSERT_COMPANY, rcFirma)) {
                            std::fprintf(stderr, "the placeholder menu shows no \"Firma\"\n");
                            bReported = false;
                            return;
                        }
                        pSheet->ScreenToClient(&rcFirma);
                        PrintRect("dialog sheet firma", rcFirma);
                        script::then([&, pSheet, pMail] {
                            CString strMail;
                            pMail->GetDlgItemText(IDC_OPTION_MAIL_TEXT, strMail);
                            std::printf("text mail %s\n", OneLine(strMail).c_str());
                            ClickItem(pSheet, IDOK);
                            script::then([&] { bDone = true; });
                        });
                    });
                });
            });
        });
        return bReported;
    }

    /// "Neu" on the options page: the editor with a new document in the new size.
    bool ReportNew(CMainFrame* pFrame)
    {
        pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW_DOCUMENT);
        script::run_to_end();
        PaintAll(pFrame);
        CMainChildDlg* pEditor = Page(pFrame);
        auto* pSize = pEditor != nullptr ? dynamic_cast<CComboBox*>(pEditor->GetDlgItem(IDC_EDITOR_SIZE_BOX)) : nullptr;
        if (pSize == nullptr) {
            std::fprintf(stderr, "\"Neu\" shows no editor\n");
            return false;
        }
        CRect rc;
        pSize->GetClientRect(&rc);
        PrintRect("control size", InWindow(pFrame, pSize, rc));
        CString strSize;
        pSize->GetWindowText(strSize);
        std::printf("text size %s\n", static_cast<const char*>(strSize));
        return Render(pFrame, "editor-new.png");
    }

    /// "Kontakte": Belvano 9 chosen in the source list and OK; then the contact page.
    bool ReportContacts(CMainFrame* pFrame)
    {
        bool bReported = true;
        RunDialog(pFrame, ID_OPTIONEN_CONTACTS, [&](CWnd* pDialog, bool& bDone) {
            CWnd* pList = pDialog->GetDlgItem(IDC_KONTAKT_SOURCES);
            CRect rcRow;
            if (pList == nullptr ||
                pList->SendMessage(LB_GETITEMRECT, kBelvano9Source, reinterpret_cast<LPARAM>(&rcRow)) == LB_ERR) {
                std::fprintf(stderr, "the contact dialog lists no source %d\n", kBelvano9Source);
                bReported = false;
                ::EndDialog(pDialog->m_hWnd, IDCANCEL);
                bDone = true;
                return;
            }
            PrintDialogRect("kontakt", "row" + std::to_string(kBelvano9Source), pDialog, pList, rcRow);
            bReported = PrintDialogControl("kontakt", pDialog, IDOK);
            script::click(pList->m_hWnd, rcRow.CenterPoint());
            script::then([&, pDialog] {
                ClickItem(pDialog, IDOK);
                script::then([&] { bDone = true; });
            });
        });
        pFrame->ShowPage(SHELL_PAGE_CONTACTS);
        auto* pPage = dynamic_cast<CListeDlg*>(Page(pFrame));
        CWnd* pStripItem = pPage != nullptr ? pPage->GetDlgItem(IDC_CONTACT_COUNT_STRIP) : nullptr;
        auto* pStrip = dynamic_cast<CColumnWnd*>(pStripItem);
        if (pStrip == nullptr || pPage->GetList()->GetItemCount() == 0) {
            std::fprintf(stderr, "the contact page lists nothing\n");
            return false;
        }
        std::printf("text count %s\n", static_cast<const char*>(pStrip->GetFreeText()));
        std::printf("text first %lu\n", static_cast<unsigned long>(pPage->GetList()->GetItemData(0)));
        return bReported && Render(pFrame, "contacts-belvano.png");
    }

    /// One press sequence of the language drop-down: opened, Down nDowns times, Return.
    static void ChooseByDowns(CWnd* pDropDown, int nDowns)
    {
        script::click(pDropDown->m_hWnd, Centre(pDropDown));
        script::then([nDowns] {
            for (int i = 0; i < nDowns; ++i)
                script::press_key(VK_DOWN);
            script::press_key(VK_RETURN);
        });
    }

    /// Tries ever more Down presses until the drop-down shows the language, prints their number
    /// and runs next; -1 when none does.
    static void FindDowns(const char* pszName, XDropDownCtrl* pDropDown, int nLanguage, int nDowns,
                          const std::function<void()>& next)
    {
        ChooseByDowns(pDropDown, nDowns);
        script::then([=] {
            const int nWanted = pDropDown->FindItemByValue(nLanguage);
            if (pDropDown->m_nCurSel == nWanted || nDowns >= kMaxDowns) {
                std::printf("downs %s %d\n", pszName, nDowns < kMaxDowns ? nDowns : -1);
                next();
                return;
            }
            FindDowns(pszName, pDropDown, nLanguage, nDowns + 1, next);
        });
    }

    /// The language dialog with the language chosen and OK; the question about the dictionary
    /// that the main window asks when it has rebuilt the page is answered "Nein".
    static bool ChooseLanguage(CMainFrame* pFrame, const char* pszName, int nLanguage)
    {
        bool bReported = true;
        RunDialog(pFrame, ID_OPTIONEN_LANGUAGE, [&](CWnd* pDialog, bool& bDone) {
            auto* pDropDown = dynamic_cast<XDropDownCtrl*>(pDialog->GetDlgItem(IDC_LANGUAGE_DROPDOWN));
            if (pDropDown == nullptr) {
                bReported = false;
                ::EndDialog(pDialog->m_hWnd, IDCANCEL);
                bDone = true;
                return;
            }
            bReported = PrintDialogControl("language", pDialog, IDC_LANGUAGE_DROPDOWN) &&
                        PrintDialogControl("language", pDialog, IDOK);
            FindDowns(pszName, pDropDown, nLanguage, 0, [&, pDialog] {
                ClickItem(pDialog, IDOK);
                script::then([&] {
                    CWnd* pBox = FrontDialog();
                    if (pBox != nullptr && pBox->GetDlgItem(IDC_UNI_BOX_BUTTON2) != nullptr) {
                        PrintDialogControl("dictionary", pBox, IDC_UNI_BOX_BUTTON2);
                        ClickItem(pBox, IDC_UNI_BOX_BUTTON2);
                    }
                    script::then([&] { bDone = true; });
                });
            });
        });
        return bReported;
    }

    /// "Archivieren" without the archive: the notice's picture; closed with its button.
    static bool ReportNotice(CMainFrame* pFrame)
    {
        bool bRendered = false;
        RunDialog(pFrame, ID_PAGE_HAND_OFF, [&](CWnd* pDialog, bool& bDone) {
            bRendered = RenderToPng(pDialog->m_hWnd, "../notice.png") != FALSE;
            ClickItem(pDialog, IDCANCEL);
            script::then([&] { bDone = true; });
        });
        return bRendered;
    }

    /// "Dokumentenarchiv": the switch, the folder and OK; left with Cancel.
    static bool ReportKistrel(CMainFrame* pFrame)
    {
        bool bReported = true;
        RunDialog(pFrame, ID_OPTIONEN_ARCHIVE, [&](CWnd* pDialog, bool& bDone) {
            for (const int nId : {IDC_OPTION_KISTREL_MANUAL, IDC_OPTION_KISTREL_FOLDER, IDOK})
                bReported = PrintDialogControl("kistrel", pDialog, nId) && bReported;
            ClickItem(pDialog, IDCANCEL);
            script::then([&] { bDone = true; });
        });
        return bReported;
    }

    bool Report(CMainFrame* pFrame) override
    {
        if (!ShowOptions(pFrame, "german") || !Render(pFrame, "options-page.png") || !ReportRestoreQuestion(pFrame) ||
            !ReportSheet(pFrame) || !ReportNew(pFrame) || !ShowOptions(pFrame, nullptr) || !ReportContacts(pFrame) ||
            !ShowOptions(pFrame, nullptr) || !ChooseLanguage(pFrame, "english", kLanguageEnglish) ||
            !ShowOptions(pFrame, "english") || !Render(pFrame, "options-english.png") ||
            !ChooseLanguage(pFrame, "german", kLanguageGerman) || !ShowOptions(pFrame, nullptr) ||
            !Render(pFrame, "options-german.png") || !ReportNotice(pFrame) ||
            !ReportKistrel(pFrame))
            return false;
        std::fflush(stdout);
        return true;
    }

    bool m_bBarsReported = false;
};

} // namespace

int main(int argc, char** argv)
{
    // Line by line, so that a failing run shows how far it came.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return layout::LayoutMain<COptionsLayout>(argc, argv);
}
