// The stationery page with every slot full, as a user meets it in the real main window on the
// headless host: seven slots of 100 classic items (texts in three alignments on the first, the
// following or every page, and one 3000 x 2000 JPEG logo that all seven share) and one new-form
// slot of 300 items. Measured: the page from ShowPage until it is idle after its first paint; one
// step of the title's arrows between two classic slots and onto the new-form slot, until painted;
// the editor on a slot of 100 rows from the command until its first paint (closed by Cancel
// untimed); and the copy of a Belvano 5 folder's eight files from the question's OK until the
// closing message shows, the slots reloaded, the picture names made absolute and the page
// repainted. Two more split an arrow step: the slot's two pages built into page documents, and
// both previews painted again. The files are written as plain text in the stationery file form,
// the logo by ImageMagick. Each step runs in repetitions, reported as their median and maximum, with the goal
// beside it as the counter "goal_ms" where there is one: the page in 150 ms, an arrow step in
// 50 ms, the editor in 150 ms.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/contacts/sibling_folders.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "app/shell/main_frame.h"
#include "app/stationery/papier.h"
#include "app/stationery/papier_dlg.h"
#include "app/stationery/papier_item2.h"
#include "bench/app/program_base_folder.h"
#include "bench/app/shown_page.h"
#include "bench/support/run_until_idle.h"
#include "bench/support/ui_step.h"
#include "framework/base/program_folders.h"
#include "framework/ui/html_text_ctrl.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/show_main_frame.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/uni_box_probe.h"

extern char** environ;

