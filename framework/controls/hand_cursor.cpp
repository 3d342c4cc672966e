/*
 * Returns the system's hand cursor, falling back to the program's themed hand cursor resource.
 */
#include "framework/controls/hand_cursor.h"

#include "framework/controls/theme_tables.h"

HCURSOR LoadHandCursor()
{
    if (HCURSOR hCursor = LoadCursor(nullptr, IDC_HAND); hCursor != nullptr)
        return hCursor;
    return LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(WORD(GetThemeResourceId(THEME_RES_HAND_CURSOR))));
}
