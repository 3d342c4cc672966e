/*
 * Runs the demo import. RunDemoImport makes the program's resources current, prepares an XProgress
 * with DEMO_IMPORT_STEPS steps and a starting status, and runs DemoImportWorker under it, logging
 * the dialog's opening and its close with the result. Before each step the worker checks for an
 * abort, then updates the status text and the bar position, logs every tenth step and sleeps.
 */
#include "tests/e2e/demo_frame/demo_import.h"

#include <string>

#include "resources/resource.h"
#include "tests/e2e/demo_frame/demo_log.h"
#include "tests/e2e/demo_frame/program_resources.h"

namespace {

/// The log names every tenth step, enough to see the count advance.
constexpr int k_loggedStepInterval = 10;

} // namespace

int DemoImportWorker(void*, XProgress* pDlg)
{
    const HWND hDlg = pDlg->GetProgressWnd();
    for (int nStep = 1; nStep <= DEMO_IMPORT_STEPS; ++nStep) {
        // An abort seen before step n returns n - 1, the steps done; an abort before step 31
        // returns 30.
        if (pDlg->IsAborted())
            return nStep - 1;
        const std::string status = "Datensatz " + std::to_string(nStep) + " von " + std::to_string(DEMO_IMPORT_STEPS);
        pDlg->SetStatusText(status.c_str());
        ::SendDlgItemMessage(hDlg, IDC_PROGRESS_BAR, PBM_SETPOS, WPARAM(nStep), 0);
        if (nStep % k_loggedStepInterval == 0)
            DemoLog("import step " + std::to_string(nStep));
        ::Sleep(DEMO_IMPORT_STEP_MS);
    }
    return DEMO_IMPORT_RESULT;
}

int RunDemoImport(CWnd* pParent)
{
    // The dialog's template is the program's.
    ProgramResources program;
    XProgress dlg(pParent);
    dlg.SetRange(DEMO_IMPORT_STEPS);
    dlg.SetStatusText("Import beginnt");
    DemoLog("dialog import opened");
    const int nResult = dlg.Run(DemoImportWorker, nullptr, 0, "Import der Beispieldaten", 0);
    DemoLog("dialog import closed " + std::to_string(nResult));
    return nResult;
}