namespace {

namespace script = platform::user::script;
using bench::MedianAndMaxOfRuns;
using bench::PostClick;
using bench::RunUntilIdle;
using bench::StepTimer;

constexpr int kClassicSlots = 7;
constexpr int kNewFormSlot = 7;
constexpr int kNewFormItems = 300;
/// Items per sibling file: as many as a classic slot holds.
constexpr int kSiblingItems = CPapier::MaxItems;
constexpr int kLogoWidth = 3000;
constexpr int kLogoHeight = 2000;
/// The logo at a fifth of its 300-dpi size: 51 x 34 mm at the top right.
constexpr int kLogoPercent = 20;
constexpr int kLogoX = 140;
constexpr int kLogoY = 10;
/// The contact source whose folder is Belvano 5's.
constexpr int kBelvano5Source = 6;
/// The main window at the size of the desktop the program is made for.
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 1024;
/// The arrows of the page's title.
constexpr int kPreviousArrow = 0;
constexpr int kNextArrow = 1;
/// The goals, in milliseconds.
constexpr double kPageShownGoalMs = 150;
constexpr double kArrowStepGoalMs = 50;
constexpr double kEditorOpenGoalMs = 150;
/// The texts' rows run down the page between these, in millimetres.
constexpr int kFirstTextY = 50;
constexpr int kLastTextY = 285;
/// The x of a text per alignment, in millimetres: the left margin, the middle, the right margin.
constexpr int kTextX[] = {20, 105, 190};
/// Every this many texts one lies on the first page only, and the one after it on the following
/// pages only; the others on every page.
constexpr int kPageRuleCycle = 5;
/// Every this many texts one has a second line.
constexpr int kTwoLineCycle = 7;
constexpr int kSizes[] = {8, 9, 10, 12, 14};
/// New-form positions and sizes in tenths of a millimetre.
constexpr int kTenthsPerMm = 10;
constexpr int kNewFormLogo[] = {1400, 100, 1908, 439};
constexpr int kNewFormTextHeight = 50;
constexpr int kNewFormTextWidth = 700;
/// Every this many new-form items one is a line; the others are texts.
constexpr int kLineCycle = 10;
constexpr COLORREF kNewFormColours[] = {RGB(0, 0, 80), RGB(0, 80, 160), RGB(90, 90, 90)};

// Texts of a letterhead, in cp1252 as the files hold them.
const char* const kTexts[] = {"Muster GmbH"_ansi,
                              "Hauptstraße 12 · 79098 Freiburg"_ansi,
                              "Telefon 0761 123456 · Telefax 0761 123457"_ansi,
                              "info@muster-gmbh.de · www.muster-gmbh.de"_ansi,
                              "Geschäftsführer: Jürgen Köhler"_ansi,
                              "Amtsgericht Freiburg HRB 12345"_ansi,
                              "Sparkasse Freiburg · IBAN DE12 6805 0101 0012 3456 78"_ansi,
                              "USt-IdNr. DE123456789"_ansi,
                              "Ihr Zeichen · Unser Zeichen · Datum"_ansi,
                              "Seite 2 und folgende"_ansi};
const char* const kFaces[] = {"Arial", "Arial", "Times New Roman"};

/// The page rule of the i-th text: a few on the first page only or on the following pages only.
int PageRule(int i)
{
    switch (i % kPageRuleCycle) {
    case kPageRuleCycle - 2: return PAPIER_PAGE_FIRST;
    case kPageRuleCycle - 1: return PAPIER_PAGE_FOLLOWING;
    default: return PAPIER_PAGE_EVERY;
    }
}

/// The top of the i-th of nCount texts in millimetres, spread down the page.
int TextTop(int i, int nCount)
{
    return kFirstTextY + i * (kLastTextY - kFirstTextY) / nCount;
}

/// A stationery file with that name, the usual margins and the item lines (without line ends).
std::string StationeryFile(const char* pszName, const std::vector<std::string>& items)
{
    std::string file = std::string("name=") + pszName + "\r\nrand=20,60,10,20\r\nrand2=20,100,10,20\r\n";
    for (const std::string& item : items)
        file += item + "\r\n";
    return file;
}

/// The classic lines of a full slot: the logo, then texts down the page.
std::vector<std::string> ClassicItems(const std::string& logo)
{
    std::vector<std::string> items = {"item=1|" + logo + "|" + std::to_string(kLogoX) + "|" + std::to_string(kLogoY) + "|"
                                      + std::to_string(kLogoPercent) + "|0|0|Arial"};
    const int nTexts = CPapier::MaxItems - 1;
    for (int i = 0; i < nTexts; ++i) {
        const int nAlign = i % int(std::size(kTextX));
        std::string text = kTexts[size_t(i) % std::size(kTexts)];
        if (i % kTwoLineCycle == 0)
            text += std::string("<br>") + kTexts[size_t(i + 1) % std::size(kTexts)];
        items.push_back("item=2|" + text + "|" + std::to_string(kTextX[nAlign]) + "|"
                        + std::to_string(TextTop(i, nTexts)) + "|" + std::to_string(kSizes[size_t(i) % std::size(kSizes)])
                        + "|" + std::to_string(nAlign) + "|" + std::to_string(PageRule(i)) + "|"
                        + kFaces[size_t(i) % std::size(kFaces)]);
    }
    return items;
}

/// The new-form lines of nCount items: the logo by that name, then texts and lines down the page.
std::vector<std::string> NewFormItems(const std::string& logo, int nCount)
{
    const auto join = [](std::initializer_list<std::string> fields) {
        std::string line = "item2=";
        const char* pszSeparator = "";
        for (const std::string& field : fields) {
            line += pszSeparator + field;
            pszSeparator = ";";
        }
        return line;
    };
    const auto number = [](long n) { return std::to_string(n); };
    std::vector<std::string> items = {join({"1", logo, number(kNewFormLogo[0]), number(kNewFormLogo[1]), "100", "0", "0",
                                           "0", "Arial", "0", "0", number(kNewFormLogo[2]), number(kNewFormLogo[3]), "0"})};
    const int nRest = nCount - 1;
    for (int i = 0; i < nRest; ++i) {
        const int nAlign = i % int(std::size(kTextX));
        const int nTop = kTenthsPerMm * TextTop(i, nRest);
        const int nLeft = kTenthsPerMm * kTextX[nAlign] - (nAlign == PAPIER_ALIGN_LEFT ? 0
                                                           : nAlign == PAPIER_ALIGN_CENTER ? kNewFormTextWidth / 2
                                                                                           : kNewFormTextWidth);
        const bool bLine = i % kLineCycle == kLineCycle - 1;
        items.push_back(join({bLine ? "3" : "2", bLine ? "" : kTexts[size_t(i) % std::size(kTexts)], number(nLeft),
                              number(nTop), number(kSizes[size_t(i) % std::size(kSizes)]), number(nAlign), number(PageRule(i)),
                              number(i % 2), kFaces[size_t(i) % std::size(kFaces)], "0",
                              number(long(kNewFormColours[size_t(i) % std::size(kNewFormColours)])),
                              number(nLeft + kNewFormTextWidth), number(nTop + kNewFormTextHeight), "0"}));
    }
    return items;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

/// The logo as ImageMagick writes it: a two-colour gradient, as a JPEG of quality 90.
void WriteLogo(const std::string& path)
{
    const std::string size = std::to_string(kLogoWidth) + "x" + std::to_string(kLogoHeight);
    std::vector<std::string> args = {"convert", "-size", size, "gradient:#1848a0-#f0c030", "-quality", "90", path};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(child, &status, 0) != child
        || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "ImageMagick's convert did not write the logo %s\n", path.c_str());
        std::abort();
    }
}

