/*
 * Sets the default printer orientation, runs a print dialog over a page range and attaches its
 * printer DC, then starts the print job named after the application.
 */
#include "framework/base/printer_defaults.h"

#include <algorithm>

void SetDefaultPrinterOrientation(BOOL bLandscape)
{
    CWinApp* pApp = AfxGetApp();
    PRINTDLG defaults {};
    if (pApp == nullptr || !pApp->GetPrinterDeviceDefaults(&defaults) || defaults.hDevMode == nullptr)
        return;
    auto* pMode = static_cast<DEVMODE*>(GlobalLock(defaults.hDevMode));
    if (pMode == nullptr)
        return;
    pMode->dmOrientation = bLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    GlobalUnlock(defaults.hDevMode);
}

BOOL RunPrintDialog(CPrintDialog& dialog, int nPages, CDC& dc)
{
    if (nPages > 0) {
        // The dialog's page fields are WORDs, so counts are capped: 70000 pages give 65535.
        const WORD nLast = static_cast<WORD>(std::min(nPages, 0xFFFF));
        dialog.m_pd.nFromPage = 1;
        dialog.m_pd.nToPage = nLast;
        dialog.m_pd.nMinPage = 1;
        dialog.m_pd.nMaxPage = nLast;
    }
    if (dialog.DoModal() != IDOK) {
        // A cancelled dialog may still hold a printer DC; deleting it leaves none behind.
        if (HDC hCancelled = dialog.GetPrinterDC())
            DeleteDC(hCancelled);
        return FALSE;
    }
    return dc.Attach(dialog.GetPrinterDC());
}

BOOL StartPrintDoc(CDC& dc)
{
    DOCINFO info {};
    info.cbSize = sizeof info;
    info.lpszDocName = AfxGetAppName();
    if (StartDoc(dc.GetSafeHdc(), &info) > 0)
        return TRUE;
    // On failure the DC is deleted, so callers must not print on it.
    dc.DeleteDC();
    return FALSE;
}
