// The letter editor as a user meets it, in the real main window on the headless host: one
// keystroke into a visible paragraph in the middle of a 1-page and of a 100-page letter until the
// queue is idle (the control's change, the page's selection handling with ruler and boxes, the
// idle update and every paint), and the editor page opened on a 200-page letter until its first
// paint. The letters repeat the paragraphs of a fixture letter, each in one of three faces and
// four sizes with indents and tab stops, and carry the two pictures of the pictures fixture.
// Each benchmark reports the median and the largest single time beside Google Benchmark's mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/documents/my_rich_edit_ctrl.h"
#include "app/documents/text_document.h"
#include "app/pages/page_ids.h"
#include "app/shell/main_frame.h"
#include "bench/app/headless_program.h"
#include "bench/support/run_until_idle.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/main_child_frame.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

namespace {

const char* const kLetterFixture = SCRIVLO_SOURCE_DIR "/tests/platform/win32/richedit/fixtures/rtf/lo_letter_angebot.txt";
const char* const kPictureFixture = SCRIVLO_SOURCE_DIR "/tests/platform/win32/richedit/fixtures/rtf/lo_pictures.rtf";
constexpr int kShortLetterPages = 1;
constexpr int kLongLetterPages = 100;
constexpr int kOpenedLetterPages = 200;
/// Openings of the long letter, for a median and a maximum.
constexpr int kOpenRuns = 5;
/// The main window at the size of the desktop the program is made for.
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 1024;

const char* const kFaces[] = {"Arial", "Times New Roman", "Courier New"};
/// Half points.
const int kSizes[] = {20, 24, 28, 22};
const char* const kIndents[] = {"", "\\li567", "\\li1134\\ri567", "\\fi-567\\li1134"};
const char* const kTabs = "\\tx2268\\tx4535\\tqr\\tx9000";

std::string ReadFile(const char* pszPath)
{
    std::ifstream in(pszPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (bytes.str().empty()) {
        std::fprintf(stderr, "no fixture at %s\n", pszPath);
        std::abort();
    }
    return bytes.str();
}

/// A UTF-8 line as RTF text: "\uN?" for every character beyond ASCII, the RTF specials escaped.
std::string RtfText(const std::string& line)
{
    std::string text;
    for (size_t i = 0; i < line.size();) {
        const auto byte = static_cast<unsigned char>(line[i]);
        unsigned nCode = byte;
        size_t nLength = 1;
        if (byte >= 0xF0) {
            nCode = byte & 0x07U;
            nLength = 4;
        } else if (byte >= 0xE0) {
            nCode = byte & 0x0FU;
            nLength = 3;
        } else if (byte >= 0xC0) {
            nCode = byte & 0x1FU;
            nLength = 2;
        }
        for (size_t k = 1; k < nLength && i + k < line.size(); ++k)
            nCode = (nCode << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3FU);
        i += nLength;
        if (nCode == '\t')
            text += "\\tab ";
        else if (nCode == '\\' || nCode == '{' || nCode == '}')
            text += std::string("\\") + char(nCode);
        else if (nCode == 0xFEFF || nCode == '\r')
            continue;
        else if (nCode < 0x80)
            text += char(nCode);
        else if (nCode < 0x10000)
            text += "\\u" + std::to_string(int(static_cast<short>(nCode))) + "?";
    }
    return text;
}

/// The first nCount picture groups of an RTF file, whole.
std::vector<std::string> PictureGroups(const std::string& rtf, size_t nCount)
{
    std::vector<std::string> groups;
    for (size_t at = rtf.find("{\\pict"); at != std::string::npos && groups.size() < nCount;
         at = rtf.find("{\\pict", at + 1)) {
        int nDepth = 0;
        size_t end = at;
        for (; end < rtf.size(); ++end) {
            if (rtf[end] == '\\') {
                ++end;
            } else if (rtf[end] == '{') {
                ++nDepth;
            } else if (rtf[end] == '}' && --nDepth == 0) {
                break;
            }
        }
        groups.push_back(rtf.substr(at, end + 1 - at));
        at = end;
    }
    return groups;
}

/// nPages copies of the fixture letter's paragraphs, each copy a page of its own, the first
/// picture on the first page and the second on the last.
std::string LetterRtf(int nPages)
{
    static const std::string letter = ReadFile(kLetterFixture);
    static const std::vector<std::string> pictures = PictureGroups(ReadFile(kPictureFixture), 2);
    std::vector<std::string> paragraphs;
    std::istringstream lines(letter);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line != "\r")
            paragraphs.push_back(RtfText(line));
    }
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}"
                      "{\\f2\\fmodern Courier New;}}\\uc1 ";
    for (int nPage = 0; nPage < nPages; ++nPage) {
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            rtf += "\\pard";
            rtf += kIndents[i % std::size(kIndents)];
            rtf += kTabs;
            rtf += "\\f" + std::to_string(i % std::size(kFaces)) + "\\fs" + std::to_string(kSizes[i % std::size(kSizes)]);
            rtf += " {\\b " + std::to_string(nPage + 1) + "} " + paragraphs[i];
            if (i == 2 && (nPage == 0 || nPage == nPages - 1) && pictures.size() == 2)
                rtf += pictures[nPage == 0 ? 0 : 1];
            rtf += "\\par ";
        }
        if (nPage + 1 < nPages)
            rtf += "\\page ";
    }
    return rtf + "}";
}