/// The program's folders in a temporary base folder of the process, with the logo, the eight
/// slots' files and a Belvano 5 folder of eight new-form files, configured as source 6's folder.
class Stationery {
public:
    Stationery()
    {
        platform::user::headless_host();
        platform::controls::register_standard_classes();
        // Another benchmark of the process may have fixed the base folder first, without them.
        std::filesystem::create_directories(static_cast<const char*>(DataFolderFile("")));
        std::filesystem::create_directories(static_cast<const char*>(ImageFolderFile("")));
        m_logo = static_cast<const char*>(ImageFolderFile("logo.jpg"));
        WriteLogo(m_logo);
        for (int nSlot = 0; nSlot < kClassicSlots; ++nSlot)
            m_slots.push_back(StationeryFile(("Briefkopf " + std::to_string(nSlot + 1)).c_str(), ClassicItems(m_logo)));
        m_slots.push_back(StationeryFile("Neue Form", NewFormItems(m_logo, kNewFormItems)));

        const std::string sibling = m_folder.path() + "/belvano5";
        std::filesystem::create_directories(sibling + "/daten");
        std::filesystem::create_directories(sibling + "/bilder");
        std::filesystem::copy_file(m_logo, sibling + "/bilder/logo.jpg");
        for (int i = 0; i < PapierSlotCount; ++i)
            WriteFile(sibling + "/daten/papier" + std::to_string(i) + ".txt",
                      StationeryFile(("Belvano " + std::to_string(i + 1)).c_str(), NewFormItems("logo.jpg", kSiblingItems)));
        CStammdaten().SetSourcePath(kBelvano5Source, 1, sibling.c_str());
        GetBelvano5Path("", TRUE);
        m_siblingLogo = static_cast<const char*>(GetBelvano5Path("bilder/logo.jpg", FALSE));
    }
    Stationery(const Stationery&) = delete;
    Stationery& operator=(const Stationery&) = delete;

    /// Puts the eight slots' files back as the fixture made them.
    void WriteOwnSlots() const
    {
        for (int nSlot = 0; nSlot < PapierSlotCount; ++nSlot)
            WriteFile(static_cast<const char*>(DataFolderFile(("papier" + std::to_string(nSlot) + ".txt").c_str())),
                      m_slots[size_t(nSlot)]);
    }

    bench::ProgramBaseFolder m_folder {"stationery_page_bench"};
    CWinApp m_app {"Textverarbeitung"};
    std::string m_logo;
    /// The sibling's logo as the copy names it.
    std::string m_siblingLogo;

private:
    std::vector<std::string> m_slots;
};

Stationery& TheStationery()
{
    static Stationery stationery;
    return stationery;
}

