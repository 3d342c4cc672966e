/*
 * Empties the temporary maps of windows, menus, DCs, GDI objects and image lists in one call, for
 * the idle loop.
 */
#include "platform/mfc/handle_map.h"

#include "platform/mfc/dc.h"
#include "platform/mfc/gdi_object.h"
#include "platform/mfc/image_list.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/wnd.h"

namespace platform::mfc {

void delete_temp_maps()
{
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CImageList::DeleteTempMap();
}

} // namespace platform::mfc
