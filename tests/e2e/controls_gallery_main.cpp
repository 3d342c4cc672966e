// The end-to-end program of the standard and common controls: the controls gallery as a modal
// dialog on the desktop host, for a driver that works it with the real mouse and keyboard. Its
// standard output tells the driver where to aim and what happened, one line each:
//
//   at NAME X Y          a screen point on a control (edit, check, droplist, report-row,
//                        report-divider)
//   at droplist-item X Y the third item of the open drop-down list
//   ready                the dialog is shown and the message loop runs
//   log LINE             a line of the gallery's notification log, as it arrives
//   result N             DoModal's result
//
// When the dialog ends, the file named by the only argument receives the whole notification log
// ("log LINE") and the single-line edit's bytes in hex ("edit 47 72 ..."), so the driver checks
// what the controls kept, not only what they said.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/host/gtk/gtk_host.h"
#include "platform/host/host.h"
#include "platform/mfc/mfc.h"
#include "platform/mfc/win_app.h"
#include "tests/platform/mfc/controls_gallery_dialog.h"

namespace {

constexpr UINT_PTR k_reportTimer = 1;
constexpr int k_dropItem = 2;
constexpr int k_reportRow = 3;

void print_line(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

void print_point(const std::string& name, CPoint point)
{
    print_line("at " + name + " " + std::to_string(point.x) + " " + std::to_string(point.y));
}

std::string hex_bytes(const CString& text)
{
    std::string bytes;
    for (int i = 0; i < text.GetLength(); ++i) {
        char byte[4] = {};
        std::snprintf(byte, sizeof byte, " %02X", unsigned(static_cast<unsigned char>(text[i])));
        bytes += byte;
    }
    return bytes;
}

/// The gallery that reports where its controls are, streams its log and keeps what it ends with.
class CGalleryE2EDlg : public CControlsGalleryDialog {
public:
    explicit CGalleryE2EDlg(const char* pszResultFile) : m_strResultFile(pszResultFile) {}

    bool m_bResultWritten = false;

protected:
    BOOL OnInitDialog() override
    {
        BOOL result = CControlsGalleryDialog::OnInitDialog();
        SetTimer(k_reportTimer, 50, nullptr);
        return result;
    }

    void OnOK() override
    {
        WriteResult();
        CControlsGalleryDialog::OnOK();
    }

    void OnCancel() override
    {
        WriteResult();
        CControlsGalleryDialog::OnCancel();
    }

    // Timers run whenever the modal loop is idle: the first tick comes after the dialog was placed
    // and shown, the log reaches the driver within a tick, and the drop-down list is measured once
    // it stands where the user sees it.
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != k_reportTimer) {
            CControlsGalleryDialog::OnTimer(nIDEvent);
            return;
        }
        if (!m_bReady) {
            m_bReady = true;
            PrintTargets();
            print_line("ready");
        }
        PrintNewLogLines();
        const bool bDropped = m_wndDropList.GetDroppedState() != FALSE;
        if (bDropped && !m_bDropReported) {
            CRect rcList;
            m_wndDropList.GetDroppedControlRect(&rcList);
            const int nHeight = m_wndDropList.GetItemHeight(0);
            // The list's border is at most a pixel or two; the middle of a row is far from it.
            print_point("droplist-item", CPoint(rcList.CenterPoint().x, rcList.top + nHeight * k_dropItem + nHeight / 2 + 1));
        }
        m_bDropReported = bDropped;
    }

    DECLARE_MESSAGE_MAP()

private:
    void PrintTargets()
    {
        const struct {
            const char* pszName;
            UINT nID;
        } centres[] = {
            {"edit", IDC_GALLERY_EDIT},
            {"check", IDC_GALLERY_CHECK},
            {"droplist", IDC_GALLERY_DROPLIST},
        };
        for (const auto& target : centres) {
            CRect rc;
            GetDlgItem(target.nID)->GetWindowRect(&rc);
            print_point(target.pszName, rc.CenterPoint());
        }

        // Without full-row selection only the first column's label hits a row.
        CRect rcRow;
        m_wndReport.GetItemRect(k_reportRow, &rcRow, LVIR_LABEL);
        m_wndReport.ClientToScreen(&rcRow);
        print_point("report-row", rcRow.CenterPoint());

        CHeaderCtrl* pHeader = m_wndReport.GetHeaderCtrl();
        CRect rcColumn;
        pHeader->GetItemRect(0, &rcColumn);
        pHeader->ClientToScreen(&rcColumn);
        print_point("report-divider", CPoint(rcColumn.right - 1, rcColumn.CenterPoint().y));
    }

    void PrintNewLogLines()
    {
        const std::vector<std::string>& log = GetLog();
        for (; m_nPrinted < log.size(); ++m_nPrinted)
            print_line("log " + log[m_nPrinted]);
    }

    void WriteResult()
    {
        // What ended the dialog never waits for another tick.
        PrintNewLogLines();
        if (m_bResultWritten)
            return;
        std::FILE* file = std::fopen(m_strResultFile.c_str(), "w");
        if (file == nullptr)
            return;
        for (const std::string& line : GetLog())
            std::fprintf(file, "log %s\n", line.c_str());
        CString strText;
        GetDlgItemText(IDC_GALLERY_EDIT, strText);
        std::fprintf(file, "edit%s\n", hex_bytes(strText).c_str());
        m_bResultWritten = std::fclose(file) == 0;
    }

    std::string m_strResultFile;
    std::size_t m_nPrinted = 0;
    bool m_bReady = false;
    bool m_bDropReported = false;
};

BEGIN_MESSAGE_MAP(CGalleryE2EDlg, CControlsGalleryDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CGalleryApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        if (__argc != 2) {
            std::fprintf(stderr, "usage: %s RESULT_FILE\n", __argv[0]);
            return FALSE;
        }
        CGalleryE2EDlg dialog(__argv[1]);
        const INT_PTR result = dialog.DoModal();
        print_line("result " + std::to_string(result));
        m_bSucceeded = dialog.m_bResultWritten;
        // A dialog program has no message loop after its dialog.
        return FALSE;
    }

    int ExitInstance() override
    {
        CWinApp::ExitInstance();
        return m_bSucceeded ? 0 : 1;
    }

private:
    bool m_bSucceeded = false;
};

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
    if (!host) {
        std::fprintf(stderr, "controls gallery: %s\n", error.c_str());
        return 1;
    }
    platform::host::install_host(std::move(host));
    CGalleryApp app;
    return AfxWinMain(argc, argv);
}