/// The main window at the desktop's size on another page, with the fixture's slots in the own
/// folder and the own stationery as the contact source's; the page's slot and the source are given
/// back at the end.
class MainWindow {
public:
    MainWindow()
    {
        TheStationery().WriteOwnSlots();
        g_ContactTyp = 0;
        m_pFrame = new CMainFrame;
        if (!app_test::ShowMainFrame(TheStationery().m_app, m_pFrame, kFrameWidth, kFrameHeight))
            std::abort();
        LeaveStationery();
    }
    ~MainWindow()
    {
        m_pFrame->DestroyWindow();
        TheStationery().m_app.m_pMainWnd = nullptr;
        RunUntilIdle();
        g_PapierSlot = m_nSlot;
        g_ContactTyp = m_nContactTyp;
    }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void LeaveStationery()
    {
        m_pFrame->ShowPage(SHELL_PAGE_OPTIONS);
        RunUntilIdle();
    }

    /// Shows the stationery page on that slot and runs until it is idle; the page.
    CPapierDlg& ShowStationery(int nSlot)
    {
        g_PapierSlot = nSlot;
        return bench::ShowShellPage<CPapierDlg>(*m_pFrame, SHELL_PAGE_STATIONERY);
    }

    CMainFrame* m_pFrame = nullptr;

private:
    const int m_nSlot = g_PapierSlot;
    const int m_nContactTyp = g_ContactTyp;
};

/// TRUE when the preview's document holds the logo, decoded.
bool ShowsLogo(const CPageDocument& document)
{
    return document.m_Images.GetCount() == 1 && !document.m_Images.GetAt(0).m_Image.IsNull();
}

/// The page from ShowPage until it is idle after its first paint, on a classic slot with the logo.
void BM_StationeryPageShown(benchmark::State& state)
{
    MainWindow window;
    bool bLogo = false;
    for (auto _ : state) {
        const StepTimer timer;
        CPapierDlg& page = window.ShowStationery(0);
        timer.Stop(state);
        bLogo = ShowsLogo(page.m_FirstPage) && ShowsLogo(page.m_NextPage);
        state.counters["elements"] = page.m_FirstPage.m_Elements.GetCount();
        window.LeaveStationery();
    }
    state.counters["goal_ms"] = kPageShownGoalMs;
    if (!bLogo)
        state.SkipWithError("the previews do not show the logo");
}

/// A click on the title's arrow, from slot range(0) on to the next, until painted; the way back
/// is untimed. From slot 0 to a classic slot like it, from slot 6 onto the new-form slot.
void BM_StationeryArrowStep(benchmark::State& state)
{
    const int nFrom = int(state.range(0));
    MainWindow window;
    CPapierDlg& page = window.ShowStationery(nFrom);
    auto& title = *dynamic_cast<CHtmlTextCtrl*>(page.GetDlgItem(IDC_PAPIER_TITLE));
    bool bStepped = true;
    for (auto _ : state) {
        // The arrows follow the title's text, so they are where the last paint put them.
        const StepTimer timer;
        PostClick(title, title.m_ArrowRects.GetRect(kNextArrow));
        RunUntilIdle();
        timer.Stop(state);
        bStepped = bStepped && g_PapierSlot == nFrom + 1 && ShowsLogo(page.m_FirstPage) && ShowsLogo(page.m_NextPage);
        PostClick(title, title.m_ArrowRects.GetRect(kPreviousArrow));
        RunUntilIdle();
        bStepped = bStepped && g_PapierSlot == nFrom;
    }
    state.counters["goal_ms"] = kArrowStepGoalMs;
    if (!bStepped)
        state.SkipWithError("the arrows did not step between the slots, or the logo is missing");
}

/// What an arrow step costs apart from the paint: the slot's first and second page built into
/// fresh page documents, as the page's refresh builds them, for slot range(0) as the page loaded
/// it.
void BM_StationerySlotDrawn(benchmark::State& state)
{
    MainWindow window;
    window.ShowStationery(int(state.range(0)));
    CPapier& papier = *GetPapier(int(state.range(0)));
    int nElements = 0;
    for (auto _ : state) {
        const StepTimer timer;
        CPageDocument first;
        CPageDocument next;
        papier.DrawOnPage(&first, 1);
        papier.DrawOnPage(&next, 2);
        timer.Stop(state);
        nElements = first.m_Elements.GetCount() + next.m_Elements.GetCount();
    }
    state.counters["elements"] = nElements;
}

