#include "framework/base/printer_defaults.h"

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