using bench::RunUntilIdle;

bench::HeadlessProgram& TheProgram()
{
    static bench::HeadlessProgram program("editor_page_bench");
    return program;
}

/// The main window, shown at the desktop's size on another page than the editor.
class MainWindow {
public:
    MainWindow()
    {
        TheProgram();
        m_pFrame = new CMainFrame;
        if (!m_pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            std::abort();
        m_pFrame->SetMenu(nullptr);
        TheProgram().m_app.m_pMainWnd = m_pFrame;
        m_pFrame->SetWindowPos(nullptr, 0, 0, kFrameWidth, kFrameHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
        m_pFrame->ShowPage(SHELL_PAGE_OPTIONS);
        RunUntilIdle();
    }
    ~MainWindow()
    {
        m_pFrame->DestroyWindow();
        TheProgram().m_app.m_pMainWnd = nullptr;
        RunUntilIdle();
        GetCurrentDocument()->Clear();
    }

    /// Makes a letter of that many pages the current document.
    static void SetLetter(int nPages)
    {
        CTextDocument& document = *GetCurrentDocument();
        document.Clear();
        const std::string rtf = LetterRtf(nPages);
        document.m_body.Write(rtf.data(), UINT(rtf.size()));
    }

    /// Shows the editor page; its text control.
    CMyRichEditCtrl* ShowEditor()
    {
        if (!m_pFrame->ShowPage(SHELL_PAGE_EDITOR))
            std::abort();
        RunUntilIdle();
        CMainChildDlg* pPage = m_pFrame->GetChildFrame()->GetPage();
        auto* pText = pPage != nullptr ? dynamic_cast<CMyRichEditCtrl*>(pPage->GetDlgItem(IDC_EDITOR_TEXT)) : nullptr;
        if (pText == nullptr) {
            std::fprintf(stderr, "the editor page is not the page of slot %d\n", int(SHELL_PAGE_EDITOR));
            std::abort();
        }
        return pText;
    }

    CMainFrame* m_pFrame = nullptr;
};

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReportSpread(benchmark::State& state, std::vector<double>& times)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["max_ms"] = times.back() * 1e3;
}

/// A key press as the host delivers it: down, the character, up. The message loop's translation
/// makes characters only for keys that stand for one whatever the layout (Backspace, Return, Tab),
/// so nChar is posted only for the others.
void SendKey(CWnd* pText, UINT nKey, UINT nChar)
{
    pText->PostMessage(WM_KEYDOWN, nKey, 1);
    if (nChar != 0)
        pText->PostMessage(WM_CHAR, nChar, 1);
    pText->PostMessage(WM_KEYUP, nKey, 1);
}

/// One 'x' typed into the middle of a letter of range(0) pages, timed to the idle queue; the
/// untimed backspace after it keeps the letter as it was.
void BM_KeystrokeToIdle(benchmark::State& state)
{
    MainWindow window;
    MainWindow::SetLetter(int(state.range(0)));
    CMyRichEditCtrl* pText = window.ShowEditor();
    pText->SetFocus();
    const LONG nMiddle = pText->GetTextLength() / 2;
    pText->SetSel(nMiddle, nMiddle);
    pText->SendMessage(EM_SCROLLCARET);
    RunUntilIdle();
    const LONG nLength = pText->GetTextLength();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SendKey(pText, 'X', 'x');
        RunUntilIdle();
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        SendKey(pText, VK_BACK, 0);
        RunUntilIdle();
    }
    ReportSpread(state, times);
    state.counters["chars"] = double(nLength);
    if (pText->GetTextLength() != nLength)
        state.SkipWithError("the backspaces did not restore the letter");
}

/// The editor page shown with a letter of range(0) pages, to the end of its first paint.
void BM_OpenEditorPage(benchmark::State& state)
{
    MainWindow window;
    MainWindow::SetLetter(int(state.range(0)));
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window.ShowEditor();
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        window.m_pFrame->ShowPage(SHELL_PAGE_OPTIONS);
        RunUntilIdle();
    }
    ReportSpread(state, times);
    // The pictures the editor holds, so a fixture the reader drops shows here.
    CMemFile body;
    window.ShowEditor()->StreamOutRtf(&body);
    const auto nLength = size_t(body.GetLength());
    std::string rtf(nLength, '\0');
    body.SeekToBegin();
    body.Read(rtf.data(), UINT(nLength));
    int nPictures = 0;
    for (size_t at = rtf.find("{\\pict"); at != std::string::npos; at = rtf.find("{\\pict", at + 1))
        ++nPictures;
    state.counters["pictures"] = nPictures;
}

} // namespace

BENCHMARK(BM_KeystrokeToIdle)
    ->Arg(kShortLetterPages)
    ->Arg(kLongLetterPages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditorPage)
    ->Arg(kOpenedLetterPages)
    ->Iterations(kOpenRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
