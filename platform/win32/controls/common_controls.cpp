/*
 * Both entry points register the standard control classes the same way, and the ICC_* bits are
 * never read.
 */
#include "platform/win32/controls/common_controls.h"

#include "platform/win32/controls/standard_classes.h"

BOOL InitCommonControls()
{
    platform::controls::register_standard_classes();
    return TRUE;
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    if (picce == nullptr)
        return FALSE;
    platform::controls::register_standard_classes();
    return TRUE;
}