/// What an arrow step costs apart from the refresh: both previews of the shown slot range(0)
/// invalidated and painted again.
void BM_StationeryPreviewsPainted(benchmark::State& state)
{
    MainWindow window;
    CPapierDlg& page = window.ShowStationery(int(state.range(0)));
    for (auto _ : state) {
        const StepTimer timer;
        page.m_FirstPreview.Invalidate();
        page.m_NextPreview.Invalidate();
        RunUntilIdle();
        timer.Stop(state);
    }
}

/// The editor on a classic slot of 100 items, from the command until its sheet's first paint.
void BM_StationeryEditorOpen(benchmark::State& state)
{
    MainWindow window;
    CPapierDlg& page = window.ShowStationery(0);
    int nRows = 0;
    for (auto _ : state) {
        std::optional<StepTimer> timer;
        script::then([&] {
            platform::user::paint_and_present();
            timer->Stop(state);
            auto* pSheet = dynamic_cast<CPropertySheet*>(CWnd::GetActiveWindow());
            if (pSheet == nullptr)
                std::abort();
            CWnd* pList = pSheet->GetActivePage()->GetDlgItem(IDC_PAPIER_ITEMS);
            nRows = pList != nullptr ? int(pList->SendMessage(LVM_GETITEMCOUNT)) : 0;
            pSheet->PostMessage(WM_COMMAND, IDCANCEL);
        });
        timer.emplace();
        page.SendMessage(WM_COMMAND, ID_STATIONERY_EDIT);
        if (!script::run_to_end())
            std::abort();
        RunUntilIdle();
    }
    state.counters["rows"] = nRows;
    state.counters["goal_ms"] = kEditorOpenGoalMs;
    if (nRows != CPapier::MaxItems)
        state.SkipWithError("the editor did not list every item");
}

/// The copy of Belvano 5's eight files through the drop-down's command, from OK in its question
/// until the closing message shows: the files copied, the slots reloaded, the picture names made
/// absolute and saved, the page refreshed and painted. The own files are put back untimed before
/// each copy.
void BM_StationeryCopyFromSibling(benchmark::State& state)
{
    MainWindow window;
    CPapierDlg& page = window.ShowStationery(0);
    bool bClosed = true;
    for (auto _ : state) {
        TheStationery().WriteOwnSlots();
        std::optional<StepTimer> timer;
        bool bClosing = false;
        script::then([&timer] { timer.emplace(); });
        uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
        script::then([&] {
            platform::user::paint_and_present();
            timer->Stop(state);
            bClosing = true;
        });
        uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
        page.SendMessage(WM_COMMAND, ID_COPY_BELVANO5);
        if (!script::run_to_end())
            std::abort();
        RunUntilIdle();
        bClosed = bClosed && bClosing;
    }
    CPapier& last = *GetPapier(PapierSlotCount - 1);
    const bool bCopied = last.GetItem2Count() == kSiblingItems
        && std::string(static_cast<const char*>(last.GetItem2(0)->name)) == TheStationery().m_siblingLogo;
    state.counters["files"] = PapierSlotCount;
    TheStationery().WriteOwnSlots();
    if (!bClosed || !bCopied)
        state.SkipWithError("the copy did not end with every file copied and its pictures found");
}

} // namespace

BENCHMARK(BM_StationeryPageShown)->Apply(MedianAndMaxOfRuns);
BENCHMARK(BM_StationeryArrowStep)->Arg(0)->Arg(kNewFormSlot - 1)->Apply(MedianAndMaxOfRuns);
BENCHMARK(BM_StationerySlotDrawn)->Arg(0)->Arg(kNewFormSlot)->Apply(MedianAndMaxOfRuns);
BENCHMARK(BM_StationeryPreviewsPainted)->Arg(0)->Arg(kNewFormSlot)->Apply(MedianAndMaxOfRuns);
BENCHMARK(BM_StationeryEditorOpen)->Apply(MedianAndMaxOfRuns);
BENCHMARK(BM_StationeryCopyFromSibling)->Apply(MedianAndMaxOfRuns);
